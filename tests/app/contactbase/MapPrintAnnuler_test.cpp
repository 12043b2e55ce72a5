// "Annuler" of the map's print and of its copy to the clipboard, pressed
// through the X server as a user's hand presses it: the print dialog is
// answered with "Print to File" and "Imprimer", the page's picture is made
// off the window's thread under its window, and Esc on that window stops the
// job: no file is written, the print says it did not end, and the main
// window answers the desktop. Ctrl+C on the map likewise leaves the
// clipboard as it was. Neither draws the map again to take its picture.
#include <X11/keysym.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/glcanvas.h>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/WorkProgressDialog.h"
#include "tests/app/contactbase/MapPrintOnDesktop.h"
#include "tests/support/WindowPing.h"
#include "tests/support/WxPump.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tvtest::Pump;

// A hand at the print dialog, once a window other than the main one is
// active: Down (the first printer, "Print to File", which writes output.pdf
// in the current folder) and Return ("Imprimer").
class PrintDialogHand {
public:
    explicit PrintDialogHand(Window main)
    {
        m_thread = std::thread([this, main] {
            tvtest::DesktopInput hand;
            const auto end = Clock::now() + std::chrono::seconds(20);
            while (!m_stop && Clock::now() < end) {
                const Window active = hand.ActiveWindow();
                if (active && active != main) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    hand.Press(XK_Down);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    hand.Press(XK_Return);
                    m_pressed = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PrintDialogHand()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Pressed() const { return m_pressed; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false}, m_pressed{false};
};

// What one command did while its work was held until Esc reached its window.
struct Stopped {
    int windowShown = 0;
    bool activeWhenPressed = false;
    bool stoppedBeforeWork = false;
    std::thread::id workThread;
};

class MapPrintAnnulerTest : public basetest::MapPrintOnDesktop {
protected:
    void SetUp() override
    {
        MapPrintOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        main = input.WindowOfProcess(getpid(), frame->GetTitle().utf8_string());
        ASSERT_NE(main, 0u) << "the main window is not on the desktop";
        // The print to a file writes in the current folder.
        previous = fs::current_path();
        fs::current_path(folder.path());
        fs::remove("output.pdf");
    }
    void TearDown() override
    {
        if (!previous.empty())
            fs::current_path(previous);
        view->SetWorkRunner({});
        frame->LocatingPassUi().SetWorkWatcher({});
    }

    // The view's long work held until Esc has been pressed on its window,
    // then run as it is; command runs the command meanwhile.
    Stopped WithEscOnTheWorkWindow(const std::function<void(const Stopped&)>& command)
    {
        Stopped s;
        const StoppableWorkRunner runner = view->WorkRunner();
        std::atomic<bool> pressed{false};
        view->SetWorkRunner([&](const std::string& caption, const std::function<void(CWorkProgress&)>& work) {
            return runner(caption, [&](CWorkProgress& progress) {
                s.workThread = std::this_thread::get_id();
                const auto end = Clock::now() + std::chrono::seconds(10);
                while ((!pressed || !progress.IsStopped()) && Clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                s.stoppedBeforeWork = progress.IsStopped();
                work(progress);
            });
        });
        frame->LocatingPassUi().SetWorkWatcher([&](CWorkProgressDialog& dialog) {
            ++s.windowShown;
            if (pressed)
                return;
            s.activeWhenPressed = tvtest::WaitUntilActive(&dialog);
            input.Press(XK_Escape);
            pressed = true;
        });
        command(s);
        view->SetWorkRunner({});
        frame->LocatingPassUi().SetWorkWatcher({});
        return s;
    }

    // Whether the main window answers the desktop's pings.
    bool Answers()
    {
        tvtest::WindowPinger pinger(main);
        std::string why;
        if (!pinger.Ready(&why))
            return false;
        pinger.Start();
        Pump(300);
        pinger.Stop();
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!pinger.AllAnswered() && Clock::now() < end)
            Pump(20);
        return pinger.Sent() > 0 && pinger.AllAnswered();
    }

    // The print command with the dialog answered by the hand.
    void PrintToFile(bool* dialogAnswered)
    {
        PrintDialogHand hand(main);
        Command(cmd::kPrint);
        *dialogAnswered = hand.Pressed();
    }

    void ExpectLeftAsBefore(const Stopped& s)
    {
        EXPECT_GE(s.windowShown, 1) << "the work's window did not show";
        EXPECT_TRUE(s.activeWhenPressed) << "the work's window was not made active";
        EXPECT_NE(s.workThread, std::thread::id()) << "no work ran";
        EXPECT_NE(s.workThread, std::this_thread::get_id()) << "the work ran on the window's thread";
        EXPECT_TRUE(s.stoppedBeforeWork) << "Esc on the work's window did not stop the work";
        EXPECT_EQ(frame->LocatingPassUi().WorkDialog(), nullptr);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(s_app->Services().busy);
        EXPECT_TRUE(Answers()) << "the main window does not answer the desktop";
    }

    tvtest::TempDir folder;
    fs::path previous;
    Window main = 0;
};

TEST_F(MapPrintAnnulerTest, EscWhileThePageIsMadeEndsThePrintWithoutAFile)
{
    const int renders = view->FullRenderCount();
    bool answered = false;
    const Stopped s = WithEscOnTheWorkWindow([&](const Stopped&) { PrintToFile(&answered); });
    ASSERT_TRUE(answered) << "the print dialog did not show";
    ExpectLeftAsBefore(s);
    EXPECT_TRUE(view->IsPrintStopped());
    Pump(500);
    EXPECT_FALSE(fs::exists("output.pdf")) << "a print stopped by \"Annuler\" wrote its file";
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a print stopped by \"Annuler\" left a file behind";
    EXPECT_EQ(view->FullRenderCount(), renders) << "the map was drawn again for its picture";
    EXPECT_TRUE(view->Engine().IsRestoreOnly()) << "the next paint draws the whole map again";

    // The next print, not stopped, writes its page.
    PrintToFile(&answered);
    ASSERT_TRUE(answered) << "the print dialog did not show";
    Pump(500);
    EXPECT_FALSE(view->IsPrintStopped());
    // (file_size's error value, -1, would pass for a file never written.)
    EXPECT_GT(tvtest::ReadFileBytes("output.pdf").size(), 1000u) << "the print after a stopped one wrote no page";
}

TEST_F(MapPrintAnnulerTest, EscWhileTheCopyIsEncodedLeavesTheClipboardAsItWas)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("avant la copie"));
    wxTheClipboard->Close();
    view->GLCanvas()->SetFocus();
    Pump(100);
    const int renders = view->FullRenderCount();
    const Stopped s = WithEscOnTheWorkWindow([&](const Stopped& so) {
        input.Press(XK_c, {XK_Control_L});
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!(so.windowShown > 0 && !frame->LocatingPassUi().WorkDialog()) && Clock::now() < end)
            Pump(20);
        Pump(300);
    });
    ExpectLeftAsBefore(s);
    EXPECT_EQ(view->FullRenderCount(), renders) << "the map was drawn again for its picture";
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_BITMAP)) << "a stopped copy put the map on the clipboard";
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    EXPECT_EQ(text.GetText(), "avant la copie");
    wxTheClipboard->Close();
}

} // namespace
