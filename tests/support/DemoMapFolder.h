#pragma once
// Where the real demo map lies (scripts/build-demo-map.sh), for the tests
// that read it without drawing it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tvtest {

// $TV_DEMO_MAP, else build/demo-map of the source tree ($TV_SOURCE_DIR), else
// the given default; empty when it holds no France.
inline std::string DemoMapFolder(const std::string& fallback = {})
{
    std::string dir = fallback;
    if (const char* env = std::getenv("TV_DEMO_MAP"))
        dir = env;
    else if (const char* src = std::getenv("TV_SOURCE_DIR"))
        dir = std::string(src) + "/build/demo-map";
    std::error_code ec;
    return std::filesystem::is_directory(dir + "/Pays/France", ec) ? dir : std::string();
}

// The machine settings of the settings folder `settingsDir` naming `map` as
// the map folder of the product `productKey`, and nothing else.
inline void WriteMapFolderSetting(const std::string& settingsDir, const std::string& map,
                                  const std::string& productKey = "Trevolunde")
{
    std::ofstream machine(settingsDir + "/machine.reg", std::ios::binary | std::ios::trunc);
    machine << "[SOFTWARE\\Dravelin\\" << productKey << "\\Mirelune\\Settings]\n\"DossierCarto\"=\"" << map
            << "\"\n";
}

// Points the program started by this process at a private profile: its
// settings in `settingsDir`, naming `map` as the map folder, with the user
// settings file `userReg` when one is given, and its caches in
// settingsDir/donnees.
inline void UseTestProfile(const std::string& settingsDir, const std::string& map, const std::string& userReg = {})
{
    setenv("TV_SETTINGS_DIR", settingsDir.c_str(), 1);
    setenv("TV_DATA_DIR", (settingsDir + "/donnees").c_str(), 1);
    WriteMapFolderSetting(settingsDir, map);
    if (!userReg.empty())
        std::ofstream(settingsDir + "/user.reg", std::ios::binary | std::ios::trunc) << userReg;
}

} // namespace tvtest
