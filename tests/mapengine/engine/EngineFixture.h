#pragma once
// A map engine on an offscreen EGL surface over the generated demo map, with
// pixel probes in map units (metric view, 1 m per pixel at scale 1).
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/TestSupport.h"
#include "tools/demomap/DemoMap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Pixel = std::array<int, 3>;

inline Pixel ToRgb(const demomap::Rgb& c)
{
    return {c.r, c.g, c.b};
}
inline const Pixel kWhite = {255, 255, 255};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        ASSERT_TRUE(CEglOffscreenSurface::IsAvailable())
            << "no EGL surfaceless platform (libegl-mesa0, libgl1-mesa-dri)";
        ASSERT_TRUE(demomap::WriteDemoMap(m_dir.str()));
        m_surface = std::make_unique<CEglOffscreenSurface>(m_width, m_height);
        ASSERT_TRUE(m_engine.CreateContext(m_surface.get(), 32, 24, 8, false));
        m_engine.SetViewport(0, 0, m_width - 1, m_height - 1);
        m_country = m_engine.FindOrLoadCountry((m_dir.str() + "/Pays/France").c_str(), 0);
        m_format = m_engine.FindOrLoadFormat((m_dir.str() + "/Format/" + demomap::kDemoSheet).c_str(), 0);
        ASSERT_NE(m_format, nullptr);
        for (int id : {demomap::kSurfaceLayer, demomap::kLineLayer, demomap::kRoadLayer,
                       demomap::kHiddenLayer})
            m_engine.FindOrCreateLayer(id);
        m_engine.SetView(1, "WGS84", 1, 0, 0, 0);
    }

    void Paint(float scale = 1, float x = 0, float y = 0)
    {
        m_engine.SetScale(scale);
        m_engine.SetCenter(x, y);
        m_engine.SetRestoreOnly(false);
        m_engine.Paint();
        m_engine.SetRestoreOnly(true);
    }

    // The colour at map position (x, y) of a view centred on (0, 0) at 1 m
    // per pixel: the pixel whose centre it is.
    Pixel At(float x, float y)
    {
        glFinish();
        uint8_t p[4] = {};
        glReadPixels(m_width / 2 + static_cast<int>(x), m_height / 2 + static_cast<int>(y), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    // The whole frame's pixels, bottom row first.
    std::vector<uint8_t> FramePixels()
    {
        std::vector<uint8_t> p(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // Pixels of the window rectangle [x0, x1) x [y0, y1) that pass test(r, g, b).
    template <class Test>
    int CountPixels(int x0, int y0, int x1, int y1, Test test)
    {
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>((x1 - x0) * (y1 - y0)) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4)
            n += test(p[i], p[i + 1], p[i + 2]) ? 1 : 0;
        return n;
    }
    int DarkPixels(int x0, int y0, int x1, int y1)
    {
        return CountPixels(x0, y0, x1, y1,
                           [](int r, int g, int b) { return r < 110 && g < 110 && b < 110; });
    }

    const CLayerBlock* Block(int layerId, int block = 0)
    {
        const CMapLayer* layer = m_engine.FindLayer(layerId);
        const CLayerFile* file = layer ? layer->FindFile(m_country) : nullptr;
        return file ? file->GetBlock(block) : nullptr;
    }

    int LoadedCells(int layerId)
    {
        const CLayerBlock* b = Block(layerId);
        int n = 0;
        for (int i = 0; b && i < b->GetCellCount(); ++i)
            n += b->GetCell(i)->IsLoaded() ? 1 : 0;
        return n;
    }

    // A drawing context of the metric view at 1 m per pixel, seeing
    // -200..200 both ways, as the paint fills it.
    void FillContext(MapDrawContext& ctx)
    {
        ctx.engine = &m_engine;
        ctx.gl = &m_engine.GetContext();
        ctx.scale = 1;
        ctx.mode = 1;
        ctx.pixelsPerUnit[0] = ctx.pixelsPerUnit[1] = 1;
        ctx.box[0] = ctx.box[1] = -200;
        ctx.box[2] = ctx.box[3] = 200;
        ctx.textures = &m_engine.GetTextureStore();
    }

    // The surface's size; a test may set another in its constructor.
    int m_width = kWidth;
    int m_height = kHeight;
    tvtest::TempDir m_dir;
    std::unique_ptr<CEglOffscreenSurface> m_surface;
    CMapEngine m_engine;
    CMapCountry* m_country = nullptr;
    CMapFormat* m_format = nullptr;
};
