#include "sources/geocache/WorkWhilePumping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts the pumps, on the thread that calls them.
struct PumpCounter : ILocatingUi {
    void PumpMessages(int) override
    {
        ++pumps;
        if (std::this_thread::get_id() != caller)
            pumpedElsewhere = true;
    }
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> pumps{0};
    bool pumpedElsewhere = false;
};

// The work goes on until the window thread has pumped a few times: it
// would wait forever (here: the test's patience) if the pumps waited for it.
TEST(WorkWhilePumping, TheCallerPumpsWhileTheWorkRunsElsewhere)
{
    PumpCounter ui;
    std::thread::id worker;
    bool sawPumps = false;
    RunWhilePumping(ui, [&] {
        worker = std::this_thread::get_id();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ui.pumps < 3 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawPumps = ui.pumps >= 3;
    });
    EXPECT_TRUE(sawPumps);
    EXPECT_NE(worker, ui.caller);
    EXPECT_FALSE(ui.pumpedElsewhere);
    // Once it returns the work is over: no pump comes after.
    const int pumps = ui.pumps;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ui.pumps, pumps);
}

TEST(WorkWhilePumping, TheWorksFailureComesOutToTheCaller)
{
    PumpCounter ui;
    EXPECT_THROW(RunWhilePumping(ui, [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_THROW(RunWhilePumping(ui, [] { throw std::runtime_error("disque"); }), std::runtime_error);
}

// What the work said is shown by the window thread afterwards, in order.
TEST(WorkWhilePumping, MessagesHeldAreShownInOrderOnce)
{
    struct Said : CMessageSink {
        void ShowMessage(const std::string& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } said;
    CMessagesHeld held;
    PumpCounter ui;
    RunWhilePumping(ui, [&] {
        held.ShowMessage("ligne 3 trop longue");
        held.ShowError("Erreur", "ligne 9 coup\xE9" "e");
    });
    EXPECT_TRUE(said.texts.empty());
    held.ShowTo(&said);
    held.ShowTo(&said);
    EXPECT_EQ(said.texts, (std::vector<std::string>{"ligne 3 trop longue", "ligne 9 coup\xE9" "e"}));
    held.ShowTo(nullptr);
}

// The seam of a command's work window, as the main window gives it: what it
// was asked, and "Annuler" pressed once the window has shown a progress.
struct WorkWindow : ILocatingUi {
    void BeginWait() override { events.push_back("wait"); }
    void EndWait() override { events.push_back("end wait"); }
    void BeginWork(const std::string& caption) override { events.push_back("window " + caption); }
    void EndWork() override { events.push_back("end window"); }
    void SetWorkProgress(int thousandths) override
    {
        if (shown.empty())
            events.push_back("shown");
        shown.push_back(thousandths);
    }
    bool IsWorkCancelled() const override { return pressAnnuler && !shown.empty(); }
    void PumpMessages(int) override {}
    bool pressAnnuler = false;
    std::vector<std::string> events;
    std::vector<int> shown;
};

// The work goes through 2000 steps of a millisecond, unless stopped.
bool RunSteps(WorkWindow& ui, int& stepsDone)
{
    return RunStoppableWork(ui, "Rep\xE9rage", [&](CWorkProgress& progress) {
        progress.SetTotal(2000);
        for (stepsDone = 0; stepsDone < 2000 && !progress.IsStopped(); ++stepsDone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            progress.Advance(1);
        }
    });
}

TEST(StoppableWork, TheWindowShowsTheProgressAndItsAnnulerStopsTheWork)
{
    struct Case {
        const char* name;
        bool pressAnnuler;
        bool finished;
    };
    for (const Case& k : {Case{"left to its end", false, true}, Case{"\"Annuler\" pressed", true, false}}) {
        SCOPED_TRACE(k.name);
        WorkWindow ui;
        ui.pressAnnuler = k.pressAnnuler;
        int steps = 0;
        EXPECT_EQ(RunSteps(ui, steps), k.finished);
        if (k.finished)
            EXPECT_EQ(steps, 2000);
        else
            EXPECT_LT(steps, 1000) << "the work went on after \"Annuler\"";
        // Within the wait, the window from the start to the end of the work,
        // shown once the work had run a moment.
        EXPECT_EQ(ui.events, (std::vector<std::string>{"wait", "window Rep\xE9rage", "shown", "end window", "end wait"}));
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_TRUE(std::is_sorted(ui.shown.begin(), ui.shown.end()));
        EXPECT_LE(ui.shown.back(), 1000);
        if (k.finished)
            EXPECT_GT(ui.shown.back(), 0);
    }
}

} // namespace
