#pragma once
// The program started in the test's process on the demo map of France, with
// the user's Settings values given (registry file lines); the map folder is
// empty when the demo map is missing (the tests skip).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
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
        UseTestProfile(dir->str(), map, "[Software\\Dravelin\\Trevolunde\\Settings]\n" + settingsValues);
        app = new CTibravelApp;
        started = StartApp(app);
    }
    void Stop() { delete dir; }
};

// The address search panel of the running program; the test suite starts
// the program with its settings in SetUpTestSuite (s_run.Start).
class AddressPanelTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_run.Stop(); }
    void SetUp() override
    {
        if (s_run.map.empty())
            GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_run.started) << "the program did not start (run under xvfb-run)";
        frame = s_run.app->MainFrame();
        ASSERT_NE(frame->SidePanel(), nullptr);
        panel = frame->SidePanel()->AddressSearch();
        ASSERT_NE(panel, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
    }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    static inline DemoMapApp s_run;
    CMainFrame* frame = nullptr;
    CAddressSearchPanel* panel = nullptr;
    CTibravelView* view = nullptr;
};

} // namespace tvtest
