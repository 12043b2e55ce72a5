#pragma once
// How the contact base's CSV export writes each field, and how the CSV
// import reads such a field back. The export quotes nothing: the
// numeric-looking columns start with "_" so that a spreadsheet keeps them as
// text (leading zeros of post codes and phone numbers), the creation date is
// followed by a blank, a text starting like a formula ("=", "+", "-", "@",
// a tab) gets a leading "'", and a ";", CR or LF inside a field is written as a
// blank so that no column shifts. A field that would open with a double
// quote is the one written between quotes (as a spreadsheet reads it).
#include <string>
#include <string_view>

// Whether the text, after its leading "'", starts like a spreadsheet formula.
bool StartsAsFormula(std::string_view text);

// The field's text as the export writes it (without its ";").
std::string ExportCsvField(int field, std::string_view text);

// The text of a field read from a column whose header is the field's export
// header: the export's "_", trailing blank and formula guard removed.
std::string ReadExportCsvField(int field, std::string_view value);

// The header line of the export: the 21 export headers, each followed by
// ";", then CR LF.
std::string ExportCsvHeader();
