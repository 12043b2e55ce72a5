#include "sources/contactbase/CsvRows.h"

#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvCharset.h"

std::string CsvTextToCp1252(std::string_view bytes)
{
    return CsvTextToCp1252(bytes, DetectCsvCharset(bytes));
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
    m_unclosed = false;
    for (;;) {
        switch (ReadRow(fields)) {
        case RowEnd::Row:
            if (m_options.everyLine)
                return true;
            for (const std::string& field : fields)
                if (!IsBlankField(field))
                    return true;
            break; // a blank row: no row at all
        case RowEnd::UnclosedQuote:
            if (m_options.everyLine) {
                SplitSetAsideLine(fields);
                m_unclosed = true;
                return true;
            }
            break;
        case RowEnd::End:
        case RowEnd::Overlong: fields.clear(); return false;
        }
    }
}

void CCsvRowScanner::SplitSetAsideLine(std::vector<std::string>& fields) const
{
    fields.clear();
    std::string_view line = m_text.substr(m_asideStart, m_asideEnd - m_asideStart);
    for (std::size_t cut; (cut = line.find(';')) != std::string_view::npos; line.remove_prefix(cut + 1))
        fields.emplace_back(line.substr(0, cut));
    fields.emplace_back(line);
}

void CCsvRowScanner::SetAside(std::size_t rowStart, std::size_t startLine)
{
    const std::size_t lineEnd = m_text.find('\n', rowStart);
    m_asideStart = rowStart;
    m_asideEnd = lineEnd == std::string_view::npos ? m_text.size() : lineEnd;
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
            if (characters + run >= m_options.lineLimit)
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
        if (++characters >= m_options.lineLimit)
            return limitReached();
        if (quoted) {
            if (c != '"')
                *field += m_options.everyLine ? c : ' '; // a line break inside quotes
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
