// The program's first start on the small screens of laptops and projectors
// (1280 x 720, 1024 x 768), each an X server of its own with a window
// manager: the window opens at a size the screen allows, every side page
// shows each of its lists with 8 rows at the least, and the dialogs fit the
// screen with their buttons. With TV_SCREENSHOT_DIR set, the screen of each
// page is saved there as a PNG.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/listctrl.h>

#include "app/framecore/SidePanelPages.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/LoadContactBaseDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MapOptionsPage.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "app/ui/WelcomeDialog.h"
#include "editions/EditionSettings.h"
#include "messaging/ui/SendTrackingDialog.h"
#include "messaging/ui/SubscriptionDialog.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/StatisticsPanel.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/GroupCheckListCtrl.h"
#include "shell/pages/StreetSearchPage.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

// Last: the X headers define None and the like.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using tvtest::Pump;

constexpr int kRowsAtLeast = 8;

struct Screen {
    const char* name;
    int width, height;
};

void PrintTo(const Screen& s, std::ostream* out)
{
    *out << s.name;
}

// The rows a list shows whole.
int RowsShown(wxListCtrl* list)
{
    return list->GetCountPerPage();
}

int RowsShown(CContactsTree* tree)
{
    return tree->GetClientSize().y / tree->RowHeight();
}

int RowsShown(CGroupCheckListCtrl* list)
{
    return list->GetClientSize().y / list->RowHeight();
}

// The selected row lies whole in the list's visible rows.
bool SelectedRowInView(wxListCtrl* list, std::string* where)
{
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    wxRect rect;
    if (row < 0 || !list->GetItemRect(row, rect)) {
        *where = "no row selected";
        return false;
    }
    *where = "row " + std::to_string(row) + " at y " + std::to_string(rect.y) + "-" + std::to_string(rect.GetBottom()) +
             ", top row " + std::to_string(list->GetTopItem()) + ", list height " +
             std::to_string(list->GetClientSize().y);
    return row >= list->GetTopItem() && rect.GetBottom() < list->GetClientSize().y;
}

class SmallScreenTest : public ::testing::TestWithParam<Screen> {
protected:
    // The screen as the X server has it (ImageMagick's import), named after
    // the screen and the step.
    void SaveScreen(const std::string& name)
    {
        const char* folder = std::getenv("TV_SCREENSHOT_DIR");
        if (!folder)
            return;
        Pump(300);
        const std::string file = std::string(folder) + "/" + GetParam().name + "-" + name + ".png";
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("import", "import", "-window", "root", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0)
            Pump(50);
    }
    // A page shown as its button shows it, then given time to settle.
    void ShowPage(int page)
    {
        frame->OpenPage(page);
        Pump(400);
    }

    CMainFrame* frame = nullptr;
};

TEST_P(SmallScreenTest, EveryPageShowsItsListsAndEveryDialogFits)
{
    // wx starts once per process: ctest runs each screen in its own.
    static bool programRan = false;
    if (programRan)
        GTEST_SKIP() << "one program per process: run each screen alone (ctest does)";
    programRan = true;
    const std::string map = tvtest::DemoMapFolder();
    if (map.empty())
        GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
    std::string why;
    const tvtest::OwnXServer server(GetParam().width, GetParam().height);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    tvtest::WindowManager windowManager;
    ASSERT_TRUE(windowManager.Start(&why)) << why;
    tvtest::TempDir dir;
    // A first start: no saved placement.
    tvtest::UseTestProfile(dir.str(), map);
    auto* app = new CTibravelApp;
    ASSERT_TRUE(tvtest::StartApp(app)) << "the program did not start";
    frame = app->MainFrame();
    Pump(1000);

    const wxRect work = wxDisplay(0u).GetClientArea();
    const wxRect window = frame->GetScreenRect();
    EXPECT_TRUE(work.Contains(window)) << "the window " << window.width << "x" << window.height << " at "
                                       << window.x << "," << window.y << " leaves the screen";
    EXPECT_FALSE(frame->IsMaximized());

    CSidePanel* panel = frame->SidePanel();
    struct List {
        const char* name;
        int page;
        std::function<void()> show;
        std::function<int()> rows;
    };
    const List lists[] = {
        {"Localites", kAddressSearchPage, [&] { panel->AddressSearch()->SelectPage(CAddressSearchPanel::kPlacesPage); },
         [&] { return RowsShown(panel->AddressSearch()->PlacePage()->List()); }},
        {"Adresses", kAddressSearchPage,
         [&] { panel->AddressSearch()->SelectPage(CAddressSearchPanel::kAddressesPage); },
         [&] { return RowsShown(panel->AddressSearch()->StreetPage()->ResultList()); }},
        {"Statistiques-clients", kStatisticsPage, [&] { panel->Statistics()->SelectPage(0); },
         [&] { return RowsShown(panel->Statistics()->ClientsPage()->List()); }},
        {"Statistiques-ventes", kStatisticsPage, [&] { panel->Statistics()->SelectPage(1); },
         [&] { return RowsShown(panel->Statistics()->SalesPage()->List()); }},
        {"Reperage-resultats", kReperagePanelPage,
         [&] { panel->Reperage()->SelectPage(CReperagePanel::kResultsPage); },
         [&] { return RowsShown(panel->Reperage()->Results()->List()); }},
        {"Options-carte", kMapOptionsPage, [] {}, [&] { return RowsShown(panel->MapOptions()->LayerList()); }},
        {"Contacts", kContactsPanelPage, [] {}, [&] { return RowsShown(panel->Contacts()->Tree()); }},
    };
    for (const List& list : lists) {
        ShowPage(list.page);
        list.show();
        Pump(300);
        EXPECT_GE(list.rows(), kRowsAtLeast) << list.name;
        SaveScreen(list.name);
    }

    // The keys keep the selected place in view: Page Down from the first
    // commune, then a name typed in "Nom" (the list goes to the place).
    ShowPage(kAddressSearchPage);
    panel->AddressSearch()->SelectPage(CAddressSearchPanel::kPlacesPage);
    CPlaceSearchPage* places = panel->AddressSearch()->PlacePage();
    places->SelectLevel(2);
    Pump(300);
    ASSERT_GT(places->List()->GetItemCount(), 4 * kRowsAtLeast);
    tvtest::DesktopInput input;
    ASSERT_TRUE(input.Ready(&why)) << why;
    places->List()->SetFocus();
    Pump(200);
    std::string where;
    input.Press(XK_Home);
    for (int page = 1; page <= 3; ++page) {
        input.Press(XK_Next);
        Pump(300);
        EXPECT_TRUE(SelectedRowInView(places->List(), &where)) << "Page Down " << page << ": " << where;
    }
    places->NameEdit()->SetFocus();
    Pump(200);
    ASSERT_TRUE(input.Type("vesoul"));
    Pump(400);
    EXPECT_TRUE(SelectedRowInView(places->List(), &where)) << "\"vesoul\" typed: " << where;
    SaveScreen("Localites-clavier");

    // The dialogs of the menus, each shown as it would be: whole on the screen.
    const std::vector<std::pair<const char*, std::function<wxDialog*()>>> dialogs = {
        {"A propos", [&] { return new CAboutDialog(frame, kFirstEdition); }},
        {"Charger une base", [&] { return new CLoadContactBaseDialog(frame, kFirstEdition, [] {}); }},
        {"Bienvenue", [&] { return new CWelcomeDialog(frame, kDirectoryEdition); }},
        {"Inscription", [&] { return new CSubscriptionDialog(frame); }},
        {"Suivi", [&] { return new CSendTrackingDialog(frame); }},
    };
    for (const auto& [name, make] : dialogs) {
        wxDialog* dialog = make();
        dialog->Show();
        Pump(400);
        const wxRect shown = dialog->GetScreenRect();
        EXPECT_TRUE(work.Contains(shown)) << name << ": " << shown.width << "x" << shown.height << " at " << shown.x
                                          << "," << shown.y;
        SaveScreen(std::string("dialogue-") + name);
        dialog->Destroy();
        Pump(100);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest,
                         ::testing::Values(Screen{"1280x720", 1280, 720}, Screen{"1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return "S" + std::string(info.param.name);
                         });

} // namespace
