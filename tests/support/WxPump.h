#pragma once
// Runs the wx event loop of a GUI test for a while: pending events, idle
// handling and timers, as a running program would.
#include <wx/app.h>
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

} // namespace tvtest
