#pragma once
// A map engine on an offscreen EGL surface over the generated demo map, with
// pixel probes in map units (metric view, 1 m per pixel at scale 1).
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
        m_surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
        ASSERT_TRUE(m_engine.CreateContext(m_surface.get(), 32, 24, 8, false));
        m_engine.SetViewport(0, 0, kWidth - 1, kHeight - 1);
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
        glReadPixels(kWidth / 2 + static_cast<int>(x), kHeight / 2 + static_cast<int>(y), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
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

    tvtest::TempDir m_dir;
    std::unique_ptr<CEglOffscreenSurface> m_surface;
    CMapEngine m_engine;
    CMapCountry* m_country = nullptr;
    CMapFormat* m_format = nullptr;
};
