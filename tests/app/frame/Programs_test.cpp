// The two programs as built: each starts on a temporary settings folder,
// shows its window (a screenshot is taken of it), closes, and leaves its
// settings under its own product key.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <wx/image.h>
#include <wx/init.h>

#include "sources/contactbase/QvtFile.h"
#include "sources/geocache/BaseGeocodeCache.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

struct Program {
    const char* file;
    const char* productKey;
    const char* version;
    const char* productName;
};

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

class ProgramsTest : public ::testing::TestWithParam<Program> {};

using Clock = std::chrono::steady_clock;

using tvtest::StartedProgram;

std::string ExitDescription(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// A run that only takes a screenshot, at a first start (no settings, a map
// folder that does not exist, the directory edition's welcome not yet
// declined): no dialog waits for a click, and the program ends on its own.
TEST_P(ProgramsTest, AScreenshotRunAtAFirstStartShowsNoDialogAndEnds)
{
    const Program& p = GetParam();
    tvtest::TempDir dir;
    tvtest::WriteMapFolderSetting(dir.str(), dir.file("nulle-part"), p.productKey);
    const auto start = Clock::now();
    StartedProgram program(std::string(TV_BINARY_DIR) + "/shell/" + p.file, dir,
                           {"--screenshot", dir.file("premier.png")});
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(program.WaitEnd(std::chrono::seconds(30))) << "the run waits for something";
    EXPECT_TRUE(WIFEXITED(program.WaitStatus()) && WEXITSTATUS(program.WaitStatus()) == 0)
        << ExitDescription(program.WaitStatus());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    wxInitializer wx;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(dir.file("premier.png"), wxBITMAP_TYPE_PNG));
    EXPECT_GT(image.GetWidth(), 400);
}

// A user's session: keys and the mouse over the map, then Alt+F4 as the
// window manager's close. The program ends with status 0, having written its
// settings on the way.
TEST_P(ProgramsTest, ClosesWithAltF4AfterKeysAndMouse)
{
    const Program& p = GetParam();
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    tvtest::WindowManager wm;
    std::string why;
    ASSERT_TRUE(wm.Start(&why)) << why;
    tvtest::DesktopInput input;
    ASSERT_TRUE(input.Ready(&why)) << why;

    tvtest::TempDir dir;
    const std::string product = std::string("\\Dravelin\\") + p.productKey;
    tvtest::WriteMapFolderSetting(dir.str(), map, p.productKey);
    // The directory edition's welcome is not asked for here.
    tvtest::WriteFileBytes(dir.file("user.reg"), "[Software" + product + "\\Mirelune]\n\"IniFlag\"=\"0\"\n");
    StartedProgram program(std::string(TV_BINARY_DIR) + "/shell/" + p.file, dir, {"-Embedding"});
    ASSERT_GT(program.Pid(), 0);

    Window window = 0;
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < limit && (window == 0 || input.ActiveWindow() != window)) {
        window = input.WindowOfProcess(program.Pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0u) << "the program showed no window";
    ASSERT_EQ(input.ActiveWindow(), window) << "the window manager did not activate the window";

    input.Press(XK_Right);
    input.Press(XK_Right);
    int x = 0, y = 0;
    ASSERT_TRUE(input.ScreenPoint(window, 0.75, 0.5, &x, &y));
    input.MoveTo(x, y);
    input.Click(1);
    input.Click(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    input.Press(XK_F4, {XK_Alt_L});
    ASSERT_TRUE(program.WaitEnd(std::chrono::seconds(30))) << "Alt+F4 did not end the program";
    EXPECT_TRUE(WIFEXITED(program.WaitStatus()) && WEXITSTATUS(program.WaitStatus()) == 0)
        << ExitDescription(program.WaitStatus());

    const std::string user = tvtest::ReadFileBytes(dir.file("user.reg"));
    EXPECT_NE(user.find("\"Position2D\"="), std::string::npos) << "the view was not saved";
    EXPECT_NE(user.find("\"AfficheCar\"="), std::string::npos) << "the window's placement was not saved";
}

TEST_P(ProgramsTest, StartsShowsItsWindowAndSavesItsSettings)
{
    const Program& p = GetParam();
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/" + p.file;
    tvtest::TempDir dir;
    const std::string shot = dir.file("window.png");
    // The directory edition's welcome dialog is not asked for here.
    tvtest::WriteFileBytes(dir.file("user.reg"), std::string("[Software\\Dravelin\\") + p.productKey +
                                                     "\\Mirelune]\n\"IniFlag\"=\"0\"\n");
    const std::string command = "TV_SETTINGS_DIR=" + Quoted(dir.str()) + " timeout 60 " + Quoted(exe) +
                                " -Embedding --screenshot " + Quoted(shot);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string user = tvtest::ReadFileBytes(dir.file("user.reg"));
    EXPECT_NE(user.find(std::string("[Software\\Dravelin\\") + p.productKey + "\\Settings]"), std::string::npos);
    EXPECT_NE(user.find("\"AfficheCar\"="), std::string::npos);
    EXPECT_NE(user.find("\"AfficheApp\"=\"1,"), std::string::npos);
    EXPECT_NE(user.find("\"AppPage\"=\"5\""), std::string::npos);
    const std::string machine = tvtest::ReadFileBytes(dir.file("machine.reg"));
    EXPECT_NE(machine.find(std::string("\"Version\"=\"") + p.version + "\""), std::string::npos);

    // The screenshot shows a window: the white map and the pane's colour.
    wxInitializer wx;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
    ASSERT_GT(image.GetWidth(), 400);
    const int y = image.GetHeight() / 2;
    const int x = image.GetWidth() * 3 / 4;
    EXPECT_EQ(image.GetRed(x, y), 255);
    EXPECT_EQ(image.GetGreen(x, y), 255);
    EXPECT_EQ(image.GetBlue(x, y), 255);
    bool paneColour = false;
    for (int px = 0; px < image.GetWidth() / 3 && !paneColour; ++px)
        paneColour = image.GetRed(px, y) == 255 && image.GetGreen(px, y) == 230 && image.GetBlue(px, y) == 180;
    EXPECT_TRUE(paneColour) << "no side panel in the screenshot";
    // The skinned page buttons: the lower face of the address button starts
    // at its face colour (180,150,100) tinted by a tenth.
    bool skinnedButton = false;
    for (int py = 0; py < image.GetHeight() / 3 && !skinnedButton; ++py)
        for (int px = 0; px < image.GetWidth() / 3 && !skinnedButton; ++px)
            skinnedButton = image.GetRed(px, py) == 187 && image.GetGreen(px, py) == 160 && image.GetBlue(px, py) == 115;
    EXPECT_TRUE(skinnedButton) << "no page button in the screenshot";
}

// A base given at start, at a start without a map (the map question
// answered "Non"): it is loaded, and the user is told that its companies
// cannot be placed until a map is chosen. Once the map is set, the same base
// given as a desktop launcher gives a file (a plain path) is placed: nothing
// of the first run was kept to hide its companies.
TEST_P(ProgramsTest, ABaseLoadedWithoutAMapIsPlacedOnceTheMapIsSet)
{
    const Program& p = GetParam();
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    tvtest::TempDir dir;
    const std::string product = std::string("\\Dravelin\\") + p.productKey;
    auto setMap = [&](const std::string& folder) { tvtest::WriteMapFolderSetting(dir.str(), folder, p.productKey); };
    tvtest::WriteFileBytes(dir.file("user.reg"), "[Software" + product + "\\Mirelune]\n\"IniFlag\"=\"0\"\n");
    const std::string base = dir.file("Base Paris.qvt");
    tvtest::WriteFileBytes(base, EncodeQvt(QvtHeader{}, contacttest::MakeRecords({
                                     {"Zinc du Marais", "10 rue de Rivoli", "75004", "Paris", "France"},
                                     {"Librairie Baudoyer", "2 place Baudoyer", "75004", "Paris", "France"},
                                 })));
    // Runs the program for a screenshot (its messages go to the error
    // output, its questions are answered "Non"); gives what it said.
    auto run = [&](const std::string& baseArgument, const char* shot) {
        const std::string command = "TV_SETTINGS_DIR=" + Quoted(dir.str()) + " TV_DATA_DIR=" +
                                    Quoted(dir.file("donnees")) + " XDG_DATA_HOME=" + Quoted(dir.file("xdg")) +
                                    " timeout 120 " + Quoted(std::string(TV_BINARY_DIR) + "/shell/" + p.file) +
                                    " --screenshot " + Quoted(dir.file(shot)) + " " + Quoted(baseArgument) + " 2>" +
                                    Quoted(dir.file("dit.txt"));
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return tvtest::ReadFileBytes(dir.file("dit.txt"));
    };
    const std::string noMap = "Aucune carte n'est charg\xC3\xA9" "e : les entreprises de la base Base Paris.qvt";

    setMap(dir.file("nulle-part"));
    const std::string said = run("<base>" + base, "sans-carte.png");
    EXPECT_NE(said.find(noMap), std::string::npos) << said;
    CBaseGeocodeCache kept(dir.path() / "donnees");
    kept.Load();
    EXPECT_EQ(kept.GetCount(), 0) << "answers given without a map were kept";

    setMap(map);
    EXPECT_EQ(run(base, "avec-carte.png").find("Aucune carte"), std::string::npos);
    CBaseGeocodeCache placed(dir.path() / "donnees");
    placed.Load();
    ASSERT_EQ(placed.GetCount(), 2) << "the base was not located";
    for (int i = 0; i < 2; ++i) {
        const GeocodeCacheRecord& r = *placed.GetRecord(i);
        EXPECT_GE(r.level, 5) << r.street;
        EXPECT_NEAR(r.x, 2.357, 0.01) << r.street;
        EXPECT_NEAR(r.y, 48.856, 0.01) << r.street;
    }
}

// The run command installs each program's menu entry and icon into the
// user's applications folder: the entry starts the built program and names
// its edition.
TEST_P(ProgramsTest, DesktopEntryAndIconAreInstalledForTheUser)
{
    const Program& p = GetParam();
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    tvtest::TempDir home;
    const std::string command = "XDG_DATA_HOME=" + Quoted(home.str()) + " bash " + Quoted(std::string(source) +
                                "/scripts/install-desktop.sh") + " " + Quoted(TV_BINARY_DIR);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string entry = tvtest::ReadFileBytes(home.file(std::string("applications/") + p.file + ".desktop"));
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/" + p.file;
    for (const std::string& line :
         {std::string("[Desktop Entry]\n"), std::string("\nName=") + p.productName + "\n", "\nExec=env GDK_BACKEND=x11 \"" + exe + "\"\n",
          "\nTryExec=" + exe + "\n", std::string("\nIcon=") + p.file + "\n", std::string("\nStartupWMClass=") + p.file + "\n",
          std::string("\nX-Dravelin-ProductKey=") + p.productKey + "\n", std::string("\nX-Dravelin-Version=") + p.version + "\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
    const std::string icon =
        tvtest::ReadFileBytes(home.file(std::string("icons/hicolor/scalable/apps/") + p.file + ".svg"));
    EXPECT_EQ(icon.rfind("<svg", 0), 0u) << "no icon for " << p.file;
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        const std::string validate =
            "desktop-file-validate " + Quoted(home.file(std::string("applications/") + p.file + ".desktop"));
        EXPECT_EQ(std::system(validate.c_str()), 0) << validate;
    }
}

// A settings folder the program cannot make or write (here a path through a
// file, as a read-only mount gives): the start says so in the program's own
// words, once, and the program runs and ends without asking anything.
TEST_P(ProgramsTest, ASettingsFolderThatCannotBeWrittenIsSaidInTheProgramsWords)
{
    const Program& p = GetParam();
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/" + p.file;
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("fichier"), "");
    const std::string settings = dir.file("fichier/reglages");
    const std::string command = "TV_SETTINGS_DIR=" + Quoted(settings) + " timeout 60 " + Quoted(exe) +
                                " -Embedding --screenshot " + Quoted(dir.file("window.png")) + " 2>" +
                                Quoted(dir.file("stderr.txt"));
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string said = tvtest::ReadFileBytes(dir.file("stderr.txt"));
    const std::string expected = "Le dossier des r\xC3\xA9glages " + settings +
                                 " n'est pas accessible en \xC3\xA9" "criture : les r\xC3\xA9glages de cette session "
                                 "ne seront pas enregistr\xC3\xA9s.\n";
    EXPECT_EQ(said.substr(0, expected.size()), expected) << said;
    EXPECT_EQ(said.find("verrou"), std::string::npos) << said;
    EXPECT_EQ(said.find("r\xC3\xA9" "essayer"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ProgramsTest,
                         ::testing::Values(Program{"trevolunde", "Trevolunde", "5.0", "Venturalis"},
                                           Program{"qoz-plorandis", "QOZ-PLORANDIS", "1.0", "Qoz-Plorandis"}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.productKey[0] == 'T' ? "Trevolunde" : "QozPlorandis");
                         });

} // namespace
