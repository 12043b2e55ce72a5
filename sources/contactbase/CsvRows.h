#pragma once
// The rows of a semicolon-separated file as spreadsheets save it. The bytes
// are first made Windows-1252 with their lines ended by LF (PrepareCsvText);
// rows then end at a line feed, fields at ";", and a field opened by a
// double quote runs to its closing quote, holding ";" and line breaks
// (written as blanks), with "" for a quote. Outside quotes a carriage return
// left in the text ends a field. A row of kCsvLineLimit characters or more
// (its line feed not counted; another limit may be given) ends the scan
// before that row.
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

#include "sources/contactbase/CsvCharset.h"

constexpr int kCsvLineLimit = 1200;

// The bytes in Windows-1252, from the character set DetectCsvCharset tells
// (CsvCharset.h). Characters Windows-1252 cannot hold become "?".
std::string CsvTextToCp1252(std::string_view bytes);

struct CsvScanOptions {
    // The characters a row may hold.
    std::size_t lineLimit = kCsvLineLimit;
    // For a reader that writes every line back (the geocode command): a line
    // break inside quotes is kept, blank rows are rows, and the line set aside
    // for an unclosed quote is given as a row of its text split at every ";"
    // (UnclosedQuote() tells it).
    bool everyLine = false;
};

class CCsvRowScanner {
public:
    // firstLine: the file's line number of the text's first line.
    explicit CCsvRowScanner(std::string_view text, std::size_t firstLine = 1, CsvScanOptions options = {})
        : m_text(text), m_line(firstLine), m_options(options)
    {
    }

    // The next row's fields; false at the end of the text or at a row that
    // reaches the limit.
    bool Next(std::vector<std::string>& fields);

    // The line number where the row Next gave last starts.
    std::size_t RowLine() const { return m_rowLine; }
    // How far into the text the scan has come.
    std::size_t Offset() const { return m_pos; }
    // The row Next gave last is a line set aside for an unclosed quote
    // (everyLine only).
    bool UnclosedQuote() const { return m_unclosed; }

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
    void SplitSetAsideLine(std::vector<std::string>& fields) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1; // line number of m_pos
    CsvScanOptions m_options;
    std::size_t m_asideStart = 0, m_asideEnd = 0; // the line set aside last
    bool m_unclosed = false;
    std::size_t m_rowLine = 0;
    std::size_t m_overlongLine = 0;
    std::size_t m_setAsideCount = 0;
    std::vector<std::size_t> m_setAsideLines;
};

// An upper bound of the rows CCsvRowScanner finds in text: the lines that
// hold anything but blanks, separators and carriage returns.
std::size_t CountFilledLines(std::string_view text);
