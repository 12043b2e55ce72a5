#pragma once
// Starts the program (first edition) in the test's own process, as the GUI
// tests drive it: settings in a temporary folder naming the map folder, wx
// assertions as test failures, no splash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/frame/TibravelApp.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

// The settings folder of the program is dir; its map folder mapFolder.
inline void UseSettingsFolder(const TempDir& dir, const std::string& mapFolder)
{
    setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
    WriteFileBytes(dir.file("machine.reg"), "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" +
                                                mapFolder + "\"\n");
}

// Makes app the running application and starts it; false when it did not
// start (no display).
inline bool StartProgramInProcess(CTibravelApp* app)
{
    // A failed wx assertion fails the test instead of opening a dialog.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file << ":" << line;
    });
    wxApp::SetInstance(app);
    static char name[] = "trevolunde";
    static char embedding[] = "-Embedding";
    static char* argv[] = {name, embedding, nullptr};
    int argc = 2;
    return wxEntryStart(argc, argv) && app->CallOnInit();
}

} // namespace tvtest
