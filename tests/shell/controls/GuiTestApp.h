#pragma once
// Starts wxWidgets once for a GUI test program and lets tests run its events.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace tvtest {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "gui_test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display (run under xvfb-run)";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        // A failed wx assertion fails the test instead of opening a dialog.
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion: " << cond.utf8_str() << " " << msg.utf8_str();
        });
    }
    void TearDown() override { wxEntryCleanup(); }
};

inline ::testing::Environment* const g_guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Runs pending and queued events until the queue is quiet.
inline void Pump(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
}

} // namespace tvtest
