// The texts and grid lines of the map overlays, without a display.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapOverlayText.h"
#include "mapengine/view/MapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

TEST(MapOverlayText, LegendValues)
{
    const struct {
        float v;
        bool whole;
        const char* text;
    } cases[] = {{12345678, false, "12.3 M"}, {20000000, false, "20 M"}, {500, false, "500"},
                 {-500, false, "-500"},       {5, true, "5 "},          {5.5f, true, ""},
                 {5.5f, false, "5.5 "},       {-20000, false, "-20 K"}};
    std::string text = "old";
    for (const auto& c : cases) {
        CMapEngine::FormatValue(text, c.v, c.whole);
        EXPECT_EQ(text, c.text) << c.v;
    }
}

TEST(MapOverlayText, ScaleBarLength)
{
    const struct {
        float shown;
        const char* text;
    } cases[] = {{100, "100 m"},   {999.9f, "999 m"},    {1000, "1,0 km"},
                 {12345, "12,3 km"}, {0.5f, "0 m"},      {625000, "625,0 km"}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleBarText(c.shown), c.text) << c.shown;
    // A view near a pole or a broken scale still gives a text.
    EXPECT_FALSE(ScaleBarText(1e30f).empty());
    EXPECT_EQ(ScaleBarText(std::numeric_limits<float>::quiet_NaN()), "0 m");
}

TEST(MapOverlayText, ScaleBarOfTheView)
{
    // The bar measures the ground under its 100 pixels: at latitude 60 a
    // pixel is still 10 m across, and the scale shown to the user (the
    // toolbar's field) says the same.
    const struct {
        int mode;
        float scale, latitude;
        const char* text;
    } cases[] = {{1, 10, 0, "1,0 km"}, {1, 9.99f, 0, "999 m"}, {0, 10, 60, "1,0 km"}, {0, 701, 46.5f, "70,1 km"}};
    for (const auto& c : cases) {
        CMapEngine engine;
        engine.SetViewport(0, 0, 399, 399);
        engine.SetView(c.mode, "WGS84", c.scale, 2, c.latitude, 0);
        EXPECT_EQ(ScaleBarText(engine.ScaleBarMetres()), c.text) << c.scale;
        // 100 pixels across the centre, measured on the ground.
        const mapview::CMapView& v = engine.GetView();
        const double metresPerUnit = c.mode == 1 ? 1.0
                                                 : mapview::kMetresPerDegree *
                                                       std::cos(c.latitude * mapview::kRadiansPerDegree);
        EXPECT_NEAR(100 / v.PixelsPerUnitX() * metresPerUnit, engine.ScaleBarMetres(), 0.01);
        EXPECT_FLOAT_EQ(v.GetDisplayScale(), engine.ScaleBarMetres()) << "the field and the bar";
    }
}

TEST(MapOverlayText, DegreeLabels)
{
    using M = DegreeMark;
    const struct {
        double whole;
        int minutes;
        DegreeMark mark;
        bool longitude;
        const char* text;
    } cases[] = {
        {2, 0, M::Whole, true, "2\xB0" "E"},         {-3, 0, M::Whole, true, "3\xB0O"},
        {0, 0, M::Whole, false, "0\xB0N"},           {-12, 0, M::Whole, false, "12\xB0S"},
        {2, 30, M::Half, true, "2\xB0" "30'E"},      {-3, 30, M::Half, true, "2\xB0" "30'O"},
        {2, 10, M::TenMinutes, true, "2\xB0" "10'E"}, {-3, 10, M::TenMinutes, true, "2\xB0" "50'O"},
        {48, 5, M::FineMinutes, false, "48\xB0" "05'N"}, {-1, 1, M::FineMinutes, false, "0\xB0" "59'S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DegreeLabel(c.whole, c.minutes, c.mark, c.longitude), c.text) << c.text;
}

// The marks of the lines between two whole degrees at a scale.
std::set<DegreeMark> MarksAt(float scale)
{
    std::set<DegreeMark> marks;
    for (const DegreeGridLine& l : DegreeGridLines(2.1, 2.9, 1, scale, true))
        marks.insert(l.mark);
    return marks;
}

TEST(MapOverlayText, DegreeGridLinesFollowTheScale)
{
    using M = DegreeMark;
    EXPECT_EQ(MarksAt(600), (std::set<M>{M::Whole}));
    EXPECT_EQ(MarksAt(100), (std::set<M>{M::Whole, M::Half, M::TenMinutes}));
    EXPECT_EQ(MarksAt(50), (std::set<M>{M::Whole, M::Half, M::TenMinutes, M::FineMinutes}));

    // Whole degrees from the range's start; the finer lines follow each,
    // lighter: at 1' per line, 59 lines a degree besides the whole one.
    const auto lines = DegreeGridLines(2.1, 2.9, 1, 10, true);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().value, 2.0);
    EXPECT_EQ(lines.front().alpha, 110);
    int perDegree = 0;
    for (const DegreeGridLine& l : lines)
        perDegree += l.wholeDegree == 2 ? 1 : 0;
    EXPECT_EQ(perDegree, 60);

    // West of 0 the first line lies a step below, and none past the globe.
    const auto west = DegreeGridLines(-3.2, -2.5, 2, 600, true);
    ASSERT_FALSE(west.empty());
    EXPECT_EQ(west.front().value, -4.0);
    const auto north = DegreeGridLines(88.5, 1e9, 1, 10, false);
    ASSERT_FALSE(north.empty());
    EXPECT_EQ(north.back().value, 90.0);
    EXPECT_LE(DegreeGridLines(-1e12, 1e12, 2, 600, true).size(), 181u);
    EXPECT_TRUE(DegreeGridLines(0, std::numeric_limits<double>::quiet_NaN(), 1, 10, true).empty());
}

TEST(MapOverlayText, DegreeGridStep)
{
    const struct {
        float pixelsPerUnit, scale, step;
    } cases[] = {{742, 100, 1}, {40, 1500, 2}, {20, 2500, 5}, {5, 3000, 10}, {5, 1500, 4}, {1, 1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(DegreeGridStep(c.pixelsPerUnit, c.scale), c.step) << c.pixelsPerUnit << " " << c.scale;
}

TEST(MapOverlayText, RouteStepsAndStatisticTotals)
{
    EXPECT_EQ(RouteStepLabel(0, 3), " DEPART");
    EXPECT_EQ(RouteStepLabel(1, 3), " 01");
    EXPECT_EQ(RouteStepLabel(2, 3), " ARRIVEE");
    EXPECT_EQ(RouteStepLabel(0, 1), " DEPART");

    EXPECT_EQ(StatisticTotalText("International", 1234567, 10000000),
              "International : 1 234 567 / 12.3%");
    EXPECT_EQ(StatisticTotalText("DOM-TOM", 4, 10000), "DOM-TOM : 4");  // 0.04 %
    EXPECT_EQ(StatisticTotalText("DOM-TOM", -250, 1000), "DOM-TOM : -250");
    EXPECT_EQ(StatisticTotalText("International", 50, 0), "International : 50");
}

} // namespace
