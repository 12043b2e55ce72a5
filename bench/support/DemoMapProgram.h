#pragma once
// The program started in the benchmark's process on the demo map
// (scripts/build-demo-map.sh) with a profile of its own, on the display
// given, else on an Xvfb of its own, under openbox; why says what is
// missing. Link tv_frame, tv_test_first_edition, tv_test_support, X11.
// Include it after the headers that use names the X headers define
// (None, Bool).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "bench/support/XServer.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace benchx {

struct DemoMapProgram {
    std::unique_ptr<XServer> server;
    tvtest::WindowManager windowManager;
    tvtest::TempDir profile;
    tvtest::RecordingSink sink;
    CTibravelApp* app = nullptr;
    CMainFrame* frame = nullptr;
    std::string map, why;

    // buildDir: the build tree whose demo map is used ($TV_DEMO_MAP first).
    explicit DemoMapProgram(const std::string& buildDir)
    {
        map = tvtest::DemoMapFolder(buildDir + "/demo-map");
        if (map.empty()) {
            why = "carte de d\xC3\xA9monstration absente : scripts/build-demo-map.sh";
            return;
        }
        if (!DisplayOrOwnServer(server, why) || !windowManager.Start(&why))
            return;
        tvtest::UseTestProfile(profile.str(), map);
        app = new CTibravelApp;
        app->SetMessageSink(&sink);
        if (!tvtest::StartApp(app) || !(frame = app->MainFrame()))
            why = "the program did not start";
    }

    CTibravelDoc& Document() const { return *frame->Document(); }

    // Until the map and the side panel answer: every window drawn, then the
    // events queued meanwhile handled, in the order of the program's own
    // loop: the window system's first (a ping among them), then those the
    // program posted to itself (GTK runs wx's at idle time); then until the
    // map's frame is shown.
    void UntilAnswering() const
    {
        frame->Refresh();
        frame->Update();
        bool answered = false;
        wxTheApp->CallAfter([&answered] { answered = true; });
        while (!answered) {
            wxYield();
            wxTheApp->ProcessPendingEvents();
        }
        // The map drawn in parts: until its frame is shown.
        for (CTibravelView* view = frame->ActiveView(); view && view->IsFrameUnderWay();) {
            wxYield();
            wxTheApp->ProcessPendingEvents();
        }
    }
    std::filesystem::path CacheFolder() const { return frame->CacheFolder(); }
};

} // namespace benchx
