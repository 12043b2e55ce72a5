#include "shell/app/AppUiServices.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>

#include "shell/app/WxMessageQueue.h"

namespace {

// The wx GUI for the whole program, with an active event loop as the
// application's main loop would provide.
class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "AppUiServices_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        m_loop = new wxGUIEventLoop;
        wxEventLoopBase::SetActive(m_loop);
    }
    void TearDown() override
    {
        wxEventLoopBase::SetActive(nullptr);
        delete m_loop;
        wxEntryCleanup();
    }

private:
    wxEventLoopBase* m_loop = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(AppUiServices, FontAndCursors)
{
    CAppUiServices app;
    app.CreateFontAndCursors();
    ASSERT_TRUE(app.font.IsOk());
    EXPECT_EQ(app.font.GetFaceName(), "Arial");
    EXPECT_EQ(app.font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(app.font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_FALSE(app.font.GetUnderlined());
    EXPECT_TRUE(app.handCursor.IsOk());
    EXPECT_TRUE(app.zoomCursor.IsOk());
    EXPECT_TRUE(app.busyCursor.IsOk());
    // The services keep the core's settings.
    EXPECT_EQ(app.maxPixelCount, 307200);
}

TEST(AppUiServices, PumpDispatchesQueuedEvents)
{
    wxEvtHandler handler;
    int calls = 0;
    handler.Bind(wxEVT_THREAD, [&](wxThreadEvent&) { ++calls; });
    handler.QueueEvent(new wxThreadEvent);
    handler.QueueEvent(new wxThreadEvent);

    // Key presses only: the other events wait.
    CAppUiServices::PumpMessages(20, winmsg::WM_KEYDOWN, winmsg::WM_KEYDOWN);
    EXPECT_EQ(calls, 0);

    CAppUiServices::PumpMessages(0);
    EXPECT_EQ(calls, 2);
}

TEST(AppUiServices, PumpRunsTimersAndKeepsPollingForItsTime)
{
    wxTimer timer;
    int ticks = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.StartOnce(10);
    auto start = std::chrono::steady_clock::now();
    CAppUiServices::PumpMessages(50);
    EXPECT_GE(MillisecondsSince(start), 50);
    // A loaded machine may deliver the timer late: keep pumping, a bounded
    // number of times, until it has run.
    for (int i = 0; i < 100 && ticks == 0; ++i)
        CAppUiServices::PumpMessages(50);
    EXPECT_EQ(ticks, 1);

    // With 0 and an empty queue it comes straight back.
    CAppUiServices::PumpMessages(0);
    EXPECT_EQ(ticks, 1);
}

TEST(AppUiServices, MessageKindsMapToWxCategories)
{
    EXPECT_EQ(WxEventCategories(kMessagesAll), long(wxEVT_CATEGORY_ALL));
    EXPECT_EQ(WxEventCategories(kMessagesUserInput), long(wxEVT_CATEGORY_USER_INPUT));
    EXPECT_EQ(WxEventCategories(kMessagesUi | kMessagesTimer), long(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER));
}
