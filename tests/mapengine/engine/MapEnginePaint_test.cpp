// Pixel probes of every kind of drawing on the generated demo map, the
// hidden layer, the restore-only paint and the windowed loading.
#include "EngineFixture.h"

#include <vector>

using namespace demomap;

namespace {

class PaintTest : public EngineFixture {};

// Every pixel of the frame.
std::vector<Pixel> Frame(int w, int h)
{
    // Waits until every queued draw has run, so the read below sees the finished frame rather than
    // a partial one.
    glFinish();
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    // Packs rows with no padding, so the read fills exactly the w * h * 4 bytes the buffer holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    std::vector<Pixel> out;
    // Drops the alpha byte of each RGBA group so the pixels compare against the three-channel
    // colours; order stays as glReadPixels gives it, bottom row first.
    for (size_t i = 0; i < p.size(); i += 4)
        out.push_back({p[i], p[i + 1], p[i + 2]});
    return out;
}

// Counts exact matches only, with no tolerance, so a blended edge pixel counts as neither white
// nor the colour.
int Count(const std::vector<Pixel>& frame, const Pixel& c)
{
    int n = 0;
    for (const Pixel& p : frame)
        n += p == c;
    return n;
}

} // namespace

TEST_F(PaintTest, FilledPolygonWithAHole)
{
    Paint();
    EXPECT_EQ(At(-80, 20), ToRgb(kHoleFill));
    EXPECT_EQ(At(-35, 65), ToRgb(kHoleFill));
    // Probes inside the inner ring: the fill must leave it as bare background.
    EXPECT_EQ(At(-60, 40), kWhite); // the hole
    EXPECT_EQ(At(-95, 40), kWhite);
}

TEST_F(PaintTest, ConcavePolygon)
{
    Paint();
    EXPECT_EQ(At(35, 60), ToRgb(kConcaveFill));
    EXPECT_EQ(At(85, 60), ToRgb(kConcaveFill));
    EXPECT_EQ(At(60, 15), ToRgb(kConcaveFill));
    EXPECT_EQ(At(60, 50), kWhite); // the notch
}

TEST_F(PaintTest, LineOfItsColourAndWidth)
{
    Paint();
    // The line is three pixels wide, centred on y = 85, so 80 and 90 must stay white.
    for (int y : {84, 85, 86})
        EXPECT_EQ(At(0, y), ToRgb(kLine)) << y;
    EXPECT_EQ(At(0, 80), kWhite);
    EXPECT_EQ(At(0, 90), kWhite);
    EXPECT_EQ(At(95, 85), kWhite); // past its end
}

TEST_F(PaintTest, PointOutlineAndTexturedSurface)
{
    Paint();
    EXPECT_EQ(At(0, -90), ToRgb(kPoint));
    EXPECT_EQ(At(2, -88), ToRgb(kPoint));
    EXPECT_EQ(At(6, -90), kWhite);

    EXPECT_EQ(At(30, -40), ToRgb(kOutline));
    EXPECT_EQ(At(60, -10), ToRgb(kOutline));
    EXPECT_EQ(At(60, -40), kWhite); // outlined, not filled

    // White surface modulated by the blue texture.
    EXPECT_EQ(At(-60, -40), ToRgb(kTexture));
    EXPECT_EQ(At(-35, -65), ToRgb(kTexture));
}

TEST_F(PaintTest, RoadsOfEachClassWithTheirInnerLine)
{
    Paint();
    for (const RoadLook& road : {kRoadNormal, kRoadMotorway, kRoadFerry, kRoadUnpaved}) {
        EXPECT_EQ(At(0, road.y), ToRgb(road.inner)) << road.y;
        EXPECT_EQ(At(0, road.y - 3), ToRgb(road.outer)) << road.y;
        EXPECT_EQ(At(0, road.y + 2), ToRgb(road.outer)) << road.y;
        EXPECT_EQ(At(0, road.y + 6), kWhite) << road.y;
    }
}

TEST_F(PaintTest, RoadsOnlyInsideTheirScaleRange)
{
    // Hides the surface and line layers so any non-white pixel left in the frame can only come
    // from the roads.
    for (int id : {kSurfaceLayer, kLineLayer})
        m_format->SetStyleVisible(id, 0, 0);
    const struct {
        float scale;
        bool drawn;
    } cases[] = {{kRoadMaxScale, true}, {kRoadMaxScale + 1, false}, {1, true}};
    for (const auto& c : cases) {
        Paint(c.scale, 0, 140);
        const auto frame = Frame(kWidth, kHeight);
        // Fewer white pixels than the whole frame means at least one road pixel was drawn.
        EXPECT_EQ(Count(frame, kWhite) < kWidth * kHeight, c.drawn) << c.scale;
        // Whatever the scale, the widest roads keep their 6 pixels.
        if (c.drawn) {
            EXPECT_GT(Count(frame, ToRgb(kRoadUnpaved.outer)), 0) << c.scale;
        }
    }
}

TEST_F(PaintTest, HiddenLayerIsNotDrawnAndReleasesItsCells)
{
    Paint();
    EXPECT_EQ(At(0, -160), kWhite);
    EXPECT_EQ(LoadedCells(kHiddenLayer), 0);

    // Making the layer visible must both draw it and load its single cell; hiding it again must
    // release the cell, not just skip drawing.
    m_format->SetStyleVisible(kHiddenLayer, 0, 1);
    Paint();
    EXPECT_EQ(At(0, -160), ToRgb(kHidden));
    EXPECT_EQ(LoadedCells(kHiddenLayer), 1);

    m_format->SetStyleVisible(kHiddenLayer, 0, 0);
    Paint();
    EXPECT_EQ(At(0, -160), kWhite);
    EXPECT_EQ(LoadedCells(kHiddenLayer), 0);
}

TEST_F(PaintTest, AllLayersHiddenPaintsWhiteAndUnloadsEverything)
{
    Paint();
    // Asserts cells were loaded first, so the zero counts below show an unload rather than cells
    // that never loaded.
    ASSERT_GT(LoadedCells(kSurfaceLayer), 0);
    for (int id : {kSurfaceLayer, kLineLayer, kRoadLayer})
        m_format->SetStyleVisible(id, 0, 0);
    Paint();
    const auto frame = Frame(kWidth, kHeight);
    EXPECT_EQ(Count(frame, kWhite), kWidth * kHeight);
    for (int id : {kSurfaceLayer, kLineLayer, kRoadLayer, kHiddenLayer})
        EXPECT_EQ(LoadedCells(id), 0) << id;
}

TEST_F(PaintTest, WindowedCellsFollowAPan)
{
    Paint();
    const CLayerBlock* block = Block(kSurfaceLayer);
    // Block may return null; the assert stops the test before GetGrid dereferences it.
    ASSERT_NE(block, nullptr);
    auto check = [&](const char* when) {
        const GridRange& w = block->GetGrid().Window();
        ASSERT_TRUE(w.valid) << when;
        for (int i = 0; i < block->GetCellCount(); ++i) {
            // Cells run row by row, kGridCells per row: with 10 per row, cell 12 is column 2, row
            // 1.
            const int col = i % kGridCells, row = i / kGridCells;
            // Each cell must be loaded exactly when the window holds it, in both directions.
            EXPECT_EQ(block->GetCell(i)->IsLoaded(), w.Holds(col, row)) << when << " cell " << i;
        }
    };
    check("first paint");
    const GridRange before = block->GetGrid().Window();
    // The view of 400 m shows 4 or 5 cells of 100 m across.
    EXPECT_GE(before.lastCol - before.firstCol + 1, 4);

    ASSERT_TRUE(m_engine.PanBy(100, 0)); // 100 pixels to the right: one cell
    // Turns restore-only off so this paint recomputes the window instead of reusing the last
    // frame.
    m_engine.SetRestoreOnly(false);
    m_engine.Paint();
    check("after the pan");
    const GridRange& after = block->GetGrid().Window();
    EXPECT_EQ(after.firstCol, before.firstCol + 1);
    EXPECT_EQ(after.lastCol, before.lastCol + 1);
    // The column that left the window has been unloaded, while the column that entered it has been
    // loaded.
    EXPECT_FALSE(block->GetCell(before.firstCol + before.firstRow * kGridCells)->IsLoaded());
    EXPECT_TRUE(block->GetCell(after.lastCol + after.firstRow * kGridCells)->IsLoaded());
}

TEST_F(PaintTest, RestoreOnlyShowsTheLastFrameWithTheRubberBand)
{
    Paint();
    float x0, y0;
    m_engine.ScreenToMap(50, 50, x0, y0);

    // Move the view without a full paint: the restore keeps the old frame
    // and the stored matrices.
    m_engine.SetScale(20);
    m_engine.UpdateView();
    m_engine.SetSelectionRect(20, 20, 120, 120);
    m_engine.Paint(); // restore-only
    // At takes offsets from the window centre, so window x = 20 becomes 20 - kWidth / 2.
    const Pixel band = At(20 - kWidth / 2, 60 - kHeight / 2);
    EXPECT_EQ(band[0], 255);
    EXPECT_LT(band[1], 200); // magenta blended over white
    EXPECT_EQ(band[2], 255);
    EXPECT_EQ(At(-80, 20), ToRgb(kHoleFill));
    float x1, y1;
    m_engine.ScreenToMap(50, 50, x1, y1);
    // The conversion uses the stored matrices, so SetScale(20) has not changed where window point
    // (50, 50) falls on the map.
    EXPECT_FLOAT_EQ(x0, x1);
    EXPECT_FLOAT_EQ(y0, y1);

    // The band leaves no trace once it is gone.
    m_engine.SetSelectionRect(0, 0, 0, 0);
    // Clearing the rectangle and painting again must restore the saved frame with no magenta left.
    m_engine.Paint();
    EXPECT_EQ(At(20 - kWidth / 2, 60 - kHeight / 2), kWhite);
    EXPECT_EQ(At(-80, 20), ToRgb(kHoleFill));
}

TEST_F(PaintTest, ConversionsBeforeTheFirstPaintMatchThePaintedOnes)
{
    float bx, by;
    m_engine.ScreenToMap(300, 100, bx, by);
    Paint();
    float ax, ay;
    m_engine.ScreenToMap(300, 100, ax, ay);
    EXPECT_NEAR(bx, ax, 1e-3);
    EXPECT_NEAR(by, ay, 1e-3);
    // At scale 1 and centre 0, window x 300 maps to 300 - kWidth / 2, e.g. 100 for a width of 400.
    EXPECT_NEAR(ax, 300 - kWidth / 2.0f, 1e-3);
    float wx, wy;
    m_engine.MapToScreen(0, 0, wx, wy);
    // The map origin lands on the middle pixel centre, (kWidth - 1) / 2, e.g. 199.5 for 400
    // pixels.
    EXPECT_FLOAT_EQ(wx, (kWidth - 1) / 2.0f);
    EXPECT_FLOAT_EQ(wy, (kHeight - 1) / 2.0f);
}

TEST_F(PaintTest, NoFormatDrawsNothingButStoresTheProjection)
{
    // Picks a format id with no format behind it: nothing loads, yet the view box is still
    // computed.
    m_engine.SetFormatId(7);
    Paint(4, 100, 0);
    const float* box = m_engine.GetVisibleBox();
    // Left edge is the centre x minus half the width times the scale: 100 - 4 * 400 / 2 = -700 for
    // 400 pixels.
    EXPECT_FLOAT_EQ(box[0], 100 - 4 * kWidth / 2.0f);
    EXPECT_EQ(LoadedCells(kSurfaceLayer), 0);
}
