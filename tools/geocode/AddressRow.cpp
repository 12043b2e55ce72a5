/*
 * Turns one CSV record into the geocoder's address fields and tells header and blank records apart
 * from address rows. Header detection folds each of the first fields to upper-case ASCII and looks
 * for a column word in it. ReadAddressRow converts the UTF-8 fields to Windows-1252, checks their
 * length and control characters, trims edge blanks and supplies the default country. A row that
 * fails a check comes back empty except for an error naming the record's first line.
 */
#include "tools/geocode/AddressRow.h"

#include <algorithm>
#include <cctype>

#include "mapengine/foundation/TextHelpers.h"
#include "platform/settings/FolderPaths.h"

namespace geocodetool {

namespace {

// Same order as the out pointers in ReadAddressRow, so an error names the field it was found in.
const char* const kFieldNames[kAddressFields] = {"adresse", "code postal", "ville", "pays"};

// Folded to upper-case ASCII letters, for the header words.
std::string Folded(const std::string& cp1252)
{
    std::string out;
    for (char c : cp1252) {
        // FoldCharToAscii reports in n how many letters it gave (up to two); a zero first letter
        // is dropped.
        char a = 0, b = 0;
        int n = FoldCharToAscii(c, &a, &b);
        if (n >= 1 && a != 0)
            out += a;
        if (n >= 2)
            out += b;
    }
    return out;
}

bool NamesAColumn(const std::string& folded)
{
    // Matched as substrings of the folded field, so "NOM DE LA RUE" or "CODE POSTAL" count; a
    // short word such as "CP" also matches inside longer words.
    static const char* const kWords[] = {"ADRESSE", "RUE", "VOIE", "CODE", "POSTAL", "CP", "VILLE",
                                         "COMMUNE", "LOCALITE", "PAYS", "STREET", "POSTCODE", "TOWN",
                                         "CITY", "COUNTRY"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* w) { return folded.find(w) != std::string::npos; });
}

std::string ControlCharactersIn(const std::string& field)
{
    // A tab is allowed; any other byte below 0x20 rejects the field. The unsigned cast keeps bytes
    // 0x80 and above from being taken as control characters.
    for (char c : field)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return "caract\xE8res de contr\xF4le";
    return {};
}

std::string Trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    // An all-blank string gives npos and so an empty result; "  a b " gives b = 2, e = 4, so "a
    // b".
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

} // namespace

bool IsHeaderRecord(const std::vector<std::string>& fields)
{
    // The second field is the post code: a digit there, as in "92190", marks a data row. Fewer
    // than two fields is never a header.
    if (fields.size() < 2 || std::any_of(fields[1].begin(), fields[1].end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // Only the address fields are searched; carried-through columns cannot make a header.
    size_t n = std::min(fields.size(), kAddressFields);
    for (size_t i = 0; i < n; ++i)
        if (NamesAColumn(Folded(tvc::Utf8ToCp1252(fields[i]))))
            return true;
    return false;
}

bool IsBlankRecord(const CsvRecord& record)
{
    // A record with no fields at all also counts as blank, since all_of over an empty range is
    // true.
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return Trimmed(f).empty(); });
}

AddressRow ReadAddressRow(const CsvRecord& record)
{
    AddressRow row;
    std::string message;
    // An unclosed quote wins over any other check. Fewer than kAddressFields - 1 = 3 fields is
    // incomplete; a missing fourth field (country) is allowed.
    if (record.unclosedQuote) {
        message = "guillemet non ferm\xE9 : ligne non g\xE9ocod\xE9" "e";
    } else if (record.fields.size() < kAddressFields - 1) {
        message = "ligne incompl\xE8te : " + std::to_string(record.fields.size()) +
                  " champ(s), il faut adresse ; code postal ; ville [; pays]";
    }
    std::string* out[kAddressFields] = {&row.street, &row.postCode, &row.town, &row.country};
    // Stops at the first faulty field, so the message names only that one.
    for (size_t i = 0; i < kAddressFields && message.empty() && i < record.fields.size(); ++i) {
        std::string text = tvc::Utf8ToCp1252(record.fields[i]);
        // Measured after conversion, so "é" counts one byte, not its two UTF-8 bytes.
        if (text.size() > kMaxFieldLength)
            message = "champ \xAB " + std::string(kFieldNames[i]) + " \xBB trop long (" +
                      std::to_string(text.size()) + " caract\xE8res, " + std::to_string(kMaxFieldLength) +
                      " au plus)";
        else if (std::string bad = ControlCharactersIn(text); !bad.empty())
            message = "champ \xAB " + std::string(kFieldNames[i]) + " \xBB illisible (" + bad + ")";
        else
            *out[i] = Trimmed(text);
    }
    if (!message.empty()) {
        // Cleared so a refused row carries no partly filled address.
        row = AddressRow{};
        row.error = "Ligne " + std::to_string(record.line) + " : " + message + ".";
        return row;
    }
    // Covers both "1 rue X;92190;Meudon" (three fields) and an explicitly empty fourth field.
    if (row.country.empty())
        row.country = "France";
    return row;
}

} // namespace geocodetool
