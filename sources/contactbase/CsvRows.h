#pragma once
// The rows of a semicolon-separated file as spreadsheets save it. The bytes
// are first made Windows-1252 (CsvTextToCp1252); rows then end at a line
// feed, fields at ";", and a field opened by a double quote runs to its
// closing quote, holding ";" and line breaks (written as blanks), with ""
// for a quote. Outside quotes a carriage return ends a field, so a line
// ended by CR LF gets an empty last field. A row of kCsvLineLimit characters
// or more (its line feed not counted) ends the scan before that row.
#include <string>
#include <string_view>
#include <vector>

constexpr int kCsvLineLimit = 1200;

bool IsValidUtf8(std::string_view bytes);

// Drops a UTF-8 byte order mark and transcodes what follows; transcodes text
// that is valid UTF-8 holding any byte above 127; takes anything else as
// Windows-1252 already. Characters Windows-1252 cannot hold become "?".
std::string CsvTextToCp1252(std::string_view bytes);

// A field as a spreadsheet writes one that holds a separator, a quote or a
// line break: between double quotes, each quote doubled. The scanner below
// reads it back as it was.
std::string QuoteCsvText(std::string_view text);

class CCsvRowScanner {
public:
    explicit CCsvRowScanner(std::string_view text) : m_text(text) {}

    // The next row's fields; false at the end of the text or at a row that
    // reaches the limit.
    bool Next(std::vector<std::string>& fields);

    // The line number (from 1) where the row that reached the limit starts;
    // 0 when no row did.
    int OverlongLine() const { return m_overlongLine; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1; // line number of m_pos
    int m_overlongLine = 0;
};
