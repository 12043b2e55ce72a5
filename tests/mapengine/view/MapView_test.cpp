#include "mapengine/view/MapView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace mapview;

namespace {

constexpr int kW = 800, kH = 600;

CMapView MakeView(int mode, float scale, float x, float y)
{
    CMapView v;
    v.Set(mode, "WGS84", scale, x, y);
    v.Update(kW, kH);
    return v;
}

} // namespace

TEST(MapViewScale, ClampTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } cases[] = {{0, 0.25f},        {-3, 0.25f},      {0.25f, 0.25f},  {0.2499f, 0.25f},
                 {10000, 6250},     {6250, 6250},     {inf, 6250},     {-inf, 0.25f},
                 {std::nanf(""), 0.25f}, {42.5f, 42.5f}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampScale(c.in), c.out) << c.in;
}

TEST(MapViewScale, ZoomStopsAtTheBounds)
{
    CMapView v = MakeView(1, 0.25f, 0, 0);
    EXPECT_TRUE(v.IsAtMinScale());
    v.SetScale(v.GetScale() / 2); // zoom in at the minimum
    v.Update(kW, kH);
    EXPECT_EQ(v.GetScale(), 0.25f);
    v.SetScale(6250.0f * 2); // zoom out at the maximum
    EXPECT_EQ(v.GetScale(), 6250.0f);
    EXPECT_TRUE(v.IsAtMaxScale());
    EXPECT_FALSE(v.IsAtMinScale());
    v.SetScale(1.0f / 0.0f * 0.0f); // zoom factor 0: NaN
    EXPECT_EQ(v.GetScale(), 0.25f);
}

TEST(MapViewUnits, PixelsPerUnitAspectAndBox)
{
    CMapView metric = MakeView(1, 10, 1000, 2000);
    EXPECT_FLOAT_EQ(metric.PixelsPerUnitX(), 0.1f);
    EXPECT_FLOAT_EQ(metric.PixelsPerUnitY(), 0.1f);
    EXPECT_FLOAT_EQ(metric.GetAspect(), 1.0f);
    const float* box = metric.VisibleBox();
    EXPECT_FLOAT_EQ(box[0], 1000 - 4000);
    EXPECT_FLOAT_EQ(box[1], 2000 - 3000);
    EXPECT_FLOAT_EQ(box[2], 1000 + 4000);
    EXPECT_FLOAT_EQ(box[3], 2000 + 3000);

    // At latitude 60 a degree of longitude is half a degree of latitude.
    CMapView geo = MakeView(0, 50, 2, 60);
    EXPECT_NEAR(geo.PixelsPerUnitX() * 2, geo.PixelsPerUnitY(), 1e-3);
    EXPECT_FLOAT_EQ(geo.PixelsPerUnitY(), float(111212.38 / 50));
    EXPECT_NEAR(geo.GetAspect(), 2.0f, 1e-5);
    // The scale shown is the ground length of 100 pixels, not 1 / cos(60) times it.
    EXPECT_NEAR(geo.GetDisplayScale(), 50 * 100, 0.1);

    // Any mode but 0 counts as metric for the pixels per unit.
    CMapView odd = MakeView(7, 4, 0, 60);
    EXPECT_FLOAT_EQ(odd.PixelsPerUnitX(), 0.25f);
}

TEST(MapViewPan, Table)
{
    const struct {
        int mode;
        float scale, x, y;
        int dx, dy;
        float ex, ey;
    } cases[] = {
        // Metric: metres, y down on the screen is south; never clamped.
        {1, 2, 0, 0, 10, 5, 20, -10},
        {1, 6250, 0, 0, 1000000, -1000000, 6.25e9f, 6.25e9f},
        // Geographic at the equator: metres through one degree of 111212.38 m.
        {0, 111.21238f, 0, 0, 1000, 0, 1.0f, 0},
        {0, 111.21238f, 0, 0, 0, -1000, 0, 1.0f},
        // Huge pans stop on the bounds exactly.
        {0, 6250, 0, 0, 100000000, 100000000, 180, -75},
        {0, 6250, 0, 0, -100000000, -100000000, -180, 75},
        // Modes other than 1 pan in degrees and are clamped.
        {5, 6250, 0, 0, 100000000, 0, 180, 0},
    };
    for (const auto& c : cases) {
        CMapView v = MakeView(c.mode, c.scale, c.x, c.y);
        EXPECT_TRUE(v.PanBy(c.dx, c.dy, kW, kH));
        EXPECT_NEAR(v.CenterX(), c.ex, std::fabs(c.ex) * 1e-5 + 1e-4) << c.mode << " " << c.dx;
        EXPECT_NEAR(v.CenterY(), c.ey, std::fabs(c.ey) * 1e-5 + 1e-4) << c.mode << " " << c.dy;
    }
}

TEST(MapViewPan, LongitudeStepUsesTheLatitudeBeforeTheMove)
{
    CMapView v = MakeView(0, 100, 0, 60);
    v.PanBy(100, -100, kW, kH);
    const double expected = 100 * 100 / (std::cos(60 * kRadiansPerDegree) * kMetresPerDegree);
    EXPECT_NEAR(v.CenterX(), expected, 1e-5);
}

TEST(MapViewDrag, FollowsTheMouseAndBlocksPans)
{
    CMapView v = MakeView(1, 2, 0, 0);
    v.BeginDrag(100, 100);
    EXPECT_FALSE(v.PanBy(10, 10, kW, kH));
    EXPECT_EQ(v.CenterX(), 0);
    EXPECT_TRUE(v.DragTo(110, 90, kW, kH)); // mouse right and up: map follows
    EXPECT_FLOAT_EQ(v.CenterX(), -20);
    EXPECT_FLOAT_EQ(v.CenterY(), -20);
    EXPECT_TRUE(v.DragTo(110, 100, kW, kH));
    EXPECT_FLOAT_EQ(v.CenterY(), 0);
    EXPECT_FLOAT_EQ(v.VisibleBox()[0], -20 - 800);
    v.EndDrag();
    EXPECT_FALSE(v.DragTo(0, 0, kW, kH));
    EXPECT_FLOAT_EQ(v.CenterX(), -20);
    EXPECT_TRUE(v.PanBy(1, 0, kW, kH));
}

// The toolkit reports as many of a drag's moves as it has time for: where
// the drag ends must not depend on them, nor on a late one read where the
// pointer went after the release. Paris at 53 m and 5 km a pixel, in degrees
// and in metres; each path ends 200 px right and 60 px up of its press.
TEST(MapViewDrag, EndsByThePressToReleaseTravelWhateverMovesCameBetween)
{
    struct Path {
        const char* name;
        std::vector<std::array<int, 2>> moves; // before the release at (1129, 629)
    };
    const Path paths[] = {
        {"release only", {}},
        {"one move", {{949, 683}}},
        {"ten moves",
         {{949, 683}, {969, 677}, {989, 671}, {1009, 665}, {1029, 659}, {1049, 653}, {1069, 647}, {1089, 641},
          {1109, 635}}},
        {"past the release and back", {{1440, 300}, {1135, 640}, {700, 900}}},
    };
    for (const int mode : {0, 1}) {
        for (const float scale : {53.0f, 5000.0f}) {
            const float x = mode == 1 ? 652000.0f : 2.347f, y = mode == 1 ? 6862000.0f : 48.858f;
            float endX = 0, endY = 0;
            for (const Path& path : paths) {
                SCOPED_TRACE(std::string(path.name) + " mode " + std::to_string(mode) + " scale " +
                             std::to_string(scale));
                CMapView v = MakeView(mode, scale, x, y);
                v.BeginDrag(929, 689);
                for (const auto& m : path.moves)
                    v.DragTo(m[0], m[1], kW, kH);
                v.DragTo(1129, 629, kW, kH);
                v.EndDrag();
                if (&path == &paths[0]) {
                    endX = v.CenterX();
                    endY = v.CenterY();
                    EXPECT_LT(endX, x);
                    EXPECT_LT(endY, y);
                }
                EXPECT_EQ(v.CenterX(), endX);
                EXPECT_EQ(v.CenterY(), endY);
            }
        }
    }
}

// The map point taken at the press stays under the pointer however slanted
// the drag, so a drag and the drag back from where it ended leave the map as
// it was. In degrees a pixel's longitude follows the centre's latitude, which
// a drag up or down moves: at the France view and at Paris.
TEST(MapViewDrag, KeepsThePointTakenUnderThePointerAndComesBack)
{
    const struct {
        const char* name;
        int mode;
        float scale, x, y;
        int press[2], release[2];
    } cases[] = {
        {"France, slanted up", 0, 3125.0f, 2.5f, 46.5f, {400, 400}, {600, 250}},
        {"France, straight down", 0, 3125.0f, 2.5f, 46.5f, {300, 100}, {300, 500}},
        {"France, level", 0, 3125.0f, 2.5f, 46.5f, {600, 300}, {400, 300}},
        {"Paris, slanted down", 0, 53.0f, 2.347f, 48.858f, {100, 100}, {700, 550}},
        {"metres, slanted", 1, 500.0f, 652000.0f, 6862000.0f, {100, 500}, {600, 100}},
    };
    const ViewportRect vp{0, 0, kW - 1, kH - 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMapView v = MakeView(c.mode, c.scale, c.x, c.y);
        // The map point under the press, from the view as it stands.
        const float taken[2] = {c.x + (c.press[0] - (kW - 1) / 2.0f) / v.PixelsPerUnitX(),
                                c.y + (kH - 1 - c.press[1] - (kH - 1) / 2.0f) / v.PixelsPerUnitY()};
        v.BeginDrag(c.press[0], c.press[1]);
        v.DragTo(c.release[0], c.release[1], kW, kH);
        v.EndDrag();
        float wx = 0, wy = 0;
        v.MapToScreen(taken[0], taken[1], vp, wx, wy);
        EXPECT_NEAR(wx, c.release[0], 0.01);
        EXPECT_NEAR(wy, kH - 1 - c.release[1], 0.01);

        v.BeginDrag(c.release[0], c.release[1]);
        v.DragTo(c.press[0], c.press[1], kW, kH);
        v.EndDrag();
        // Back to within a hundredth of a pixel.
        EXPECT_NEAR(v.CenterX(), c.x, 0.01 / v.PixelsPerUnitX());
        EXPECT_NEAR(v.CenterY(), c.y, 0.01 / v.PixelsPerUnitY());
    }
}

// The wheel zooms about the pointer while the button is held: the drag goes
// on from the zoomed view, at the new scale.
TEST(MapViewDrag, GoesOnFromAViewChangedUnderIt)
{
    CMapView v = MakeView(1, 2, 0, 0);
    v.BeginDrag(100, 100);
    v.DragTo(110, 100, kW, kH);
    EXPECT_FLOAT_EQ(v.CenterX(), -20);
    v.SetScale(4);
    v.SetCenter(50, 60);
    v.DragTo(120, 100, kW, kH);
    EXPECT_FLOAT_EQ(v.CenterX(), 50 - 10 * 4);
    EXPECT_FLOAT_EQ(v.CenterY(), 60);
}

TEST(MapViewViewport, PixelLimitTable)
{
    const struct {
        ViewportRect in;
        int64_t max;
        ViewportRect out;
    } cases[] = {
        {{0, 0, 999, 799}, 307200, {169, 169, 831, 631}},
        {{0, 0, 639, 479}, 307200, {0, 0, 639, 479}},    // exactly at the limit
        {{0, 0, 640, 479}, 307200, {1, 1, 640, 479}},    // one step
        {{10, 20, 1289, 1043}, 1310720, {10, 20, 1289, 1043}},
        {{0, 0, 99, 99}, 0, {50, 50, 49, 49}},           // shrinks to nothing
        {{0, 0, 99, 99}, -5, {50, 50, 49, 49}},          // and stops there
        {{5, 5, 2, 2}, 100, {5, 5, 2, 2}},               // inverted: left alone
    };
    for (const auto& c : cases) {
        ViewportRect r = c.in;
        LimitViewportArea(r, c.max);
        EXPECT_EQ(r.x0, c.out.x0);
        EXPECT_EQ(r.y0, c.out.y0);
        EXPECT_EQ(r.x1, c.out.x1);
        EXPECT_EQ(r.y1, c.out.y1);
    }
}

TEST(MapViewConvert, RoundTripsBeforeTheFirstPaint)
{
    const struct {
        int mode;
        float scale, cx, cy;
    } views[] = {{0, 30, 2.35f, 48.85f}, {0, 2000, -1.5f, 43.3f}, {1, 5, 650000, 6860000}};
    const ViewportRect vp{0, 0, kW - 1, kH - 1};
    const int glvp[4] = {0, 0, kW, kH};
    for (const auto& c : views) {
        CMapView v = MakeView(c.mode, c.scale, c.cx, c.cy);
        float wx, wy;
        v.MapToScreen(c.cx, c.cy, vp, wx, wy);
        EXPECT_FLOAT_EQ(wx, (vp.x0 + vp.x1) / 2.0f);
        EXPECT_FLOAT_EQ(wy, (vp.y0 + vp.y1) / 2.0f);

        // Screen to map inverts map to screen everywhere in the window.
        const float du = 100 / v.PixelsPerUnitX(), dv = -50 / v.PixelsPerUnitY();
        v.MapToScreen(c.cx + du, c.cy + dv, vp, wx, wy);
        float x, y;
        v.ScreenToMap(wx + 0.5f, wy + 0.5f, glvp, x, y); // pixel centre
        EXPECT_NEAR(x, c.cx + du, std::fabs(du) * 1e-3 + std::fabs(c.cx) * 1e-6);
        EXPECT_NEAR(y, c.cy + dv, std::fabs(dv) * 1e-3 + std::fabs(c.cy) * 1e-6);
    }
}

TEST(MapViewConvert, PaintMatricesStayUntilTheNextPaint)
{
    CMapView v = MakeView(1, 1, 0, 0);
    double mv[16], pr[16], hw, hh;
    MapProjectionMatrices(true, 0, 1, kW, kH, kMapDepth, mv, pr, hw, hh);
    EXPECT_DOUBLE_EQ(hw, 400);
    EXPECT_DOUBLE_EQ(hh, 300);
    const int glvp[4] = {0, 0, kW, kH};
    v.StorePaintMatrices(mv, pr, glvp);
    // A zoom without a paint keeps converting with the painted scale.
    v.SetScale(10);
    v.Update(kW, kH);
    float x, y;
    v.ScreenToMap(kW / 2.0f + 100, kH / 2.0f, glvp, x, y);
    EXPECT_NEAR(x, 100, 1e-3);
    // A pan moves the centre the conversion starts from.
    v.SetCenter(50, 0);
    v.ScreenToMap(kW / 2.0f + 100, kH / 2.0f, glvp, x, y);
    EXPECT_NEAR(x, 150, 1e-3);
}

TEST(MapViewDatum, CutToFifteenCharacters)
{
    CMapView v;
    v.Set(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 0, 0);
    EXPECT_STREQ(v.GetDatum(), "ABCDEFGHIJKLMNO");
    v.Set(0, nullptr, 1, 0, 0);
    EXPECT_STREQ(v.GetDatum(), "");
}
