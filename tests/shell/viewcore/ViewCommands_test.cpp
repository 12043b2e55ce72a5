/*
 * Checks the view's command helpers: keyboard pan commands mapped to pixel offsets, scroll bar
 * codes mapped to scroll offsets with the tracked thumb position, scale texts and zoom bands
 * turned into scales, and route-step house numbers.
 */
#include "shell/viewcore/ViewCommands.h"

#include <gtest/gtest.h>

TEST(ViewCommands, KeyboardPans)
{
    struct Case {
        // Each of the eight consecutive ids maps to a 100-pixel pan, straight or diagonal. The ids
        // just outside this range return false.
        int id, dx, dy;
    } cases[] = {{32792, 100, 0},   {32793, -100, 0},  {32794, 0, 100},    {32795, 0, -100},
                 {32796, -100, 100}, {32797, 100, 100}, {32798, -100, -100}, {32799, 100, -100}};
    for (const Case& c : cases) {
        int dx = 0, dy = 0;
        ASSERT_TRUE(PanOfCommand(c.id, dx, dy)) << c.id;
        EXPECT_EQ(dx, c.dx) << c.id;
        EXPECT_EQ(dy, c.dy) << c.id;
    }
    int dx = 0, dy = 0;
    EXPECT_FALSE(PanOfCommand(32791, dx, dy));
    EXPECT_FALSE(PanOfCommand(32800, dx, dy));
}

TEST(ViewCommands, ScrollBars)
{
    int pos = 50;
    // Line and page steps leave pos unchanged; only the thumb codes move it.
    EXPECT_EQ(ScrollOffset(ScrollCode::LineBack, 810, pos, 0), -40);
    EXPECT_EQ(ScrollOffset(ScrollCode::LineForward, 810, pos, 0), 40);
    EXPECT_EQ(ScrollOffset(ScrollCode::PageBack, 810, pos, 0), -720);
    EXPECT_EQ(ScrollOffset(ScrollCode::PageForward, 810, pos, 0), 720);
    EXPECT_EQ(pos, 50);
    // Tracking from 50 to 60 gives 80 at this size, and then 60 to 55 gives -40. The offset
    // follows the change in position, and pos stores the new position.
    EXPECT_EQ(ScrollOffset(ScrollCode::ThumbTrack, 800, pos, 60), 80);
    EXPECT_EQ(pos, 60);
    EXPECT_EQ(ScrollOffset(ScrollCode::ThumbTrack, 800, pos, 55), -40);
    // Release puts pos back to 50 and scrolls no further.
    EXPECT_EQ(ScrollOffset(ScrollCode::ThumbRelease, 800, pos, 0), 0);
    EXPECT_EQ(pos, 50);
    EXPECT_EQ(ScrollOffset(ScrollCode::Other, 800, pos, 90), 0);
    EXPECT_EQ(pos, 50);
}

TEST(ViewCommands, ScaleTextsBandsAndRadius)
{
    EXPECT_FLOAT_EQ(WidthOfScaleText("2.5 Km"), 2500);
    // A comma reads as the decimal mark, and only the first one counts.
    EXPECT_FLOAT_EQ(WidthOfScaleText("2,5 Km"), 2500); // as the list shows it
    EXPECT_FLOAT_EQ(WidthOfScaleText("70,1 Km"), 70100);
    EXPECT_FLOAT_EQ(WidthOfScaleText("1,5,2 Km"), 1500); // one mark only
    EXPECT_FLOAT_EQ(WidthOfScaleText("500 m"), 500);
    EXPECT_FLOAT_EQ(WidthOfScaleText("1000 Km"), 1000000);
    EXPECT_FLOAT_EQ(WidthOfScaleText("km"), 0);

    // The scale is divided by 500/100 = 5 here, whatever the band's sign. A zero band or a zero
    // third argument keeps the scale.
    EXPECT_FLOAT_EQ(ScaleForBand(100, 100, 500), 20);   // divided by 5
    EXPECT_FLOAT_EQ(ScaleForBand(100, -100, 500), 20);
    EXPECT_FLOAT_EQ(ScaleForBand(100, 0, 500), 100);    // a click keeps the scale
    EXPECT_FLOAT_EQ(ScaleForBand(100, 50, 0), 100);

    // 799 x 599 bounds: c = (799 + 599 + 2) / 4 = 350.
    EXPECT_FLOAT_EQ(ScaleForRadius(10, 7000, 0, 0, 799, 599), 30);
    // A zero radius keeps the scale.
    EXPECT_FLOAT_EQ(ScaleForRadius(10, 0, 0, 0, 799, 599), 10);
}

TEST(ViewCommands, RouteStepHouseNumbers)
{
    // The fraction places the number along the range, and the result then takes the start's
    // parity, so 2 + 18*0.5 = 11 becomes 10. A zero start or end yields the other end.
    EXPECT_EQ(RouteStepHouseNumber(1, 21, 0.5), 11);
    EXPECT_EQ(RouteStepHouseNumber(2, 20, 0.5), 10);
    EXPECT_EQ(RouteStepHouseNumber(0, 0, 0.5), 0);
    EXPECT_EQ(RouteStepHouseNumber(0, 30, 0.5), 30);
    EXPECT_EQ(RouteStepHouseNumber(7, 0, 0.5), 7);
}
