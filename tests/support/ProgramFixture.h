#pragma once
// Starts the program in the test's process, as a user would (with
// "-Embedding": no splash), on the settings folder named by TV_SETTINGS_DIR.
// A failed wx assertion fails the test instead of opening a dialog. Link
// tv_frame and an edition.
#include <gtest/gtest.h>

#include "shell/frame/TibravelApp.h"
#include "tests/support/WxPump.h"

namespace tvtest {

// The application object, or null when the program did not start (no
// display). Messages go to the sink.
inline CTibravelApp* StartProgram(CMessageSink* sink)
{
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at "
                      << file << ":" << line;
    });
    auto* app = new CTibravelApp;
    app->SetMessageSink(sink);
    wxApp::SetInstance(app);
    static char name[] = "trevolunde";
    static char embedding[] = "-Embedding";
    static char* argv[] = {name, embedding, nullptr};
    int argc = 2;
    if (!wxEntryStart(argc, argv) || !app->CallOnInit())
        return nullptr;
    Pump(800);
    return app;
}

} // namespace tvtest
