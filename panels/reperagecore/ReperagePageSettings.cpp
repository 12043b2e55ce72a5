/*
 * Reads and writes the Repérage page values held as text: column orders, the radius, small integer
 * ids, a task period and the circle colour. Each parser accepts only its expected form and
 * otherwise returns a default, and each Format function writes the form its parser reads back. The
 * integer readers share LeadingNumber, which advances a position through the text so that a list
 * can be read field by field.
 */
#include "panels/reperagecore/ReperagePageSettings.h"
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// Leading blanks, a sign and the leading digits; 0 when there are none.
long LeadingNumber(const std::string& text, std::size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Digits past the ninth are consumed but ignored, so the value stays small enough for a
        // long: "1234567890" gives 123456789.
        if (value < 100000000)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return negative ? -value : value;
}

bool IsPermutation(std::vector<int> order)
{
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i))
            return false;
    return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int month, int year)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Exactly "dd/mm/yyyy" from pos; false on any other form.
bool ReadDate(const std::string& text, std::size_t& pos, CalendarDate& date)
{
    int parts[3] = {};
    const char* p = text.data() + pos;
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // from_chars takes an optional minus but no blanks or plus sign. The count of digits is
        // not checked here; the range checks come later from IsPickerDate.
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc() || next == p)
            return false;
        p = next;
        if (i < 2) {
            if (p == end || *p != '/')
                return false;
            ++p;
        }
    }
    pos = static_cast<std::size_t>(p - text.data());
    date = {parts[0], parts[1], parts[2]};
    return true;
}

} // namespace

std::vector<int> ParsePermutationOrder(const std::string& text, int n)
{
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        // The end of the text or a control character leaves this position, and every later one, at
        // its own index.
        if (pos >= text.size() || static_cast<unsigned char>(text[pos]) < 0x20) {
            order[static_cast<std::size_t>(i)] = i;
            continue;
        }
        order[static_cast<std::size_t>(i)] = static_cast<int>(LeadingNumber(text, pos));
        // One character after the number is skipped, whatever it is. Example with n 3: "1;0;"
        // gives 1, 0, then 2 by index; "0;0" is not a permutation and gives the identity.
        if (pos < text.size())
            ++pos; // the separator
    }
    if (!IsPermutation(order))
        for (int i = 0; i < n; ++i)
            order[static_cast<std::size_t>(i)] = i;
    return order;
}

std::string FormatColumnOrder(const std::vector<int>& order)
{
    std::string s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i)
            s += ';';
        s += std::to_string(order[i]);
    }
    return s;
}

std::string ParseRadiusSetting(const std::string& text)
{
    if (text.empty())
        return "1.500";
    // A value holding a point is returned unchanged and is not checked as a number.
    if (text.find('.') != std::string::npos)
        return text;
    std::size_t pos = 0;
    long whole = LeadingNumber(text, pos);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(whole));
    return buffer;
}

int ParseAddressKind(const std::string& text)
{
    std::size_t pos = 0;
    long kind = LeadingNumber(text, pos);
    return kind >= 0 && kind <= 2 ? static_cast<int>(kind) : 0;
}

bool ParseFlag(const std::string& text)
{
    std::size_t pos = 0;
    return LeadingNumber(text, pos) != 0;
}

int ParsePanelPage(const std::string& text)
{
    std::size_t pos = 0;
    return LeadingNumber(text, pos) == 1 ? 1 : 0;
}

int CompareDates(const CalendarDate& a, const CalendarDate& b)
{
    if (a.year != b.year)
        return a.year < b.year ? -1 : 1;
    if (a.month != b.month)
        return a.month < b.month ? -1 : 1;
    if (a.day != b.day)
        return a.day < b.day ? -1 : 1;
    return 0;
}

bool IsPickerDate(const CalendarDate& d)
{
    // Month and day are checked before DaysInMonth, which indexes its table by month - 1.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.year < 1970 || d.year > 2037)
        return false;
    if (d.day > DaysInMonth(d.month, d.year))
        return false;
    // The bounds are given as {day, month, year}: 2 January 1970 and 2 January 2037.
    return CompareDates(d, {2, 1, 1970}) >= 0 && CompareDates(d, {2, 1, 2037}) <= 0;
}

TaskPeriod ParseTaskPeriod(const std::string& text, const CalendarDate& today)
{
    TaskPeriod fallback{{1, 1, 2000}, today};
    TaskPeriod period;
    std::size_t pos = 0;
    // Exactly one space between the dates, and nothing after the second.
    if (!ReadDate(text, pos, period.start) || pos >= text.size() || text[pos] != ' ')
        return fallback;
    ++pos;
    if (!ReadDate(text, pos, period.end) || pos != text.size())
        return fallback;
    if (!IsPickerDate(period.start) || !IsPickerDate(period.end) || CompareDates(period.start, period.end) > 0)
        return fallback;
    return period;
}

std::string FormatTaskPeriod(const TaskPeriod& p)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d/%02d/%04d", p.start.day, p.start.month, p.start.year,
                  p.end.day, p.end.month, p.end.year);
    return buffer;
}

uint32_t ParseCircleColour(const std::string& text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return kDefaultCircleColour;
    uint32_t colour = 0;
    // Only the last seven digits are read: "00808040" parses "0808040", which gives 0x808040.
    std::from_chars(text.data() + 1, text.data() + text.size(), colour, 16);
    return colour;
}

std::string FormatCircleColour(uint32_t colour)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(colour));
    return buffer;
}
