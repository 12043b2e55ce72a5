/*
 * Handles the sales period's calendar arithmetic: reading and writing the stored text, checking
 * days against the date pickers' range, and turning a period into the local-time seconds that
 * sales are counted between. ParseStatPeriode reads each of its six numbers with ReadField. It
 * then relies on IsValidStatDay and CompareStatDays to reject or mend the result.
 */
#include "panels/statistics/StatPeriod.h"

#include <cstdio>
#include <ctime>

#include "panels/reperage/ReperageSearch.h"

StatDay LocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900};
}

int CompareStatDays(const StatDay& a, const StatDay& b)
{
    // Example: 1 February 2003 gives the key 20030201, so for months 1-12 and days 1-31 the keys
    // sort in calendar order.
    const long ka = a.year * 10000L + a.month * 100L + a.day;
    const long kb = b.year * 10000L + b.month * 100L + b.day;
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

bool IsValidStatDay(const StatDay& d)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1970 || d.year > 2037 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    // Example: 2000 and 2024 are leap years, and 1900 and 2100 are not.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days)
        return false;
    // This trims 1 January 1970 and every day of 2037 after 2 January from the range the year
    // check allows.
    return CompareStatDays(d, {2, 1, 1970}) >= 0 && CompareStatDays(d, {2, 1, 2037}) <= 0;
}

namespace {

// One number of up to nine digits at p, then the character that ends it is
// skipped; false when no digit stands there.
bool ReadField(const char*& p, int& out)
{
    if (*p < '0' || *p > '9')
        return false;
    long v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        // A tenth digit fails, so v stays below 10^9 and fits an int.
        if (++digits > 9)
            return false;
        v = v * 10 + (*p++ - '0');
    }
    out = static_cast<int>(v);
    if (*p)
        ++p;
    return true;
}

} // namespace

StatPeriod ParseStatPeriode(const std::string& text, const StatDay& today)
{
    const StatPeriod fallback{{1, 1, 2000}, today};
    if (text.empty())
        return fallback;
    StatPeriod p;
    const char* s = text.c_str();
    // The six fields are read in order, and any text after the sixth number is ignored. Example:
    // "05/03/2004 12/11/2005" reads day 5, month 3, year 2004, then 12, 11, 2005.
    if (!ReadField(s, p.first.day) || !ReadField(s, p.first.month) || !ReadField(s, p.first.year) ||
        !ReadField(s, p.last.day) || !ReadField(s, p.last.month) || !ReadField(s, p.last.year))
        return fallback;
    if (!IsValidStatDay(p.first) || !IsValidStatDay(p.last))
        return fallback;
    // Example: 10/06/2005 to 01/06/2005 becomes 01/06/2005 to 01/06/2005.
    if (CompareStatDays(p.first, p.last) > 0)
        p.first = p.last;
    return p;
}

std::string FormatStatPeriode(const StatPeriod& p)
{
    char buf[80]; // six longs at most 11 characters each
    std::snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld %02ld/%02ld/%04ld", static_cast<long>(p.first.day),
                  static_cast<long>(p.first.month), static_cast<long>(p.first.year), static_cast<long>(p.last.day),
                  static_cast<long>(p.last.month), static_cast<long>(p.last.year));
    return buf;
}

int64_t LocalSeconds(const StatDay& d, int hour, int minute, int second)
{
    return LocalTime(ReperageDate{d.day, d.month, d.year}, hour, minute, second);
}

void CountingBounds(const StatPeriod& p, int64_t& start, int64_t& end)
{
    start = LocalSeconds(p.first, 0, 0, 0);
    // The end is 23:59:59 of the last day; the callers' half-open bound leaves sales at that very
    // second out.
    end = LocalSeconds(p.last, 23, 59, 59);
}
