/*
 * Checks CAnchorLayout, which records each control's rectangle against the window rectangle given
 * to Initialise and, on each OnSize, recomputes every anchored rectangle from its horizontal and
 * vertical mode. OnSize returns only the controls whose rectangle changed, and Anchors() shows the
 * current rectangles in the order they were added. GetMinMaxInfo reports limits taken from the
 * initial size and SetResizable, with -1 for no limit.
 */
#include "shell/controls/core/AnchorLayout.h"

#include <gtest/gtest.h>

using tvc::Rect;

namespace tvc {
// Lets gtest print Rect values in failure messages; it sits in namespace tvc so argument-dependent
// lookup finds it.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace tvc

namespace {

// Every window starts at (100, 50) while control rectangles start near 0, so the expected results
// show that only the window's size, not its position, moves controls.
Rect Window(int w, int h)
{
    return Rect{100, 50, 100 + w, 50 + h};
}

} // namespace

// The window grows from 100 x 200 to 150 x 230, so stretch adds 50 to the right or 30 to the
// bottom, move shifts both edges by that much, and a fixed side keeps its coordinates.
TEST(AnchorLayout, ModesTable)
{
    struct Case {
        int h, v;
        Rect expect;
    } cases[] = {
        {ANCHOR_FIXED, ANCHOR_FIXED, {40, 20, 80, 30}},
        {ANCHOR_STRETCH, ANCHOR_FIXED, {40, 20, 130, 30}},
        {ANCHOR_MOVE, ANCHOR_FIXED, {90, 20, 130, 30}},
        {ANCHOR_FIXED, ANCHOR_STRETCH, {40, 20, 80, 60}},
        {ANCHOR_FIXED, ANCHOR_MOVE, {40, 50, 80, 60}},
        {ANCHOR_STRETCH, ANCHOR_MOVE, {40, 50, 130, 60}},
        // 40 of 100 -> 40 % of 150 = 60; 20 of 200 -> 10 % of 230, computed
        // as 230 x r / (r + 1) = 22.99999... and truncated to 22.
        {ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, {60, 22, 100, 32}},
    };
    for (const Case& c : cases) {
        CAnchorLayout l;
        l.Initialise(Window(100, 200));
        l.AddAnchor(1000, c.h, c.v, false, Rect{40, 20, 80, 30});
        l.OnSize(Window(150, 230));
        EXPECT_EQ(l.Anchors()[0].rect, c.expect) << c.h << "/" << c.v;
    }
}

TEST(AnchorLayout, ProportionalIsTruncatedAndKeepsItsFraction)
{
    CAnchorLayout l;
    l.Initialise(Window(300, 100));
    l.AddAnchor(7, ANCHOR_PROPORTIONAL, ANCHOR_FIXED, false, Rect{120, 5, 150, 15}); // 40 %
    // The widths come back to 300 and then go on to 451, and each left is still 40 % of the
    // current width with the width of 30 kept, so an earlier truncated left does not shift the
    // fraction.
    for (int w : {301, 333, 999, 300, 451}) {
        l.OnSize(Window(w, 100));
        // The 1e-9 keeps a product that binary floating point lands just below a whole number from
        // truncating one lower.
        const int expect = static_cast<int>(w * 0.4 + 1e-9); // truncated, not rounded
        EXPECT_EQ(l.Anchors()[0].rect.left, expect) << w;
        EXPECT_EQ(l.Anchors()[0].rect.Width(), 30) << w;
    }
}

// Widening from 200 to 220 moves only control 2 (150 -> 170), because neither the fixed control
// nor the vertical-only stretch changes; the same size again moves nothing, and a taller window
// moves only control 3.
TEST(AnchorLayout, UnchangedControlsAreLeftOutOfTheBatch)
{
    CAnchorLayout l;
    l.Initialise(Window(200, 100));
    l.AddAnchor(1, ANCHOR_FIXED, ANCHOR_FIXED, true, Rect{0, 0, 10, 10});
    l.AddAnchor(2, ANCHOR_MOVE, ANCHOR_FIXED, false, Rect{150, 0, 190, 10});
    l.AddAnchor(3, ANCHOR_FIXED, ANCHOR_STRETCH, false, Rect{0, 20, 50, 90});
    auto moves = l.OnSize(Window(220, 100));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].controlId, 2);
    EXPECT_EQ(moves[0].rect, (Rect{170, 0, 210, 10}));
    EXPECT_TRUE(l.OnSize(Window(220, 100)).empty());
    moves = l.OnSize(Window(220, 130));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].controlId, 3);
    EXPECT_EQ(l.LastWindowRect(), Window(220, 130));
}

TEST(AnchorLayout, SizeBeforeInitialisationOnlyRecordsTheWindow)
{
    CAnchorLayout l;
    EXPECT_TRUE(l.OnSize(Window(10, 10)).empty());
    EXPECT_EQ(l.LastWindowRect(), Window(10, 10));
    SizeLimits none = l.GetMinMaxInfo();
    EXPECT_EQ(none.minWidth, -1);
    l.Initialise(Window(300, 200));
    EXPECT_EQ(l.LastWindowRect(), Window(300, 200));
}

TEST(AnchorLayout, MinimumSizeAndFrozenDirections)
{
    // The initial 300 x 200 becomes the minimum, and a direction made non-resizable also gets it
    // as its maximum.
    struct Case { bool w, h; SizeLimits expect; } cases[] = {
        {true, true, {300, 200, -1, -1}},
        {false, true, {300, 200, 300, -1}},
        {true, false, {300, 200, -1, 200}},
    };
    for (const Case& c : cases) {
        CAnchorLayout l;
        l.SetResizable(c.w, c.h);
        l.Initialise(Window(300, 200));
        SizeLimits s = l.GetMinMaxInfo();
        EXPECT_EQ(s.minWidth, c.expect.minWidth);
        EXPECT_EQ(s.minHeight, c.expect.minHeight);
        EXPECT_EQ(s.maxWidth, c.expect.maxWidth);
        EXPECT_EQ(s.maxHeight, c.expect.maxHeight);
    }
}

TEST(AnchorLayout, HiddenGripIsErasedButKeepsMoving)
{
    CAnchorLayout l;
    l.Initialise(Window(200, 100));
    // EraseExclusions(true) returns two rectangles, false returns only control 5's and leaves the
    // grip out, yet the grip still follows the window's 10 x 10 growth.
    l.AddAnchor(CAnchorLayout::kGripId, ANCHOR_MOVE, ANCHOR_MOVE, true, Rect{180, 80, 196, 96});
    l.AddAnchor(5, ANCHOR_FIXED, ANCHOR_FIXED, true, Rect{1, 1, 5, 5});
    l.AddAnchor(6, ANCHOR_FIXED, ANCHOR_FIXED, false, Rect{9, 9, 12, 12});
    EXPECT_EQ(l.EraseExclusions(true).size(), 2u);
    auto hidden = l.EraseExclusions(false);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], (Rect{1, 1, 5, 5}));
    l.OnSize(Window(210, 110));
    EXPECT_EQ(l.Anchors()[0].rect, (Rect{190, 90, 206, 106}));
}

TEST(AnchorLayout, ProportionalControlAtTheFarEdgeDoesNotDivideByZero)
{
    CAnchorLayout l;
    l.Initialise(Window(100, 100));
    // Left equals the window width and top lies past its height; both land on the new far edge,
    // 150 and 80, and the 10 x 10 size is kept.
    l.AddAnchor(1, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL, false, Rect{100, 120, 110, 130});
    l.OnSize(Window(150, 80));
    EXPECT_EQ(l.Anchors()[0].rect, (Rect{150, 80, 160, 90}));
}
