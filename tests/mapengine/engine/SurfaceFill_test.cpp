// Surfaces filled from their triangles, or through the stencil with its
// clearing quads only where bits may have been left and rings trimmed to the
// view, give the pixels of surfaces drawn through the stencil with a
// clearing quad each time and every ring fanned whole:
// overlapping (opaque and blended), concave, holed, multi-ring, 3D and
// crossing surfaces, and rings that run past their stored extent or lie
// outside the depth range, or reach far past the view.
#include "EngineFixture.h"

#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/MapShapeTypes.h"
#include "mapengine/style/LayerStyle.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using mapbuilder::ShapeSpec;

ShapeSpec Area(uint8_t type, std::vector<float> xs, std::vector<float> ys, uint8_t part = ShapePart::Single)
{
    return ShapeSpec::Polyline(type, std::move(xs), std::move(ys), part);
}

ShapeSpec Square(uint8_t type, float x, float y, float side, uint8_t part = ShapePart::Single)
{
    return Area(type, {x, x + side, x + side, x}, {y, y, y + side, y + side}, part);
}

struct Surface {
    std::vector<ShapeSpec> shapes;
    int style;             // index into the styles
    bool triangles = true; // filled from its triangles when the drawing may
};

class SurfaceFillTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Paint(); // a current context, the paint's matrices and state
        const StyleColour colours[] = {{200, 0, 0, 255}, {0, 160, 0, 255}, {0, 0, 200, 128}, {90, 90, 0, 255}};
        for (int i = 0; i < 4; ++i) {
            CLayerStyle& s = m_styles[i];
            s.visible = 1;
            s.enabled[kStyleSurface] = 1;
            s.surface.colour = colours[i];
            s.depths[kStyleSurface] = static_cast<float>(i);
        }
        m_styles[1].depthTests[kStyleSurface] = 1; // GL_LESS
        m_styles[3].depths[kStyleSurface] = 200;   // past the near plane: its cover never shows
    }

    enum Way { kClearingEveryTime, kClearingWhereNeeded, kTriangles };

    // The frame after drawing the surfaces on white.
    std::vector<uint8_t> Drawn(const std::vector<Surface>& surfaces, Way way)
    {
        glEnable(GL_SCISSOR_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        MapDrawContext ctx;
        FillContext(ctx);
        ctx.stencilLeftovers = way == kClearingEveryTime ? 1 : 0;
        if (way == kClearingEveryTime) // every ring inside the view: fanned whole
            ctx.box[0] = ctx.box[1] = -1e6f, ctx.box[2] = ctx.box[3] = 1e6f;
        ctx.stencilSurfaces = way == kTriangles ? 0 : 1;
        glViewport(0, 0, kWidth, kHeight);
        for (const Surface& s : surfaces) {
            const std::string bytes = mapbuilder::EncodeShapeSet(s.shapes);
            MapShapeSet set;
            EXPECT_GT(set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ctx.style = &m_styles[s.style];
            set.Draw(ctx);
            if (way == kTriangles) {
                const SurfaceTriangles* t = set.Triangles(0);
                EXPECT_EQ(t && t->exact, s.triangles) << "surface " << &s - surfaces.data();
            }
        }
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    void ExpectSame(const char* what, const std::vector<Surface>& surfaces)
    {
        const std::vector<uint8_t> expected = Drawn(surfaces, kClearingEveryTime);
        size_t white = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
            white += expected[i] == 255 && expected[i + 1] == 255 && expected[i + 2] == 255;
        EXPECT_LT(white, expected.size() / 4) << what << ": something is drawn";
        for (Way way : {kClearingWhereNeeded, kTriangles}) {
            const std::vector<uint8_t> drawn = Drawn(surfaces, way);
            size_t differ = 0;
            for (size_t i = 0; i < drawn.size(); i += 4)
                differ += drawn[i] != expected[i] || drawn[i + 1] != expected[i + 1] || drawn[i + 2] != expected[i + 2];
            EXPECT_EQ(differ, 0u) << what << (way == kTriangles ? ", triangles" : ", stencil");
        }
    }

    CLayerStyle m_styles[4];
};

} // namespace

TEST_F(SurfaceFillTest, SameFramesFromTrianglesOrFewerClearingQuads)
{
    using namespace ShapeType;
    // A concave U, a square with a hole, two outer rings with a hole each.
    const ShapeSpec u = Area(Fill, {-150, -90, -90, -105, -105, -135, -135, -150},
                             {-150, -150, -90, -90, -135, -135, -90, -90});
    const std::vector<ShapeSpec> holed = {Square(Fill3D, -60, -60, 80, ShapePart::Outer),
                                          Square(Fill3D, -40, -40, 30, ShapePart::Hole)};
    const std::vector<ShapeSpec> twoRings = {
        Square(Fill3D, 30, 30, 80, ShapePart::Outer), Square(Fill3D, 50, 50, 20, ShapePart::Hole),
        Square(Fill3D, 110, 40, 60, ShapePart::Outer), Square(Fill3D, 130, 60, 20, ShapePart::Hole)};
    // A ring twice as large as the extent stored with it.
    ShapeSpec shortExtent = Square(FillExtent, -180, 60, 80);
    shortExtent.extent[2] = -140;
    shortExtent.extent[3] = 100;
    // A bow tie (its ring crosses itself) and a star of many points with
    // vertices on pixel centres and edges through them.
    const ShapeSpec bowTie = Area(Fill, {60, 140, 140, 60}, {-150, -90, -150, -90});
    std::vector<float> sx, sy;
    for (int i = 0; i < 40; ++i) {
        const float r = i % 2 ? 35.5f : 80.0f, a = 0.15707963f * i;
        sx.push_back(std::round(-40 + r * std::cos(a)) + (i % 3 ? 0.5f : 0));
        sy.push_back(std::round(100 + r * std::sin(a)));
    }
    const ShapeSpec star = Area(Fill, sx, sy);
    // A jagged coast far past the view on three sides, starting far away,
    // with a hole in view and an island past it.
    std::vector<float> cx = {-2500, 2000}, cy = {-1500, -1500};
    for (int i = 0; i <= 120; ++i) {
        cx.push_back(1900 - 4400.0f * i / 120);
        cy.push_back(i % 2 ? 1500.0f : 60.0f + 3.0f * (i % 7));
    }
    // A ring far around the view, with a hole in it.
    std::vector<float> wx, wy;
    for (int i = 0; i < 401; ++i) {
        wx.push_back(1e5f * std::cos(6.2831853f * i / 401));
        wy.push_back(1e5f * std::sin(6.2831853f * i / 401));
    }
    const std::vector<ShapeSpec> around = {Area(Fill3D, wx, wy, ShapePart::Outer),
                                           Square(Fill3D, 60, -160, 70, ShapePart::Hole)};
    const std::vector<ShapeSpec> coast = {Area(Fill3D, cx, cy, ShapePart::Outer),
                                          Square(Fill3D, -20, -120, 50, ShapePart::Hole),
                                          Square(Fill3D, -900, -900, 300, ShapePart::Outer)};

    const struct {
        const char* what;
        std::vector<Surface> surfaces;
    } cases[] = {
        {"overlapping surfaces of several styles",
         {{{u}, 0}, {{Square(Fill, -120, -120, 100)}, 1}, {{Square(Fill, -100, -100, 100)}, 2}, {{u}, 1}}},
        {"holes and several rings", {{holed, 0}, {twoRings, 1}, {holed, 2}, {twoRings, 0}}},
        {"a ring past its stored extent, then surfaces over what it left",
         {{{shortExtent}, 0}, {{Square(Fill, -190, 40, 150)}, 1}, {holed, 2}}},
        {"a crossing ring and a star with edges through pixel centres",
         {{{bowTie}, 0, false}, {{star}, 1}, {{star}, 2}, {{bowTie}, 2, false}}},
        {"rings far past the view", {{coast, 2}, {{Area(Fill, cx, cy)}, 1}, {coast, 0}, {around, 2}}},
        {"a cover past the near plane, then surfaces over what it left",
         {{{Square(Fill, -50, -50, 100)}, 3}, {{Square(Fill, -80, -80, 120)}, 0}, {twoRings, 2}}},
    };
    for (const auto& c : cases)
        ExpectSame(c.what, c.surfaces);
}

TEST_F(SurfaceFillTest, AnUnseenSurfaceKeepsTheColoursAndSetsTheDepth)
{
    using namespace ShapeType;
    // Red (depth 0), then the surface of style 2 (depth 2), then green with
    // the LESS test at depth 1, which the surface's depth holds back.
    const std::vector<Surface> surfaces = {{{Square(Fill, -100, -100, 120)}, 0},
                                           {{Square(Fill, -50, -50, 120)}, 2},
                                           {{Square(Fill, -80, -80, 160)}, 1}};
    const StyleColour opaque = {0, 0, 200, 255};
    for (Way way : {kClearingWhereNeeded, kTriangles}) {
        m_styles[2].surface.colour = opaque;
        const std::vector<uint8_t> seen = Drawn(surfaces, way);
        const std::vector<uint8_t> under = Drawn({surfaces[0]}, way);
        const std::vector<uint8_t> without = Drawn({surfaces[0], surfaces[2]}, way);
        m_styles[2].surface.colour = {0, 0, 200, 0};
        const std::vector<uint8_t> unseen = Drawn(surfaces, way);
        // Where the surface showed, what lay under it; elsewhere the same.
        size_t differ = 0, heldBack = 0;
        for (size_t i = 0; i < unseen.size(); i += 4) {
            const bool shown = seen[i] == opaque.r && seen[i + 1] == opaque.g && seen[i + 2] == opaque.b;
            const std::vector<uint8_t>& expected = shown ? under : seen;
            differ += unseen[i] != expected[i] || unseen[i + 1] != expected[i + 1] || unseen[i + 2] != expected[i + 2];
            heldBack += unseen[i + 1] != without[i + 1];
        }
        EXPECT_EQ(differ, 0u) << (way == kTriangles ? "triangles" : "stencil");
        EXPECT_GT(heldBack, 1000u) << "its depth keeps the green out";
        // Outlines, roads and labels drawn after it write their colours.
        Drawn({surfaces[1]}, way);
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    }
}
