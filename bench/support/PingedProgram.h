#pragma once
// The program run in the benchmark's process on the demo map, its main
// window pinged as a window manager pings it (_NET_WM_PING through the X
// server, every 50 ms), and a case measured as the user waits: its time from
// the command to the map and the side panel answering, and the longest a
// ping waited for its answer meanwhile. Link tv_frame,
// tv_test_first_edition, tv_test_support, X11. Include it after the headers
// that use names the X headers define (None, Bool).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "app/ui/FrameGeocoding.h"
#include "bench/support/BusyCores.h"
#include "bench/support/DemoMapProgram.h"
#include "shell/framecore/CommandIds.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowPing.h"

namespace benchx {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One case: its time, the longest its main window left a ping unanswered,
// and the longest turn of the program's loop meanwhile (the command itself,
// when it returns to the loop only once done, is one).
struct Answering {
    double seconds = 0, longest = 0, turn = 0;
    Clock::time_point start{}; // CLOCK_MONOTONIC: a trace's time (perf --clockid mono)
};

// Each measurement of a case appended to the file $TV_BENCH_SAMPLES names,
// when set, a line "case seconds longest_s turn_s start_s": alternate.sh
// gathers there the runs of two builds.
inline void Sample(const std::string& name, const Answering& a)
{
    const char* path = std::getenv("TV_BENCH_SAMPLES");
    if (!path || !*path || name.empty())
        return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\t%.4f\t%.4f\t%.4f\t%.3f\n", name.c_str(), a.seconds, a.longest, a.turn,
                     std::chrono::duration<double>(a.start.time_since_epoch()).count());
        std::fclose(out);
    }
}

struct PingedProgram : DemoMapProgram {
    std::unique_ptr<tvtest::WindowPinger> pinger;
    // $TV_BENCH_LOADED, from the first measurement on: what a run prepares
    // before (its files written, its sources opened) is not slowed by it.
    std::unique_ptr<BusyCores> load;
    Window window = 0; // the main window as the window manager lists it

    explicit PingedProgram(const std::string& buildDir) : DemoMapProgram(buildDir)
    {
        if (!why.empty())
            return;
        frame->GeocodeUi().SetTownChooser([](CMapCountry*, const std::vector<int32_t>&) { return -1; });
        const tvtest::DesktopInput desktop;
        const std::string title = frame->GetTitle().utf8_string();
        for (int i = 0; i < 100 && !window; ++i) {
            tvtest::Pump(50);
            window = desktop.WindowOfProcess(getpid(), title);
        }
        pinger = std::make_unique<tvtest::WindowPinger>(window);
        pinger->Ready(&why);
    }

    // The load of $TV_BENCH_LOADED begun (once).
    void BeginLoad()
    {
        if (load)
            return;
        load = std::make_unique<BusyCores>();
        // The pinger stands for the window manager, which the load leaves
        // alone: only the program's answer waits for the loaded cores.
        pinger->RunOnEveryCore();
    }
    // What the run is measured under.
    std::string LoadLabel() const { return load ? load->Label() : "quiet"; }

    // The case run by call, measured until the program answers again.
    template <typename F>
    Answering Measured(F&& call)
    {
        BeginLoad();
        pinger->Start();
        const auto start = Clock::now();
        call();
        longestTurn = Clock::now() - start;
        UntilAnswering();
        Answering a;
        a.start = start;
        a.seconds = Seconds(start);
        a.turn = std::chrono::duration<double>(longestTurn).count();
        pinger->Stop();
        // The pings of the case answered (the program's loop running, as it
        // does once a command returns).
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!pinger->AllAnswered() && Clock::now() < end) {
            Turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        a.longest = pinger->LongestUnansweredSeconds();
        return a;
    }

    // The user's load: the file chosen in the dialog, as "Ouvrir" gives it;
    // chosen, when given, is called at that moment.
    void LoadBase(const std::string& path, std::function<void()> chosen = {})
    {
        frame->SetBaseFileChooser([path, chosen](std::string& out) {
            out = path;
            if (chosen)
                chosen();
            return true;
        });
        Command(cmd::kLoadContactBase);
    }

    // A command of the menus, as the frame receives it.
    void Command(int command)
    {
        wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
        frame->GetEventHandler()->ProcessEvent(event);
    }
};

} // namespace benchx
