#pragma once
// The drawing settings dialog without its window: the values of its controls,
// what each event changes in the application's render settings, and what it
// stores under the user's engine key.
#include <string>

#include "mapengine/foundation/RegistrySettings.h"

class CAppServices;

inline constexpr const char* kResolutionEntries[4] = {"640x480", "800x600", "1280x1024", "1600x1200"};

// The entry whose pixel count equals the count; 0 when none does.
int ResolutionIndexOf(int maxPixelCount);

class CDrawSettingsModel {
public:
    CDrawSettingsModel(CAppServices& app, std::string productKey, CRegistrySettings settings = CRegistrySettings());

    // The controls' values from the application's settings.
    void InitFromApp();

    // Each returns true when the renderer is to be re-initialised.
    bool OnTrianglesOnly(bool checked);
    bool OnDoubleBuffer(bool checked);
    bool OnVideoMemoryLimit(bool checked, int resolutionIndex);
    bool OnResolution(int resolutionIndex, bool limitChecked);

    bool ListEnabled() const { return videoMemoryLimit; }

    bool trianglesOnly = true;
    bool autoDoubleBuffer = true;
    bool videoMemoryLimit = false;
    int resolutionIndex = 0;

private:
    void Store(const char* name, const std::string& value);
    int PixelCountOf(int index) const;

    CAppServices& m_app;
    std::string m_section;
    CRegistrySettings m_settings;
};

// The pixel probe's three texts for an RGBA, depth and stencil read.
struct PixelProbeTexts {
    std::string colour, depth, stencil;
};
PixelProbeTexts FormatPixelProbe(const unsigned char rgba[4], float depth, unsigned stencil);
