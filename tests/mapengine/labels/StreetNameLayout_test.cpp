#include "mapengine/labels/StreetNameLayout.h"

#include <gtest/gtest.h>

namespace {

const float kPpu[2] = {1, 1};
float Advance(unsigned char) { return 10; }

std::string Joined(const StreetNameLayout& l)
{
    std::string s;
    for (const StreetTextRun& r : l.runs)
        s += r.text;
    return s;
}

TEST(StreetNameLayout, CentredOnAStraightRoadReadFromTheWest)
{
    // Drawn east to west: read from its western end.
    const float x[] = {400, 0}, y[] = {0, 0};
    StreetNameLayout l;
    ASSERT_TRUE(LayoutStreetName(x, y, 2, kPpu, 400, "RUE", 30, Advance, l));
    EXPECT_FLOAT_EQ(l.originX, 0);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text, "RUE");
    EXPECT_FLOAT_EQ(l.runs[0].x, 200 - 15); // centred: fraction 0.5 - T / S / 2
    EXPECT_FLOAT_EQ(l.runs[0].dx, 1);
}

TEST(StreetNameLayout, TooShortOrTooWindingGetsNothing)
{
    const float x[] = {0, 40}, y[] = {0, 0};
    StreetNameLayout l;
    // 1.5 text widths beyond the chain.
    EXPECT_FALSE(LayoutStreetName(x, y, 2, kPpu, 40, "RUE", 30, Advance, l));
    // A U whose ends are close, at most three text widths long.
    const float ux[] = {0, 0, 5, 5}, uy[] = {0, 40, 40, 0};
    EXPECT_FALSE(LayoutStreetName(ux, uy, 4, kPpu, 85, "RUE", 30, Advance, l));
    // Longer than three widths: written from a tenth of its length.
    const float lx[] = {0, 0, 5, 5}, ly[] = {0, 100, 100, 0};
    ASSERT_TRUE(LayoutStreetName(lx, ly, 4, kPpu, 205, "RUE", 30, Advance, l));
    EXPECT_FLOAT_EQ(l.runs[0].y, 20.5f);
}

TEST(StreetNameLayout, CharactersFollowTheSegmentsAndBlanksCountTwice)
{
    // An L: 35 pixels east, then north.
    const float x[] = {0, 35, 35}, y[] = {0, 0, 200};
    StreetNameLayout l;
    ASSERT_TRUE(LayoutStreetName(x, y, 3, kPpu, 235, "AB CD", 40, Advance, l));
    ASSERT_EQ(l.runs.size(), 1u);
    // Start: 0.5 - 40 / 235 / 2 of 235 = 97.5, on the second segment.
    EXPECT_FLOAT_EQ(l.runs[0].dy, 1);
    EXPECT_EQ(Joined(l), "AB  CD");
    const float x2[] = {0, 235, 235}, y2[] = {0, 0, 20};
    // Starting 77.5 pixels in: 16 characters on the first segment, the last
    // overrunning it by 2.5; two more on the second; the rest has no room.
    ASSERT_TRUE(LayoutStreetName(x2, y2, 3, kPpu, 255, "ABCDEFGHIJKLMNOPQRSTUVW", 100, Advance, l));
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(l.runs[1].text, "QR");
    EXPECT_FLOAT_EQ(l.runs[1].dx, 0);
    EXPECT_FLOAT_EQ(l.runs[1].dy, 1);
    EXPECT_FLOAT_EQ(l.runs[1].along, 2.5f);
    EXPECT_FLOAT_EQ(l.runs[1].x, 235);
}

} // namespace
