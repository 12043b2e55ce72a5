#pragma once
// The program run in the test's process over the geocoder's small map of
// Dijon, under a window manager, maximised and active, and driven by the
// keyboard of the test's X display (XTest): the keys reach it as a user's
// do, through the toolkit's key handling, accelerators and focus.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/keysym.h>

#include <wx/window.h>

#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WxPump.h"

namespace keystest {

using tvtest::Pump;

// Companies of Dijon, for a loaded base.
inline std::string DijonCompaniesCsv(int count)
{
    const char* const streets[] = {"rue de la Libert\xE9", "boulevard Carnot", "place Darcy"};
    std::string csv = "Nom;Adresse;CP;Ville\r\n";
    for (int i = 0; i < count; ++i)
        csv += "Soci\xE9t\xE9 " + std::to_string(i) + ";" + std::to_string(1 + i) + " " + streets[i % 3] +
               ";21000;Dijon\r\n";
    return csv;
}

// Keeps the messages the program says, for the tests to read.
struct KeptSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        said.push_back(text);
        return true;
    }
    std::vector<std::string> said;
};

class KeyboardProgram : public ::testing::Test {
protected:
    // The program started with these user Settings values (registry file
    // lines); the base dir/base.qvt is made first, and given at start when
    // asked.
    static void StartProgram(const std::string& settingsValues, bool withBase = false)
    {
        s_wm = new tvtest::WindowManager;
        s_dir = new tvtest::TempDir;
        if (!s_wm->Start(&s_why))
            return;
        const std::string map = s_dir->file("carto");
        if (!basetest::WriteProgramMap(map)) {
            s_why = "the test map could not be written";
            return;
        }
        tvtest::UseTestProfile(s_dir->str(), map,
                               "[Software\\Dravelin\\Trevolunde\\Mirelune]\n"
                               "\"Position2D\"=\"0,WGS84,5.0000,+5.015000,+47.310000\"\n\"Format2D\"=\"0\"\n"
                               "\"EtatPays\"=\"1,0,1,1,\"\n[Software\\Dravelin\\Trevolunde\\Settings]\n" +
                                   settingsValues);
        tvtest::WriteFileBytes(s_dir->file("base.csv"), DijonCompaniesCsv(12));
        std::ostringstream out, err;
        if (RunQvtTool({"csv2qvt", s_dir->file("base.csv"), s_dir->file("base.qvt")}, out, err) != 0) {
            s_why = "qvttool could not make the base: " + err.str();
            return;
        }
        std::vector<std::string> args{"-Embedding"};
        if (withBase)
            args.push_back("<base>" + s_dir->file("base.qvt"));
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app, args);
        if (!s_started)
            s_why = "the program did not start (run under xvfb-run)";
        else if (!tvtest::MaximiseAndActivate(s_app->MainFrame()))
            s_why = "the window manager did not activate the window";
        else
            s_ready = true;
    }
    static void TearDownTestSuite()
    {
        delete s_wm;
        s_wm = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        ASSERT_TRUE(input.Ready(&s_why)) << s_why;
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        s_sink.said.clear();
    }

    // A key pressed and released with the modifiers held, then the program
    // given time to handle it.
    void Key(KeySym key, std::initializer_list<KeySym> held = {}, int settleMs = 150)
    {
        input.Press(key, held);
        Pump(settleMs);
    }
    // Keys pressed until the focus is on `target` (at most `limit` presses);
    // false when it never came there.
    bool TabTo(wxWindow* target, KeySym key = XK_Tab, std::initializer_list<KeySym> held = {}, int limit = 30)
    {
        for (int i = 0; i < limit && wxWindow::FindFocus() != target; ++i)
            Key(key, held, 80);
        return wxWindow::FindFocus() == target;
    }
    // Keys pressed by a hand while the program runs on, as a menu or a
    // dialog holds it in a loop of its own: each key after its pause (ms),
    // from a thread with its own connection to the X server.
    static void KeysWhileRunning(const std::vector<std::pair<KeySym, int>>& keys)
    {
        std::atomic<bool> done{false};
        std::thread hand([&] {
            tvtest::DesktopInput own;
            for (const auto& [key, pause] : keys) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                own.Press(key);
            }
            done = true;
        });
        while (!done)
            Pump(20);
        hand.join();
        Pump(300);
    }
    // Waits (pumping) up to `ms` for a condition.
    static bool WaitFor(const std::function<bool()>& done, int ms = 3000)
    {
        for (int waited = 0; waited < ms && !done(); waited += 20)
            Pump(20);
        return done();
    }

    static inline tvtest::WindowManager* s_wm = nullptr;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline KeptSink s_sink;
    static inline bool s_started = false, s_ready = false;
    static inline std::string s_why;
    tvtest::DesktopInput input;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
};

} // namespace keystest
