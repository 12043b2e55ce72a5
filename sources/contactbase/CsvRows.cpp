#include "sources/contactbase/CsvRows.h"

#include "shell/controls/core/FolderPaths.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence starting at lead, 0 for a byte no sequence
// starts with (overlong two-byte leads included).
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const int len = SequenceLength(s[i]);
        if (len == 0 || i + static_cast<std::size_t>(len) > n)
            return false;
        for (int k = 1; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
        if ((s[i] == 0xE0 && s[i + 1] < 0xA0) || (s[i] == 0xED && s[i + 1] >= 0xA0) ||
            (s[i] == 0xF0 && s[i + 1] < 0x90) || (s[i] == 0xF4 && s[i + 1] >= 0x90))
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string CsvTextToCp1252(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return tvc::Utf8ToCp1252(std::string(bytes.substr(kUtf8Bom.size())));
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii && IsValidUtf8(bytes))
        return tvc::Utf8ToCp1252(std::string(bytes));
    return std::string(bytes);
}

std::string QuoteCsvText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

bool CCsvRowScanner::Next(std::vector<std::string>& fields)
{
    fields.clear();
    if (m_overlongLine || m_pos >= m_text.size())
        return false;
    const int startLine = m_line;
    fields.emplace_back();
    bool quoted = false;
    int characters = 0;
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos++];
        if (c == '\n') {
            ++m_line;
            if (!quoted)
                return true;
        }
        if (++characters >= kCsvLineLimit) {
            m_overlongLine = startLine;
            fields.clear();
            return false;
        }
        std::string& field = fields.back();
        if (quoted) {
            if (c != '"')
                field += (c == '\r' || c == '\n') ? ' ' : c;
            else if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
                ++characters;
            } else
                quoted = false;
        } else if (c == ';' || c == '\r')
            fields.emplace_back();
        else if (c == '"' && field.empty())
            quoted = true;
        else
            field += c;
    }
    return true; // a last line without its line feed
}
