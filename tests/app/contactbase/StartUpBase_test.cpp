// A contact base named on the command line ("<base>FILE") is loaded while the
// program starts, before its event loop runs and, without -Embedding, while
// the splash shows. In both editions the splash makes way for the locating
// window, and a real click on its "Annuler" (sent through the X server as a
// hand would, the pointer coming onto the button just before) is answered
// within 0.3 s: the question is asked and the load stops.
#include <unistd.h>

#include <chrono>
#include <thread>

#include <wx/app.h>

#include "editions/EditionSettings.h"
#include "shell/controls/SplashWindow.h"
#include "shell/view/TibravelDoc.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"

namespace {

struct Edition {
    const char* name;
    const EditionSettings* settings;
    const char* qvtTag;
};

void PrintTo(const Edition& edition, std::ostream* out)
{
    *out << edition.name;
}

const char kCancelQuestion[] = "Etes-vous s\xFBr de vouloir annuler le chargement de la base de contacts ?";
constexpr int kCompanies = 60;
// Each show of the pass waits this long, so that the pass outlasts the
// click's way through the X server many times over.
constexpr auto kShowWait = std::chrono::milliseconds(150);

// Companies at the streets of the small map of Dijon.
std::string DijonCsv()
{
    const char* const streets[] = {"rue de la Libert\xE9", "boulevard Carnot", "place Darcy"};
    std::string csv = "Nom;Adresse;CP;Ville\r\n";
    for (int i = 0; i < kCompanies; ++i)
        csv += "Soci\xE9t\xE9 " + std::to_string(i) + ";" + std::to_string(1 + i) + " " + streets[i % 3] +
               ";21000;Dijon\r\n";
    return csv;
}

// Says yes to every question and keeps them, with how many shows of the
// pass had come when the first came.
struct AnsweringSink : CMessageSink {
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        if (questions.empty())
            showsWhenAsked = shows ? *shows : -1;
        questions.push_back(text);
        return true;
    }
    std::vector<std::string> messages, questions;
    const int* shows = nullptr;
    int showsWhenAsked = -1;
};

class StartUpBaseTest : public ::testing::TestWithParam<Edition> {};

TEST_P(StartUpBaseTest, AnnulerStopsThePassAndTheSplashMakesWayForItsWindow)
{
    // wx starts once per process: ctest runs each edition in its own.
    static bool programRan = false;
    if (programRan)
        GTEST_SKIP() << "one program per process: run each edition alone (ctest does)";
    programRan = true;
    const Edition& edition = GetParam();
    std::string why;
    tvtest::WindowManager windowManager;
    ASSERT_TRUE(windowManager.Start(&why)) << why;
    tvtest::DesktopInput input;
    ASSERT_TRUE(input.Ready(&why)) << why;

    tvtest::TempDir dir;
    const std::string map = dir.file("carto");
    ASSERT_TRUE(basetest::WriteProgramMap(map));
    tvtest::WriteFileBytes(dir.file("base.csv"), DijonCsv());
    std::ostringstream out, err;
    ASSERT_EQ(RunQvtTool({"csv2qvt", dir.file("base.csv"), dir.file("base.qvt"), "--tag", edition.qvtTag}, out, err),
              0)
        << err.str();
    const std::string key = edition.settings->productKey;
    setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
    setenv("TV_DATA_DIR", dir.file("donnees").c_str(), 1);
    tvtest::WriteMapFolderSetting(dir.str(), map, key);
    // Dijon in view; the directory edition's welcome is not asked for.
    tvtest::WriteFileBytes(dir.file("user.reg"), "[Software\\Dravelin\\" + key +
                                                     "\\Mirelune]\n\"IniFlag\"=\"0\"\n"
                                                     "\"Position2D\"=\"0,WGS84,5.0000,+5.015000,+47.310000\"\n"
                                                     "\"Format2D\"=\"0\"\n\"EtatPays\"=\"1,0,1,1,\"\n");

    static AnsweringSink sink;
    auto* app = new CTibravelApp(*edition.settings);
    app->SetMessageSink(&sink);
    bool splashBeforePass = false, splashDuringPass = true, clicked = false;
    int shows = 0, lastShown = -1, showsWhenClicked = 0;
    sink.shows = &shows;
    app->SetBeforeAddressBook([&] {
        splashBeforePass = CSplashWindow::IsShown();
        app->MainFrame()->LocatingPassUi().SetProgressWatcher([&](CGeocodeProgressDialog& dialog) {
            ++shows;
            lastShown = dialog.Model().GetBarPosition();
            if (!clicked) {
                splashDuringPass = CSplashWindow::IsShown();
                // Where the window manager put the window, from the X server:
                // the toolkit may not have heard of it yet.
                const Window window = input.WindowOfProcess(getpid(), dialog.GetTitle().ToStdString());
                const wxRect button = dialog.FindWindow(CGeocodeProgressDialog::kCancelId)->GetRect();
                int x = 0, y = 0;
                if (window && input.ScreenPointAt(window, button.x + button.width / 2, button.y + button.height / 2,
                                                  &x, &y)) {
                    input.MoveTo(x, y);
                    input.Click(1);
                    showsWhenClicked = shows;
                    clicked = true;
                }
            }
            // The click is only seen if the pass dispatches it: the pass
            // goes on slowly meanwhile, to its end when it never does.
            std::this_thread::sleep_for(kShowWait);
        });
    });
    ASSERT_TRUE(tvtest::StartApp(app, {"<base>" + dir.file("base.qvt")})) << "the program did not start";

    EXPECT_TRUE(splashBeforePass) << "the splash was not up when the pass began: the test shows nothing";
    EXPECT_FALSE(splashDuringPass) << "the splash stayed over the locating window";
    ASSERT_TRUE(clicked) << "no locating window was found on the screen";
    EXPECT_EQ(sink.questions, std::vector<std::string>{kCancelQuestion});
    // The click's events (the pointer's motion and entering, the press, the
    // release) all reach the program during the show's wait: the next pump,
    // or the one after on a loaded machine, sees the click. A pump that took
    // one event each time needed a pump per event (half a second to a second).
    if (!sink.questions.empty())
        EXPECT_LE(sink.showsWhenAsked - showsWhenClicked, 1) << "the click was seen late";
    EXPECT_LT(lastShown, kCompanies - 1) << "the pass ran to its end";
    EXPECT_LT(shows, kCompanies);
    CTibravelDoc* doc = app->MainFrame()->Document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsBaseLoaded());
    EXPECT_EQ(app->MainFrame()->ContactBase(), nullptr);
    EXPECT_TRUE(app->MainFrame()->IsEnabled());
    EXPECT_FALSE(app->Services().busy);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, StartUpBaseTest,
                         ::testing::Values(Edition{"Trevolunde", &kFirstEdition, "WUB"},
                                           Edition{"QozPlorandis", &kDirectoryEdition, "QOZ"}),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });

} // namespace
