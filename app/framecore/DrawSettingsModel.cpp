/*
 * Keeps the drawing-settings dialog's control values and copies every change into the
 * application's render settings held by CAppServices. Most changes are also written as text values
 * into the user's registry section, productKey\kEngineKey under Software\kMakerKey. InitFromApp
 * loads the controls from the application first. Each On handler then updates the model, the
 * application and, except for OnResolution, the registry, and returns true.
 */
#include "app/framecore/DrawSettingsModel.h"

#include <cstdio>

#include "editions/EditionSettings.h"
#include "shell/appcore/AppServices.h"

// Linear search over the four pixel counts that sit beside kResolutionEntries. A count matching
// none selects entry 0.
int ResolutionIndexOf(int maxPixelCount)
{
    for (int i = 0; i < 4; ++i)
        if (kMaxPixelCounts[i] == maxPixelCount)
            return i;
    return 0;
}

// The section is relative to the key set in the body. For example, productKey "P" gives "P\"
// followed by kEngineKey.
CDrawSettingsModel::CDrawSettingsModel(CAppServices& app, std::string productKey, CRegistrySettings settings)
    : m_app(app), m_section(productKey + "\\" + kEngineKey), m_settings(std::move(settings))
{
    m_settings.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey).c_str());
}

void CDrawSettingsModel::InitFromApp()
{
    trianglesOnly = m_app.trianglesOnly;
    autoDoubleBuffer = m_app.autoDoubleBuffer;
    videoMemoryLimit = m_app.videoMemoryLimit;
    // The application keeps a pixel count, not a list index, so it is mapped back to the entry.
    resolutionIndex = ResolutionIndexOf(m_app.maxPixelCount);
}

int CDrawSettingsModel::PixelCountOf(int index) const
{
    // Passes the index on unchecked; its range is whatever MaxPixelCountForIndex accepts.
    return MaxPixelCountForIndex(index);
}

void CDrawSettingsModel::Store(const char* name, const std::string& value)
{
    m_settings.SetString(m_section.c_str(), name, value.c_str());
}

bool CDrawSettingsModel::OnTrianglesOnly(bool checked)
{
    trianglesOnly = checked;
    m_app.trianglesOnly = checked;
    // Flags are stored as the strings "1" and "0".
    Store("DessinTriangle", checked ? "1" : "0");
    return true;
}

bool CDrawSettingsModel::OnDoubleBuffer(bool checked)
{
    autoDoubleBuffer = checked;
    m_app.autoDoubleBuffer = checked;
    Store("DblBufferAuto", checked ? "1" : "0");
    return true;
}

bool CDrawSettingsModel::OnVideoMemoryLimit(bool checked, int index)
{
    videoMemoryLimit = checked;
    resolutionIndex = index;
    m_app.videoMemoryLimit = checked;
    // The flag and the pixel count both change together, and the index is persisted below as
    // decimal text.
    m_app.maxPixelCount = PixelCountOf(index);
    Store("MemVideoMax", checked ? "1" : "0");
    char buf[24];
    // The cast matches the %ld conversion.
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(index));
    Store("IndexResMax", buf);
    return true;
}

bool CDrawSettingsModel::OnResolution(int index, bool limitChecked)
{
    // Stored only with the next click on the limit's check box.
    resolutionIndex = index;
    // The check box state travels with the event, so the application's flag follows the dialog
    // even though nothing is written.
    videoMemoryLimit = limitChecked;
    m_app.videoMemoryLimit = limitChecked;
    m_app.maxPixelCount = PixelCountOf(index);
    return true;
}

// For example, rgba {255,0,10,255}, depth 0.5 and stencil 255 give "255 000 010 255", "0.500000"
// and "00FF".
PixelProbeTexts FormatPixelProbe(const unsigned char rgba[4], float depth, unsigned stencil)
{
    char buf[64];
    PixelProbeTexts t;
    std::snprintf(buf, sizeof buf, "%03u %03u %03u %03u", rgba[0], rgba[1], rgba[2], rgba[3]);
    t.colour = buf;
    std::snprintf(buf, sizeof buf, "%.06f", static_cast<double>(depth));
    t.depth = buf;
    std::snprintf(buf, sizeof buf, "%04X", stencil);
    t.stencil = buf;
    return t;
}
