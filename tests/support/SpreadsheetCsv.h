#pragma once
// A table of texts saved as the spreadsheets users have save a ";" file:
// Excel "CSV UTF-8" (mark, CR LF, quotes only where needed), LibreOffice
// with "Quote all text cells", Excel for Mac "CSV (Macintosh)" (Mac Roman,
// a lone CR after each line), Excel with a first line "sep=;" (Windows-1252),
// LibreOffice "Unicode (UTF-16)", and Google Sheets (UTF-8, commas: a file
// the readers refuse). The texts are Windows-1252; the forms are written
// here byte by byte, apart from the code under test.
#include <string>
#include <vector>

namespace tvtest {

enum class SpreadsheetForm {
    kExcelUtf8,
    kLibreOfficeQuoteAll,
    kExcelMac,
    kExcelSepLine,
    kLibreOfficeUtf16,
    kGoogleSheetsCommas,
};

struct SpreadsheetFormCase {
    const char* name;
    SpreadsheetForm form;
};

inline const std::vector<SpreadsheetFormCase>& SpreadsheetForms()
{
    static const std::vector<SpreadsheetFormCase> forms = {
        {"Excel CSV UTF-8", SpreadsheetForm::kExcelUtf8},
        {"LibreOffice, quote all text cells", SpreadsheetForm::kLibreOfficeQuoteAll},
        {"Excel for Mac, CSV (Macintosh)", SpreadsheetForm::kExcelMac},
        {"Excel, sep=; line", SpreadsheetForm::kExcelSepLine},
        {"LibreOffice, UTF-16", SpreadsheetForm::kLibreOfficeUtf16},
    };
    return forms;
}

namespace spreadsheet {

// UTF-8 of a Windows-1252 byte of the letters the fixtures use (the Latin-1
// half: each byte is its code point).
inline std::string Utf8Of(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
        return std::string(1, c);
    return {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
}

// Mac Roman bytes of the accented letters of French texts.
inline char MacRomanOf(char c)
{
    switch (static_cast<unsigned char>(c)) {
    case 0xE9: return '\x8E'; // é
    case 0xE8: return '\x8F'; // è
    case 0xEA: return '\x90'; // ê
    case 0xEB: return '\x91'; // ë
    case 0xE0: return '\x88'; // à
    case 0xE2: return '\x89'; // â
    case 0xE7: return '\x8D'; // ç
    case 0xEE: return '\x94'; // î
    case 0xEF: return '\x95'; // ï
    case 0xF4: return '\x99'; // ô
    case 0xF9: return '\x9D'; // ù
    case 0xFB: return '\x9E'; // û
    case 0xC9: return '\x83'; // É
    case 0xC7: return '\x82'; // Ç
    case 0xC8: return '\xE9'; // È
    case 0xC0: return '\xCB'; // À
    default: return static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
}

inline bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if ((c < '0' || c > '9') && c != ',' && c != '.')
            return false;
    return true;
}

inline std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace spreadsheet

// The rows (Windows-1252 texts) saved in that form.
inline std::string SaveAs(SpreadsheetForm form, const std::vector<std::vector<std::string>>& rows)
{
    using namespace spreadsheet;
    const char separator = form == SpreadsheetForm::kGoogleSheetsCommas ? ',' : ';';
    const std::string lineEnd = form == SpreadsheetForm::kExcelMac                  ? "\r"
                                : form == SpreadsheetForm::kLibreOfficeQuoteAll ||
                                          form == SpreadsheetForm::kLibreOfficeUtf16 ? "\n"
                                                                                      : "\r\n";
    std::string text = form == SpreadsheetForm::kExcelSepLine ? "sep=;" + lineEnd : "";
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string& cell = row[i];
            const bool needsQuotes = cell.find_first_of(std::string("\"\r\n") + separator) != std::string::npos;
            const bool quoteAll = form == SpreadsheetForm::kLibreOfficeQuoteAll && !IsNumber(cell);
            text += (i ? std::string(1, separator) : std::string()) + (needsQuotes || quoteAll ? Quoted(cell) : cell);
        }
        text += lineEnd;
    }
    std::string bytes;
    switch (form) {
    case SpreadsheetForm::kExcelUtf8: bytes = "\xEF\xBB\xBF"; [[fallthrough]];
    case SpreadsheetForm::kLibreOfficeQuoteAll:
    case SpreadsheetForm::kGoogleSheetsCommas:
        for (char c : text)
            bytes += Utf8Of(c);
        return bytes;
    case SpreadsheetForm::kExcelMac:
        for (char c : text)
            bytes += MacRomanOf(c);
        return bytes;
    case SpreadsheetForm::kLibreOfficeUtf16:
        bytes = "\xFF\xFE";
        for (char c : text)
            bytes += std::string{c, '\0'};
        return bytes;
    case SpreadsheetForm::kExcelSepLine: break;
    }
    return text;
}

} // namespace tvtest
