#pragma once
// The program started in the benchmark's process on the demo map
// (scripts/build-demo-map.sh) with a profile of its own, on the display
// given, else on an Xvfb of its own, under openbox; why says what is
// missing. Link tv_frame, tv_test_first_edition, tv_test_support, X11.
// Include it after the headers that use names the X headers define
// (None, Bool).
#include <algorithm>
#include <chrono>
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
    void UntilAnswering()
    {
        frame->Refresh();
        frame->Update();
        bool answered = false;
        wxTheApp->CallAfter([&answered] { answered = true; });
        while (!answered)
            Turn();
        // The map drawn in parts: until its frame is shown.
        for (CTibravelView* view = frame->ActiveView(); view && FrameUnderWay(*view);)
            Turn();
    }

    // One turn of the program's loop: what came handled, what it posted to
    // itself run. longestTurn keeps the longest (a part of the map's frame
    // drawn in one of them holds the window that long).
    void Turn()
    {
        const auto start = std::chrono::steady_clock::now();
        wxYield();
        wxTheApp->ProcessPendingEvents();
        longestTurn = std::max(longestTurn, std::chrono::steady_clock::now() - start);
    }
    std::chrono::steady_clock::duration longestTurn{};

    std::filesystem::path CacheFolder() const { return frame->CacheFolder(); }

    // Whether view draws a full frame in parts and has not shown it yet; a
    // view that draws each frame in one call (the reference the benches are
    // also built against: bench/responsiveness/alternate.sh) has none.
    template <typename View>
    static bool FrameUnderWay(const View& view)
    {
        if constexpr (requires { view.IsFrameUnderWay(); })
            return view.IsFrameUnderWay();
        else
            return false;
    }
    // How long a part of a full frame draws; false where frames are drawn in
    // one call.
    template <typename View>
    static bool SetPaintPart(View& view, std::chrono::milliseconds part)
    {
        if constexpr (requires { view.SetPaintPart(part); }) {
            view.SetPaintPart(part);
            return true;
        } else {
            return false;
        }
    }
};

} // namespace benchx
