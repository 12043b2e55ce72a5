/*
 * Shows a modal wait window over a background request once the request outlasts a short quiet
 * wait. While the window is up, a timer polls the work every kPollMs and closes the window when
 * the work has ended; any other way the window ends cancels the work. CGatewayWaitScope installs
 * this behaviour as the work waiter through SetWorkWaiter and puts the previous waiter back when
 * it is destroyed, so nested scopes unwind in stack order.
 */
#include "messaging/ui/GatewayWaitWindow.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "messaging/ui/MessageDialogParts.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

// Requests that end sooner show no window at all (no flash on a fast line).
constexpr std::chrono::milliseconds kQuietWait(150);
// The window closes at most about one poll interval after the work ends.
constexpr int kPollMs = 50;

} // namespace

CGatewayWaitWindow::CGatewayWaitWindow(wxWindow* parent, CBackgroundWork& work)
    : wxDialog(parent, wxID_ANY, tvc::ToWx(kText), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
      m_work(work)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(this, wxID_ANY, tvc::ToWx(kText)), 0, wxALL, 16);
    body->Add(AddMessageButton(this, kCancel, "Annuler"), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(body);
    SetMinSize(wxSize(300, -1));
    Fit();
    CentreOnParent();

    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        if (e.GetId() == kCancel)
            Stop();
        else
            e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Stop(); });
    tvc::BindDialogKeys(this, [this] { Stop(); }, nullptr);
    m_poll.Bind(wxEVT_TIMER, &CGatewayWaitWindow::OnPoll, this);
}

void CGatewayWaitWindow::Run()
{
    m_poll.Start(kPollMs);
    // Callers may hold a wxBusyCursor, as the mailing dialog's Continue does; this restores the
    // normal cursor for the length of the modal run.
    wxBusyCursorSuspender arrow; // "Annuler" is to be clicked
    ShowModal();
    m_poll.Stop();
    // This catches a modal end that did not go through Stop while the work is still running.
    if (!m_work.Ended())
        m_work.Cancel();
}

void CGatewayWaitWindow::OnPoll(wxTimerEvent&)
{
    // The IsModal test keeps EndModal from being called when the dialog is not in its modal loop.
    if (IsModal() && m_work.Ended())
        EndModal(wxID_OK);
}

void CGatewayWaitWindow::Stop()
{
    m_work.Cancel();
    if (IsModal())
        EndModal(wxID_CANCEL);
}

CGatewayWaitScope::CGatewayWaitScope(wxWindow* parent)
{
    // When the work ends within kQuietWait, the waiter returns without ever creating a window.
    m_previous = SetWorkWaiter([parent](CBackgroundWork& work) {
        if (work.WaitFor(kQuietWait))
            return;
        CGatewayWaitWindow window(parent, work);
        window.Run();
    });
}

CGatewayWaitScope::~CGatewayWaitScope()
{
    SetWorkWaiter(std::move(m_previous));
}
