// Whether the program keeps answering the desktop while a fax's document is
// mailed to an SMTP server that answers slowly or never. A window of the
// program is pinged as a window manager pings it (_NET_WM_PING through the X
// server) every 50 ms while the compose dialog sends the fax ("Continuer");
// longest_s is the longest a ping waited for its answer (a desktop greys a
// window as hung after a few seconds), s the time of the send. Both servers
// are local (127.0.0.1), started by the bench, as is the gateway: a "slow"
// one that takes 2 s to accept the recipient, and a "hanging" one that takes
// the connection and never says a word (the send ends on the server's
// time-out, SmtpDelai, 15 s by default). The cases alternate in each
// iteration after a first round of both that is not counted. On the display
// given, else on an Xvfb of its own, with openbox.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/MessageDialogParts.h"
#include "tests/support/MessagingFixture.h"
// Last: the X headers define names (None, Bool) that the others use.
#include "bench/support/XServer.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowPing.h"

namespace {

using Clock = std::chrono::steady_clock;

// The messaging services aimed at the local gateway and SMTP server, as
// the tests set them.
class Services : public tvtest::MessagingFixture {
public:
    void TestBody() override {}
};

void Pump(int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A window of the program on a desktop, pinged; why says what is missing.
struct Desktop {
    std::unique_ptr<benchx::XServer> server;
    tvtest::WindowManager windowManager;
    wxFrame* frame = nullptr;
    std::unique_ptr<tvtest::WindowPinger> pinger;
    std::string why;

    Desktop()
    {
        setenv("TV_SOURCE_DIR", TV_SOURCE_DIR, 0); // where the local servers' scripts are
        if (!benchx::DisplayOrOwnServer(server, why) || !windowManager.Start(&why))
            return;
        static char name[] = "mail_server_wait_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
            why = "wxWidgets did not start";
            return;
        }
        frame = new wxFrame(nullptr, wxID_ANY, "Carte du banc", wxDefaultPosition, wxSize(800, 600));
        frame->Show();
        const tvtest::DesktopInput desktop;
        Window window = 0;
        for (int i = 0; i < 100 && !window; ++i) {
            Pump(50);
            window = desktop.WindowOfProcess(getpid(), "Carte du banc");
        }
        pinger = std::make_unique<tvtest::WindowPinger>(window);
        pinger->Ready(&why);
    }
};

Desktop& TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

struct Answering {
    double seconds = 0, longest = 0;
};

// One fax sent from the compose dialog to the SMTP server of mode.
Answering SendFax(Desktop& desktop, Services& services, const char* mode, const std::string& document)
{
    services.StartSmtp(mode);
    services.sink.messages.clear();
    CComposeDialog dialog(kMessageFax, "03 80 00 00 00", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          desktop.frame);
    SetAttachmentChooser([document](wxWindow*, const AttachmentPrompt&) { return std::vector<std::string>{document}; });
    wxCommandEvent attach(wxEVT_MENU, CComposeDialog::kAttach);
    dialog.GetEventHandler()->ProcessEvent(attach);
    Answering a;
    tvtest::WindowPinger& pinger = *desktop.pinger;
    dialog.CallAfter([&] {
        pinger.Start();
        const auto start = Clock::now();
        wxCommandEvent send(wxEVT_MENU, CComposeDialog::kContinue);
        dialog.GetEventHandler()->ProcessEvent(send);
        a.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pinger.Stop();
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    // The pings of the send answered (the loop running again).
    for (int i = 0; i < 2000 && !pinger.AllAnswered(); ++i)
        Pump(5);
    a.longest = pinger.LongestUnansweredSeconds();
    return a;
}

void BM_FaxMailToASlowOrHangingServer(benchmark::State& state)
{
    Desktop& desktop = TheDesktop();
    if (!desktop.why.empty()) {
        state.SkipWithError(desktop.why.c_str());
        return;
    }
    Services services;
    services.SetUp();
    if (!services.gateway.Running() || !tvtest::SmtpTestServer::Available()) {
        state.SkipWithError("python3 or python3-aiosmtpd missing: the local servers cannot run");
        return;
    }
    services.Subscribe();
    services.gateway.SetRules({{"solde=o", "200", "120;15;9;"}, {"&fax=", "200", "113"}});
    const std::string document = services.FileOf("Plan.pdf", 200000);
    const char* const slow = "slow:2000";
    // Both sides warmed once, not counted.
    SendFax(desktop, services, slow, document);
    SendFax(desktop, services, "hang", document);
    Answering worstSlow, worstHang;
    double slowSeconds = 0, hangSeconds = 0;
    int rounds = 0;
    for (auto _ : state) {
        const Answering s = SendFax(desktop, services, slow, document);
        const Answering h = SendFax(desktop, services, "hang", document);
        worstSlow.longest = std::max(worstSlow.longest, s.longest);
        worstHang.longest = std::max(worstHang.longest, h.longest);
        slowSeconds += s.seconds;
        hangSeconds += h.seconds;
        ++rounds;
    }
    state.counters["slow_longest_s"] = worstSlow.longest;
    state.counters["slow_s"] = slowSeconds / std::max(rounds, 1);
    state.counters["hang_longest_s"] = worstHang.longest;
    state.counters["hang_s"] = hangSeconds / std::max(rounds, 1);
    SetAttachmentChooser(nullptr);
    services.TearDown();
}
BENCHMARK(BM_FaxMailToASlowOrHangingServer)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
