// The engine on a surface of r x r device pixels for each logical one (a
// screen scaled to 200 %) draws the map it draws at 1 x, each logical pixel
// r x r device ones: over the whole surface, lines and points r times as
// wide, texts rasterised r times as high, the frame kept whole for the
// restore-only paint, and the conversions in the logical pixels of the mouse.
#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/GLPixelRatio.h"
#include "tools/demomap/DemoMap.h"

#include "EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 400; // logical pixels each way

// The demo map at 1 m per logical pixel on a surface of the given ratio.
class RatioMap {
public:
    explicit RatioMap(int ratio) : m_ratio(ratio), m_surface(kSide, kSide, ratio)
    {
        m_ok = demomap::WriteDemoMap(m_dir.str()) && m_engine.CreateContext(&m_surface, 32, 24, 8, false);
        m_engine.SetViewport(0, 0, kSide - 1, kSide - 1);
        m_engine.FindOrLoadCountry((m_dir.str() + "/Pays/France").c_str(), 0);
        m_ok = m_ok &&
               m_engine.FindOrLoadFormat((m_dir.str() + "/Format/" + demomap::kDemoSheet).c_str(), 0) != nullptr;
        for (int id : {demomap::kSurfaceLayer, demomap::kLineLayer, demomap::kRoadLayer, demomap::kHiddenLayer})
            m_engine.FindOrCreateLayer(id);
        m_engine.SetView(1, "WGS84", 1, 0, 0, 0);
    }
    bool Ok() const { return m_ok; }
    int Side() const { return kSide * m_ratio; }
    CMapEngine& Engine() { return m_engine; }

    void Paint(bool full = true)
    {
        m_engine.SetRestoreOnly(!full);
        m_engine.Paint(&m_surface);
        m_engine.SetRestoreOnly(true);
    }
    // Every device pixel, RGB, bottom row first.
    std::vector<uint8_t> Pixels()
    {
        m_engine.GetContext().MakeCurrent(&m_surface);
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(Side()) * Side() * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Side(), Side(), GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

private:
    int m_ratio;
    tvtest::TempDir m_dir;
    CEglOffscreenSurface m_surface;
    CMapEngine m_engine;
    bool m_ok = false;
};

// Device pixels of a column of the frame, from row y0 to y1 (excluded), of
// that colour.
int RunOf(const std::vector<uint8_t>& p, int side, int x, int y0, int y1, const demomap::Rgb& c)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* q = &p[(static_cast<size_t>(y) * side + x) * 3];
        n += q[0] == c.r && q[1] == c.g && q[2] == c.b;
    }
    return n;
}

// The demo map painted at 1 x and at 2 x.
class PixelRatioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CEglOffscreenSurface::IsAvailable())
            << "no EGL surfaceless platform (libegl-mesa0, libgl1-mesa-dri)";
        m_one = std::make_unique<RatioMap>(1);
        m_two = std::make_unique<RatioMap>(2);
        ASSERT_TRUE(m_one->Ok());
        ASSERT_TRUE(m_two->Ok());
        m_one->Paint();
        m_two->Paint();
    }
    std::unique_ptr<RatioMap> m_one, m_two;
};

} // namespace

TEST_F(PixelRatioTest, TheSameMapOverTheWholeSurfaceEachLogicalPixelTwoByTwo)
{
    RatioMap& one = *m_one;
    RatioMap& two = *m_two;
    const std::vector<uint8_t> a = one.Pixels(), b = two.Pixels();

    // Each logical pixel of the 1 x frame against the mean of the four
    // device pixels under it, quarter by quarter of the window; an edge may
    // fall a pixel aside, so a pixel also matches one of its neighbours.
    const int half = kSide / 2;
    auto mean = [&](int x, int y, int c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                sum += b[(static_cast<size_t>(2 * y + dy) * two.Side() + 2 * x + dx) * 3 + c];
        return sum / 4;
    };
    auto matches = [&](const uint8_t* p1, int x, int y) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide)
            return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(mean(x, y, c) - p1[c]) > 40)
                return false;
        return true;
    };
    const struct {
        const char* name;
        int x0, y0;
    } quarters[] = {{"lower left", 0, 0}, {"lower right", half, 0}, {"upper left", 0, half}, {"upper right", half, half}};
    for (const auto& q : quarters) {
        SCOPED_TRACE(q.name);
        int differing = 0, inked = 0;
        for (int y = q.y0; y < q.y0 + half; ++y)
            for (int x = q.x0; x < q.x0 + half; ++x) {
                const uint8_t* p1 = &a[(static_cast<size_t>(y) * kSide + x) * 3];
                differing += !(matches(p1, x, y) || matches(p1, x - 1, y) || matches(p1, x + 1, y) ||
                               matches(p1, x, y - 1) || matches(p1, x, y + 1));
                inked += p1[0] != 255 || p1[1] != 255 || p1[2] != 255;
            }
        EXPECT_GT(inked, half * half / 100) << "a quarter of the 1 x frame without drawing: nothing to compare";
        EXPECT_LT(differing, half * half / 1000);
    }

    // The 5-pixel line at y = 85 m: 5 device pixels at 1 x, 10 at 2 x;
    // the 7-pixel point at (0, -90): 7 and 14.
    EXPECT_EQ(RunOf(a, kSide, half, half + 80, half + 91, demomap::kLine), 5);
    EXPECT_EQ(RunOf(b, two.Side(), 2 * half, 2 * (half + 80), 2 * (half + 91), demomap::kLine), 10);
    EXPECT_EQ(RunOf(a, kSide, half, half - 100, half - 80, demomap::kPoint), 7);
    EXPECT_EQ(RunOf(b, two.Side(), 2 * half, 2 * (half - 100), 2 * (half - 80), demomap::kPoint), 14);
}

TEST_F(PixelRatioTest, PositionsStayInLogicalPixelsAndTheKeptFrameIsWhole)
{
    RatioMap& one = *m_one;
    RatioMap& two = *m_two;
    // The mouse's pixels give the same map point at either ratio (the view's
    // viewport and matrices are logical).
    for (const float at : {50.0f, 200.0f, 390.0f}) {
        float x1, y1, x2, y2;
        one.Engine().ScreenToMap(at, at / 2, x1, y1);
        two.Engine().ScreenToMap(at, at / 2, x2, y2);
        EXPECT_NEAR(x2, x1, 1e-3) << at;
        EXPECT_NEAR(y2, y1, 1e-3) << at;
    }
    int x0, y0, x1, y1;
    two.Engine().GetViewportRect(x0, y0, x1, y1);
    EXPECT_EQ(x1, kSide - 1);
    EXPECT_EQ(y1, kSide - 1);

    // The restore-only paint puts the whole kept frame back, every device
    // pixel of it.
    const std::vector<uint8_t> drawn = two.Pixels();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(1, 1, 1, 1);
    two.Paint(false);
    EXPECT_TRUE(two.Pixels() == drawn);
}

TEST(PixelRatio, TextsAreRasterisedAtTheDevicePixelsAndMeasuredInLogicalOnes)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform (libegl-mesa0, libgl1-mesa-dri)";
    struct Text {
        int extent[2] = {0, 0};
        float ink[4] = {0, 0, 0, 0};
        int rows = 0; // device rows with ink where it was drawn
    } texts[2];
    for (int ratio : {1, 2}) {
        RatioMap map(ratio);
        ASSERT_TRUE(map.Ok());
        map.Paint();
        CGLBitmapFont font;
        ASSERT_TRUE(font.Create(&map.Engine().GetContext(), 18, 0, 700, false, false, false, "Arial"));
        Text& t = texts[ratio - 1];
        font.GetTextExtent("Paris", t.extent[0], t.extent[1]);
        ASSERT_TRUE(font.GetInkBox("Paris", 100, 100, t.ink));
        // Black text in logical pixels from the lower-left corner.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, 0, kSide, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D, GL_SCISSOR_TEST})
            glDisable(cap);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(0, 0, 0);
        font.DrawText(100, 100, 0, 0, 0, "Paris");
        const std::vector<uint8_t> p = map.Pixels();
        for (int y = 0; y < map.Side(); ++y) {
            bool any = false;
            for (int x = 0; x < map.Side() && !any; ++x)
                any = p[(static_cast<size_t>(y) * map.Side() + x) * 3] < 128;
            t.rows += any;
        }
    }
    EXPECT_EQ(texts[1].extent[0], texts[0].extent[0]);
    EXPECT_EQ(texts[1].extent[1], texts[0].extent[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(texts[1].ink[i], texts[0].ink[i], 1.0) << i;
    EXPECT_GT(texts[0].rows, 8);
    EXPECT_NEAR(texts[1].rows, 2 * texts[0].rows, 2);
}
