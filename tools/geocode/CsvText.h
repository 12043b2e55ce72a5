#pragma once
// The `;`-separated files a user checks before loading them: encoding,
// byte-order mark and line ends detected, records split with quoted fields.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace geocodetool {

enum class CsvEncoding { Utf8, Windows1252 };

// How a file is written, so that the output keeps its form.
struct CsvFormat {
    CsvEncoding encoding = CsvEncoding::Utf8;
    bool bom = false;  // UTF-8 byte-order mark at the start
    bool crlf = false; // first line ends with CR LF
};

// UTF-8 when the bytes hold a mark or are valid UTF-8 (pure ASCII included);
// Windows-1252 as soon as one sequence is not UTF-8.
CsvFormat DetectCsvFormat(std::string_view bytes);

// True when the bytes look like no text file at all (NUL bytes near the
// start: UTF-16, spreadsheets, executables).
bool LooksBinary(std::string_view bytes);

std::string Cp1252ToUtf8(std::string_view cp1252);
// Text of the file's encoding to the map database's Windows-1252, and back.
std::string ToCp1252(std::string_view text, CsvEncoding encoding);
std::string FromCp1252(std::string_view cp1252, CsvEncoding encoding);

struct CsvRecord {
    std::vector<std::string> fields;
    size_t line = 0;            // first line of the record, from 1
    bool unclosedQuote = false; // a quote ran to the end of the file: read as one plain line
};

// Reads the records of a whole file's bytes (after the mark). A quoted field
// may hold `;`, line ends and doubled quotes; a record ends at LF, CR LF or a
// lone CR outside quotes.
class CCsvRecordReader {
public:
    explicit CCsvRecordReader(std::string_view bytes);
    bool Next(CsvRecord& record);
    size_t Offset() const { return m_pos; }

private:
    bool ReadQuoted(size_t& pos, std::string& field, size_t& lines) const;
    void ReadPlainLine(CsvRecord& record);
    size_t LineEnd(size_t pos) const;

    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_line = 1;
};

// One record as a line (without its end): fields joined by `;`, a field a
// spreadsheet would take for a formula guarded by a leading "'" (CsvCells.h),
// quoted when it holds `;`, a quote, a line end or edge blanks.
std::string FormatCsvRecord(const std::vector<std::string>& fields);

} // namespace geocodetool
