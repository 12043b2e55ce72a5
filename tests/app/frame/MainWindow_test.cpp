// The application started in this process on a temporary settings folder:
// its frame, pane and map, the single-instance lock, the side-panel pages,
// the commands and the placements saved at exit.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/style/MapFormat.h"
#include "messaging/ui/ComposeDialog.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/GroupCheckListCtrl.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/SplashWindow.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/DrawSettingsDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MapOptionsPage.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/framecore/ProfileBits.h"
#include "shell/view/TibravelView.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

struct RecordingSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

void Pump(int milliseconds)
{
    tvtest::Pump(milliseconds);
}

// A press and release inside a window, as the mouse gives them.
void Click(wxWindow* w, wxPoint at = wxPoint(10, 10))
{
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(e);
    }
}

// A key pressed in a window: the char hook goes up to its dialog.
void PressKey(wxWindow* w, int key)
{
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = key;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

// Runs a dialog modally and presses the key once it shows; a dialog the key
// does not close is ended after three seconds with -1.
int RunModalWithKey(wxDialog& dialog, int key)
{
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(-1);
    });
    giveUp.StartOnce(3000);
    dialog.CallAfter([&dialog, key] { PressKey(&dialog, key); });
    return dialog.ShowModal();
}

std::string UserValue(const char* section, const char* name)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
    return reg.GetString(section, name, "absent");
}

// A map folder with two style sheets, the second a statistics one.
void MakeMapFolder(const tvtest::TempDir& dir)
{
    std::filesystem::create_directories(dir.path() / "carto/Format");
    std::filesystem::create_directories(dir.path() / "carto/Pays");
    tvtest::WriteFileBytes(dir.file("carto/Format/1plan.txt"),
                           "[FORMAT MIRELUNE 1.0]\n<TITRE>\nPlan\n<ECHELLE>\n1\n\nID:32\nTYPE:0\nVISIBLE:1\nVISIBLETOPO:1\n[FIN]\n");
    tvtest::WriteFileBytes(dir.file("carto/Format/2stat.txt"),
                           "[FORMAT MIRELUNE 1.0]\n<TITRE>\nStatistique clients\n\nID:32\nTYPE:0\nVISIBLE:1\n[FIN]\n");
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        setenv("TV_SETTINGS_DIR", s_dir->str().c_str(), 1);
        MakeMapFolder(*s_dir);
        tvtest::WriteMapFolderSetting(s_dir->str(), s_dir->file("carto"));
        // A French desktop: the system's own dialogs follow its language.
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
        setenv("LANG", "fr_FR.UTF-8", 1);
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        ASSERT_NE(frame, nullptr);
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline RecordingSink s_sink;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
};

TEST_F(MainWindowTest, A_FrameShowsThePaneAndTheMap)
{
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Venturalis - Vide");
    wxAuiPaneInfo& pane = frame->Aui().GetPane("Outils");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(pane.caption, "Outils");
    // No AppPage yet: the contacts page.
    EXPECT_EQ(frame->SidePanel()->Current(), 5);
    EXPECT_TRUE(frame->SidePanel()->Page(5)->IsShown());

    CTibravelView* view = frame->ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Window(), nullptr);
    EXPECT_GT(view->Window()->PaintCount(), 0) << "the GL map window never painted";
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);
    // wx's own windows speak French; GTK's dialogs take the desktop's
    // language from the process locale, whose numbers keep the C form.
    EXPECT_EQ(wxGetTranslation("Cancel"), "Annuler");
    EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "A_nnuler");
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 2.5);
    EXPECT_STREQ(number, "2.5");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);

    // Machine settings of the start.
    CRegistrySettings machine;
    machine.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\Trevolunde");
    EXPECT_EQ(machine.GetString(nullptr, "Version", "?"), "5.0");
    EXPECT_EQ(machine.GetString("Settings", "CheminExe", "?"), s_app->Services().programFolder);
}

TEST_F(MainWindowTest, B_ASecondCopyIsRefusedWithTheFrenchMessage)
{
    // Another process (a fork of this one, which touches no window) starts
    // as the program does while this one runs.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        CTibravelApp second;
        RecordingSink sink;
        second.SetMessageSink(&sink);
        std::string report = second.AcquireSingleInstance() ? "started" : "refused";
        for (const std::string& text : sink.said)
            report += "|" + text;
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(report, "refused|Le programme Venturalis est d\xE9j\xE0 lanc\xE9 dans une autre fen\xEAtre.");
    wxApp::SetInstance(s_app);
}

TEST_F(MainWindowTest, C_CommandsFollowTheirRules)
{
    wxMenuBar* bar = frame->GetMenuBar();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kContacts)));
    EXPECT_TRUE(bar->IsChecked(WxIdOf(cmd::kContacts)));
    EXPECT_FALSE(bar->IsChecked(WxIdOf(cmd::kMapOptions)));
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kRoutePlanning)));
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kSendSms)));
    // The contact-base commands are the document's.
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kLoadContactBase)));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kLoadContactBase)));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kSendFax)));
    // Printing, the copy and the e-mail go to the map view.
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kPrint)));
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kPrintPreview)));
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kExportImage)));
    EXPECT_TRUE(bar->IsEnabled(WxIdOf(cmd::kMailImage)));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kAbout)));
    EXPECT_NE(bar->FindItem(WxIdOf(cmd::kHelp)), nullptr);
    // Menu items show the images of their toolbar buttons; the page commands are check items.
    EXPECT_TRUE(bar->FindItem(WxIdOf(cmd::kPrint))->GetBitmap().IsOk());
    EXPECT_TRUE(bar->FindItem(WxIdOf(cmd::kExit))->GetBitmap().IsOk());
    EXPECT_TRUE(bar->FindItem(WxIdOf(cmd::kContacts))->IsCheckable());
    EXPECT_EQ(frame->Menu().GetSubMenu(0)->Items().size(), bar->GetMenu(0)->GetMenuItemCount());
    // GTK aligns the accelerators itself.
    EXPECT_EQ(bar->GetLabel(WxIdOf(cmd::kHelp)), wxString::FromUTF8("Ai&de de \"Venturalis\"\tF1"));
}

TEST_F(MainWindowTest, D_PagesSwitchFromMenusAndButtons)
{
    CSidePanel* panel = frame->SidePanel();
    wxCommandEvent menu(wxEVT_MENU, WxIdOf(cmd::kReperage));
    frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(panel->Current(), 2);
    EXPECT_TRUE(panel->Page(2)->IsShown());
    EXPECT_FALSE(panel->Page(5)->IsShown());
    EXPECT_TRUE(panel->Button(2)->State().Selected());
    EXPECT_FALSE(panel->Button(5)->State().Selected());

    // Closing the pane, then asking for the map options, shows it again.
    frame->Aui().GetPane("Outils").Hide();
    frame->Aui().Update();
    wxCommandEvent options(wxEVT_MENU, WxIdOf(cmd::kMapOptions));
    frame->GetEventHandler()->ProcessEvent(options);
    EXPECT_TRUE(frame->Aui().GetPane("Outils").IsShown());
    EXPECT_EQ(panel->Current(), 4);

    // A page button, clicked with the mouse.
    Click(panel->Button(0));
    EXPECT_EQ(panel->Current(), 0);
    EXPECT_TRUE(panel->Button(0)->State().Selected());
    EXPECT_FALSE(panel->Button(4)->State().Selected());
    Pump(100);
}

TEST_F(MainWindowTest, E_MapOptionsPageWorksOnTheEngineSettings)
{
    CMapOptionsPage* page = frame->SidePanel()->MapOptions();
    ASSERT_TRUE(page->IsBound());
    ASSERT_EQ(page->FormatList()->GetCount(), 2u);
    EXPECT_EQ(page->FormatList()->GetString(1), "Statistique clients");
    EXPECT_EQ(frame->FormatCombo()->GetCount(), 2u);
    EXPECT_EQ(page->LayerList()->GetItemCount(), 146);

    page->SelectFormat(0);
    EXPECT_EQ(frame->ActiveView()->GetFormatId(), 0);
    EXPECT_TRUE(page->LayerList()->IsItemChecked(10)); // <ECHELLE> 1
    page->ToggleRow(10);
    EXPECT_FALSE(page->LayerList()->IsItemChecked(10));
    EXPECT_EQ(frame->ActiveView()->FindFormat(0)->showScaleBar, 0);
    EXPECT_FALSE(ProfileBit(s_app->EngineSettings().GetFormatProfile(0), 10));

    // Unchecking the region outline hides the region names through the item.
    page->ToggleRow(15);
    uint8_t labels = 9;
    frame->ActiveView()->FindFormat(0)->GetStyleLabels(32, 0, labels);
    EXPECT_EQ(labels, 0);

    // A statistics format chosen in the toolbar is remembered for the
    // statistics page, the others for the other pages.
    // The choice in the toolbar's list reaches the page as the list's event.
    frame->FormatCombo()->SetSelection(1);
    wxCommandEvent chosen(wxEVT_COMBOBOX, frame->FormatCombo()->GetId());
    chosen.SetEventObject(frame->FormatCombo());
    frame->FormatCombo()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(frame->RememberedFormat(true), 1);
    EXPECT_EQ(page->SelectedFormat(), 1);
    frame->FormatCombo()->SetSelection(0);
    page->SyncToolbarFormat();
    EXPECT_EQ(frame->RememberedFormat(false), 0);
    EXPECT_EQ(frame->RememberedFormat(true), 1);
}

TEST_F(MainWindowTest, F_DrawingSettingsApplyAtOnce)
{
    wxCommandEvent alt(wxEVT_MENU, WxIdOf(cmd::kDrawSettings));
    frame->GetEventHandler()->ProcessEvent(alt);
    CDrawSettingsDialog* dialog = frame->DrawSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->Resolution()->IsEnabled());
    dialog->VideoLimit()->SetValue(true);
    dialog->Resolution()->SetSelection(2);
    dialog->ApplyControl(1111);
    EXPECT_TRUE(dialog->Resolution()->IsEnabled());
    EXPECT_EQ(s_app->Services().maxPixelCount, 1310720);
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
    EXPECT_EQ(reg.GetString("Mirelune", "IndexResMax", "?"), "2");
    EXPECT_EQ(reg.GetString("Mirelune", "MemVideoMax", "?"), "1");
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown()); // hidden, not destroyed

    // Enter leaves it open, Esc from one of its controls hides it.
    frame->GetEventHandler()->ProcessEvent(alt);
    ASSERT_TRUE(dialog->IsShown());
    PressKey(dialog->Triangles(), WXK_RETURN);
    EXPECT_TRUE(dialog->IsShown());
    PressKey(dialog->Triangles(), WXK_ESCAPE);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsBeingDeleted());
}

TEST_F(MainWindowTest, F1_TheAboutBoxShowsItsWholeCaptionAndClosesOnEscOrEnter)
{
    for (const int key : {WXK_ESCAPE, WXK_RETURN, WXK_NUMPAD_ENTER}) {
        CAboutDialog about(frame, s_app->Edition());
        EXPECT_EQ(about.GetTitle(), "A propos de Venturalis");
        EXPECT_GE(about.GetSize().x, about.CaptionWidth()) << "the title bar cuts the caption";
        EXPECT_EQ(RunModalWithKey(about, key), key == WXK_ESCAPE ? wxID_CANCEL : wxID_OK) << key;
    }
    // The sources of the map data are listed with their licences.
    CAboutDialog about(frame, s_app->Edition());
    wxString texts;
    for (wxWindow* child : about.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts += text->GetLabel() + "\n";
    for (const char* source : {"OpenStreetMap", "ODbL", "IGN", "INSEE", "Natural Earth", "Etalab"})
        EXPECT_NE(texts.Find(source), wxNOT_FOUND) << source;
}

TEST_F(MainWindowTest, F2_AGroupRowOfTheLayerListHidesItsRows)
{
    CMapOptionsPage* page = frame->SidePanel()->MapOptions();
    page->SelectFormat(0);
    CGroupCheckListCtrl* list = page->LayerList();
    CMapFormat* format = frame->ActiveView()->FindFormat(0);
    ASSERT_NE(format, nullptr);
    auto regionsShown = [format] {
        uint8_t visible = 9;
        format->GetStyleVisible(32, 0, visible);
        return visible;
    };
    for (int row : {12, 15}) // "Zones Administratives", "Contour rÃ©gion"
        if (!list->IsItemChecked(row))
            page->ToggleRow(row);
    ASSERT_EQ(regionsShown(), 1);

    // A click on the group's check icon, then one on its name.
    const wxPoint onIcon = list->CalcScrolledPosition(wxPoint(4, 12 * list->RowHeight() + 4));
    Click(list, onIcon);
    EXPECT_FALSE(list->IsItemChecked(12));
    EXPECT_TRUE(list->IsItemChecked(15)); // its rows keep their own marks
    EXPECT_EQ(regionsShown(), 0);
    EXPECT_FALSE(ProfileBit(s_app->EngineSettings().GetFormatProfile(0), 12));
    Click(list, onIcon + wxPoint(60, 0));
    EXPECT_TRUE(list->IsItemChecked(12));
    EXPECT_EQ(regionsShown(), 1);
    // A quick second click arrives as a double click and counts.
    Click(list, onIcon);
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition(onIcon);
    list->GetEventHandler()->ProcessEvent(twice);
    EXPECT_TRUE(list->IsItemChecked(12));
    EXPECT_EQ(regionsShown(), 1);
}

TEST_F(MainWindowTest, F3_ASplashClosesAtTheFirstKeyWhichGoesNoFurther)
{
    EXPECT_FALSE(CSplashWindow::IsShown()); // "-Embedding" forbids it at start-up
    CSplashWindow::Enable(true);
    CSplashWindow::Show(frame);
    ASSERT_TRUE(CSplashWindow::IsShown());
    EXPECT_EQ(CSplashWindow::Window()->GetSize(), wxSize(611, 344)); // the program's picture
    Pump(50);
    const int paints = frame->ActiveView()->Window()->PaintCount();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(frame);
    EXPECT_EQ(s_app->FilterEvent(key), wxApp::Event_Processed);
    EXPECT_FALSE(CSplashWindow::IsShown());
    EXPECT_EQ(s_app->FilterEvent(key), wxApp::Event_Skip);
    Pump(200);
    EXPECT_GT(frame->ActiveView()->Window()->PaintCount(), paints) << "the map was not drawn again";
    CSplashWindow::Enable(false);
}

TEST_F(MainWindowTest, F3b_EscInTheOptionsPageOnlyDrawsTheMapAgain)
{
    CMapOptionsPage* page = frame->SidePanel()->MapOptions();
    page->SelectFormat(0);
    Pump(100);
    const std::vector<uint8_t> profile(s_app->EngineSettings().GetFormatProfile(0),
                                       s_app->EngineSettings().GetFormatProfile(0) + 4);
    const int paints = frame->ActiveView()->Window()->PaintCount();
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    esc.SetEventObject(page->FormatList());
    page->FormatList()->GetEventHandler()->ProcessEvent(esc); // from a control of the page
    Pump(300);
    EXPECT_GT(frame->ActiveView()->Window()->PaintCount(), paints);
    EXPECT_EQ(page->SelectedFormat(), 0);
    EXPECT_TRUE(std::equal(profile.begin(), profile.end(), s_app->EngineSettings().GetFormatProfile(0)));
}

TEST_F(MainWindowTest, F4_PagesAndTheirControlsFollowThePanelSize)
{
    CSidePanel* panel = frame->SidePanel();
    CMapOptionsPage* page = panel->MapOptions();
    const wxSize before = page->GetSize();
    const wxRect list = page->LayerList()->GetRect();
    const wxRect button = page->DefaultButton()->GetRect();
    const wxSize panelBefore = panel->GetSize();
    panel->SetSize(panelBefore.x + 40, panelBefore.y + 100);
    Pump(50);
    // Every page, shown or not, fills the panel below the buttons.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(panel->Page(i)->GetRect(), wxRect(2, 46, panelBefore.x + 36, panelBefore.y + 50)) << i;
    const int dW = page->GetSize().x - before.x, dH = page->GetSize().y - before.y;
    ASSERT_EQ(dW, 40);
    ASSERT_EQ(dH, 100);
    EXPECT_EQ(page->LayerList()->GetRect(), wxRect(list.x, list.y, list.width + dW, list.height + dH));
    // The button keeps its left edge at the same fraction of the page's width
    // (both places truncated to whole pixels).
    const wxRect moved = page->DefaultButton()->GetRect();
    EXPECT_NEAR(moved.x, page->GetSize().x * (static_cast<double>(button.x) / before.x), 2.0);
    EXPECT_GT(moved.x, button.x + 10);
    EXPECT_EQ(moved.y, button.y + dH);
    EXPECT_EQ(moved.width, button.width);
    panel->SetSize(panelBefore);
    Pump(50);
}

TEST_F(MainWindowTest, F5_F1OpensTheHtmlHelpWithTheDesktopsViewer)
{
    // The help as the build puts it beside each program.
    const std::string folder = std::string(TV_BINARY_DIR) + "/shell";
    const std::string help = tvtest::ReadFileBytes(folder + "/aide/Trevolunde.html");
    EXPECT_NE(help.find("<title>Aide de Venturalis</title>"), std::string::npos);
    for (const char* part : {"charset=\"utf-8\"", "Se d\xC3\xA9placer sur la carte", "Options carte",
                             "Impression et export", "Sources des donn\xC3\xA9" "es et licences", "ODbL",
                             "OpenStreetMap", "Etalab", "Natural Earth"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_NE(tvtest::ReadFileBytes(folder + "/aide/QOZ-PLORANDIS.html").find("Aide de Qoz-Plorandis"),
              std::string::npos);

    // xdg-open, as the desktop has it, stands in a folder of the PATH and
    // notes what it was given.
    tvtest::TempDir bin;
    const std::string said = bin.file("opened.txt");
    tvtest::WriteFileBytes(bin.file("xdg-open"), "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + said + "'\n");
    std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.str() + ":" + path).c_str(), 1);
    const std::string programFolder = s_app->Services().programFolder;
    s_app->Services().programFolder = folder;
    s_sink.said.clear();

    wxCommandEvent f1(wxEVT_MENU, WxIdOf(cmd::kHelp));
    frame->GetEventHandler()->ProcessEvent(f1);
    for (int i = 0; i < 60 && !std::filesystem::exists(said); ++i)
        Pump(50);
    Pump(100);
    EXPECT_EQ(tvtest::ReadFileBytes(said), "1|" + folder + "/aide/Trevolunde.html|");
    EXPECT_TRUE(s_sink.said.empty());

    // A program folder without its help says so in French.
    s_app->Services().programFolder = bin.str();
    frame->GetEventHandler()->ProcessEvent(f1);
    ASSERT_EQ(s_sink.said.size(), 1u);
    EXPECT_EQ(s_sink.said[0], "Le fichier d'aide " + bin.str() + "/aide/Trevolunde.html est introuvable.");
    s_sink.said.clear();
    s_app->Services().programFolder = programFolder;
    setenv("PATH", path.c_str(), 1);
}

TEST_F(MainWindowTest, F6_TheMessagingCommandsOpenTheComposeDialog)
{
    // No account in these settings: each command tells so and runs the
    // account dialog, then the compose dialog of its mode opens empty.
    const struct {
        int command;
        const char* caption;
    } cases[] = {{cmd::kSendSms, "Pr\xC3\xA9parer un SMS"},
                 {cmd::kSendFax, "Pr\xC3\xA9parer un fax"},
                 {cmd::kSendLetter, "Pr\xC3\xA9parer un courrier"}};
    for (const auto& c : cases) {
        s_sink.said.clear();
        std::string numbers = "?";
        tvtest::ModalCloser closer([&numbers](wxDialog& dialog) {
            if (auto* compose = dynamic_cast<CComposeDialog*>(&dialog))
                numbers = compose->Model().numbers;
        });
        wxCommandEvent command(wxEVT_MENU, WxIdOf(c.command));
        frame->GetEventHandler()->ProcessEvent(command);
        ASSERT_EQ(closer.Titles().size(), 2u) << c.caption;
        EXPECT_EQ(closer.Titles()[0], "Inscription au service sms, fax et courrier");
        EXPECT_EQ(closer.Titles()[1], c.caption);
        EXPECT_EQ(numbers, "");
        ASSERT_EQ(s_sink.said.size(), 1u);
        EXPECT_EQ(s_sink.said[0], "Vous n'\xEAtes pas inscrit au service sms / fax / courrier. Veuillez vous "
                                  "inscrire en ligne...");
    }
}

TEST_F(MainWindowTest, G_ClosingSavesThePlacements)
{
    frame->SetSize(100, 80, 800, 600);
    Pump(300);
    frame->SidePanel()->MapOptions()->SelectFormat(0);
    frame->SidePanel()->SelectPage(4);
    // Every file put in place of user.reg from the close to the end of the exit.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, s_dir->str().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    frame->Close(true);
    Pump(300);
    const int exitCode = s_app->OnExit();
    EXPECT_EQ(exitCode, 0);
    int userRegWrites = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            userRegWrites += (e->mask & IN_MOVED_TO) && e->len && std::string(e->name) == "user.reg";
        }
    close(watch);
    EXPECT_EQ(userRegWrites, 1) << "the end of the program writes the settings file once";

    // What the settings file says after the exit.
    const std::string file = tvtest::ReadFileBytes(s_dir->file("user.reg"));
    EXPECT_NE(file.find("\"AfficheCar\"=\""), std::string::npos);
    EXPECT_NE(file.find("\"AfficheApp\"=\"1,"), std::string::npos);
    EXPECT_NE(file.find("\"AppPage\"=\"4\""), std::string::npos);
    EXPECT_NE(file.find("\"Format2D\"=\"0\""), std::string::npos);
    const FramePlacement saved = ParseFramePlacement(UserValue("Settings", "AfficheCar"));
    EXPECT_EQ(saved.width, 800);
    EXPECT_EQ(saved.height, 600);
    EXPECT_FALSE(saved.Maximized());
    const PanePlacement pane = ParsePanePlacement(UserValue("Settings", "AfficheApp"));
    EXPECT_EQ(pane.dock, kDockLeft);
    EXPECT_GT(pane.vertWidth, 0);
}

} // namespace
