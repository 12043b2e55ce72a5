// A contact base chosen in the toolkit's file chooser as a user chooses it:
// "Charger une base de contacts..." from the keyboard, the name typed in the
// chooser's location field (Ctrl+L) through the X server. A name that begins
// with blanks opens that file, not another or none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the process's window of that title to be the active one.
bool WaitActive(const tvtest::DesktopInput& input, pid_t pid, const std::string& title, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        const Window w = input.WindowOfProcess(pid, title);
        if (w != 0 && input.ActiveWindow() == w)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(BaseFileChooser, ANameTypedWithBlanksBeforeItOpensThatFile)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    tvtest::WindowManager wm;
    std::string why;
    ASSERT_TRUE(wm.Start(&why)) << why;
    tvtest::DesktopInput input;
    ASSERT_TRUE(input.Ready(&why)) << why;

    QvtHeader header;
    std::memcpy(header.tag, "WUB", 4);
    const std::string qvt = EncodeQvt(header, contacttest::MakeRecords({{"Mairie", "", "21000", "Dijon", "France"}}));
    struct Case {
        const char* label;
        std::string name, bytes;
    } cases[] = {
        {"a base", "  base.qvt", qvt},
        {"a CSV", " clients.csv", "Nom;Adresse;CP;Ville\r\nMairie;;21000;Dijon\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tvtest::TempDir dir;
        tvtest::WriteMapFolderSetting(dir.str(), map);
        tvtest::WriteFileBytes(dir.file(c.name), c.bytes);
        tvtest::StartedProgram program(std::string(TV_BINARY_DIR) + "/shell/trevolunde", dir, {"-Embedding"});
        ASSERT_GT(program.Pid(), 0);
        ASSERT_TRUE(WaitActive(input, program.Pid(), "Venturalis - Vide", std::chrono::seconds(60)));

        input.Press(XK_f, {XK_Alt_L});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        input.Press(XK_Return); // "Charger une base de contacts...", the menu's first line
        ASSERT_TRUE(WaitActive(input, program.Pid(), "Charger une base de contacts", std::chrono::seconds(20)));
        input.Press(XK_Return); // "Charger une base"
        ASSERT_TRUE(WaitActive(input, program.Pid(), "Fichiers base de contacts", std::chrono::seconds(20)));
        input.Press(XK_l, {XK_Control_L});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(input.Type(dir.file(c.name))) << dir.file(c.name);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        input.Press(XK_Return);
        EXPECT_TRUE(WaitActive(input, program.Pid(), "Venturalis - " + c.name, std::chrono::seconds(30)))
            << "the base was not loaded (a message names another file?)";
    }
}

} // namespace
