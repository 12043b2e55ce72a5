// The size and fade rules of the style drawing, and the place label offers
// of the shape drawing.
#include "EngineFixture.h"

#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/style/gl/GLStyleResources.h"
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/style/LayerStyle.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <vector>

TEST(StyleSize, PixelsAndAlphaTable)
{
    MapDrawContext ctx;
    const struct {
        float scale, minPx, maxPx, size;
        float pixels;
        int alpha;
    } cases[] = {
        {1, 0, 0, 0.5f, 1, 127},  // half a pixel: one pixel at half alpha
        {10, 2, 8, 100, 8, 255},  // 10 px cut to the maximum
        {10, 2, 8, 10, 2, 255},   // 1 px raised to the minimum
        {1, 0, 0, 0, 1, 0},       // no size, no minimum: invisible
        {1, 3, 0, 0, 3, 255},     // no size: the minimum, unclamped
        {1, 0.5f, 0, 0, 1, 127},  // a minimum below a pixel fades too
    };
    for (const auto& c : cases) {
        ctx.scale = c.scale;
        float px = -1;
        int alpha = 255;
        CLayerStyle::SizeToPixels(ctx, c.minPx, c.maxPx, c.size, px, alpha);
        EXPECT_FLOAT_EQ(px, c.pixels) << c.size << " at " << c.scale;
        EXPECT_EQ(alpha, c.alpha) << c.size << " at " << c.scale;
    }
}

TEST(StyleSize, FadeTable)
{
    const struct {
        float scale, middle, maximum;
        int alpha;
    } cases[] = {
        {1500, 1000, 2000, 127}, {1000, 1000, 2000, 255}, {500, 1000, 2000, 255},
        {2000, 1000, 2000, 0},   {1500, 0, 2000, 255},    {1500, 1000, 1000, 255},
    };
    for (const auto& c : cases) {
        int alpha = 255;
        CLayerStyle::FadeAlpha(alpha, c.scale, c.middle, c.maximum);
        EXPECT_EQ(alpha, c.alpha) << c.scale << " " << c.middle << " " << c.maximum;
    }
}

namespace {

using mapbuilder::ShapeSpec;

// The place labels kept when a set of shapes is drawn with a style that
// shows everything and labels with a real font.
class ShapeLabelTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Paint(); // a current context and the paint's matrices
        m_style.visible = 1;
        m_style.enabled[kStyleLabel] = 1;
        m_style.enabled[kStylePoint] = m_style.enabled[kStyleSurface] = 1;
        m_style.largeFontFlag = 1;
        CGLStyleResources resources(m_engine.GetTextureStore(), &m_engine.GetContext());
        m_style.fonts[kLargePlaceFont] = resources.CreateFont({"Arial", -12, 400, false, false});
    }

    std::vector<const CPlaceLabel*> Kept(const std::vector<ShapeSpec>& shapes)
    {
        const std::string bytes = mapbuilder::EncodeShapeSet(shapes);
        MapShapeSet set;
        EXPECT_GT(set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        MapDrawContext ctx;
        FillContext(ctx);
        ctx.style = &m_style;
        ctx.labels = &m_placer;
        ctx.labelText = m_text;
        set.Draw(ctx);
        m_placer.PlaceCandidates();
        std::vector<const CPlaceLabel*> out;
        PointerListNode* cursor = nullptr;
        for (void* p = m_placer.Labels().GetFirst(cursor); cursor; p = m_placer.Labels().GetNext(cursor))
            out.push_back(static_cast<const CPlaceLabel*>(p));
        return out;
    }

    CLayerStyle m_style;
    CLabelPlacer m_placer;
    const char* m_text = "Nom";
};

ShapeSpec Square(float x0, uint8_t part = 0)
{
    return ShapeSpec::Polyline(13, {x0, x0 + 40, x0 + 40, x0}, {0, 0, 40, 40}, part);
}

} // namespace

TEST_F(ShapeLabelTest, PointsAreRaisedAreasAreNot)
{
    // Both anchored at y 0: the point's box is half a text height higher.
    const auto kept = Kept({ShapeSpec::Point(-100, 0), Square(20)});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_GT(kept[0]->box[1], kept[1]->box[1] + 2);
    EXPECT_EQ(kept[0]->box[3] - kept[0]->box[1], kept[1]->box[3] - kept[1]->box[1]);
    // Window pixels: the area's anchor (20, 0) lies 20 pixels right of the centre.
    EXPECT_FLOAT_EQ((kept[1]->box[0] + kept[1]->box[2]) / 2, kWidth / 2.0f + 20);
    EXPECT_EQ(kept[1]->text, "Nom");
}

TEST_F(ShapeLabelTest, FirstShapeFlagLeavesOneLabel)
{
    m_style.labelFirstShape = 1;
    EXPECT_EQ(Kept({Square(-150), Square(-50), Square(50)}).size(), 1u);
}

TEST_F(ShapeLabelTest, EveryShapeLabelsWithoutTheFlag)
{
    EXPECT_EQ(Kept({Square(-150), Square(-50), Square(50)}).size(), 3u);
}

TEST_F(ShapeLabelTest, MultiRingAreaOffersOnceAndTakesItsRings)
{
    // One outer ring with a hole, then a further outer ring: one area.
    EXPECT_EQ(Kept({Square(0, 1), Square(10, 2), Square(60, 1)}).size(), 1u);
}

TEST_F(ShapeLabelTest, GroupedLabelsDoNotOverlapAndMoveDownOnce)
{
    m_style.labelGroup = 3;
    // A point one pixel below another: its label collides and is dropped.
    EXPECT_EQ(Kept({ShapeSpec::Point(0, 0), ShapeSpec::Point(0, -1)}).size(), 1u);
    // Allowed to move, a point a few pixels lower, its marker clear of the
    // first, has its name tried one text height lower, clear of the first.
    m_style.labelMove = 1;
    const auto kept = Kept({ShapeSpec::Point(0, -5)});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_LT(kept[1]->box[3], kept[0]->box[1]);
}

TEST_F(ShapeLabelTest, StyleWithoutLabelSwitchOffersNothing)
{
    m_style.enabled[kStyleLabel] = 0;
    EXPECT_TRUE(Kept({ShapeSpec::Point(0, 0)}).empty());
}
