// Road segments of one look in a row leave their state to the next one; the
// pixels must be those of segments each ending with the default state.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <vector>

namespace {

struct Segment {
    float xy[6]; // x0 x1 x2, y0 y1 y2
    uint32_t flags;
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
        for (const Segment& s : segments) {
            RoadSegment seg;
            seg.pointCount = 3;
            seg.points = const_cast<float*>(s.xy);
            seg.flags = s.flags;
            m_style.DrawRoadSegment(m_ctx, seg);
            if (endEach)
                CLayerStyle::EndRoadSegments(m_ctx);
            seg.points = nullptr; // not the segment's to free
        }
        CLayerStyle::EndRoadSegments(m_ctx);
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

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
