#pragma once
// The period of the sales statistic: two calendar days kept in the settings
// as "%02ld/%02ld/%04ld %02ld/%02ld/%04ld" and counted in local time from
// 00:00:00 of the first day up to, not including, 23:59:59 of the last.
#include <cstdint>
#include <string>

struct StatDay {
    int day = 1;
    int month = 1;
    int year = 2000;
    bool operator==(const StatDay&) const = default;
};

struct StatPeriod {
    StatDay first;
    StatDay last;
};

// Today in local time.
StatDay LocalToday();
// A real calendar day the date pickers accept (2 January 1970 to
// 2 January 2037).
bool IsValidStatDay(const StatDay& d);
// The stored period; empty, malformed or impossible text (a day that does
// not exist, out of the pickers' range) gives 1 January 2000 to today. A
// first day after the last becomes the last day.
StatPeriod ParseStatPeriode(const std::string& text, const StatDay& today);
std::string FormatStatPeriode(const StatPeriod& p);
// Seconds since 1970 of a local time of day.
int64_t LocalSeconds(const StatDay& d, int hour, int minute, int second);
// The counting bounds: start included, end excluded.
void CountingBounds(const StatPeriod& p, int64_t& start, int64_t& end);
// -1, 0, 1 in calendar order.
int CompareStatDays(const StatDay& a, const StatDay& b);
