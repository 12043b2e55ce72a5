#pragma once
// The running program with a contact base on a desktop: a window manager on
// the test's display and a hand (XTest) to drive the program through the X
// server, as a user does.
#include <string>

#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"

namespace basetest {

class ProgramOnDesktop : public ProgramWithBase {
protected:
    // The window manager started, then the program over the test map with
    // the base made of csv; a derived fixture's SetUpTestSuite calls it.
    static void StartOnDesktop(const std::string& csv)
    {
        s_dir = new tvtest::TempDir;
        s_wm = new tvtest::WindowManager;
        s_wmStarted = s_wm->Start(&s_why);
        s_mapWritten = StartOnTestMap(csv);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        delete s_wm;
    }

    // ProgramWithBase's set-up with the hand ready.
    void SetUp() override
    {
        ASSERT_TRUE(s_wmStarted) << s_why;
        ASSERT_TRUE(s_mapWritten) << "the fixture's map could not be written";
        ProgramWithBase::SetUp();
        ASSERT_TRUE(input.Ready(&s_why)) << s_why;
    }

    static inline tvtest::WindowManager* s_wm = nullptr;
    static inline bool s_wmStarted = false, s_mapWritten = false;
    static inline std::string s_why;
    tvtest::DesktopInput input;
};

} // namespace basetest
