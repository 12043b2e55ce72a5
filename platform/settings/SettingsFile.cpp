/*
 * Turns one root's key tree into text and back. FormatSettingsText writes the header, then
 * AppendKey walks the tree depth first, then the kept lines under their prefix. ParseSettingsText
 * reads line by line and tracks the current key, filing each value line under the last sound key
 * line. Unsound lines are carried as raw text, so a save writes back what could not be read.
 */
#include "platform/settings/SettingsFile.h"

#include <optional>

namespace tvsettings {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kHeader = "; Dravelin settings, format 1";
constexpr std::string_view kKeptPrefix = ";? ";
constexpr std::string_view kDwordPrefix = "dword:";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The escape decides the form: '%' gives %HH for key names and '\' gives \xHH inside quotes. A
// byte 0x0A becomes %0A or \x0A, so every entry stays on one line.
void AppendHexByte(std::string& out, char escape, unsigned char u)
{
    out += escape;
    if (escape == '\\')
        out += 'x';
    out += kHexDigits[u >> 4];
    out += kHexDigits[u & 15];
}

// A key name: printable ASCII as is, '%', '[', ']' and '\' and every other
// byte as %HH.
void AppendKeyName(std::string& out, std::string_view name)
{
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // '\' is escaped because it separates path parts, and brackets because a raw one makes
        // DecodeKeyName refuse the line.
        if (u >= 0x20 && u < 0x7F && c != '%' && c != '[' && c != ']' && c != '\\')
            out += c;
        else
            AppendHexByte(out, '%', u);
    }
}

// A quoted text: '"' and '\' escaped with '\', bytes outside printable ASCII as \xHH.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            AppendHexByte(out, '\\', u);
        }
    }
    out += '"';
}

void AppendValueLine(std::string& out, const std::string& name, const Value& value)
{
    if (name.empty())
        out += '@';
    else
        AppendQuoted(out, name);
    out += '=';
    if (value.type == ValueType::String) {
        AppendQuoted(out, value.text);
    } else {
        out += kDwordPrefix;
        // The value is always written as eight uppercase digits, high nibble first: 255 is written
        // dword:000000FF.
        for (int shift = 28; shift >= 0; shift -= 4)
            out += kHexDigits[(value.number >> shift) & 15];
    }
    out += '\n';
}

// Keys holding values, and empty leaves (whose only trace is their line), get
// a key line; the other keys are implied by their sub-keys.
void AppendKey(std::string& out, const std::string& path, const Key& key, bool isRoot)
{
    // The root gets a key line only when it holds values, written "[]". ReadKeyLine maps that line
    // back to the root, since its empty path splits into no parts.
    if (!key.values.empty() || (key.subkeys.empty() && !isRoot)) {
        out += '[';
        out += path;
        out += "]\n";
        for (const auto& [name, value] : key.values)
            AppendValueLine(out, name, value);
    }
    for (const auto& [name, sub] : key.subkeys) {
        std::string subPath = path;
        // Children of the root get no leading backslash, so a root child a with sub-key b is
        // written [a\b].
        if (!isRoot)
            subPath += '\\';
        AppendKeyName(subPath, name);
        AppendKey(out, subPath, sub, false);
    }
}

// Reads a quoted text at pos; pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash at the end, or followed by anything but a quote, a backslash, or x with two
        // hex digits, makes the whole text unsound.
        if (pos + 1 >= line.size())
            return std::nullopt;
        char next = line[++pos];
        if (next == '"' || next == '\\') {
            text += next;
        } else if (next == 'x' && pos + 2 < line.size() && HexValue(line[pos + 1]) >= 0 &&
                   HexValue(line[pos + 2]) >= 0) {
            text += static_cast<char>(HexValue(line[pos + 1]) * 16 + HexValue(line[pos + 2]));
            pos += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt; // no closing quote
}

std::optional<std::string> DecodeKeyName(std::string_view part)
{
    std::string name;
    for (size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        // Brackets must arrive as %5B and %5D. A '%' needs two hex digits of either case, so %e9
        // is read like %E9.
        if (c == '[' || c == ']')
            return std::nullopt;
        if (c != '%') {
            name += c;
            continue;
        }
        if (i + 2 >= part.size() || HexValue(part[i + 1]) < 0 || HexValue(part[i + 2]) < 0)
            return std::nullopt;
        name += static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
        i += 2;
    }
    return name;
}

// "[a\b]": the key, created with its parents; null when the line is unsound.
Key* ReadKeyLine(std::string_view line, Key& root)
{
    if (line.size() < 2 || line.back() != ']')
        return nullptr;
    std::string_view path = line.substr(1, line.size() - 2);
    std::vector<std::string> names;
    for (const std::string& part : SplitKeyPath(path)) {
        auto name = DecodeKeyName(part);
        if (!name)
            return nullptr;
        names.push_back(std::move(*name));
    }
    Key* key = &root;
    // Missing keys are created only after every part has decoded, so a refused line leaves the
    // tree as it was.
    for (const std::string& name : names)
        key = &key->subkeys[name];
    return key;
}

std::optional<Value> ReadValue(std::string_view text)
{
    size_t pos = 0;
    if (auto quoted = ReadQuoted(text, pos))
        return pos == text.size() ? std::optional<Value>(Value::String(*quoted)) : std::nullopt;
    if (text.substr(0, kDwordPrefix.size()) != kDwordPrefix)
        return std::nullopt;
    std::string_view digits = text.substr(kDwordPrefix.size());
    // One to eight hex digits of either case are accepted, so the number always fits in 32 bits;
    // dword:ff reads as 255.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        int v = HexValue(c);
        if (v < 0)
            return std::nullopt;
        number = number * 16 + static_cast<uint32_t>(v);
    }
    return Value::Number(number);
}

bool ReadValueLine(std::string_view line, Key& key)
{
    size_t pos = 0;
    std::string name;
    if (!line.empty() && line[0] == '@') {
        pos = 1;
    } else if (auto quoted = ReadQuoted(line, pos)) {
        name = std::move(*quoted);
    } else {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=')
        return false;
    auto value = ReadValue(line.substr(pos + 1));
    if (!value)
        return false;
    // For a name already present, insert_or_assign replaces its value, which is how a later line
    // wins.
    key.values.insert_or_assign(std::move(name), std::move(*value));
    return true;
}

} // namespace

std::string FormatSettingsText(const Key& root, const KeptLines& kept)
{
    std::string out(kHeader);
    out += '\n';
    AppendKey(out, std::string(), root, true);
    for (const std::string& line : kept) {
        out += kKeptPrefix;
        out += line;
        out += '\n';
    }
    return out;
}

void ParseSettingsText(std::string_view text, Key& root, KeptLines& kept)
{
    Key* current = &root;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Kept lines are carried byte for byte, a final '\r' included.
        if (raw.substr(0, kKeptPrefix.size()) == kKeptPrefix) {
            kept.emplace_back(raw.substr(kKeptPrefix.size()));
            continue;
        }
        std::string_view line = raw;
        // A final \r is dropped from the other lines, so a file saved with CRLF endings reads the
        // same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line[0] == ';')
            continue; // comment
        if (line[0] == '[') {
            // After an unsound key line its values are kept, not filed under another key.
            current = ReadKeyLine(line, root);
            if (current)
                continue;
        } else if (current && ReadValueLine(line, *current)) {
            continue;
        }
        // Reached by an unsound key line, by a value line that does not parse, and by any value
        // line while current is null.
        kept.emplace_back(raw);
    }
}

} // namespace tvsettings
