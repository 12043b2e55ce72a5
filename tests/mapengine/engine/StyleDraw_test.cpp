// The size and fade rules of the style drawing, and the place label offers
// of the shape drawing.
#include "EngineFixture.h"

#include "mapengine/engine/LabelPlacer.h"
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

// Records the place label offers.
class RecordingPlacer : public CLabelPlacer {
public:
    void OfferPlaceLabel(const CLayerStyle&, MapDrawContext& ctx, bool raise) override
    {
        offers.push_back({raise, ctx.anchor[0]});
    }
    struct Offer {
        bool raise;
        float anchorX;
    };
    std::vector<Offer> offers;
};

class ShapeLabelTest : public EngineFixture {
protected:
    // Draws a set of shapes with a style that shows everything and labels.
    std::vector<RecordingPlacer::Offer> Offers(const std::vector<mapbuilder::ShapeSpec>& shapes,
                                               bool firstShapeOnly)
    {
        Paint(); // a current context with the paint's state
        CLayerStyle style;
        style.visible = 1;
        style.enabled[kStyleLabel] = 1;
        style.enabled[kStylePoint] = style.enabled[kStyleSurface] = 1;
        style.labelFirstShape = firstShapeOnly;
        const std::string bytes = mapbuilder::EncodeShapeSet(shapes);
        MapShapeSet set;
        EXPECT_GT(set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        RecordingPlacer placer;
        MapDrawContext ctx;
        ctx.engine = &m_engine;
        ctx.gl = &m_engine.GetContext();
        ctx.scale = 1;
        ctx.mode = 1;
        ctx.pixelsPerUnit[0] = ctx.pixelsPerUnit[1] = 1;
        ctx.box[0] = ctx.box[1] = -200;
        ctx.box[2] = ctx.box[3] = 200;
        ctx.style = &style;
        ctx.labels = &placer;
        ctx.labelText = "Nom";
        set.Draw(ctx);
        return placer.offers;
    }
};

using mapbuilder::ShapeSpec;

ShapeSpec Square(float x0, uint8_t part = 0)
{
    return ShapeSpec::Polyline(13, {x0, x0 + 10, x0 + 10, x0}, {0, 0, 10, 10}, part);
}

} // namespace

TEST_F(ShapeLabelTest, PointsAreRaisedAreasAreNot)
{
    const auto offers = Offers({ShapeSpec::Point(5, 5), Square(20)}, false);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_TRUE(offers[0].raise);
    EXPECT_FALSE(offers[1].raise);
    EXPECT_FLOAT_EQ(offers[1].anchorX, 20); // the area's anchor
}

TEST_F(ShapeLabelTest, FirstShapeFlagLeavesOneOffer)
{
    EXPECT_EQ(Offers({Square(0), Square(20), Square(40)}, true).size(), 1u);
    EXPECT_EQ(Offers({Square(0), Square(20), Square(40)}, false).size(), 3u);
}

TEST_F(ShapeLabelTest, MultiRingAreaOffersOnceAndTakesItsRings)
{
    // One outer ring with a hole, then a further outer ring: one area.
    const auto offers = Offers({Square(0, 1), Square(2, 2), Square(40, 1)}, false);
    EXPECT_EQ(offers.size(), 1u);
}

TEST_F(ShapeLabelTest, StyleWithoutLabelSwitchOffersNothing)
{
    Paint();
    CLayerStyle style;
    style.visible = 1;
    style.enabled[kStylePoint] = 1;
    const std::string bytes = mapbuilder::EncodeShapeSet({ShapeSpec::Point(0, 0)});
    MapShapeSet set;
    set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    RecordingPlacer placer;
    MapDrawContext ctx;
    ctx.scale = 1;
    ctx.style = &style;
    ctx.labels = &placer;
    ctx.labelText = "Nom";
    set.Draw(ctx);
    EXPECT_TRUE(placer.offers.empty());
    EXPECT_EQ(ctx.labelText, nullptr);
}
