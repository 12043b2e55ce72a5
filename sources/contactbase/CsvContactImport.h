#pragma once
// The CSV contact import: a header line naming the columns (each known by a
// list of names, compared without regard to case, accents, blanks and
// punctuation: ColumnTitles.h), then one record per line. The header's other
// columns are named in one note, as not read. A column titled
// as the contact base's CSV export titles it is read in that export's form
// (ContactCsvForms.h), so that an exported base comes back whole; in the other
// columns only the formula guard of the files written for spreadsheets
// (CsvCells.h) is dropped. The name, street line, post code and town columns
// are required. Rows are read by CCsvRowScanner (encodings, quotes, blank
// rows, unclosed quotes, the 1200-character limit).
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/MessageSink.h"
#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/BaseFileReading.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/CsvFileText.h"

struct CsvColumnSpec {
    int field; // ContactField
    std::vector<std::string> names;
};

// Why the text of a CSV file (PrepareCsvText's or PrepareCsvTextUtf8's)
// cannot be read as rows separated by ";", told before any row is read: an
// unknown character set, a "sep=" line naming another separator, blanks
// only. kNone when it has none of these faults.
BaseFileProblem CsvTextFormProblem(const CsvFileText& file);
// A first filled line without ";": kNotSemicolon with the separator it
// seems to use. kNone when it holds one.
BaseFileProblem FirstLineSeparatorProblem(std::string_view text);

// The columns the import knows, with their names: the names of other
// address and customer tools, and every field's CSV export header (SIRET,
// Enseigne...), so that a base written as CSV comes back whole.
const std::vector<CsvColumnSpec>& ContactCsvColumns();

// Imports a file's bytes. True when the header names the four required
// columns (also when no data row follows); records then holds one record
// per data row, else it is empty. At most maxRecords rows are taken (each a
// 984-byte record in memory). The text is read by PrepareCsvText (encodings,
// UTF-16, any mix of line ends, a "sep=;" first line). A file that is no CSV
// text (binary bytes), a first line without ";" or a "sep=" line naming
// another separator (the separator it seems to use is named), a first line
// too long to be a header and missing columns are each told in one message
// and the rows are then not read. What the reading of the rows left out
// (lines set aside for an unclosed quote, rows without ";", a line that
// reaches the length limit, rows beyond maxRecords), and the columns it did
// not know, are told in one message, by line number. Messages go through sink (which may be null).
constexpr std::size_t kCsvMaxRecords = 1000000;

bool ImportContactCsv(std::string_view bytes, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                      const std::vector<CsvColumnSpec>& columns = ContactCsvColumns(),
                      std::size_t maxRecords = kCsvMaxRecords);

// The same from a file; an unreadable or empty file gives false and no
// message. A file whose first bytes are no text is refused before the rest
// is read.
bool ImportContactCsvFile(const std::string& path, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                          const std::vector<CsvColumnSpec>& columns = ContactCsvColumns());

// ImportContactCsvFile for a caller that names the file in its own message:
// why the file gives no base (unreadable, empty, columns missing) goes into
// problem, not through sink. What the reading of the rows left out goes
// through sink when the file gives companies, else into problem.notes (a file
// whose only rows were left out is told in one message). reading (may be
// null) counts the rows read; once it is stopped the reading stops: false,
// no record, nothing said.
bool ReadContactCsvFile(const std::string& path, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                        BaseFileProblem& problem, const std::vector<CsvColumnSpec>& columns = ContactCsvColumns(),
                        CBaseFileReading* reading = nullptr);
// The same for the bytes of a file read whole.
bool ReadContactCsvBytes(std::string_view bytes, std::vector<ContactBaseRecord>& records, CMessageSink* sink,
                         BaseFileProblem& problem, const std::vector<CsvColumnSpec>& columns = ContactCsvColumns(),
                         CBaseFileReading* reading = nullptr);
