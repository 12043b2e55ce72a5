/*
 * Checks the scale list entries and FormatMapWidth: widths under 1000 are rounded to whole metres,
 * widths under 10000 are shown in kilometres with one decimal, and larger ones in whole
 * kilometres.
 */
#include "shell/controls/core/ScaleList.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(ScaleList, Entries)
{
    const auto& e = tvc::ScaleListEntries();
    ASSERT_EQ(e.size(), 15u);
    EXPECT_EQ(e[0], std::string(10, ' '));
    EXPECT_EQ(e[1], "25 m");
    EXPECT_EQ(e[7], "2,5 Km"); // French decimals
    EXPECT_EQ(e[14], "500 Km");
}

TEST(ScaleList, MapWidthText)
{
    struct Case { float w; const char* text; } cases[] = {
        {999.0f, "999 m"}, {999.5f, "1000 m"}, {12.4f, "12 m"}, {1000.0f, "1,0 Km"},
        {1500.0f, "1,5 Km"}, {9999.5f, "10,0 Km"}, {10000.0f, "10 Km"}, {25000.0f, "25 Km"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvc::FormatMapWidth(c.w), c.text) << c.w;
}

TEST(ScaleList, DecimalCommaWhateverTheLocale)
{
    EXPECT_EQ(tvc::FormatMapWidth(2500.0f), "2,5 Km");
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no French locale on this machine";
    EXPECT_EQ(tvc::FormatMapWidth(1500.0f), "1,5 Km");
    // setlocale changes the whole process, so the numeric locale goes back to "C" for the tests
    // that follow.
    std::setlocale(LC_NUMERIC, "C");
}
