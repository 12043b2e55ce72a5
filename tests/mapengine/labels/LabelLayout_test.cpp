#include "mapengine/labels/LabelLayout.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* text;
    bool split;
    const char* first;
    const char* second;
};

TEST(SplitLabel, Table)
{
    const SplitCase cases[] = {
        // 17 characters, the ninth a blank: the second line begins with it.
        {"SAINTXDE LAVILLEY", true, "SAINTXDE", " LAVILLEY"},
        // 12 characters never split.
        {"SAINT DENIS-", false, "", ""},
        // A hyphen ends the first line.
        {"AAAAAAA-BBBBBBBBB", true, "AAAAAAA-", "BBBBBBBBB"},
        // No blank or hyphen within a quarter of the length from the middle.
        {"A BBBBBBBBBBBBBBBB C", false, "", ""},
        // An explicit mark splits whatever the length; later marks become blanks.
        {"AB\\nCD\\nEF", true, "AB", "  CD  EF"},
        {"\\nX", true, "", "  X"},
        // Accented bytes are plain bytes.
        {"\xC9TANG DE L'\xC9GLISE", true, "\xC9TANG DE", " L'\xC9GLISE"},
    };
    for (const SplitCase& c : cases) {
        std::string a, b;
        EXPECT_EQ(SplitLabel(c.text, a, b), c.split) << c.text;
        EXPECT_EQ(a, c.first) << c.text;
        EXPECT_EQ(b, c.second) << c.text;
    }
    std::string a, b;
    EXPECT_FALSE(SplitLabel(nullptr, a, b));
}

TEST(PlaceLabelGeometry, BoxAndRaise)
{
    float box[4];
    int hh = 0;
    PlaceLabelBox(100, 50, 41, 13, false, box, hh);
    EXPECT_EQ(hh, 6);
    EXPECT_FLOAT_EQ(box[0], 80);
    EXPECT_FLOAT_EQ(box[2], 120);
    EXPECT_FLOAT_EQ(box[1], 50 - 0.43f * 6);
    EXPECT_FLOAT_EQ(box[3], 50 + 1.57f * 6);
    PlaceLabelBox(100, 50, 41, 13, true, box, hh);
    EXPECT_FLOAT_EQ(box[1], 56 - 0.43f * 6);
    EXPECT_FLOAT_EQ(box[3], 56 + 1.57f * 6);
    CentredLabelBox(10, 10, 9, 5, box);
    EXPECT_FLOAT_EQ(box[0], 6);
    EXPECT_FLOAT_EQ(box[1], 8);
    EXPECT_FLOAT_EQ(box[2], 14);
    EXPECT_FLOAT_EQ(box[3], 12);
    EXPECT_EQ(TwoLineHeight(10, 10), 24);
}

TEST(PlaceLabelGeometry, OverflowTests)
{
    // A point always fits.
    EXPECT_TRUE(PlaceLabelFits(500, 50, 0, 0, 1, 1));
    // Overflow maximum: too small an area, or a text wider than max times the area.
    EXPECT_FALSE(PlaceLabelFits(10, 10, 24, 100, 1, 0));
    EXPECT_FALSE(PlaceLabelFits(100, 10, 60, 60, 1.5f, 0));
    EXPECT_TRUE(PlaceLabelFits(100, 10, 70, 60, 1.5f, 0));
    // Overflow minimum: an area much wider than its label is refused.
    EXPECT_FALSE(PlaceLabelFits(100, 10, 300, 60, 0, 0.5f));
    EXPECT_TRUE(PlaceLabelFits(100, 10, 200, 60, 0, 0.5f));
}

} // namespace
