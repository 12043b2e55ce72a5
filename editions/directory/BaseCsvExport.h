#pragma once
// A contact base written as a ";"-separated file for spreadsheets. The layout
// is fixed: nothing is quoted, and the numeric-looking columns start with "_"
// so that a spreadsheet keeps them as text (leading zeros of post codes and
// phone numbers). A ";" inside a field therefore shifts the columns after it.
#include <filesystem>
#include <string>

struct ContactBaseRecord;
class CContactBase;
namespace tvsettings {
struct WriteFailure;
}

// The header line, CR LF included.
const std::string& ContactBaseCsvHeader();
// One record's line: its 21 fields, each followed by ";", then CR LF.
std::string ContactBaseCsvLine(const ContactBaseRecord& record);
// The file's whole text for the records of base, in the base's order.
std::string ContactBaseCsvText(const CContactBase& base);
// Writes the base in path's place; false, told in *failure, when the file
// cannot be created or written: an old file there is then left whole.
bool ExportBaseToCsv(const CContactBase& base, const std::filesystem::path& path,
                     tvsettings::WriteFailure* failure = nullptr);
