#pragma once
// The application's services that the rest of the program reads while it
// runs: the busy flag, the OpenGL render settings, the diagnostics flag, the
// registered company name and the program folder. The application object
// holds one; start-up fills it from the settings.
#include <memory>
#include <string>

#include "platform/settings/SettingsStore.h"

// Maximum pixel count of the map viewport for each IndexResMax value
// (640 x 480, 800 x 600, 1280 x 1024, 1600 x 1200).
inline constexpr int kMaxPixelCounts[4] = {307200, 480000, 1310720, 1920000};

// The pixel count of an IndexResMax value; 640 x 480 for any other value.
int MaxPixelCountForIndex(int index);

// The folder of an executable path, without a trailing separator.
std::string ProgramFolderOf(const std::string& executablePath);

// The path of the running executable; empty when it cannot be found.
std::string CurrentExecutablePath();

class CAppServices {
public:
    // Reads DessinTriangle, DblBufferAuto, MemVideoMax and IndexResMax of the
    // user's engine key. Null store: the process's settings.
    void ReadRenderSettings(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store = {});
    // Reads DebugGL of the user's Settings key.
    void ReadDebugGL(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store = {});
    // Reads the registered company name, a machine setting (NomSociete of the
    // product's Settings key), created empty when missing.
    void ReadCompanyName(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store = {});
    void SetProgramFolderFromExecutable(const std::string& executablePath);

    // Set while a long operation runs (loads, street search, route search).
    bool busy = false;
    // What the OpenGL pixel format is asked for.
    int colourBits = 32;
    int depthBits = 32;
    int stencilBits = 8;
    bool trianglesOnly = true;    // DessinTriangle
    bool autoDoubleBuffer = true; // DblBufferAuto
    bool videoMemoryLimit = false; // MemVideoMax
    int maxPixelCount = kMaxPixelCounts[0]; // from IndexResMax
    bool debugGL = false;                   // DebugGL
    std::string companyName;
    std::string programFolder;
};
