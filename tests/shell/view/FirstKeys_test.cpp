// The keys a new user presses first, as a desktop delivers them: the program
// started under a real window manager (openbox) and real key presses sent to
// the X server. The map has the keyboard from the start, so the very first
// arrow pans it and the first key closes the splash.
#include <gtest/gtest.h>

#include <string>

#include <wx/evtloop.h>
#include <wx/glcanvas.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "shell/controls/SplashWindow.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WxPump.h"

namespace {

using tvtest::Pump;

class FirstKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_wm = new tvtest::WindowManager;
        if (!s_wm->Start(&s_why))
            return;
        s_dir = new tvtest::TempDir;
        viewtest::UseViewTestMap(*s_dir);
        s_app = new CTibravelApp;
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        delete s_wm;
    }

    void SetUp() override
    {
        if (!s_why.empty())
            GTEST_SKIP() << "no window manager: " << s_why;
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GLCanvas(), nullptr);
        // The window manager gives the new window the focus.
        ASSERT_TRUE(tvtest::WaitUntilActive(frame)) << "the window manager did not activate the window";
    }

    // A key pressed and released on the keyboard, then the events it made.
    void Press(int key)
    {
        wxUIActionSimulator keyboard;
        keyboard.Char(key);
        Pump(300);
    }
    float X() const { return view->Engine().GetView().CenterX(); }
    float Y() const { return view->Engine().GetView().CenterY(); }

    static inline tvtest::WindowManager* s_wm = nullptr;
    static inline std::string s_why;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
};

TEST_F(FirstKeysTest, A_TheFirstArrowPansTheMapAndSoDoesTheKeypadWithoutNumLock)
{
    EXPECT_EQ(wxWindow::FindFocus(), view->GLCanvas()) << "the map does not have the keyboard";
    const float scale = view->Engine().GetScale();
    const float x = X(), y = Y();
    Press(WXK_RIGHT);
    EXPECT_NEAR(X(), x + 100 * scale, 1e-3) << "the first arrow did not pan";
    Press(WXK_RIGHT);
    EXPECT_NEAR(X(), x + 200 * scale, 1e-3);

    // Num Lock off: the keypad's 4, 2, 8 and 6 are its arrows.
    if (wxGetKeyState(WXK_NUMLOCK))
        Press(WXK_NUMLOCK);
    ASSERT_FALSE(wxGetKeyState(WXK_NUMLOCK));
    Press(WXK_NUMPAD_LEFT);
    EXPECT_NEAR(X(), x + 100 * scale, 1e-3);
    Press(WXK_NUMPAD_DOWN);
    EXPECT_NEAR(Y(), y - 100 * scale, 1e-3);
    Press(WXK_NUMPAD_UP);
    EXPECT_NEAR(Y(), y, 1e-3);
    Press(WXK_NUMPAD_RIGHT);
    EXPECT_NEAR(X(), x + 200 * scale, 1e-3);
}

TEST_F(FirstKeysTest, B_TheFirstKeyClosesTheSplashAndGoesNoFurther)
{
    CSplashWindow::Enable(true);
    CSplashWindow::Show(frame);
    ASSERT_TRUE(CSplashWindow::IsShown());
    Pump(300);
    const float x = X();
    Press(WXK_RIGHT);
    EXPECT_FALSE(CSplashWindow::IsShown()) << "the key did not close the splash";
    EXPECT_FLOAT_EQ(X(), x) << "the key went on to the map";
    CSplashWindow::Enable(false);
    // The map has the keys again once the splash is gone.
    Press(WXK_LEFT);
    EXPECT_LT(X(), x);
}

// At start-up the program is busy while the splash shows: a key pressed
// then is read only once the splash's time is over. It was pressed while the
// splash showed: it closes the splash and does not pan the map.
TEST_F(FirstKeysTest, C_AKeyPressedWhileTheProgramIsBusyClosesTheSplashAndGoesNoFurther)
{
    CSplashWindow::Enable(true);
    CSplashWindow::Show(frame);
    ASSERT_TRUE(CSplashWindow::IsShown());
    Pump(300);
    const float x = X();
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_RIGHT);
    // Busy past the splash's delay, reading nothing meanwhile; then the
    // timer is served first, the key after it, as a busy start-up has it.
    wxMilliSleep(CSplashWindow::kDelayMs + 300);
    {
        wxEventLoopGuarantor loop;
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_TIMER);
    }
    Pump(300);
    EXPECT_FALSE(CSplashWindow::IsShown());
    EXPECT_FLOAT_EQ(X(), x) << "the key pressed over the splash went on to the map";
    CSplashWindow::Enable(false);
}

} // namespace
