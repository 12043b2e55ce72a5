/*
 * Writes and reads dates as day, month, year. ReadNumber takes digit runs of bounded length, and
 * the parser checks the separators between them and the day against DaysInMonth. Comparison packs
 * each date into one number.
 */
#include "shell/controls/core/DateText.h"

#include <cstdio>

namespace {

bool IsLeap(int year)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; the parser checks this before it calls here.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

bool IsSeparator(char c)
{
    return c == '/' || c == '.' || c == '-' || c == ' ' || c == '\t';
}

// Digits at `at` (at most `maxDigits`), their count in `digits`.
int ReadNumber(const std::string& text, std::size_t& at, int maxDigits, int& digits)
{
    int value = 0;
    digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < maxDigits) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return value;
}

} // namespace

std::string FormatDayMonthYear(const DayMonthYear& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

bool ParseDayMonthYear(const std::string& text, DayMonthYear& out)
{
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    };
    auto skipSeparators = [&] {
        const std::size_t start = at;
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        return at > start;
    };
    skipBlanks();
    int digits = 0;
    const int day = ReadNumber(text, at, 2, digits);
    // A three-digit day fails here: "123/04/2009" reads 12 and then finds '3', which is not a
    // separator.
    if (digits == 0 || !skipSeparators())
        return false;
    const int month = ReadNumber(text, at, 2, digits);
    if (digits == 0 || !skipSeparators())
        return false;
    int year = ReadNumber(text, at, 4, digits);
    // A three-digit year fails here. A fifth digit is left unread and fails the end check below.
    if (digits != 2 && digits != 4)
        return false;
    if (digits == 2)
        year += year >= 70 ? 1900 : 2000;
    skipBlanks();
    if (at != text.size() || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return false;
    out = {day, month, year};
    return true;
}

int CompareDayMonthYear(const DayMonthYear& a, const DayMonthYear& b)
{
    // 31/03/2009 becomes 20090331, so numeric order is calendar order.
    const long ka = a.year * 10000L + a.month * 100L + a.day;
    const long kb = b.year * 10000L + b.month * 100L + b.day;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}
