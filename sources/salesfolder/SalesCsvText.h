#pragma once
// The text side of a sales folder's CSV set: the rows of a file as the
// contact import reads them, column titles and letters, dates and decimal
// numbers as the readers take them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sources/contactbase/CsvRows.h"

// A file of the set made Windows-1252 with its lines ended by LF, as the
// contact import reads it (CsvFileText.h: UTF-8, Windows-1252, Mac Roman,
// UTF-16 with its byte order mark, CR LF, LF or a carriage return alone in
// any mix, a first line "sep=X" taken off and its X kept). A file that is
// empty, no text (told from its first bytes, before the rest is read) or of
// an unknown character set gives no text and its kind. When the file cannot
// be read, error holds why (an errno value: ENOENT missing, EISDIR a folder,
// EINVAL a pipe or a device, EACCES no right to read).
struct CsvLines {
    std::string text;
    int error = 0;
    bool empty = false;          // no byte, or blanks and ";" only
    bool notText = false;        // its first bytes are no text: the rest was not read
    bool unknownCharset = false; // 8-bit text in no character set the readers take
    char separator = 0;          // of a "sep=" line, 0 without one
    std::size_t firstLine = 1;   // the file's line number of text's first line
};
bool LoadCsvLines(const std::string& path, CsvLines& out);

// The rows of a set file as the contact import reads them (CCsvRowScanner:
// a field opened by a double quote holds ";", line breaks and "" for a
// quote; blank rows are no rows), each field without the "'" that guards a
// formula start in the files written for spreadsheets (CsvCells.h). A row
// may hold kSalesRowLimit characters.
constexpr std::size_t kSalesRowLimit = 1 << 20;
class CSetFileRows {
public:
    explicit CSetFileRows(const CsvLines& csv);
    // The next row; false at the end (or at a row the scan stops at).
    bool Next();
    const std::vector<std::string_view>& Fields() const { return m_views; }
    // The file's line number where the row starts.
    std::size_t Line() const { return m_scanner.RowLine(); }
    std::size_t Offset() const { return m_scanner.Offset(); }
    const CCsvRowScanner& Scanner() const { return m_scanner; }

private:
    CCsvRowScanner m_scanner;
    std::vector<std::string> m_fields;
    std::vector<std::string_view> m_views;
};

// What the user is told when a file of the set cannot be read: "Le fichier
// <name> est manquant." when it does not exist, else the path and the reason.
std::string UnreadSetFileText(const char* name, const std::string& path, int error);

// Why a file of the set that was read holds no rows to take: empty, no
// text, an unknown character set, or a "sep=" line naming another separator
// than ";". Empty when it has none of these faults.
std::string SetFileTextProblem(const char* name, const CsvLines& csv);

// The separator a header without ";" seems to use (tab, "," or "|", the
// most frequent), named as a sentence says it; empty when none.
std::string OtherSeparatorName(std::string_view header);

// The first row of the file that cannot be read as the header reads, told
// with its line number: a row that holds something but no ";" while the
// header holds one, a quote that does not close, a row too long. Empty when
// every row can be read.
std::string SetFileRowProblem(const char* name, const CsvLines& csv);

// The header's columns: a name is found as ColumnTitleKey matches it
// (without regard to case, accents, blanks and punctuation), the last of
// equal names counting; -1 when absent.
int FindCsvColumn(const std::vector<std::string_view>& header, const char* name);
// Field index of a line, empty when the line is shorter.
std::string_view CsvField(const std::vector<std::string_view>& fields, int index);

// "A" for column 0 ... "Z", then "AA", "AB" ... as spreadsheets name them.
std::string ColumnLetters(int index);

// Day, month and year as three decimal numbers separated by any single
// characters; years 71-99 are 19xx, 0-70 20xx; blanks or a time of day
// ("00:00:00") may follow, nothing else. Valid for years 1971 to 2037 (the
// tables' 32-bit seconds end in January 2038), months 1-12 and the days the
// month has; the time of 12:00:00 local time that day. False otherwise.
// The noon of each day asked, worked out once per reading (the C library's
// local time conversion is slow next to the rest of a line).
class CNoonCache {
public:
    int64_t Get(int year, int month, int day);

private:
    std::unordered_map<int64_t, int64_t> m_noons;
};
bool ParseSalesDate(std::string_view text, int32_t& time, CNoonCache* noons = nullptr);

// The time value of 12:00:00 local time of a day (the day may run past the
// month's end); -1 when the C library cannot give it.
int64_t SalesNoonOf(int year, int month, int day);

// A sum as spreadsheets save formatted cells: "," or "." as the decimal
// point; blanks and no-break spaces between groups of three digits, and "."
// before a "," ("1.234,50"), as thousands separators; a euro sign or "EUR" after
// it dropped; a sign and an exponent ("1,5E+03") allowed. Blanks around it
// are ignored and a blank text is 0. False, value untouched, when the text is
// no such number.
bool ParseAmount(std::string_view text, double& value);

// Whether the tables can hold a sum or a rate: they keep 32-bit floats,
// which are infinite beyond about 3.4e38.
bool FitsSalesTables(double value);
