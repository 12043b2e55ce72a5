// The wait window of the gateway requests in the running dialogs: the
// program keeps running behind it, "Annuler" ends the wait at once, and a
// gateway that cannot be reached is told while the compose dialog keeps
// what was typed.
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>

#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/GatewayWaitWindow.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/MessagingFixture.h"

namespace {

using tvtest::Control;
using tvtest::Press;
using Clock = std::chrono::steady_clock;

// Scans the top-level windows for a wait window that is running modally; returns null while no
// request is waiting.
CGatewayWaitWindow* ShownWaitWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* window = dynamic_cast<CGatewayWaitWindow*>(w); window && window->IsModal())
            return window;
    return nullptr;
}

// The user in front of the program: a window with a timer and repaints
// going on (as the map has), and a hand that presses "Annuler" in the wait
// window once the program has been seen running behind it.
class UserAtTheWaitWindow {
public:
    // Binds three handlers: paint on the program window, a heartbeat that counts ticks and forces
    // repaints, and a hand that looks for the wait window.
    explicit UserAtTheWaitWindow(wxWindow* program) : m_program(program)
    {
        m_program->Bind(wxEVT_PAINT, &UserAtTheWaitWindow::OnPaint, this);
        m_heartbeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ++m_ticks;
            m_program->Refresh();
        });
        m_hand.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    }
    // The paint handler is bound on a window that outlives this object, so it is unbound here;
    // otherwise the frame would call into a destroyed object.
    ~UserAtTheWaitWindow() { m_program->Unbind(wxEVT_PAINT, &UserAtTheWaitWindow::OnPaint, this); }
    // Copying is off because the bound handlers and lambdas capture this.
    UserAtTheWaitWindow(const UserAtTheWaitWindow&) = delete;
    UserAtTheWaitWindow& operator=(const UserAtTheWaitWindow&) = delete;

    void Start()
    {
        // The counts restart here, so only what runs after Start counts toward the ten ticks.
        m_ticks = m_paints = 0;
        m_heartbeat.Start(20);
        m_hand.Start(30);
    }

    bool cancelled = false;
    int ticksBeforeCancel = 0, paintsBeforeCancel = 0;
    std::string title, text;
    Clock::time_point cancelledAt;

private:
    void OnPaint(wxPaintEvent&)
    {
        // A paint handler must create a wxPaintDC, even if it draws nothing, or the window stays
        // invalid and paint events keep coming.
        wxPaintDC dc(m_program);
        ++m_paints;
    }
    void Look()
    {
        CGatewayWaitWindow* window = ShownWaitWindow();
        // Ten heartbeat ticks, about 200 ms at 20 ms each, must have run before the hand acts, so
        // the program is seen running while the request waits.
        if (!window || m_ticks < 10)
            return;
        ticksBeforeCancel = m_ticks;
        paintsBeforeCancel = m_paints;
        title = tvc::FromWx(window->GetTitle());
        // The text kept is the last static text among the window's children.
        for (wxWindow* child : window->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text = tvc::FromWx(label->GetLabel());
        // Both timers stop before the press, so no second look and no further ticks are counted
        // after the cancel.
        m_hand.Stop();
        m_heartbeat.Stop();
        // The time is taken before the press, so the test can measure how soon the request returns
        // after it.
        cancelledAt = Clock::now();
        cancelled = true;
        Press(window, CGatewayWaitWindow::kCancel);
    }

    wxWindow* m_program;
    wxTimer m_heartbeat, m_hand;
    int m_ticks = 0, m_paints = 0;
};

class GatewayWaitTest : public tvtest::MessagingFixture {
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        // The frame plays the program's main window; it is shown and pumped so it is on screen
        // before a dialog opens over it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "Carte", wxDefaultPosition, wxSize(400, 300));
        m_frame->Show();
        tvtest::Pump();
    }
    void TearDown() override
    {
        // Destroy is deferred to idle time, so the pump lets it finish before the fixture tears
        // down.
        m_frame->Destroy();
        tvtest::Pump();
        MessagingFixture::TearDown();
    }
    static std::string Text(wxWindow* dialog, int id) { return tvc::FromWx(Control<wxTextCtrl>(dialog, id)->GetValue()); }
    static void Type(wxWindow* dialog, int id, const std::string& text)
    {
        Control<wxTextCtrl>(dialog, id)->SetValue(tvc::ToWx(text));
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(GatewayWaitTest, ANeverAnsweringGatewayKeepsTheProgramRunningAndAnnulerEndsTheWaitAtOnce)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // A 60 s total delay keeps the request from timing out on its own, so only Annuler ends the
    // wait.
    SetGatewaySetting("DelaiTotal", "60");
    // The empty pattern matches every request, and "silent" means no answer is ever sent.
    gateway.SetRules({{"", "silent", ""}});
    UserAtTheWaitWindow user(m_frame);
    user.Start();
    // The constructor's credit query blocks here until the hand cancels it.
    CComposeDialog dialog(kMessageSms, "0611111111", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_frame);
    const Clock::time_point opened = Clock::now();

    ASSERT_TRUE(user.cancelled) << "the wait window never showed";
    EXPECT_EQ(user.title, "Interrogation du service...");
    EXPECT_EQ(user.text, "Interrogation du service...");
    EXPECT_GE(user.ticksBeforeCancel, 10) << "the program's timers ran during the request";
    EXPECT_GE(user.paintsBeforeCancel, 1) << "the program's windows repainted during the request";
    // The constructor returned within a second of Annuler being pressed.
    EXPECT_LT(opened - user.cancelledAt, std::chrono::seconds(1));
    EXPECT_EQ(gateway.Requests().size(), 1u) << "the credits are asked once";
    EXPECT_TRUE(sink.messages.empty()) << "a cancelled wait is not a failure to report";
    // The cancelled query leaves the credit label empty, while the number passed in stays.
    EXPECT_EQ(tvc::FromWx(Control<wxStaticText>(&dialog, CComposeDialog::kCredits)->GetLabel()), "");
    EXPECT_EQ(Text(&dialog, CComposeDialog::kNumbers), "0611111111");
}

TEST_F(GatewayWaitTest, ACancelledSendKeepsTheComposeDialogAndItsText)
{
    if (!NeedGateway())
        return;
    Subscribe();
    SetGatewaySetting("DelaiTotal", "60");
    // The credit query is answered, so the constructor returns; only the send, matched by numero=,
    // goes silent.
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}, {"numero=", "silent", ""}});
    CComposeDialog dialog(kMessageSms, "0611111111", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_frame);
    Type(&dialog, CComposeDialog::kSmsText, "Rendez-vous demain");
    // The user starts after the constructor, so its ticks and paints are counted during the send.
    UserAtTheWaitWindow user(m_frame);
    user.Start();
    EXPECT_TRUE(tvtest::StaysOpenAfterPress(dialog, CComposeDialog::kContinue));
    ASSERT_TRUE(user.cancelled) << "the wait window never showed";
    EXPECT_TRUE(sink.messages.empty()) << "no count report after Annuler";
    EXPECT_EQ(Text(&dialog, CComposeDialog::kSmsText), "Rendez-vous demain");
    EXPECT_EQ(Text(&dialog, CComposeDialog::kNumbers), "0611111111");
}

TEST_F(GatewayWaitTest, ARefusedConnectionIsToldAndTheComposedTextStays)
{
    // RefusedGateway gives a URL where connections are refused, and the SMS host setting is
    // pointed there.
    tvtest::RefusedGateway refusing;
    ASSERT_TRUE(refusing.Ready());
    SetGatewaySetting("HoteSms", refusing.Url());
    Subscribe();
    CComposeDialog dialog(kMessageSms, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_frame);
    // The constructor's credit query fails and this is told once.
    EXPECT_EQ(sink.messages, std::vector<std::string>{kGatewayUnreachable});
    Type(&dialog, CComposeDialog::kNumbers, "06 11 11 11 11");
    Type(&dialog, CComposeDialog::kSmsText, "Rendez-vous demain");
    ASSERT_TRUE(Control<wxWindow>(&dialog, CComposeDialog::kContinue)->IsEnabled());

    // Continuer fails the same way and is told again, and the dialog stays open with the typed
    // text.
    EXPECT_TRUE(tvtest::StaysOpenAfterPress(dialog, CComposeDialog::kContinue));
    EXPECT_EQ(sink.messages, (std::vector<std::string>{kGatewayUnreachable, kGatewayUnreachable}))
        << "told again, with no credit message and no count report";
    EXPECT_EQ(Text(&dialog, CComposeDialog::kSmsText), "Rendez-vous demain");
    EXPECT_EQ(Text(&dialog, CComposeDialog::kNumbers), "06 11 11 11 11");
}

} // namespace
