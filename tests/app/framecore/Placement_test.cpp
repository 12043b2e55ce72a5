/*
 * Tests the frame and pane placement helpers. The frame's text form is
 * "x,y,width,height,style,exStyle" with both styles as eight hex digits, and parsing it reads
 * zeros where a field is damaged. At start the saved text is used when it carries a size, and
 * otherwise a default rectangle of three quarters of the screen. A first-start frame can grow to a
 * useful size inside the work area, and a saved frame is pulled back into it. Floating-pane
 * positions convert between the saved form and the frame and stay on screen.
 */
#include "app/framecore/Placement.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePlacement, FirstStartOnA1024By768Screen)
{
    // 1024 and 768 times three quarters give 768 by 576; the offsets match a sixth of each screen
    // side, 1024/6 ≈ 171 and 768/6 = 128.
    FramePlacement p = DefaultFramePlacement(1024, 768);
    EXPECT_EQ(p.x, 171);
    EXPECT_EQ(p.y, 128);
    EXPECT_EQ(p.width, 768);
    EXPECT_EQ(p.height, 576);
    EXPECT_FALSE(p.Maximized());
}

TEST(FramePlacement, TextsBothWays)
{
    FramePlacement p;
    p.x = -4;
    p.y = 20;
    p.width = 800;
    p.height = 600;
    p.style = kStyleOverlappedWindow | kStyleVisible | kStyleMaximize;
    p.exStyle = 0x100;
    const std::string text = FormatFramePlacement(p);
    // Both styles are written as eight uppercase hex digits, so exStyle 0x100 becomes "00000100".
    EXPECT_EQ(text, "-4,20,800,600,11CF0000,00000100");
    FramePlacement q = ParseFramePlacement(text);
    EXPECT_EQ(q.x, -4);
    EXPECT_EQ(q.width, 800);
    EXPECT_EQ(q.height, 600);
    EXPECT_TRUE(q.Maximized());
    EXPECT_EQ(q.exStyle, 0x100u);
}

TEST(FramePlacement, DamagedTextsReadZeros)
{
    struct Case {
        const char* text;
        // Traced from the rows: a field is read from its leading digits ("7x" gives 7), a field
        // with none reads 0, and a missing field reads 0. A style that is not hex ("zz") reads 0.
        long x, y, w, h;
        uint32_t style;
    } cases[] = {
        {"", 0, 0, 0, 0, 0},
        {"10,20", 10, 20, 0, 0, 0},
        {"a,20,b,40,zz,1", 0, 20, 0, 40, 0},
        {"1,2,3,4,01000000", 1, 2, 3, 4, kStyleMaximize},
        {",,,,,", 0, 0, 0, 0, 0},
        {"7x,8", 7, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FramePlacement p = ParseFramePlacement(c.text);
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
        EXPECT_EQ(p.width, c.w) << c.text;
        EXPECT_EQ(p.height, c.h) << c.text;
        EXPECT_EQ(p.style, c.style) << c.text;
    }
}

TEST(FramePlacement, StartTakesTheSavedOrTheFirstStartRectangle)
{
    const FramePlacement saved = StartFramePlacement("100,80,800,600,01CF0000,00000000", 1024, 768);
    EXPECT_EQ(saved.x, 100);
    EXPECT_EQ(saved.width, 800);
    EXPECT_TRUE(saved.Maximized());
    const FramePlacement first = StartFramePlacement("", 1024, 768);
    EXPECT_EQ(first.x, 171);
    EXPECT_EQ(first.height, 576);
    // A damaged value without a size: the first start's rectangle, the saved style.
    for (const char* damaged : {"10,20", "10,20,0,600,01000000", "10,20,800,-5"}) {
        const FramePlacement p = StartFramePlacement(damaged, 1024, 768);
        EXPECT_EQ(p.x, 171) << damaged;
        EXPECT_EQ(p.y, 128) << damaged;
        EXPECT_EQ(p.width, 768) << damaged;
        EXPECT_EQ(p.height, 576) << damaged;
    }
    EXPECT_TRUE(StartFramePlacement("10,20,0,600,01000000", 1024, 768).Maximized());
}

TEST(FramePlacement, AFirstStartOnASmallScreenGrowsToTheUsefulSizeTheWorkAreaAllows)
{
    const struct {
        const char* name;
        long screenWidth, screenHeight;
        ScreenArea work;
        long x, y, width, height;
    } cases[] = {
        // Three quarters (960 x 540) are too small: the useful size, centred.
        {"1280x720", 1280, 720, {0, 0, 1280, 720}, 140, 0, 1000, 720},
        // 768 x 576: the useful size fits the screen's height but for the panel.
        {"1024x768 with a top panel", 1024, 768, {0, 30, 1024, 738}, 12, 30, 1000, 738},
        {"800x600", 800, 600, {0, 0, 800, 600}, 0, 0, 800, 600},
        // Large enough already: three quarters, as ever.
        {"1920x1080", 1920, 1080, {0, 0, 1920, 1080}, 320, 180, 1440, 810},
        {"no work area known", 1024, 768, {}, 171, 128, 768, 576},
    };
    for (const auto& c : cases) {
        // The useful size is 1000 by 740. On 1280x720 the three-quarter size of 960x540 is too
        // small, so the width becomes 1000, centred at (1280-1000)/2 = 140, and the height is
        // capped at the work area's 720. With the top panel, (1024-1000)/2 = 12, and y and height
        // follow the work area's 30 and 738. An empty work area leaves the default as it is.
        const FramePlacement p =
            GrowToUsefulSize(DefaultFramePlacement(c.screenWidth, c.screenHeight), c.work, 1000, 740);
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
        EXPECT_EQ(p.width, c.width) << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
    }
}

TEST(FramePlacement, ASavedWindowIsKeptInTheWorkArea)
{
    // The work area is given as x, y, width, height, so it runs from y=30 to y=720.
    const ScreenArea work{0, 30, 1280, 690};
    const struct {
        const char* name;
        const char* saved;
        long x, y, width, height;
    } cases[] = {
        {"inside stays", "100,80,800,600,00CF0000", 100, 80, 800, 600},
        {"small stays small", "10,40,400,300,00CF0000", 10, 40, 400, 300},
        {"from a larger screen", "200,100,1800,1000,00CF0000", 0, 30, 1280, 690},
        {"off to the right", "1000,100,800,600,00CF0000", 480, 100, 800, 600},
        {"above the panel", "-50,0,800,600,00CF0000", 0, 30, 800, 600},
    };
    for (const auto& c : cases) {
        const FramePlacement p = KeepInWorkArea(StartFramePlacement(c.saved, 1280, 720), work);
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
        EXPECT_EQ(p.width, c.width) << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
    }
}

TEST(PanePlacement, TextsBothWays)
{
    // The fields are written in declaration order; when parsing, fields that are missing read 0,
    // as with "0,5".
    PanePlacement p{1, 10, 80, kDockRight, 300, 120, 330, 445, 340, 450};
    const std::string text = FormatPanePlacement(p);
    EXPECT_EQ(text, "1,10,80,2,300,120,330,445,340,450");
    PanePlacement q = ParsePanePlacement(text);
    EXPECT_EQ(q.visible, 1);
    EXPECT_EQ(q.dock, kDockRight);
    EXPECT_EQ(q.vertWidth, 330);
    EXPECT_EQ(q.floatHeight, 450);
    PanePlacement r = ParsePanePlacement("0,5");
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.dock, 0);
    EXPECT_EQ(r.floatHeight, 0);
}

TEST(PanePlacement, FloatingPaneComesBackOnScreen)
{
    struct Case {
        long x, y, w, h, ex, ey;
    } cases[] = {
        {2000, 100, 1280, 1024, 1224, 77},
        {100, 100, 1280, 1024, 94, 77},
        {100, 10, 1280, 1024, 94, 0},
        {100, 5000, 1280, 1024, 94, 951},
    };
    for (const Case& c : cases) {
        // Traced from the rows: the position moves left by 6 and up by 23, then stays within
        // 1280-56 = 1224 across, 1024-73 = 951 down, and 0 at the top. So x=2000 gives 1224, y=10
        // gives 0, and y=5000 gives 951.
        ScreenPoint p = FloatingPanePosition(c.x, c.y, c.w, c.h);
        EXPECT_EQ(p.x, c.ex) << c.x;
        EXPECT_EQ(p.y, c.ey) << c.y;
    }
}

// A floating pane's frame saved where it is comes back to the same place.
TEST(PanePlacement, AFloatingFrameSavedComesBackWhereItWas)
{
    for (const ScreenPoint frame : {ScreenPoint{694, 277}, ScreenPoint{0, 0}, ScreenPoint{1100, 900}}) {
        // For a frame at 1100,900 the saved form is moved out by 6 and 23, and reading it back
        // returns 1100,900, because that point lies inside the limits above.
        const ScreenPoint saved = FloatingPaneSavedPosition(frame.x, frame.y);
        const ScreenPoint back = FloatingPanePosition(saved.x, saved.y, 1280, 1024);
        EXPECT_EQ(back.x, frame.x);
        EXPECT_EQ(back.y, frame.y);
    }
}

} // namespace
