#pragma once
// The application run in the test's own process, as GUI tests drive it: a
// failed wx assertion fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "tests/support/WxPump.h"

namespace tvtest {

// Starts `app` as the program started with args (by default "-Embedding":
// no splash) and lets its window settle; false when it did not start (no
// display). OnInit runs here: what the program does at start-up is done on
// return.
inline bool StartApp(wxApp* app, const std::vector<std::string>& args = {"-Embedding"})
{
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file << ":" << line;
    });
    wxApp::SetInstance(app);
    // The toolkit keeps the vector for the program's life.
    static std::vector<std::string> kept;
    static std::vector<char*> argv;
    kept = {"trevolunde"};
    kept.insert(kept.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& a : kept)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(kept.size());
    const bool started = wxEntryStart(argc, argv.data()) && app->CallOnInit();
    if (started)
        Pump(800);
    return started;
}

} // namespace tvtest
