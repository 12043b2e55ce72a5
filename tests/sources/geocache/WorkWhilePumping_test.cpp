#include "sources/geocache/WorkWhilePumping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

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

} // namespace
