#pragma once
// The application run in the test's own process, as GUI tests drive it: a
// failed wx assertion fails the test.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "tests/support/WxPump.h"

namespace tvtest {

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
        Pump(800);
    return started;
}

} // namespace tvtest
