#pragma once
// A map engine on its own offscreen surface over a map folder, opened as the
// program opens it: every country of "Pays", every sheet of "Format" in name
// order, and the layers of the chosen sheet. Also where the real demo map
// lies (scripts/build-demo-map.sh). Link tv_engine and tv_platform_gl.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/DemoMapFolder.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tvtest {

struct MapView {
    const char* sheet; // part of the sheet's file name
    int mode;
    float x, y, scale;
};

class MapFolderEngine {
public:
    MapFolderEngine(const std::string& map, const char* sheet, int width, int height)
        : m_width(width), m_height(height), m_surface(std::make_unique<CEglOffscreenSurface>(width, height)),
          m_engine(std::make_unique<CMapEngine>())
    {
        if (!m_engine->CreateContext(m_surface.get(), 32, 24, 8, false))
            return;
        m_engine->SetViewport(0, 0, width - 1, height - 1);
        CFileList countries;
        countries.ListFolders((map + "/Pays").c_str());
        for (int i = 0; i < countries.GetCount(); ++i)
            m_engine->FindOrLoadCountry(countries.GetAt(i), i);
        m_engine->SetCurrentCountry(0);
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(map + "/Format"))
            if (e.is_regular_file())
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); ++i)
            if (m_engine->FindOrLoadFormat(files[i].c_str(), static_cast<int>(i)) &&
                files[i].find(sheet) != std::string::npos)
                m_formatId = static_cast<int>(i);
        const CMapFormat* format = m_engine->FindFormat(m_formatId);
        if (!format)
            return;
        std::set<int> seen;
        for (int i = 0; i < format->GetStyleCount(); ++i)
            if (const CLayerStyle* s = format->GetStyle(i); s && seen.insert(s->layerId).second)
                m_engine->FindOrCreateLayer(s->layerId);
        m_ok = true;
    }

    bool Ok() const { return m_ok; }
    CMapEngine& Engine() { return *m_engine; }

    // A full paint of the view (its sheet must be this engine's).
    void Paint(const MapView& view)
    {
        m_engine->SetView(view.mode, "WGS84", view.scale, view.x, view.y, m_formatId);
        m_engine->SetRestoreOnly(false);
        m_engine->Paint();
    }

    // The frame's RGBA pixels, bottom row first.
    std::vector<uint8_t> Pixels()
    {
        m_engine->GetContext().MakeCurrent();
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(m_width) * m_height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

private:
    int m_width, m_height;
    std::unique_ptr<CEglOffscreenSurface> m_surface;
    std::unique_ptr<CMapEngine> m_engine;
    int m_formatId = -1;
    bool m_ok = false;
};

} // namespace tvtest
