#include "mapengine/labels/StreetNameLayout.h"

#include <gtest/gtest.h>

#include <cmath>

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
    // East, then 20 pixels north-east.
    const float d = 20 / std::sqrt(2.f);
    const float x2[] = {0, 235, 235 + d}, y2[] = {0, 0, d};
    // Starting 77.5 pixels in: 16 characters on the first segment, the last
    // overrunning it by 2.5; two more on the second; the rest has no room.
    ASSERT_TRUE(LayoutStreetName(x2, y2, 3, kPpu, 255, "ABCDEFGHIJKLMNOPQRSTUVW", 100, Advance, l));
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(l.runs[1].text, "QR");
    EXPECT_NEAR(l.runs[1].dx, 0.7071, 1e-4);
    EXPECT_NEAR(l.runs[1].dy, 0.7071, 1e-4);
    EXPECT_NEAR(l.runs[1].along, 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(l.runs[1].x, 235);
}

// Where the road turns sharply under the name, its characters would be
// written over one another (a quay drawn out and back): no name there.
TEST(StreetNameLayout, ASharpTurnUnderTheNameFolds)
{
    const struct {
        float degrees;
        bool folds;
    } cases[] = {{30, false}, {59, false}, {61, true}, {90, true}, {150, true}};
    for (const auto& c : cases) {
        const float a = c.degrees * 3.14159265f / 180;
        // 100 pixels east, then 100 pixels turned by the angle: the name's
        // middle on the corner.
        const float x[] = {0, 100, 100 + 100 * std::cos(a)}, y[] = {0, 0, 100 * std::sin(a)};
        StreetNameLayout l;
        EXPECT_EQ(LayoutStreetName(x, y, 3, kPpu, 200, "AVENUE", 60, Advance, l), !c.folds) << c.degrees;
        EXPECT_EQ(l.folds, c.folds) << c.degrees;
        EXPECT_EQ(l.runs.empty(), c.folds) << c.degrees;
    }
    // A hairpin of gentle turns, 50 degrees each: turned back 100 degrees
    // by the last run.
    const float hx[] = {0, 60, 72.86f, 69.39f}, hy[] = {0, 0, 15.32f, 35.02f};
    StreetNameLayout l;
    EXPECT_FALSE(LayoutStreetName(hx, hy, 4, kPpu, 100, "AVENUE", 60, Advance, l, 0.7f));
    EXPECT_TRUE(l.folds);
    // A road heading back west under the name, gently: upside down there.
    const float wx[] = {0, 40, 20}, wy[] = {0, 80, 160};
    EXPECT_FALSE(LayoutStreetName(wx, wy, 3, kPpu, 172, "AVENUE", 60, Advance, l));
    EXPECT_TRUE(l.folds);
}

// A name set away from the middle of its road stays on the road; a U-shaped
// road's name has its one place.
TEST(StreetNameLayout, TheNameMayStandBeforeOrAfterTheMiddle)
{
    const float x[] = {0, 400}, y[] = {0, 0};
    StreetNameLayout l;
    const struct {
        float middle, start;
    } cases[] = {{0.5f, 185}, {0.25f, 85}, {0.75f, 285}, {0.02f, 0}, {0.99f, 370}};
    for (const auto& c : cases) {
        ASSERT_TRUE(LayoutStreetName(x, y, 2, kPpu, 400, "RUE", 30, Advance, l, c.middle));
        EXPECT_FLOAT_EQ(l.runs[0].x, c.start) << c.middle;
        EXPECT_FALSE(l.onePlace);
    }
    const float ux[] = {0, 0, 5, 5}, uy[] = {0, 100, 100, 0};
    ASSERT_TRUE(LayoutStreetName(ux, uy, 4, kPpu, 205, "RUE", 30, Advance, l, 0.8f));
    EXPECT_FLOAT_EQ(l.runs[0].y, 20.5f);
    EXPECT_TRUE(l.onePlace);
}

// The boxes a name covers: one per character but the blanks, each the
// bounding box of its glyph cell, which stands across the road.
TEST(StreetNameLayout, BoxesCoverEachCharacterAcrossTheRoad)
{
    StreetNameLayout l;
    l.runs.push_back({0, 0, 1, 0, 5, "A  B"});
    const auto east = StreetNameBoxes(l, 100, 50, 14, -7, Advance);
    ASSERT_EQ(east.size(), 2u);
    EXPECT_EQ(east[0], (std::array<float, 4>{105, 43, 119, 57}));
    EXPECT_EQ(east[1], (std::array<float, 4>{135, 43, 149, 57}));
    // Up the window at 45 degrees: a wider box, centred on the road.
    const float r = 1 / std::sqrt(2.f);
    l.runs[0] = {0, 0, r, r, 0, "A"};
    const auto diagonal = StreetNameBoxes(l, 0, 0, 14, -7, Advance);
    ASSERT_EQ(diagonal.size(), 1u);
    EXPECT_NEAR(diagonal[0][2] - diagonal[0][0], 14 * std::sqrt(2.f), 1e-3);
    // The cell's middle: half a glyph along the road, on it.
    EXPECT_NEAR((diagonal[0][0] + diagonal[0][2]) / 2, 7 * r, 1e-3);
    EXPECT_NEAR((diagonal[0][1] + diagonal[0][3]) / 2, 7 * r, 1e-3);
}

} // namespace
