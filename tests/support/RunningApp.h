#pragma once
// The application run in the test's own process, as GUI tests drive it: a
// failed wx assertion fails the test, events are pumped for a while.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace tvtest {

// Dispatches pending events for the given milliseconds.
inline void PumpEvents(int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
}

// Starts `app` as the program started with "-Embedding" (no splash) and lets
// its window settle; false when it did not start (no display).
inline bool StartApp(wxApp* app)
{
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file << ":" << line;
    });
    wxApp::SetInstance(app);
    static char name[] = "trevolunde";
    static char embedding[] = "-Embedding";
    static char* argv[] = {name, embedding, nullptr};
    int argc = 2;
    const bool started = wxEntryStart(argc, argv) && app->CallOnInit();
    if (started)
        PumpEvents(800);
    return started;
}

} // namespace tvtest
