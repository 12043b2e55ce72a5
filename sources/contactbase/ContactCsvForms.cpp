#include "sources/contactbase/ContactCsvForms.h"

#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/CsvRows.h"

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

bool StartsAsFormula(std::string_view text)
{
    const std::size_t start = text.find_first_not_of('\'');
    // A leading tab makes a formula of what follows in some spreadsheets too.
    return start != std::string_view::npos && std::string_view("=+-@\t").find(text[start]) != std::string_view::npos;
}

std::string ExportCsvField(int field, std::string_view text)
{
    const ColumnForm form = FormOf(field);
    std::string out;
    if (form.underscore)
        out += '_';
    else if (StartsAsFormula(text))
        out += '\''; // also before a "'" of the text's own, so reading back drops only this one
    for (char c : text)
        out += c == ';' || c == '\r' || c == '\n' ? ' ' : c;
    if (form.trailingBlank)
        out += ' ';
    return !out.empty() && out[0] == '"' ? QuoteCsvText(out) : out;
}

std::string ReadExportCsvField(int field, std::string_view value)
{
    const ColumnForm form = FormOf(field);
    if (form.underscore && !value.empty() && value.front() == '_')
        value.remove_prefix(1);
    else if (!form.underscore && !value.empty() && value.front() == '\'' && StartsAsFormula(value))
        value.remove_prefix(1);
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
