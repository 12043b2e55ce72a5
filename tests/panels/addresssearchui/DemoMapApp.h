#pragma once
// The program started in the test's process on the demo map of France, with
// the user's Settings values given (registry file lines); the map folder is
// empty when the demo map is missing (the tests skip).
#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/frame/TibravelApp.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

struct DemoMapApp {
    std::string map;
    TempDir* dir = nullptr;
    CTibravelApp* app = nullptr;
    bool started = false;

    void Start(const std::string& settingsValues)
    {
        map = DemoMapFolder();
        if (map.empty())
            return;
        dir = new TempDir;
        setenv("TV_SETTINGS_DIR", dir->str().c_str(), 1);
        std::ofstream machine(dir->str() + "/machine.reg", std::ios::binary | std::ios::trunc);
        machine << "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" << map << "\"\n";
        machine.close();
        std::ofstream user(dir->str() + "/user.reg", std::ios::binary | std::ios::trunc);
        user << "[Software\\Dravelin\\Trevolunde\\Settings]\n" << settingsValues;
        user.close();
        app = new CTibravelApp;
        started = StartApp(app);
    }
    void Stop() { delete dir; }
};

} // namespace tvtest
