#pragma once
// The `;`-separated files a user checks before loading them, read as the
// program's CSV import reads them (CsvFileText.h, CsvRows.h: the character
// set told from the bytes, UTF-16 behind its mark, Mac Roman, a first line
// "sep=;", any line ends, quoted fields) and refused for the same reasons,
// but every line kept so that the output gives each back: a quoted line
// break stays, blank lines are records, and a line whose quote never closes
// is read as its plain text, flagged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/CsvFileText.h"
#include "sources/contactbase/CsvRows.h"

namespace geocodetool {

// How a file is written, so that the output keeps its form.
struct CsvFormat {
    CsvCharset charset = CsvCharset::kUtf8;
    std::string lineEnd = "\n"; // of its first line: LF, CR LF or a lone CR
    bool sepLine = false; // it starts with a line "sep=;"
};

// The file's text in UTF-8 with its lines ended by LF (the "sep=;" line
// taken off) and its form. False, with the reason in problem, for what the
// import refuses too: an empty file, no text, an unknown character set,
// blanks only, another separator than ";" (named by a "sep=" line, or
// the only one in its first line).
bool ReadAddressText(std::string_view bytes, CsvFileText& text, CsvFormat& format, BaseFileProblem& problem);

std::string Cp1252ToUtf8(std::string_view cp1252);

struct CsvRecord {
    std::vector<std::string> fields; // UTF-8
    size_t line = 0;            // first line of the record in the file, from 1
    bool unclosedQuote = false; // a quote that does not close: read as its plain line
};

// The records of ReadAddressText's text.
class CCsvRecordReader {
public:
    explicit CCsvRecordReader(const CsvFileText& text);
    bool Next(CsvRecord& record);
    size_t Offset() const { return m_scanner.Offset(); }

private:
    CCsvRowScanner m_scanner;
};

// One record as a line (without its end): fields joined by `;`, a field a
// spreadsheet would take for a formula guarded by a leading "'" (CsvCells.h),
// quoted when it holds `;`, a quote, a line end or edge blanks.
std::string FormatCsvRecord(const std::vector<std::string>& fields);

} // namespace geocodetool
