// Dates typed and shown as the French interface writes them.
#include "shell/controls/core/DateText.h"

#include <gtest/gtest.h>

namespace {

// A text is taken or refused as a whole: 03/31 fails because 31 cannot be a month, 29/02/1900
// because 1900 is not a leap year, and a two-digit year 09 reads as 2009 while 70 reads as 1970.
TEST(DateText, ReadsDayMonthYearWhateverTheLocale)
{
    struct Case {
        const char* name;
        const char* text;
        bool read;
        DayMonthYear day;
    };
    const Case cases[] = {
        {"day first", "31/03/2009", true, {31, 3, 2009}},
        {"one-digit day and month", "1/3/2009", true, {1, 3, 2009}},
        {"points and blanks around", "  31.03.2009 ", true, {31, 3, 2009}},
        {"dashes", "31-03-2009", true, {31, 3, 2009}},
        {"two-digit year of this century", "31/03/09", true, {31, 3, 2009}},
        {"two-digit year of the last one", "02/01/70", true, {2, 1, 1970}},
        {"leap day of a leap year", "29/02/2000", true, {29, 2, 2000}},
        {"month first is not a French date", "03/31/2009", false, {}},
        {"leap day of a common year", "29/02/1900", false, {}},
        {"a day April lacks", "31/04/2009", false, {}},
        {"day 0", "00/03/2009", false, {}},
        {"month 13", "12/13/2009", false, {}},
        {"three-digit year", "31/03/209", false, {}},
        {"cut short", "31/03/", false, {}},
        {"trailing text", "31/03/2009x", false, {}},
        {"no separator", "31032009", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        // Preset to a date no case produces, so it shows whether a refused parse leaves the output
        // untouched.
        DayMonthYear d{7, 7, 1977};
        EXPECT_EQ(ParseDayMonthYear(c.text, d), c.read) << c.name;
        EXPECT_EQ(d, (c.read ? c.day : DayMonthYear{7, 7, 1977})) << c.name << ": the day is left alone when refused";
    }
}

TEST(DateText, WritesTwoDigitDayAndMonthAndTheWholeYear)
{
    // Day and month are padded to two digits and the year is written whole, so the text reads back
    // to the same date.
    EXPECT_EQ(FormatDayMonthYear({31, 3, 2009}), "31/03/2009");
    EXPECT_EQ(FormatDayMonthYear({2, 1, 1970}), "02/01/1970");
    DayMonthYear back;
    ASSERT_TRUE(ParseDayMonthYear(FormatDayMonthYear({9, 11, 2037}), back));
    EXPECT_EQ(back, (DayMonthYear{9, 11, 2037}));
    // Comparison orders by year, then month, then day: 31/12/2008 comes before 1/1/2009, and 2/3
    // after 28/2.
    EXPECT_LT(CompareDayMonthYear({31, 12, 2008}, {1, 1, 2009}), 0);
    EXPECT_GT(CompareDayMonthYear({2, 3, 2009}, {28, 2, 2009}), 0);
    EXPECT_EQ(CompareDayMonthYear({2, 3, 2009}, {2, 3, 2009}), 0);
}

} // namespace
