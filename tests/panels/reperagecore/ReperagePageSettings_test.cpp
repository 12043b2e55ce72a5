// Stored values of the Repérage pages read back as the pages use them;
// malformed ones fall back to their defaults.
#include "panels/reperagecore/ReperagePageSettings.h"

#include <gtest/gtest.h>

namespace {

// The order 0..n-1, used as the fallback for any rejected text.
std::vector<int> Identity(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

// A trailing ';', blanks and '+' signs are accepted. A short text is completed with the missing
// indexes in ascending order: "1;0" with n=4 gives {1,0,2,3}. A duplicate, an id out of 0..n-1, a
// negative id or non-numeric text gives the identity. A control character ends the text, so the
// ids before it are kept and completed.
TEST(ReperageColumnOrder, ReadsStoredOrdersAndRejectsWhatIsNotAPermutation)
{
    struct Case {
        const char* name;
        const char* text;
        int n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"default with trailing separator", "0;1;2;3;4;5;6;7;", 8, Identity(8)},
        {"empty", "", 8, Identity(8)},
        {"moved", "0;2;1;3;4;5;6;7;8", 9, {0, 2, 1, 3, 4, 5, 6, 7, 8}},
        {"short text keeps own indexes", "1;0", 4, {1, 0, 2, 3}},
        {"blanks and signs", " 1; +0;2", 3, {1, 0, 2}},
        {"duplicate", "0;0;2;3;4;5;6;7", 8, Identity(8)},
        {"out of range id", "0;1;2;3;4;5;6;99", 8, Identity(8)},
        {"negative id", "-1;1;2", 3, Identity(3)},
        {"control character ends the text", "2;1;0;\x01;9", 4, {2, 1, 0, 3}},
        {"garbage", "abc", 3, Identity(3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePermutationOrder(c.text, c.n), c.expected) << c.name;
}

// The written form has no trailing separator and parses back to the same order.
TEST(ReperageColumnOrder, WrittenOrderReadsBackTheSame)
{
    const std::vector<int> order = {3, 0, 1, 2, 13, 5, 6, 7, 8, 9, 10, 11, 12, 4};
    EXPECT_EQ(FormatColumnOrder(order), "3;0;1;2;13;5;6;7;8;9;10;11;12;4");
    EXPECT_EQ(ParsePermutationOrder(FormatColumnOrder(order), 14), order);
}

// An empty radius defaults to "1.500", a whole number gains ".0" and non-numeric text gives "0.0".
// Address kinds 5 and -1 fall back to 0. Any non-zero integer is a true flag, while "oui" is
// false. Page 7 falls back to 0. A colour needs exactly eight hex digits, or it is the default.
TEST(ReperageSettings, RadiusKindFlagPageAndColour)
{
    EXPECT_EQ(ParseRadiusSetting(""), "1.500");
    EXPECT_EQ(ParseRadiusSetting("1.500"), "1.500");
    EXPECT_EQ(ParseRadiusSetting("3"), "3.0");
    EXPECT_EQ(ParseRadiusSetting("abc"), "0.0");

    EXPECT_EQ(ParseAddressKind("2"), 2);
    EXPECT_EQ(ParseAddressKind("5"), 0);
    EXPECT_EQ(ParseAddressKind("-1"), 0);
    EXPECT_EQ(ParseAddressKind(""), 0);

    EXPECT_TRUE(ParseFlag("1"));
    EXPECT_TRUE(ParseFlag("-4"));
    EXPECT_FALSE(ParseFlag("0"));
    EXPECT_FALSE(ParseFlag("oui"));

    EXPECT_EQ(ParsePanelPage("1"), 1);
    EXPECT_EQ(ParsePanelPage("7"), 0);
    EXPECT_EQ(ParsePanelPage(""), 0);

    EXPECT_EQ(ParseCircleColour("00808040"), 0x808040u);
    EXPECT_EQ(ParseCircleColour("000000FF"), 0xFFu);
    EXPECT_EQ(FormatCircleColour(0x00123456), "00123456");
    EXPECT_EQ(ParseCircleColour(FormatCircleColour(0x00ABCDEF)), 0x00ABCDEFu);
    for (const char* bad : {"", "0080804", "0080804G", "008080401"})
        EXPECT_EQ(ParseCircleColour(bad), kDefaultCircleColour) << bad;
}

// A period is two dd/mm/yyyy dates separated by a space, in order. 29/02 is accepted in 2024 but
// not in 2023. Years 1960 and 2040, a month 13, a day 0, reversed dates, one date, a third token
// or letters all fall back to 1/1/2000 to today.
TEST(ReperageTaskPeriod, ReadsValidPeriodsAndFallsBackOnImpossibleOnes)
{
    const CalendarDate today{14, 12, 2026};
    const TaskPeriod p = ParseTaskPeriod("15/03/2009 31/12/2009", today);
    EXPECT_EQ(p.start, (CalendarDate{15, 3, 2009}));
    EXPECT_EQ(p.end, (CalendarDate{31, 12, 2009}));
    EXPECT_EQ(FormatTaskPeriod(p), "15/03/2009 31/12/2009");
    EXPECT_EQ(ParseTaskPeriod("29/02/2024 01/03/2024", today).start, (CalendarDate{29, 2, 2024}));

    for (const char* bad : {"", "31/02/2009 01/03/2009", "15/13/2009 31/12/2009", "00/01/2009 31/12/2009",
                            "01/01/1960 31/12/2009", "01/01/2009 01/01/2040", "31/12/2009 15/03/2009",
                            "15/03/2009", "15/03/2009 31/12/2009 x", "a/b/c d/e/f", "29/02/2023 01/03/2023"}) {
        const TaskPeriod f = ParseTaskPeriod(bad, today);
        EXPECT_EQ(f.start, (CalendarDate{1, 1, 2000})) << bad;
        EXPECT_EQ(f.end, today) << bad;
    }
}

} // namespace
