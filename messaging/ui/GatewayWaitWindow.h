#pragma once
// The wait window of the services' requests (the gateways' and the mail
// server's): "Interrogation du service..." and "Annuler", modal, shown once
// a request has not ended after a moment. Its modal loop keeps every window
// of the program repainting and its timers running while the requests go on
// on their worker thread; "Annuler", Esc or the close box stop them.
#include <wx/dialog.h>
#include <wx/timer.h>

#include "platform/work/BackgroundWork.h"

class CGatewayWaitWindow : public wxDialog {
public:
    static constexpr const char* kText = "Interrogation du service...";
    enum : int { kCancel = 2 };

    CGatewayWaitWindow(wxWindow* parent, CBackgroundWork& work);
    // Runs modally until the work has ended. However the window ends before
    // that, the work is stopped.
    void Run();

private:
    void OnPoll(wxTimerEvent& e);
    void Stop();

    CBackgroundWork& m_work;
    wxTimer m_poll;
};

// While it lives, the requests of the program (RunBackgroundWork) wait
// behind the wait window, over parent, instead of holding up the interface.
// Scopes nest.
class CGatewayWaitScope {
public:
    explicit CGatewayWaitScope(wxWindow* parent);
    ~CGatewayWaitScope();
    CGatewayWaitScope(const CGatewayWaitScope&) = delete;
    CGatewayWaitScope& operator=(const CGatewayWaitScope&) = delete;

private:
    WorkWaiter m_previous;
};
