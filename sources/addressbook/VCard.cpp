/*
 * Reads and writes vCard text. Parsing runs from physical lines to logical lines (unfolded, with
 * quoted-printable soft breaks joined), then to properties (group, upper-cased name, parameters,
 * raw value), then to cards between BEGIN and END. Each property keeps its source line, and
 * WriteVCards writes that line back unchanged; only a property whose line is empty is rebuilt from
 * its parts. Every written line is refolded with CRLF. The value helpers decode quoted-printable,
 * convert the charset to UTF-8, unescape text and split structured components.
 */
#include "sources/addressbook/VCard.h"

#include <cctype>
#include <charconv>

#include "platform/settings/FolderPaths.h"
#include "sources/addressbook/VCardCharset.h"
#include "sources/contactbase/CsvRows.h"

namespace {

// Counted in bytes, not characters; a continuation line counts its leading space.
constexpr std::size_t kFoldWidth = 75;

// Each byte goes through toupper as unsigned char, so bytes above 127 are valid input; property
// and parameter names are stored in this form.
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits at CR, LF or CRLF, with CRLF counting as one break: "a\r\nb" gives two lines, "a\r\rb"
// three with an empty middle one. A final line without a break is kept, and a trailing break adds
// no empty line.
std::vector<std::string_view> PhysicalLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}


// Declared ahead because EndsWithSoftBreak, used while unfolding, parses the line before
// ParseProperty is defined.
bool ParseProperty(const std::string& line, VCardProperty& property);

// A quoted-printable value's soft line break ends its physical line with "=".
bool EndsWithSoftBreak(const std::string& line)
{
    VCardProperty property;
    // The whole logical line is parsed so that a trailing "=" counts only when the property
    // carries a quoted-printable parameter; "NOTE:a=" is left alone.
    return !line.empty() && line.back() == '=' && ParseProperty(line, property) && IsQuotedPrintable(property);
}

std::vector<std::string> LogicalLines(std::string_view text)
{
    std::vector<std::string> lines;
    bool softBreak = false;
    for (std::string_view physical : PhysicalLines(text)) {
        // A pending soft break joins the next physical line as it is, even an empty or space-led
        // one, after dropping the "=".
        if (!lines.empty() && softBreak) {
            lines.back().pop_back(); // the "=" of the soft break
            lines.back() += physical;
        } else if (!lines.empty() && !physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            lines.back() += physical.substr(1);
        } else if (!physical.empty()) {
            lines.emplace_back(physical);
        }
        // Recomputed after every step, so a joined line that again ends in a quoted-printable "="
        // keeps joining.
        softBreak = !lines.empty() && EndsWithSoftBreak(lines.back());
    }
    return lines;
}

// Splits at sep outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == sep && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A parameter without "=" (a bare "HOME") keeps an empty name, with the whole text as its values;
// a named one is upper-cased. Values split at commas outside quotes, then every quote is removed,
// so TYPE="a,b",c gives "a,b" and "c".
VCardParam ParseParam(std::string_view text)
{
    VCardParam param;
    const std::size_t eq = text.find('=');
    std::string_view values = text;
    if (eq != std::string_view::npos) {
        param.name = Upper(text.substr(0, eq));
        values = text.substr(eq + 1);
    }
    for (std::string_view v : SplitOutsideQuotes(values, ',')) {
        std::string value;
        for (char c : v)
            if (c != '"')
                value += c;
        param.values.push_back(value);
    }
    return param;
}

bool ParseProperty(const std::string& line, VCardProperty& property)
{
    // The raw line is kept before any check, even when parsing fails, so ParseVCards can write an
    // unparsable line back as it was.
    property.line = line;
    std::size_t colon = std::string::npos;
    bool quoted = false;
    // The value starts at the first colon outside double quotes, so a quoted parameter value may
    // hold a colon, and the value may hold more.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos)
        return false;
    property.value = line.substr(colon + 1);
    const std::vector<std::string_view> head = SplitOutsideQuotes(std::string_view(line).substr(0, colon), ';');
    // head always has a first element; a dot splits off the group, so "item1.EMAIL" gives group
    // "item1" and name "EMAIL".
    std::string_view name = head[0];
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        property.group = std::string(name.substr(0, dot));
        name = name.substr(dot + 1);
    }
    property.name = Upper(name);
    for (std::size_t i = 1; i < head.size(); ++i)
        if (!head[i].empty())
            property.params.push_back(ParseParam(head[i]));
    // A line starting with ":" has an empty name and fails.
    return !property.name.empty();
}

// An "=" followed by two hex digits in either case becomes that byte; any other "=" is copied as
// it is. "caf=C3=A9" gives 'c', 'a', 'f', 0xC3, 0xA9, while "=4G" stays as text.
std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        const char* digits = text.data() + i + 1;
        if (text[i] == '=' && i + 2 < text.size() &&
            std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Quotes a value that would otherwise split the rebuilt line at ':', ';' or ','; ParseParam strips
// these quotes again when reading.
std::string QuoteParamValue(const std::string& value)
{
    return value.find_first_of(":;,") == std::string::npos ? value : "\"" + value + "\"";
}

// A nameless parameter is written bare, as ParseParam reads it. The value is written as stored, so
// it must already be escaped and encoded.
std::string BuildLine(const VCardProperty& property)
{
    std::string line = property.group.empty() ? property.name : property.group + "." + property.name;
    for (const VCardParam& param : property.params) {
        line += ';';
        if (!param.name.empty())
            line += param.name + "=";
        for (std::size_t i = 0; i < param.values.size(); ++i)
            line += (i ? "," : "") + QuoteParamValue(param.values[i]);
    }
    return line + ":" + property.value;
}

void AppendFolded(std::string& out, const std::string& line)
{
    // A 160-byte ASCII line gives physical lines of 75, then 1+74, then 1+11 bytes.
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // A fold goes before a character, never inside its UTF-8 sequence,
        // and never after "=" (a reader would take it for a quoted-printable
        // soft line break).
        if (width >= kFoldWidth && (c & 0xC0) != 0x80 && line[i - 1] != '=') {
            out += "\r\n ";
            width = 1;
        }
        out += line[i];
        ++width;
    }
    out += "\r\n";
}

} // namespace

// Bare parameters count as types as well as TYPE= ones, with values compared without case, so
// "TEL;HOME" and "TEL;TYPE=home" both match "HOME".
bool VCardProperty::HasType(std::string_view type) const
{
    for (const VCardParam& param : params) {
        if (!param.name.empty() && param.name != "TYPE")
            continue;
        for (const std::string& value : param.values)
            if (EqualsNoCase(value, type))
                return true;
    }
    return false;
}

bool VCardProperty::HasAnyType() const
{
    for (const VCardParam& param : params)
        if (param.name.empty() || param.name == "TYPE")
            return true;
    return false;
}

// Returns the first value of the first parameter of that name, compared without case; the empty
// result cannot tell an absent parameter from an empty value.
std::string VCardProperty::Param(std::string_view wanted) const
{
    for (const VCardParam& param : params)
        if (EqualsNoCase(param.name, wanted) && !param.values.empty())
            return param.values[0];
    return {};
}

// Names are stored upper-cased, so the name asked for must be upper-case too; only the first match
// is returned.
int VCard::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<VCard> ParseVCards(std::string_view text)
{
    std::vector<VCard> cards;
    VCard current;
    bool open = false;
    for (std::string& line : LogicalLines(text)) {
        VCardProperty property;
        bool parsed = ParseProperty(line, property);
        // A line naming no CHARSET that is not UTF-8 was written by an older
        // program in Windows-1252: it is kept as UTF-8 from now on, so that a
        // rewritten file is UTF-8 but for the values whose CHARSET says
        // otherwise (those keep their bytes and their parameter).
        if (property.Param("CHARSET").empty() && !IsValidUtf8(line)) {
            line = tvc::Cp1252ToUtf8(line);
            property = VCardProperty{};
            parsed = ParseProperty(line, property);
        }
        const std::string value = Upper(property.value);
        // BEGIN and END match their value without case.
        if (parsed && property.name == "BEGIN" && value == "VCARD") {
            current = VCard{}; // an unterminated card before it is dropped
            open = true;
        } else if (parsed && property.name == "END" && value == "VCARD") {
            if (open)
                cards.push_back(std::move(current));
            current = VCard{};
            open = false;
        } else if (open) {
            // VERSION also stays among the properties and is written back with them.
            if (parsed && property.name == "VERSION")
                current.version = property.value;
            current.properties.push_back(std::move(property));
        }
    }
    return cards;
}

std::string WriteVCards(const std::vector<VCard>& cards)
{
    std::string out;
    for (const VCard& card : cards) {
        // BEGIN and END are always written afresh; each property is written from its line, or
        // rebuilt when that line is empty.
        out += "BEGIN:VCARD\r\n";
        for (const VCardProperty& property : card.properties)
            AppendFolded(out, property.line.empty() ? BuildLine(property) : property.line);
        out += "END:VCARD\r\n";
    }
    return out;
}

// A backslash takes the next character literally, with "\n" or "\N" giving a newline; a lone
// backslash at the end is kept. "a\,b\\c" gives "a,b\c".
std::string UnescapeVCardText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

// The inverse for text values: "a;b\r\nc" becomes "a\;b\nc", with CR dropped and LF written as
// backslash-n.
std::string EscapeVCardText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ',' || c == ';')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c != '\r')
            out += c;
    }
    return out;
}

// Escapes are carried through unsplit and each part is unescaped only after the split, so
// "a;b\;c;;" gives "a", "b;c", "" and "".
std::vector<std::string> SplitVCardComponents(std::string_view value)
{
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == ';') {
            parts.push_back(UnescapeVCardText(current));
            current.clear();
        } else {
            current += value[i];
        }
    }
    parts.push_back(UnescapeVCardText(current));
    return parts;
}

bool IsQuotedPrintableParam(const VCardParam& param)
{
    // Accepts a bare QUOTED-PRINTABLE, ENCODING= and TYPE=; ParseParam has already upper-cased the
    // names, so plain comparison is enough.
    if (!param.name.empty() && param.name != "ENCODING" && param.name != "TYPE")
        return false;
    for (const std::string& value : param.values)
        if (EqualsNoCase(value, "QUOTED-PRINTABLE"))
            return true;
    return false;
}

bool IsQuotedPrintable(const VCardProperty& property)
{
    for (const VCardParam& param : property.params)
        if (IsQuotedPrintableParam(param))
            return true;
    return false;
}

std::string VCardPropertyValue(const VCardProperty& property)
{
    // Quoted-printable decoding comes first, since the decoded bytes are in the encoding the
    // CHARSET parameter names.
    const std::string bytes = IsQuotedPrintable(property) ? DecodeQuotedPrintable(property.value) : property.value;
    return CardCharsetToUtf8(bytes, property.Param("CHARSET"));
}

std::string VCardPropertyText(const VCardProperty& property)
{
    // After unescaping, one leading "tel:" or "mailto:" in any case is removed, as URI-valued
    // numbers and addresses carry.
    std::string text = UnescapeVCardText(VCardPropertyValue(property));
    for (std::string_view prefix : {"tel:", "mailto:"})
        if (text.size() >= prefix.size() && EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix))
            return text.substr(prefix.size());
    return text;
}
