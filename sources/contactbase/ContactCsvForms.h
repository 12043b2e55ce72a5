#pragma once
// How the contact base's CSV export writes each field, and how the CSV
// import reads such a field back. The export quotes nothing: the
// numeric-looking columns start with "_" so that a spreadsheet keeps them as
// text (leading zeros of post codes and phone numbers), the creation date is
// followed by a blank, a text a spreadsheet would take for a formula gets a
// leading "'" (mapengine/foundation/CsvCells.h), and a ";", CR or LF inside a
// field is written as a blank so that no column shifts. A field that would
// open with a double quote is the one written between quotes (as a
// spreadsheet reads it). qvttool writes the same marks but quotes what needs
// it, so that nothing of a text is lost.
#include <string>
#include <string_view>

// The field's text as the export writes it (without its ";").
std::string ExportCsvField(int field, std::string_view text);

// The same marks, the text's ";", quotes and line breaks kept: quoted when it
// holds any of them.
std::string QuotedExportCsvField(int field, std::string_view text);

// The text of a field read from a column whose header is the field's export
// header: the export's "_", trailing blank and formula guard removed.
std::string ReadExportCsvField(int field, std::string_view value);

// The header line of the export: the 21 export headers, each followed by
// ";", then CR LF.
std::string ExportCsvHeader();
