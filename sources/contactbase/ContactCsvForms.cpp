#include "sources/contactbase/ContactCsvForms.h"

#include "mapengine/foundation/CsvCells.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace {

struct ColumnForm {
    bool underscore;    // "_" before the text
    bool trailingBlank; // a blank after it
};

ColumnForm FormOf(int field)
{
    switch (field) {
    case kFieldCreationDate: return {true, true};
    case kFieldSiret:
    case kFieldPostBox:
    case kFieldPostCode:
    case kFieldPhone:
    case kFieldFax:
    case kFieldMobile:
    case kFieldEmail:
    case kFieldStaff:
    case kFieldTurnover: return {true, false};
    default: return {false, false};
    }
}

} // namespace

namespace {

// The text with the column's marks: "_" (which a spreadsheet never takes for
// a formula) or the formula guard, and the date's blank.
std::string MarkedText(int field, std::string_view text)
{
    const ColumnForm form = FormOf(field);
    std::string out = form.underscore ? "_" + std::string(text) : GuardFormula(text);
    if (form.trailingBlank)
        out += ' ';
    return out;
}

} // namespace

std::string ExportCsvField(int field, std::string_view text)
{
    std::string plain(text);
    for (char& c : plain)
        if (c == ';' || c == '\r' || c == '\n')
            c = ' ';
    const std::string out = MarkedText(field, plain);
    return !out.empty() && out[0] == '"' ? QuoteCsvText(out) : out;
}

std::string QuotedExportCsvField(int field, std::string_view text)
{
    const std::string out = MarkedText(field, text);
    return out.find_first_of(";\"\r\n") == std::string::npos ? out : QuoteCsvText(out);
}

std::string ReadExportCsvField(int field, std::string_view value)
{
    const ColumnForm form = FormOf(field);
    if (form.underscore && !value.empty() && value.front() == '_')
        value.remove_prefix(1);
    else
        value = WithoutFormulaGuard(value);
    if (form.trailingBlank && !value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    return std::string(value);
}

std::string ExportCsvHeader()
{
    std::string header;
    for (int field = 0; field < kContactFieldCount; ++field) {
        // The fixed line has always read "; Adresse;": sheets and macros made
        // from older exports rely on it, and the import ignores the blank.
        if (field == kFieldAddress)
            header += ' ';
        header += std::string(ContactFieldAt(field).exportHeader) + ';';
    }
    return header + "\r\n";
}
