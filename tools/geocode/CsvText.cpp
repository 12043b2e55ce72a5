#include "tools/geocode/CsvText.h"

#include "mapengine/foundation/CsvCells.h"
#include "mapengine/foundation/TextHelpers.h"
#include "tools/geoimport/TextEncoding.h"

namespace geocodetool {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Length of the valid UTF-8 sequence at i, 0 when there is none.
size_t Utf8SequenceLength(std::string_view s, size_t i)
{
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2))
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}

bool NeedsQuotes(const std::string& f)
{
    if (f.empty())
        return false;
    return f.find_first_of(";\"\r\n") != std::string::npos || f.front() == ' ' || f.back() == ' ';
}

} // namespace

CsvFormat DetectCsvFormat(std::string_view bytes)
{
    CsvFormat format;
    if (bytes.substr(0, kBom.size()) == kBom) {
        format.bom = true;
        bytes.remove_prefix(kBom.size());
    }
    for (size_t i = 0; i < bytes.size();) {
        size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) {
            format.encoding = format.bom ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
            break;
        }
        i += n;
    }
    // The first line end outside quotes (a quoted field may hold others).
    bool quoted = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"')
            quoted = !quoted;
        else if (bytes[i] == '\n' && !quoted) {
            format.crlf = i > 0 && bytes[i - 1] == '\r';
            break;
        }
    }
    return format;
}

bool LooksBinary(std::string_view bytes)
{
    return bytes.substr(0, 4096).find('\0') != std::string_view::npos;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) {
        uint32_t cp = geoimport::Cp1252ToCodePoint(static_cast<unsigned char>(c));
        AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
    }
    return out;
}

std::string ToCp1252(std::string_view text, CsvEncoding encoding)
{
    return encoding == CsvEncoding::Utf8 ? geoimport::Utf8ToCp1252(std::string(text)) : std::string(text);
}

std::string FromCp1252(std::string_view cp1252, CsvEncoding encoding)
{
    return encoding == CsvEncoding::Utf8 ? Cp1252ToUtf8(cp1252) : std::string(cp1252);
}

CCsvRecordReader::CCsvRecordReader(std::string_view bytes) : m_text(bytes)
{
    if (m_text.substr(0, kBom.size()) == kBom)
        m_text.remove_prefix(kBom.size());
}

size_t CCsvRecordReader::LineEnd(size_t pos) const
{
    size_t end = m_text.find_first_of("\r\n", pos);
    return end == std::string_view::npos ? m_text.size() : end;
}

// From just after an opening quote to just after its closing quote; false
// when the file ends first.
bool CCsvRecordReader::ReadQuoted(size_t& pos, std::string& field, size_t& lines) const
{
    while (pos < m_text.size()) {
        size_t q = m_text.find('"', pos);
        if (q == std::string_view::npos)
            return false;
        std::string_view part = m_text.substr(pos, q - pos);
        for (char c : part)
            lines += c == '\n';
        field.append(part);
        if (q + 1 < m_text.size() && m_text[q + 1] == '"') {
            field += '"';
            pos = q + 2;
            continue;
        }
        pos = q + 1;
        return true;
    }
    return false;
}

// The rest of the current physical line split at every `;`, quotes kept as
// they stand: the reading of a record whose quote never closes.
void CCsvRecordReader::ReadPlainLine(CsvRecord& record)
{
    size_t end = LineEnd(m_pos);
    std::string_view line = m_text.substr(m_pos, end - m_pos);
    record.fields.clear();
    size_t start = 0;
    for (size_t sep; (sep = line.find(';', start)) != std::string_view::npos; start = sep + 1)
        record.fields.emplace_back(line.substr(start, sep - start));
    record.fields.emplace_back(line.substr(start));
    record.unclosedQuote = true;
    m_pos = end;
}

bool CCsvRecordReader::Next(CsvRecord& record)
{
    if (m_pos >= m_text.size())
        return false;
    record = CsvRecord{};
    record.line = m_line;
    const size_t recordStart = m_pos;
    size_t pos = m_pos, lines = 0;
    std::string field;
    for (;;) {
        if (pos < m_text.size() && m_text[pos] == '"' && field.empty()) {
            ++pos;
            if (!ReadQuoted(pos, field, lines)) {
                m_pos = recordStart;
                ReadPlainLine(record);
                lines = 0;
                pos = m_pos;
                break;
            }
            continue;
        }
        size_t stop = m_text.find_first_of(";\r\n\"", pos);
        if (stop == std::string_view::npos)
            stop = m_text.size();
        field.append(m_text.substr(pos, stop - pos));
        pos = stop;
        if (pos < m_text.size() && m_text[pos] == '"') { // a quote inside a plain field stays
            field += '"';
            ++pos;
            continue;
        }
        record.fields.push_back(std::move(field));
        field.clear();
        if (pos < m_text.size() && m_text[pos] == ';') {
            ++pos;
            continue;
        }
        break;
    }
    if (pos < m_text.size() && m_text[pos] == '\r')
        ++pos;
    if (pos < m_text.size() && m_text[pos] == '\n')
        ++pos;
    m_line += lines + 1;
    m_pos = pos;
    return true;
}

std::string FormatCsvRecord(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ';';
        const std::string f = GuardFormula(fields[i]);
        if (!NeedsQuotes(f)) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace geocodetool
