// Pixel probes of the overlays the paint draws over the map: scale bar,
// title, target cross-hair, route and its steps, radius circle, degree grid
// and the statistic boxes, on the generated demo map with the generated
// font texture and markers.
#include "EngineFixture.h"

#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/mapdb/RoutePoint.h"
#include "tools/mapres/Markers.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace demomap;

namespace {

bool Near(int r, int g, int b, const Pixel& want, int tolerance)
{
    return std::abs(r - want[0]) <= tolerance && std::abs(g - want[1]) <= tolerance &&
           std::abs(b - want[2]) <= tolerance;
}

void ExpectNear(const Pixel& got, const Pixel& want, const char* what)
{
    EXPECT_TRUE(Near(got[0], got[1], got[2], want, 3))
        << what << ": " << got[0] << "," << got[1] << "," << got[2];
}

class OverlayTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Before the first paint: the format takes its font texture then.
        std::string error;
        ASSERT_TRUE(mapres::WriteResFolder(m_dir.str() + "/Format/Res", &error)) << error;
    }
    std::string Res(const char* file) const { return m_dir.str() + "/Format/Res/" + file; }

    // Pixels of the rectangle close to a colour.
    int Matching(int x0, int y0, int x1, int y1, const Pixel& want, int tolerance = 4)
    {
        return CountPixels(x0, y0, x1, y1,
                           [&](int r, int g, int b) { return Near(r, g, b, want, tolerance); });
    }
};

TEST_F(OverlayTest, ScaleBarBoxAndTextInTheBottomRightCorner)
{
    // The red fill of the square lies under the left end of the box.
    const float cx = -125, cy = 250;
    Paint(1, cx, cy);
    EXPECT_EQ(DarkPixels(280, 0, 400, 20), 0) << "the sheet turns the scale bar off";

    m_format->showScaleBar = 1;
    Paint(1, cx, cy);
    ExpectNear(At(85, -190), {231, 145, 145}, "white box at 145 over the fill");
    EXPECT_GE(DarkPixels(284, 2, 388, 6), 100) << "the 100-pixel bar with its ticks";
    EXPECT_GT(DarkPixels(305, 7, 365, 17), 10) << "\"100 m\" above it";
    EXPECT_EQ(DarkPixels(200, 18, 400, 30), 0);
}

TEST_F(OverlayTest, TitlePlateAtBottomLeftWhenACountryIsCurrent)
{
    Paint();
    EXPECT_EQ(DarkPixels(0, 0, 200, 16), 0);
    ASSERT_NE(m_engine.SetCurrentCountry(0), nullptr);
    Paint();
    EXPECT_GT(DarkPixels(2, 2, 200, 16), 40) << "\"Carte - France V.1.0\"";
    EXPECT_EQ(DarkPixels(0, 16, 200, 30), 0);
}

TEST_F(OverlayTest, TargetCrossHairInTheColourOfItsKindUntilTheViewMoves)
{
    const struct {
        int kind;
        Pixel colour; // over white
        int length;
    } kinds[] = {{0, {255, 105, 105}, 13}, {1, {255, 128, 0}, 19}, {2, {150, 0, 255}, 25}};
    for (const auto& k : kinds) {
        m_engine.SetTargetMarker(0, 0, k.kind);
        Paint();
        // The right arm, three pixels wide, from 30 - length to 30.
        int first = -1, last = -1;
        for (int x = 200; x < 240; ++x)
            if (Matching(x, 197, x + 1, 203, k.colour) > 0) {
                first = first < 0 ? x - 200 : first;
                last = x - 200;
            }
        EXPECT_NEAR(first, 30 - k.length, 1) << k.kind;
        EXPECT_NEAR(last, 30, 1) << k.kind;
        EXPECT_GT(Matching(197, 200 - 30, 203, 200 - 30 + k.length, k.colour), 0) << "lower arm";

        Paint(1, 0.5f, 0); // the centre leaves the target
        EXPECT_EQ(Matching(170, 170, 230, 230, k.colour), 0) << k.kind;
    }
    m_engine.SetTargetMarker(0, 0, -1);
    Paint();
    EXPECT_EQ(DarkPixels(175, 175, 225, 225), 0);
}

TEST_F(OverlayTest, RouteWithItsHighlightedLegInMagenta)
{
    const Pixel green = {216, 255, 110}, magenta = {255, 75, 255};
    float route[20];
    for (int i = 0; i < 10; ++i) {
        route[2 * i] = -180.0f + 40 * i; // -180, -140, ... 180
        route[2 * i + 1] = -120;
    }
    m_engine.SetRoute(0, 10, route);
    Paint();
    ExpectNear(At(0, -120), green, "route");
    // The points go over the line: their colour blends twice.
    ExpectNear(At(-180, -120), {205, 255, 67}, "first point");
    EXPECT_EQ(At(0, -126), kWhite);

    // Points 3 (-60) to 7 (100).
    m_engine.HighlightRouteLeg(0, -60, -120, 100, -120);
    Paint();
    ExpectNear(At(0, -120), magenta, "inside the leg");
    ExpectNear(At(80, -120), magenta, "last segment of the leg");
    ExpectNear(At(20, -120), {255, 22, 255}, "a point of the leg");
    ExpectNear(At(-120, -120), green, "before the leg");
    ExpectNear(At(160, -120), green, "after the leg");
    ExpectNear(At(140, -120), {205, 255, 67}, "a point after the leg");

    m_engine.SetRoute(0, 1, route); // a single point is no route
    Paint();
    EXPECT_EQ(At(-180, -120), kWhite);
    m_engine.ClearRoute();
}

TEST_F(OverlayTest, RouteStepsWithTheirMarkerAndNamePlate)
{
    const RoutePoint steps[3] = {{-100, -150, 0, 0}, {0, -130, 0, 0}, {100, -150, 2, 0}};
    m_engine.SetRouteSteps(steps, 3);
    Paint();
    const Pixel flag = {220, 30, 30}, plate = {255, 245, 255};
    // The marker's quad spans (-4, -3)-(12, 13) from the step.
    EXPECT_GT(Matching(96, 47, 112, 63, flag, 12), 10) << "first step";
    EXPECT_GT(Matching(302, 47, 318, 63, flag, 12), 10) << "last step, 3 x 2 m to the right";
    EXPECT_EQ(Matching(296, 47, 301, 63, flag, 12), 0);
    EXPECT_EQ(Matching(130, 40, 180, 70, flag, 12), 0);
    // Plates 25 pixels below, centred 3 pixels left of the step.
    EXPECT_GT(Matching(80, 18, 112, 32, plate, 0), 30);
    EXPECT_GT(DarkPixels(60, 18, 140, 40), 10) << "\" DEPART\" and its frame";
    EXPECT_GT(Matching(180, 38, 214, 52, plate, 0), 30);

    m_engine.ClearRouteSteps();
    Paint();
    EXPECT_EQ(Matching(60, 15, 340, 75, plate, 0), 0);
}

TEST_F(OverlayTest, MissingStepMarkerLeavesOnlyThePlate)
{
    std::filesystem::remove(Res("Etape.bmp"));
    const RoutePoint step{-100, -150, 0, 0};
    m_engine.SetRouteSteps(&step, 1);
    Paint();
    EXPECT_EQ(Matching(90, 44, 116, 66, kWhite, 0), 26 * 22);
    EXPECT_GT(Matching(80, 18, 112, 32, {255, 245, 255}, 0), 30);
}

TEST_F(OverlayTest, MarkersLoadOnceAndMissingOnesStayEmpty)
{
    std::filesystem::remove(Res("B3.bmp"));
    {
        // An image of another size would not fit a marker.
        std::ofstream f(Res("Ct0.bmp"), std::ios::binary | std::ios::trunc);
        const std::string eight = mapres::RasterImage(8, 8, {0, 0, 0}).EncodeBmp();
        f.write(eight.data(), static_cast<std::streamsize>(eight.size()));
    }
    Paint(); // prepares the format: the store knows the texture folder
    m_engine.LoadMarkers();
    ASSERT_TRUE(m_engine.AreMarkersLoaded());
    EXPECT_EQ(m_engine.GetMarkerBitmap(0), nullptr) << "Ct0.bmp, 8 x 8";
    EXPECT_EQ(m_engine.GetMarkerBitmap(8 + 3), nullptr) << "B3.bmp, missing";
    ASSERT_NE(m_engine.GetMarkerBitmap(8 + 4), nullptr);
    ASSERT_NE(m_engine.GetMarkerBitmap(48), nullptr) << "Centre.bmp";
    // White is transparent: the corner of a marker is.
    EXPECT_EQ(m_engine.GetMarkerBitmap(48)[3], 0);
    EXPECT_GE(m_engine.GetMarkerSlot(CMapEngine::kStepMarkerSlot), 0);

    // Once: files that appear later are not read.
    ASSERT_TRUE(mapres::WriteResFolder(m_dir.str() + "/Format/Res"));
    m_engine.LoadMarkers();
    EXPECT_EQ(m_engine.GetMarkerBitmap(8 + 3), nullptr);
}

TEST_F(OverlayTest, RadiusCircleTintWhileASalesFolderIsRegistered)
{
    const Pixel tint = {255, 215, 235};
    m_engine.SetRadiusCircle(140, -150, 30);
    Paint();
    EXPECT_EQ(At(140, -150), kWhite) << "no sales folder";

    // The engine only checks that a folder is registered.
    alignas(8) static const char folder[8] = {};
    m_engine.SetClients(nullptr, reinterpret_cast<const CSalesFolder*>(folder));
    Paint();
    ExpectNear(At(140, -150), tint, "centre");
    ExpectNear(At(140 + 27, -150), tint, "inside the rim");
    ExpectNear(At(140, -150 - 27), tint, "inside the rim");
    EXPECT_EQ(At(140 + 33, -150), kWhite);
    EXPECT_EQ(At(140 + 23, -150 + 23), kWhite) << "a disc, not a square";

    m_engine.HideRadiusCircle();
    Paint();
    EXPECT_EQ(At(140, -150), kWhite);
    m_engine.SetClients(nullptr, nullptr);
}

// A geographic view at latitude 48.1: 742.7 pixels a degree across at 100 m
// a pixel, 1112.1 up.
class DegreeGridTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_engine.SetView(0, "WGS84", 100, kLon, kLat, 0);
        m_format->showGrid = 1;
    }
    // The darkest grey within a pixel of (x, y).
    int GreyAround(int x, int y)
    {
        glFinish();
        uint8_t p[9 * 4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x - 1, y - 1, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, p);
        int darkest = 255;
        for (int i = 0; i < 9; ++i)
            darkest = std::min<int>(darkest, p[4 * i]);
        return darkest;
    }
    static constexpr float kLon = 2.25f, kLat = 48.1f;
};

TEST_F(DegreeGridTest, WholeHalfAndTenMinuteLinesAtScale100)
{
    Paint(100, kLon, kLat);
    const int row = 150;
    EXPECT_NEAR(GreyAround(200 - 186, row), 145, 4) << "meridian 2";
    EXPECT_NEAR(GreyAround(200 + 186, row), 145, 4) << "half-degree line 2.5";
    EXPECT_NEAR(GreyAround(200 - 62, row), 185, 4) << "10' line 2 + 1/6";
    EXPECT_NEAR(GreyAround(200 + 62, row), 185, 4) << "10' line 2 + 2/6";
    EXPECT_EQ(GreyAround(200 - 124, row), 255) << "no 5' lines at this scale";
    EXPECT_NEAR(GreyAround(100, 200 - 111), 145, 4) << "parallel 48";
    // Labels along the top: the whole degree and, 124 pixels apart, the 10' marks.
    EXPECT_GT(DarkPixels(14, 386, 60, 400), 5) << "2\xB0" "E";
    EXPECT_GT(DarkPixels(138, 386, 184, 400), 5) << "2\xB0" "10'E";
}

TEST_F(DegreeGridTest, TenMinuteMeridiansUnlabelledWhereTheyLieCloserThan70Pixels)
{
    // At latitude 70, 380 pixels a degree across: 10' apart is 63 pixels.
    m_engine.SetView(0, "WGS84", 100, kLon, 70, 0);
    Paint(100, kLon, 70);
    EXPECT_NEAR(GreyAround(200 - 32, 150), 185, 4) << "10' line 2 + 1/6";
    // Darker than any grid line: the labels' glyphs.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        return CountPixels(x0, y0, x1, y1, [](int r, int, int) { return r < 140; });
    };
    EXPECT_EQ(inked(160, 386, 225, 400), 0) << "the 10' meridians without their labels";
    EXPECT_GT(inked(105, 386, 150, 400), 10) << "2\xB0" "E";
    EXPECT_GT(inked(295, 386, 340, 400), 10) << "2\xB0" "30'E, 190 pixels from the others";
    EXPECT_GT(inked(0, 384, 50, 400), 10) << "70\xB0" "10'N: parallels keep their 10' labels";
}

TEST_F(DegreeGridTest, OnlyWholeDegreesAtScale600AndNothingWhenOff)
{
    Paint(600, kLon, kLat);
    glFinish();
    // 123.8 pixels a degree across.
    EXPECT_NEAR(GreyAround(200 - 31, 150), 145, 4) << "meridian 2";
    EXPECT_EQ(GreyAround(200 + 31, 150), 255) << "no half-degree line";
    m_format->showGrid = 0;
    Paint(600, kLon, kLat);
    glFinish();
    EXPECT_EQ(GreyAround(200 - 31, 150), 255);
}

// A taller window: the legend runs from 240 pixels below the centre to it.
class StatisticBoxTest : public OverlayTest {
protected:
    StatisticBoxTest() { m_height = 600; }
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_format->statIds[0] = kSurfaceLayer;
        m_format->statIds[1] = 1;
        const int32_t levels[3] = {2, 3, 4}, layers[3] = {kSurfaceLayer, 0, 0};
        m_stats.SetLevelLayers(levels, layers);
        for (auto [area, value] : {std::pair{1, 10.0f}, std::pair{2, 30.0f}}) {
            const int32_t ids[3] = {area, -1, -1};
            m_stats.AddValue(m_country, ids, value);
        }
        m_scale.roundToClasses = 0;
        m_scale.minimumColour = 0x000000FF; // red
        m_scale.maximumColour = 0x00FF0000; // blue
        m_scale.neutralColour = 0x0000FF00; // green
        m_engine.SetStatistics(&m_stats, &m_scale);
    }
    CAreaStatistics m_stats;
    CColourScale m_scale;
};

TEST_F(StatisticBoxTest, ColourLegendRampEndsInTheScaleColours)
{
    Paint();
    EXPECT_EQ(Matching(10, 70, 25, 280, {255, 0, 0}, 30), 0) << "the sheet has no legend";
    m_format->showStatLegend = 1;
    std::strcpy(m_stats.unit, "ventes");
    Paint();
    // Ramp x 10..25, y 70..280 in the window (-230..-20 from the centre).
    EXPECT_GT(Matching(12, 70, 23, 74, {255, 0, 0}, 8), 20) << "minimum colour at the bottom";
    EXPECT_GT(Matching(12, 276, 23, 280, {0, 0, 255}, 8), 20) << "maximum colour at the top";
    EXPECT_GT(Matching(12, 170, 23, 180, {128, 0, 128}, 12), 20) << "between them, both";
    EXPECT_GT(DarkPixels(27, 60, 60, 290), 30) << "the numbers";
    EXPECT_GT(DarkPixels(8, 280, 60, 298), 5) << "the unit";
    EXPECT_EQ(Matching(6, 100, 9, 200, kWhite, 0), 300) << "white box left of the ramp";
    EXPECT_GT(Matching(60, 56, 66, 300, {152, 152, 152}, 6), 40) << "shadow at 100 over white";
}

TEST_F(StatisticBoxTest, TitleAndTotalsBoxes)
{
    m_format->showStatTitle = 1;
    m_format->showStatText = 1;
    Paint();
    EXPECT_EQ(DarkPixels(100, 550, 300, 600), 0) << "no title, no title box";
    EXPECT_EQ(DarkPixels(100, 0, 300, 50), 0) << "no total outside the areas";

    std::strcpy(m_stats.title, "Clients");
    std::strcpy(m_stats.subtitle, "par d\xE9partement");
    m_stats.internationalTotal = 1000;
    m_stats.grandTotal = 10000;
    Paint();
    EXPECT_GT(DarkPixels(100, 556, 300, 594), 40) << "title and subtitle";
    // The swatches in the colours of their totals: above the range the
    // maximum colour, zero the neutral one.
    EXPECT_EQ(Matching(0, 8, 400, 22, {0, 0, 255}, 0), 100) << "International";
    EXPECT_EQ(Matching(0, 28, 400, 42, {0, 255, 0}, 0), 100) << "DOM-TOM";
    EXPECT_GT(DarkPixels(100, 5, 300, 48), 60);
}

} // namespace
