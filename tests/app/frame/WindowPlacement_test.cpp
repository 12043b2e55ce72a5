// The placements of the main window and of the "Outils" pane under a real
// window manager (openbox, which decorates the windows): the program started
// three times from a saved placement gives back every saved field as it was,
// also when it starts as a user starts it, with its splash, and is closed
// by the window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "mapengine/foundation/RegistrySettings.h"
#include "app/framecore/Placement.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

struct SavedPlacements {
    const char* name;
    const char* frame; // AfficheCar
    const char* pane;  // AfficheApp
};

void PrintTo(const SavedPlacements& s, std::ostream* os)
{
    *os << s.name;
}

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

// The value of a line "name"="value" of a settings file.
std::string SettingsValue(const std::string& file, const std::string& name)
{
    const std::string key = "\"" + name + "\"=\"";
    const size_t at = file.find(key);
    if (at == std::string::npos)
        return "absent";
    const size_t start = at + key.size();
    return file.substr(start, file.find('"', start) - start);
}

class WindowPlacementTest : public ::testing::TestWithParam<SavedPlacements> {
protected:
    void SetUp() override
    {
        std::string why;
        if (!m_wm.Start(&why))
            GTEST_SKIP() << "no window manager: " << why;
    }

    // One start of the program as built, closed as the user would once its
    // window has settled; what it wrote to stderr.
    std::string StartAndClose(const tvtest::TempDir& dir)
    {
        const std::string exe = std::string(TV_BINARY_DIR) + "/shell/trevolunde";
        const std::string command = "TV_SETTINGS_DIR=" + Quoted(dir.str()) + " timeout 60 " + Quoted(exe) +
                                    " -Embedding --screenshot " + Quoted(dir.file("window.png")) + " 2>" +
                                    Quoted(dir.file("stderr.txt"));
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return tvtest::ReadFileBytes(dir.file("stderr.txt"));
    }

    tvtest::WindowManager m_wm;
};

TEST_P(WindowPlacementTest, ThreeStartsGiveBackEverySavedField)
{
    const SavedPlacements& saved = GetParam();
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("user.reg"), std::string("[Software\\Dravelin\\Trevolunde\\Settings]\n") +
                                                     "\"AfficheCar\"=\"" + saved.frame + "\"\n" +
                                                     "\"AfficheApp\"=\"" + saved.pane + "\"\n");
    const PanePlacement seededPane = ParsePanePlacement(saved.pane);
    PanePlacement first;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string errors = StartAndClose(dir);
        EXPECT_EQ(errors.find("Gtk-CRITICAL"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Gtk-WARNING"), std::string::npos) << errors;
        const std::string file = tvtest::ReadFileBytes(dir.file("user.reg"));
        EXPECT_EQ(SettingsValue(file, "AfficheCar"), saved.frame);

        const PanePlacement pane = ParsePanePlacement(SettingsValue(file, "AfficheApp"));
        EXPECT_EQ(pane.visible, seededPane.visible);
        EXPECT_EQ(pane.dock, seededPane.dock);
        EXPECT_EQ(pane.horzWidth, seededPane.horzWidth);
        EXPECT_EQ(pane.horzHeight, seededPane.horzHeight);
        EXPECT_EQ(pane.floatWidth, seededPane.floatWidth);
        EXPECT_EQ(pane.floatHeight, seededPane.floatHeight);
        if (seededPane.dock == kDockFloating) {
            EXPECT_EQ(pane.x, seededPane.x);
            EXPECT_EQ(pane.y, seededPane.y);
        } else {
            // Docked: the width is the user's, the place and height follow the window's.
            EXPECT_EQ(pane.vertWidth, seededPane.vertWidth);
            if (start == 1)
                first = pane;
            EXPECT_EQ(pane.x, first.x);
            EXPECT_EQ(pane.y, first.y);
            EXPECT_EQ(pane.vertHeight, first.vertHeight);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnderOpenbox, WindowPlacementTest,
    ::testing::Values(SavedPlacements{"Restored", "100,80,800,600,10CF0000,00000000", "1,0,0,1,330,445,320,500,330,445"},
                      SavedPlacements{"Maximised", "120,90,760,560,11CF0000,00000000", "1,0,0,2,330,445,300,500,330,445"},
                      SavedPlacements{"FloatingPane", "60,40,900,640,10CF0000,00000000", "1,700,300,0,330,445,310,480,340,450"}),
    [](const ::testing::TestParamInfo<SavedPlacements>& info) { return std::string(info.param.name); });

// The program started as a user starts it, on the demo map, under openbox,
// with the user's hands on the keyboard.
class WindowPlacementAtAUsersStart : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override
    {
        const std::string map = tvtest::DemoMapFolder();
        ASSERT_FALSE(map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        std::string why;
        ASSERT_TRUE(m_wm.Start(&why)) << why;
        ASSERT_TRUE(input.Ready(&why)) << why;
        tvtest::WriteMapFolderSetting(dir.str(), map);
    }
    void Seed(const std::string& frame)
    {
        tvtest::WriteFileBytes(dir.file("user.reg"),
                               "[Software\\Dravelin\\Trevolunde\\Settings]\n\"AfficheCar\"=\"" + frame + "\"\n");
    }
    std::string Saved() { return SettingsValue(tvtest::ReadFileBytes(dir.file("user.reg")), "AfficheCar"); }
    // The program's main window once the window manager lists it (it has
    // framed it) and `up` holds for it; 0 when it shows none within a minute.
    Window WaitForWindow(pid_t pid, const std::function<bool(Window)>& up)
    {
        Window window = 0;
        const auto limit = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < limit && !(window && up(window))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!window)
                window = input.WindowOfProcess(pid);
        }
        return window;
    }

    tvtest::WindowManager m_wm;
    tvtest::DesktopInput input;
    tvtest::TempDir dir;
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/trevolunde";
};

// A start as a user's: the splash, an undecorated window, shows before the
// main window. The toolkit's decorations cache then counts as known while
// the main window's own decorations are not yet, and the window's first
// configure reads its client corner, one border and one caption lower than
// its frame: saved, each start put the window lower. Here the window manager
// closes the window, as its close button does, once the window is up.
TEST_F(WindowPlacementAtAUsersStart, ThreeStartsWithTheSplashKeepTheWindowWhereItWas)
{
    const FramePlacement seeded = ParseFramePlacement("267,200,900,640,10CF0000,00000000");
    Seed(FormatFramePlacement(seeded));
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        tvtest::StartedProgram program(exe, dir, {});
        ASSERT_GT(program.Pid(), 0);
        const Window window = WaitForWindow(program.Pid(), [](Window) { return true; });
        ASSERT_NE(window, 0u) << "the program showed no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int x = -1, y = -1;
        ASSERT_TRUE(input.FrameCorner(window, &x, &y));
        EXPECT_EQ(x, seeded.x) << "the window manager's frame";
        EXPECT_EQ(y, seeded.y) << "the window manager's frame";
        input.Close(window);
        ASSERT_TRUE(program.WaitEnd(std::chrono::seconds(30))) << "the window manager's close did not end the program";

        const FramePlacement saved = ParseFramePlacement(Saved());
        EXPECT_EQ(saved.x, seeded.x);
        EXPECT_EQ(saved.y, seeded.y);
        EXPECT_EQ(saved.width, seeded.width);
        EXPECT_EQ(saved.height, seeded.height);
    }
}

// Started maximised and closed with Alt+F4 as soon as it is up, start after
// start: the window manager frames the window in its maximised place before
// the program hears that it is maximised, and a restored rectangle read in
// between was the maximised corner with the restored size ("0,0,800,600").
// Each start must give back the rectangle it was started with.
TEST_F(WindowPlacementAtAUsersStart, MaximisedStartsAndClosesKeepTheRestoredRectangle)
{
    const std::string seeded = "100,50,800,600,11CF0000,00000000";
    constexpr int kStarts = 6;
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Seed(seeded);
        tvtest::StartedProgram program(exe, dir, {});
        ASSERT_GT(program.Pid(), 0);
        // Up: maximised and given the keyboard.
        const Window window = WaitForWindow(
            program.Pid(), [&](Window w) { return input.Maximized(w) && input.ActiveWindow() == w; });
        ASSERT_NE(window, 0u) << "the program showed no window";
        ASSERT_TRUE(input.Maximized(window)) << "the window manager did not maximise the window";
        ASSERT_EQ(input.ActiveWindow(), window) << "the window never got the keyboard";
        input.Press(XK_F4, {XK_Alt_L});
        ASSERT_TRUE(program.WaitEnd(std::chrono::seconds(30))) << "Alt+F4 did not end the program";
        EXPECT_EQ(Saved(), seeded);
    }
}

} // namespace
