// A fax's document mailed to a server that never answers, as the user lives
// it on a desktop (a window manager, a hand on the X server's keyboard and
// mouse): the program keeps answering the window manager's pings while the
// mail waits, the wait window offers "Annuler", and "Annuler" clicked or Esc
// pressed there stops the send at once: nothing mailed, nothing dialled,
// nothing said, the compose dialog still open with its document.
#include <X11/keysym.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>

#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/GatewayWaitWindow.h"
#include "messaging/ui/MessageDialogParts.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/MessagingFixture.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowPing.h"

namespace {

using tvtest::Control;
using tvtest::Press;

CGatewayWaitWindow* ShownWaitWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* window = dynamic_cast<CGatewayWaitWindow*>(w); window && window->IsModal() && window->IsShown())
            return window;
    return nullptr;
}

// Whether the window manager has made the window active, waiting up to ten
// seconds for it (a loaded machine is slow to map and focus).
bool WaitUntilActive(wxTopLevelWindow* window)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!window->IsActive() && std::chrono::steady_clock::now() < end)
        tvtest::Pump(2);
    return window->IsActive();
}

enum class Gesture { ClickAnnuler, PressEsc };

// The user at the desktop: once the wait window has shown and the program
// has answered the window manager's pings for a while behind it, the hand
// stops the wait with the gesture.
class HandAtTheWaitWindow {
public:
    HandAtTheWaitWindow(tvtest::DesktopInput& input, tvtest::WindowPinger& pinger, Gesture gesture)
        : m_input(input), m_pinger(pinger), m_gesture(gesture)
    {
        m_look.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    }

    void Start()
    {
        m_pingsAtStart = m_pinger.Answered();
        m_look.Start(30);
    }

    bool acted = false;
    bool activeWhenActed = false;
    std::string title;
    int pingsAnsweredBehindTheWindow = 0; // before the hand acted

private:
    void Look()
    {
        CGatewayWaitWindow* window = ShownWaitWindow();
        if (!window)
            return;
        // Twenty pings (a second) answered while the mail waits.
        if (m_pinger.Answered() - m_pingsAtStart < 20)
            return;
        m_look.Stop();
        pingsAnsweredBehindTheWindow = m_pinger.Answered() - m_pingsAtStart;
        title = tvc::FromWx(window->GetTitle());
        activeWhenActed = WaitUntilActive(window);
        acted = true;
        if (m_gesture == Gesture::PressEsc) {
            m_input.Press(XK_Escape);
            return;
        }
        wxWindow* annuler = Control<wxWindow>(window, CGatewayWaitWindow::kCancel);
        const wxRect r = annuler->GetScreenRect();
        m_input.MoveTo(r.x + r.width / 2, r.y + r.height / 2);
        m_input.Click(1);
    }

    tvtest::DesktopInput& m_input;
    tvtest::WindowPinger& m_pinger;
    Gesture m_gesture;
    wxTimer m_look;
    int m_pingsAtStart = 0;
};

class MailServerWaitTest : public tvtest::MessagingFixture {
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        std::string why;
        ASSERT_TRUE(m_wm.Start(&why)) << why;
        ASSERT_TRUE(m_input.Ready(&why)) << why;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Carte du test", wxDefaultPosition, wxSize(600, 400));
        // A window mapped while the window manager is still starting is at
        // times left unmanaged: it is shown again until it is managed.
        Window window = 0;
        for (int attempt = 0; attempt < 3 && !window; ++attempt) {
            m_frame->Hide();
            m_frame->Show();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!window && std::chrono::steady_clock::now() < end) {
                tvtest::Pump(2);
                window = m_input.WindowOfProcess(getpid(), "Carte du test");
            }
        }
        m_frame->Raise();
        WaitUntilActive(m_frame); // as a user leaves it before using it
        m_pinger = std::make_unique<tvtest::WindowPinger>(window);
        ASSERT_TRUE(m_pinger->Ready(&why)) << why;
    }
    void TearDown() override
    {
        m_pinger.reset();
        SetAttachmentChooser(nullptr);
        if (m_frame)
            m_frame->Destroy();
        tvtest::Pump();
        MessagingFixture::TearDown();
    }


    tvtest::WindowManager m_wm;
    tvtest::DesktopInput m_input;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<tvtest::WindowPinger> m_pinger;
};

TEST_F(MailServerWaitTest, TheProgramAnswersWhileTheMailWaitsAndTheHandStopsIt)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("hang"))
        GTEST_SKIP() << tvtest::kNoSmtp;
    Subscribe();
    CRegistrySettings settings(store);
    settings.SetKey(HKEY_CURRENT_USER, kUserKey);
    settings.SetString("Courriel", "SmtpDelai", "60"); // only the hand ends the wait
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}, {"&fax=", "200", "113"}});
    const std::string document = FileOf("Plan.pdf", 2000);
    SetAttachmentChooser([document](wxWindow*, const AttachmentPrompt&) { return std::vector<std::string>{document}; });

    const struct Case {
        const char* name;
        Gesture gesture;
    } cases[] = {
        {"Annuler clicked", Gesture::ClickAnnuler},
        {"Esc pressed", Gesture::PressEsc},
    };
    for (const Case& c : cases) {
        gateway.ClearRequests();
        sink.messages.clear();
        CComposeDialog dialog(kMessageFax, "03 80 00 00 00", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              m_frame);
        Press(&dialog, CComposeDialog::kAttach);
        ASSERT_TRUE(Control<wxWindow>(&dialog, CComposeDialog::kContinue)->IsEnabled()) << c.name;
        HandAtTheWaitWindow hand(m_input, *m_pinger, c.gesture);
        m_pinger->Start();
        hand.Start();
        const bool open = tvtest::StaysOpenAfterPress(dialog, CComposeDialog::kContinue);
        m_pinger->Stop();

        ASSERT_TRUE(hand.acted) << c.name << ": no wait window while the mail waited, or the program did not "
                                             "answer the pings behind it";
        EXPECT_EQ(hand.title, "Interrogation du service...") << c.name;
        EXPECT_TRUE(hand.activeWhenActed) << c.name << ": the wait window was not made active";
        EXPECT_GE(hand.pingsAnsweredBehindTheWindow, 20) << c.name;
        EXPECT_TRUE(open) << c.name << ": nothing went through, the dialog stays for another try";
        EXPECT_EQ(tvc::FromWx(Control<wxTextCtrl>(&dialog, CComposeDialog::kAttachment)->GetValue()),
                  "Plan.pdf (2.0 Ko)")
            << c.name;
        EXPECT_TRUE(sink.messages.empty()) << c.name << ": stopping is no failure to tell";
        EXPECT_TRUE(smtp->Received().empty()) << c.name;
        EXPECT_EQ(gateway.Requests().size(), 1u) << c.name << ": the credits only, no number dialled";
    }
}

} // namespace
