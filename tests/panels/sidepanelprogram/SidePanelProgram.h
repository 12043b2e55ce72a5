#pragma once
// The program started in the test's process under a real window manager
// (openbox) on the demo map of France, with the demo clients' sales folder
// open: the side panel's pages are driven as a user drives them, with real
// clicks of the pointer through the X server's test extension.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/glcanvas.h>
#include <wx/uiaction.h>

#include "panels/ui/StatisticsPanel.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/panels/sidepanelprogram/DemoMapClients.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WxPump.h"

namespace sidepanel {

using tvtest::Pump;

constexpr int kDepartementsFormat = 3; // "Format4-Statistique-departements"

class SidePanelProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_map = tvtest::DemoMapFolder();
        if (s_map.empty())
            return;
        s_dir = new tvtest::TempDir;
        s_wm = new tvtest::WindowManager;
        if (!s_wm->Start(&s_why, s_clicks, s_dir->file("openbox-rc.xml")))
            return;
        // Between Dijon and Lyon at 800 m a pixel, on the road map, the
        // address search page shown.
        tvtest::UseTestProfile(s_dir->str(), s_map,
                               "[Software\\Dravelin\\Trevolunde\\Mirelune]\n"
                               "\"Position2D\"=\"0,WGS84,800.0000,+4.950000,+46.550000\"\n\"Format2D\"=\"0\"\n"
                               "[Software\\Dravelin\\Trevolunde\\Settings]\n\"AppPage\"=\"0\"\n\"StatPage\"=\"0\"\n"
                               "\"StatType\"=\"0\"\n" + s_settings);
        s_written = WriteSalesTables(s_dir->file("dossier/Trevolunde"), democlients::FolderData(), 4);
        s_app = new CTibravelApp;
        s_started = tvtest::StartApp(s_app);
        if (s_started)
            s_app->SetMessageSink(&s_sink);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        delete s_wm;
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_map.empty()) << "the demo map is missing: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_why.empty()) << "no window manager: " << s_why;
        ASSERT_TRUE(s_written);
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        side = frame->SidePanel();
        stats = side->Statistics();
        if (!frame->Document()->IsFolderOpen()) {
            frame->SetSalesFolderChooser([](std::string& path, std::string& name) {
                path = s_dir->file("dossier/Trevolunde");
                name = "Dossier d'essai";
                return true;
            });
            Command(cmd::kOpenSalesFolder);
        }
        ASSERT_TRUE(frame->Document()->IsFolderOpen());
        folder = frame->Document()->SalesFolder();
        ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
        s_sink.messages.clear();
    }

    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(200);
    }
    // Runs the event loop until the condition holds, at most `ms`.
    static bool WaitFor(const std::function<bool()>& done, int ms = 3000)
    {
        for (int waited = 0; waited < ms && !done(); waited += 20)
            Pump(20);
        return done();
    }
    // The pointer moved over the window's centre (or `at`, in its client
    // coordinates) and its left button pressed and released there.
    static void RealClick(wxWindow* window, wxPoint at = wxDefaultPosition)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShownOnScreen()) << "the window is not on the screen";
        if (at == wxDefaultPosition)
            at = wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
        wxUIActionSimulator pointer;
        pointer.MouseMove(window->ClientToScreen(at));
        Pump(60);
        pointer.MouseClick();
        Pump(60);
    }
    const SalesClientRecord* Client(const char* code) const
    {
        return folder->FindClientByCode(salestest::Code(code));
    }
    wxPoint PixelOf(float x, float y) const
    {
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        return {static_cast<int>(wx + 0.5f), canvas->GetClientSize().y - 1 - static_cast<int>(wy + 0.5f)};
    }
    // The map's context menu at a pixel, as the right button opens it.
    void OpenContextMenu(wxPoint at)
    {
        for (wxEventType type : {wxEVT_MOTION, wxEVT_RIGHT_DOWN}) {
            wxMouseEvent e(type);
            e.SetEventObject(canvas);
            e.SetPosition(at);
            canvas->GetEventHandler()->ProcessEvent(e);
        }
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
        menu.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(menu);
    }

    static inline std::string s_map, s_why;
    static inline tvtest::WindowManager* s_wm = nullptr;
    // How openbox passes presses on (a suite sets it before this one starts).
    static inline tvtest::WindowManager::Clicks s_clicks = tvtest::WindowManager::Clicks::Held;
    // More values of the program's settings ("name"="value" lines; a suite
    // sets them before this one starts).
    static inline std::string s_settings;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false, s_written = false;
    static inline tvtest::RecordingSink s_sink;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
    CSidePanel* side = nullptr;
    CStatisticsPanel* stats = nullptr;
    CSalesFolder* folder = nullptr;
};

} // namespace sidepanel
