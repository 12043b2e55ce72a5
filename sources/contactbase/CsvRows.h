#pragma once
// The rows of a semicolon-separated file as spreadsheets save it. The bytes
// are first made Windows-1252 with their lines ended by LF (PrepareCsvText);
// rows then end at a line feed, fields at ";", and a field opened by a
// double quote runs to its closing quote, holding ";" and line breaks
// (written as blanks), with "" for a quote. Outside quotes a carriage return
// left in the text ends a field. A row of kCsvLineLimit characters or more
// (its line feed not counted) ends the scan before that row.
//
// A row with no field that holds anything but blanks is no row (blank lines,
// and the ";;;" of a spreadsheet's empty rows). A quote that does not close
// is not allowed to swallow the rows after it: the line where its row starts
// is set aside and the scan goes on at the next line. A quote counts as
// unclosed when the text ends before it closes, or when, having run past a
// line break, it closes only beyond the row limit or closes in the middle of
// a field (a quote of a later row's text, not its own closing one).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr int kCsvLineLimit = 1200;

bool IsValidUtf8(std::string_view bytes);

// Transcodes UTF-16 behind its byte order mark (Utf16ToUtf8); drops a UTF-8
// byte order mark and transcodes what follows; transcodes text
// that is valid UTF-8 holding any byte above 127; takes anything else as
// Windows-1252 already. Characters Windows-1252 cannot hold become "?".
std::string CsvTextToCp1252(std::string_view bytes);

class CCsvRowScanner {
public:
    // firstLine: the file's line number of the text's first line.
    explicit CCsvRowScanner(std::string_view text, std::size_t firstLine = 1) : m_text(text), m_line(firstLine) {}

    // The next row's fields; false at the end of the text or at a row that
    // reaches the limit.
    bool Next(std::vector<std::string>& fields);

    // The line number where the row Next gave last starts.
    std::size_t RowLine() const { return m_rowLine; }

    // The line number (from 1) where the row that reached the limit starts;
    // 0 when no row did.
    std::size_t OverlongLine() const { return m_overlongLine; }

    // How many lines were set aside for a quote that does not close, and the
    // first kNamedSetAsideLines of their numbers.
    static constexpr std::size_t kNamedSetAsideLines = 10;
    std::size_t SetAsideCount() const { return m_setAsideCount; }
    const std::vector<std::size_t>& SetAsideLines() const { return m_setAsideLines; }

private:
    enum class RowEnd { Row, End, Overlong, UnclosedQuote };
    RowEnd ReadRow(std::vector<std::string>& fields);
    void SetAside(std::size_t rowStart, std::size_t startLine);

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1; // line number of m_pos
    std::size_t m_rowLine = 0;
    std::size_t m_overlongLine = 0;
    std::size_t m_setAsideCount = 0;
    std::vector<std::size_t> m_setAsideLines;
};

// An upper bound of the rows CCsvRowScanner finds in text: the lines that
// hold anything but blanks, separators and carriage returns.
std::size_t CountFilledLines(std::string_view text);
