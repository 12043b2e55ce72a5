// Road segments of one look in a row leave their state to the next one; the
// pixels must be those of segments each ending with the default state.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The distance from (px, py) to the polyline of n points (xs then ys).
float DistanceToLine(const std::vector<float>& points, int n, float px, float py)
{
    float best = 1e9f;
    for (int i = 1; i < n; ++i) {
        const float ax = points[size_t(i - 1)], ay = points[size_t(n + i - 1)];
        const float dx = points[size_t(i)] - ax, dy = points[size_t(n + i)] - ay;
        const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
    }
    return best;
}

struct Segment {
    float xy[6]; // x0 x1 x2, y0 y1 y2
    uint32_t flags;
    uint8_t width = 0;                // width bits of the direction byte
    const uint8_t* levels = nullptr; // one a point, or none
};

class RoadStateGL : public OffscreenGL {
protected:
    void SetUp() override
    {
        OffscreenGL::SetUp();
        m_style.roadMinPixels = 3;
        for (StyleColour& c : m_style.roadColours)
            c = {200, 40, 40, 120}; // blended; one pass, the roads being narrow
        m_style.depths[kStyleRoad] = 5;
        m_ctx.scale = 50; // no width from the segment, no fading, no arrow
    }

    std::vector<uint8_t> Draw(const std::vector<Segment>& segments, bool endEach)
    {
        m_context.ClearToWhite();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST); // as the surfaces leave it
        // The segments stay until the roads end, as a cell's do.
        std::vector<std::unique_ptr<RoadSegment>> drawn;
        for (const Segment& s : segments) {
            drawn.push_back(std::make_unique<RoadSegment>());
            RoadSegment& seg = *drawn.back();
            seg.pointCount = 3;
            seg.points = const_cast<float*>(s.xy);
            seg.flags = s.flags;
            seg.direction = s.width;
            seg.levels = const_cast<uint8_t*>(s.levels);
            m_style.DrawRoadSegment(m_ctx, seg);
            if (endEach)
                CLayerStyle::EndRoadSegments(m_ctx);
        }
        CLayerStyle::EndRoadSegments(m_ctx);
        for (auto& seg : drawn)
            seg->points = nullptr, seg->levels = nullptr; // not the segments' to free
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // Draws a wide road through the points (x y pairs) and counts the pixels
    // its centre line crosses that are not the road's.
    void DrawAndProbeWideRoad(const std::vector<float>& xy, const char* what);

    CLayerStyle m_style;
    MapDrawContext m_ctx;
};

} // namespace

TEST_F(RoadStateGL, SegmentsInARowDrawAsSegmentsEachOnItsOwn)
{
    // Crossing and overlapping blended segments, a dashed one between them.
    const std::vector<Segment> segments = {
        {{-70, 0, 70, -20, 0, -20}, 0},
        {{-60, 10, 60, -30, 30, -30}, 0},
        {{-50, -50, -50, -50, 0, 50}, RoadFlag::Dashed},
        {{-70, 0, 70, -22, 2, -22}, 0},
    };
    m_ctx.scale = 20; // dashes below 33
    const std::vector<uint8_t> each = Draw(segments, true);
    const std::vector<uint8_t> inARow = Draw(segments, false);
    EXPECT_EQ(each, inARow);
    EXPECT_NE(each, Draw({}, true)) << "the segments drew";
}

TEST_F(RoadStateGL, TheRoadsEndWithTheDefaultState)
{
    Segment dashed = {{-70, 0, 70, -20, 0, -20}, RoadFlag::Dashed};
    m_ctx.scale = 20;
    Draw({dashed}, false);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(width, 1.0f);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(m_ctx.roadStateLeft, 0);
}

// Roads drawn by runs (the inner lines of wide roads of one look after the
// run's outer lines, plain roads of one colour by width and dashes) give the
// pixels of each segment drawn whole where it comes, where roads cross,
// overlap, blend, are dashed, change look or lie on other levels.
TEST_F(RoadStateGL, RoadsByRunsDrawAsEachSegmentWhole)
{
    m_style.roadMinPixels = 2;
    m_style.roadMaxPixels = 12;
    m_style.roadWidthUnit = 10;
    for (StyleColour& c : m_style.roadColours)
        c = {200, 40, 40, 255};
    m_style.roadColours[kRoadInner] = {250, 250, 120, 255};
    m_style.roadColours[kMotorwayOuter] = {40, 40, 200, 160}; // blended, inner blended as the outer
    m_style.roadColours[kMotorwayInner] = {120, 220, 250, 200};
    m_style.roadColours[kPedestrianInner] = {30, 160, 30, 120};
    m_style.roadColours[kUnpavedInner] = {90, 60, 20, 255};
    static const uint8_t bridge[3] = {12, 12, 12};
    constexpr uint32_t road = RoadFlag::Paved | RoadFlag::Cars, footway = RoadFlag::Paved,
                       dashed = road | RoadFlag::Dashed, motorway = RoadFlag::Motorway;
    const std::vector<Segment> crossing = {
        {{-70, 0, 70, -20, 0, -20}, road, 2},
        {{-60, 10, 60, -30, 30, -30}, road, 2},
        {{-5, 0, 5, -80, 0, 80}, road, 2},
    };
    const std::vector<Segment> mixed = {
        {{-70, 0, 70, -20, 0, -20}, road, 2},
        {{-60, 10, 60, -30, 30, -30}, motorway, 2},
        {{-70, 0, 70, -24, 4, -24}, motorway, 2},
        {{-50, -50, -50, -50, 0, 50}, dashed, 2},
        {{-40, 0, 40, -50, 0, 50}, dashed, 2},
        {{-70, 0, 70, 10, 10, 10}, road, 3},
        {{-20, 0, 20, -70, 0, 70}, 0, 2}, // unpaved
        {{-70, 0, 70, 14, 12, 14}, road, 2, bridge},
        {{-30, 0, 30, -60, 60, -60}, footway, 2},
        {{-70, 0, 70, -20, 0, -20}, road, 1}, // too narrow for an inner line
        {{-65, 0, 65, -18, 2, -18}, road, 2},
    };
    // Narrow roads: one colour, widths and dashes interleaved, then another colour.
    const std::vector<Segment> plain = {
        {{-70, 0, 70, -20, 0, -20}, road, 1},   {{-60, 10, 60, -30, 30, -30}, dashed, 3},
        {{-5, 0, 5, -80, 0, 80}, road, 3},      {{-70, 0, 70, -22, 2, -22}, road, 2},
        {{-50, 0, 50, 50, 0, -50}, dashed, 1},  {{-70, 0, 70, -21, 1, -21}, road, 1},
        {{-40, 0, 40, -60, 60, -60}, footway, 2}, {{-70, 0, 70, -23, 3, -23}, road, 3},
    };
    const struct {
        const char* what;
        const std::vector<Segment>& segments;
        float scale;
        int alpha; // of the plain roads' colour
    } cases[] = {{"crossing roads of one look", crossing, 2, 255},
                 {"looks, blends, dashes and levels", mixed, 2, 255},
                 {"dashed at another scale", mixed, 3, 255},
                 {"narrow roads of one colour and several widths", plain, 8, 255},
                 {"blended narrow roads of one colour and several widths", plain, 8, 140}};
    for (const auto& c : cases) {
        m_ctx.scale = c.scale;
        m_style.roadColours[kRoadOuter].a = static_cast<uint8_t>(c.alpha);
        m_ctx.roadRuns = 0;
        const std::vector<uint8_t> each = Draw(c.segments, false);
        m_ctx.roadRuns = 1;
        const std::vector<uint8_t> byRuns = Draw(c.segments, false);
        size_t differ = 0;
        for (size_t i = 0; i + 3 < each.size() && i + 3 < byRuns.size(); i += 4)
            differ += std::memcmp(&each[i], &byRuns[i], 3) != 0;
        EXPECT_EQ(differ, 0u) << c.what << ": pixels differ";
        EXPECT_NE(each, Draw({}, false)) << c.what << ": the roads drew";
        EXPECT_TRUE(m_ctx.roadInners.segments.empty() && m_ctx.roadPlain.Empty()) << c.what << ": every run drawn";
    }
}

// A wide road of short pieces stays one line: no notch opens at its
// vertices, where the pieces turn between steeper and flatter than 45
// degrees or bend while all running across the screen.
TEST_F(RoadStateGL, AWideRoadOfShortPiecesHasNoGapAtItsVertices)
{
    for (StyleColour& c : m_style.roadColours)
        c = {200, 40, 40, 255};
    m_ctx.pixelsPerUnit[0] = m_ctx.pixelsPerUnit[1] = 1; // the fixture's units are pixels
    m_style.roadMinPixels = 9;
    struct Road {
        const char* what;
        float steps[2][2]; // alternate steps, dx dy
    };
    const Road roads[] = {{"zigzag across the diagonal", {{4.2f, 5.1f}, {5.1f, 4.2f}}},
                          {"bends running across", {{6.3f, 3.9f}, {5.7f, -4.4f}}},
                          {"bends running up", {{-3.1f, 6.2f}, {2.9f, 5.8f}}}};
    for (const Road& road : roads) {
        std::vector<float> xy;
        float x = -60.3f, y = -50.2f;
        for (int i = 0; i < 12; ++i) {
            xy.push_back(x);
            xy.push_back(y);
            x += road.steps[i % 2][0];
            y += road.steps[i % 2][1];
        }
        DrawAndProbeWideRoad(xy, road.what);
    }
}

void RoadStateGL::DrawAndProbeWideRoad(const std::vector<float>& xy, const char* what)
{
    const int n = static_cast<int>(xy.size() / 2);
    std::vector<float> points(xy.size());
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = xy[size_t(2 * i)], points[size_t(n + i)] = xy[size_t(2 * i + 1)];
    for (float scale : {50.0f, 200.0f}) {
        m_ctx.scale = scale;
        m_context.ClearToWhite();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST);
        RoadSegment seg;
        seg.pointCount = n;
        seg.points = points.data();
        seg.flags = RoadFlag::Paved | RoadFlag::Cars;
        m_style.DrawRoadSegment(m_ctx, seg);
        CLayerStyle::EndRoadSegments(m_ctx);
        seg.points = nullptr;
        glFinish();
        GLfloat lineWidth = 0;
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        EXPECT_EQ(lineWidth, 1.0f) << "the roads end with the default width";
        // Every pixel within 2.5 px of the centre line is the road's: GL's
        // wide line reaches at least 9 / 2 * cos 45 = 3.2 px either side.
        std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        int gaps = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < kWidth; ++col) {
                const float px = col - kWidth / 2 + 0.5f, py = row - kHeight / 2 + 0.5f;
                if (DistanceToLine(points, n, px, py) <= 2.5f)
                    gaps += frame[(size_t(row) * kWidth + size_t(col)) * 4 + 1] != 40;
            }
        EXPECT_EQ(gaps, 0) << what << " at " << scale << " m/px";
    }
}
