#pragma once
// Calendar days as the French interface writes and reads them, "jj/mm/aaaa",
// whatever the desktop's locale.
#include <string>

struct DayMonthYear {
    int day = 1;
    int month = 1;
    int year = 2000;
    bool operator==(const DayMonthYear&) const = default;
};

// "31/03/2009": two-digit day and month, four-digit year.
std::string FormatDayMonthYear(const DayMonthYear& d);

// The day, the month and the year in that order, separated by '/', '.', '-'
// or blanks ("31/03/2009", "31/3/2009", "31.03.2009"); a two-digit year is
// 19xx from 70 on and 20xx below. False for anything else and for a day the
// calendar does not have (31/04, 29/02 of a common year).
bool ParseDayMonthYear(const std::string& text, DayMonthYear& out);

// -1, 0 or 1 in calendar order.
int CompareDayMonthYear(const DayMonthYear& a, const DayMonthYear& b);
