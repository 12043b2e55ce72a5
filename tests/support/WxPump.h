#pragma once
// Runs the wx event loop of a GUI test for a while: pending events, idle
// handling and timers, as a running program would.
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace tvtest {

inline void Pump(int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
}

// Whether the window manager has made the window active, waiting up to two
// seconds for it.
inline bool WaitUntilActive(wxTopLevelWindow* window)
{
    for (int i = 0; i < 40 && !window->IsActive(); ++i)
        Pump(50);
    return window->IsActive();
}

// The window maximised and raised as a user leaves it before using it, and
// whether the window manager then made it active.
inline bool MaximiseAndActivate(wxTopLevelWindow* window)
{
    window->Maximize();
    window->Raise();
    return WaitUntilActive(window);
}

} // namespace tvtest
