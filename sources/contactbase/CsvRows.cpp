#include "sources/contactbase/CsvRows.h"

#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvFileText.h"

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
    if (std::string utf8; Utf16ToUtf8(bytes, utf8))
        return tvc::Utf8ToCp1252(utf8);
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

namespace {

// The bytes that end a run of plain characters: outside quotes the field,
// row and quote marks, inside quotes the quote and the line breaks.
struct RunEnds {
    bool plain[256] = {};
    bool quoted[256] = {};
    RunEnds()
    {
        for (unsigned char c : {';', '\r', '\n', '"'})
            plain[c] = true;
        for (unsigned char c : {'\r', '\n', '"'})
            quoted[c] = true;
    }
};
const RunEnds kRunEnds;

bool EndsField(char c)
{
    return c == ';' || c == '\r' || c == '\n';
}

bool IsBlankField(const std::string& field)
{
    return field.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool CCsvRowScanner::Next(std::vector<std::string>& fields)
{
    for (;;) {
        switch (ReadRow(fields)) {
        case RowEnd::Row:
            for (const std::string& field : fields)
                if (!IsBlankField(field))
                    return true;
            break; // a blank row: no row at all
        case RowEnd::UnclosedQuote: break;
        case RowEnd::End:
        case RowEnd::Overlong: fields.clear(); return false;
        }
    }
}

void CCsvRowScanner::SetAside(std::size_t rowStart, std::size_t startLine)
{
    const std::size_t lineEnd = m_text.find('\n', rowStart);
    m_pos = lineEnd == std::string_view::npos ? m_text.size() : lineEnd + 1;
    m_line = startLine + 1;
    if (m_setAsideLines.size() < kNamedSetAsideLines)
        m_setAsideLines.push_back(startLine);
    ++m_setAsideCount;
}

// Runs of plain characters are copied whole; the marks are taken one at a
// time. The fields' strings are kept from row to row, so that a row of
// fields as long as the one before allocates nothing.
CCsvRowScanner::RowEnd CCsvRowScanner::ReadRow(std::vector<std::string>& fields)
{
    std::size_t used = 0;
    auto nextField = [&]() -> std::string& {
        if (used == fields.size())
            fields.emplace_back();
        else
            fields[used].clear();
        return fields[used++];
    };
    if (m_overlongLine || m_pos >= m_text.size())
        return RowEnd::End;
    const std::size_t rowStart = m_pos, startLine = m_line;
    m_rowLine = startLine;
    std::string* field = &nextField();
    bool quoted = false;
    bool quoteCrossedLine = false; // the open quote has run past a line feed
    // The limit reached: inside a quote that ran on from an earlier line, the
    // quote is the fault, not the line.
    auto limitReached = [&] {
        if (quoted && quoteCrossedLine) {
            SetAside(rowStart, startLine);
            return RowEnd::UnclosedQuote;
        }
        m_overlongLine = startLine;
        return RowEnd::Overlong;
    };
    std::size_t characters = 0;
    const std::size_t size = m_text.size();
    const char* text = m_text.data();
    while (m_pos < size) {
        // A run of plain characters, counted as one by one.
        const bool* ends = quoted ? kRunEnds.quoted : kRunEnds.plain;
        std::size_t end = m_pos;
        while (end < size && !ends[static_cast<unsigned char>(text[end])])
            ++end;
        if (end > m_pos) {
            const std::size_t run = end - m_pos;
            if (characters + run >= static_cast<std::size_t>(kCsvLineLimit))
                return limitReached();
            characters += run;
            field->append(text + m_pos, run);
            m_pos = end;
            continue;
        }
        const char c = text[m_pos++];
        if (c == '\n') {
            ++m_line;
            if (!quoted) {
                fields.resize(used);
                return RowEnd::Row;
            }
            quoteCrossedLine = true;
        }
        if (++characters >= static_cast<std::size_t>(kCsvLineLimit))
            return limitReached();
        if (quoted) {
            if (c != '"')
                *field += ' '; // a line break inside quotes
            else if (m_pos < size && text[m_pos] == '"') {
                *field += '"';
                ++m_pos;
                ++characters;
            } else if (quoteCrossedLine && m_pos < size && !EndsField(text[m_pos])) {
                // A quote of a later row's text, not this field's closing one.
                SetAside(rowStart, startLine);
                return RowEnd::UnclosedQuote;
            } else
                quoted = false;
        } else if (c == ';' || c == '\r')
            field = &nextField();
        else if (c == '"' && field->empty()) {
            quoted = true;
            quoteCrossedLine = false;
        } else
            *field += c;
    }
    if (quoted) {
        SetAside(rowStart, startLine);
        return RowEnd::UnclosedQuote;
    }
    fields.resize(used);
    return RowEnd::Row; // a last line without its line feed
}

std::size_t CountFilledLines(std::string_view text)
{
    std::size_t lines = 0;
    bool filled = false;
    for (char c : text) {
        if (c == '\n') {
            lines += filled;
            filled = false;
        } else if (c != ' ' && c != '\t' && c != ';' && c != '\r') {
            filled = true;
        }
    }
    return lines + filled;
}
