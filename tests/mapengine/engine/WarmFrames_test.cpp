// What the engine keeps from frame to frame (loaded blocks, fonts, cleared
// buffers, surface triangles) and the roads' inner lines drawn by runs change
// no pixel: every frame of an engine that has painted other views before
// equals the first frame of a new engine filling its surfaces through the
// stencil and drawing each inner line after its outer line, on the generated demo
// map (every drawing kind) and on the real demo map when it is built
// (labels of every kind, street names, statistics).
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "mapengine/style/gl/GLStyleResources.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/TestSupport.h"
#include "tools/demomap/DemoMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tvtest::MapFolderEngine;
using tvtest::MapView;

// Empty when equal; else how many pixels differ and by how much at most.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    size_t pixels = 0;
    int largest = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(a[i + c] - b[i + c]));
        pixels += d != 0;
        largest = std::max(largest, d);
    }
    if (!pixels)
        return {};
    std::ostringstream out;
    out << pixels << " pixels differ, by up to " << largest;
    return out.str();
}

// Paints the views in order with one engine, twice each, and compares each
// frame with the first frame of a new engine that fills every surface
// through the stencil and draws each road's inner line on its own.
void ExpectWarmFramesAsCold(const std::string& map, const char* sheet, const std::vector<MapView>& views,
                            int width, int height)
{
    MapFolderEngine warm(map, sheet, width, height);
    ASSERT_TRUE(warm.Ok());
    for (size_t i = 0; i < views.size(); ++i) {
        const MapView& v = views[i];
        MapFolderEngine cold(map, sheet, width, height);
        ASSERT_TRUE(cold.Ok());
        cold.Engine().SetStencilSurfaces(true);
        cold.Engine().SetRoadRuns(false);
        cold.Paint(v);
        const std::vector<uint8_t> first = cold.Pixels();
        // The first frame fills new areas through the stencil, the next from
        // the triangles made meanwhile.
        for (int frame = 0; frame < 2; ++frame) {
            warm.Paint(v);
            warm.Engine().WaitForSurfaceTriangles();
            EXPECT_EQ(Difference(warm.Pixels(), first), "")
                << sheet << " view " << i << " (" << v.x << ", " << v.y << ", " << v.scale << " m/px), frame "
                << frame;
        }
    }
}

TEST(WarmFrames, GeneratedMapEveryDrawingKind)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform";
    tvtest::TempDir dir;
    ASSERT_TRUE(demomap::WriteDemoMap(dir.str()));
    // Areas with holes, concave areas, outlines, textures, lines, points and
    // roads; then a scale past the roads' range, a pan that moves the
    // windowed cells, and back; odd sizes centre the clear on half pixels.
    const std::vector<MapView> views = {
        {"Demo", 1, 0, 0, 1},    {"Demo", 1, 0, 0, 0.5f}, {"Demo", 1, 0, 0, 60},
        {"Demo", 1, 350, -120, 3}, {"Demo", 1, 0, 0, 1},
    };
    ExpectWarmFramesAsCold(dir.str(), "Demo", views, 401, 399);
}

TEST(WarmFrames, RealDemoMapViews)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform";
    const std::string map = tvtest::DemoMapFolder();
    if (map.empty())
        GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    // France, a région, the Hauts-de-Seine, then France again.
    ExpectWarmFramesAsCold(map, "Generale",
                           {{"Generale", 0, 2.6f, 46.5f, 1400},
                            {"Generale", 0, 2.5f, 48.7f, 250},
                            {"Generale", 0, 2.24f, 48.85f, 30},
                            {"Generale", 0, 2.6f, 46.5f, 1400}},
                           640, 512);
    // The streets of Meudon and of Paris, with their names.
    ExpectWarmFramesAsCold(map, "Rues",
                           {{"Rues", 0, 2.236f, 48.815f, 2.5f}, {"Rues", 0, 2.35f, 48.86f, 4}}, 640, 512);
    // The communes coloured by a statistic sheet.
    ExpectWarmFramesAsCold(map, "Statistique-communes", {{"Statistique-communes", 0, 2.24f, 48.85f, 30}}, 640,
                           512);
}

// A second engine's end frees its own label fonts, not the first engine's,
// whose display lists bear the same names in its own context.
TEST(WarmFrames, AnEngineGoneLeavesTheOtherEnginesLabelFonts)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform";
    tvtest::TempDir dir;
    ASSERT_TRUE(demomap::WriteDemoMap(dir.str()));
    {
        std::ofstream sheet(dir.file("Format/Labels.txt"), std::ios::binary);
        sheet << tvtest::ReadFileBytes(dir.file("Format/Demo.txt"))
              << "NOM:labels\nID:11\nTYPE:9\nVISIBLE:1\nECHTOPO:0,0,0\nGDEPOLICETOPO:Arial,24,1,0,0\n[FIN]\n";
    }
    const MapView view{"Labels", 1, 0, 0, 1};
    MapFolderEngine first(dir.str(), "Labels", 200, 100);
    ASSERT_TRUE(first.Ok());
    first.Paint(view);
    {
        MapFolderEngine second(dir.str(), "Labels", 200, 100);
        ASSERT_TRUE(second.Ok());
        second.Paint(view);
        first.Engine().GetContext().MakeCurrent();
    }
    const CMapFormat* format = first.Engine().FindFormat(first.Engine().GetFormatId());
    const CGLStyleFont* font = nullptr;
    for (int i = 0; format && i < format->GetStyleCount() && !font; ++i)
        font = dynamic_cast<const CGLStyleFont*>(format->GetStyle(i)->fonts[kLargePlaceFont].get());
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(first.Engine().GetContext().MakeCurrent());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 200, 0, 100, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 0);
    const_cast<CGLBitmapFont&>(font->font).DrawText(20, 40, 0, 0, 0, "MMMM");
    const std::vector<uint8_t> px = first.Pixels();
    size_t dark = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        dark += px[i] < 100;
    EXPECT_GT(dark, 100u);
}

} // namespace
