#pragma once
// The wait window of the gateway requests: "Interrogation du service..." and
// "Annuler", modal, shown once a request has not ended after a moment. Its
// modal loop keeps every window of the program repainting and its timers
// running while the requests go on on their worker thread; "Annuler", Esc
// or the close box stop them.
#include <wx/dialog.h>
#include <wx/timer.h>

#include "messaging/core/GatewayExchange.h"

class CGatewayWaitWindow : public wxDialog {
public:
    static constexpr const char* kText = "Interrogation du service...";
    enum : int { kCancel = 2 };

    CGatewayWaitWindow(wxWindow* parent, CGatewayExchange& exchange);
    // Runs modally until the exchange has ended. However the window ends
    // before that, the exchange is stopped.
    void Run();

private:
    void OnPoll(wxTimerEvent& e);
    void Stop();

    CGatewayExchange& m_exchange;
    wxTimer m_poll;
};

// While it lives, the gateway requests of the program wait behind the wait
// window, over parent, instead of holding up the interface. Scopes nest.
class CGatewayWaitScope {
public:
    explicit CGatewayWaitScope(wxWindow* parent);
    ~CGatewayWaitScope();
    CGatewayWaitScope(const CGatewayWaitScope&) = delete;
    CGatewayWaitScope& operator=(const CGatewayWaitScope&) = delete;

private:
    GatewayWaiter m_previous;
};
