// A first start as a new user meets it, in the test's process under a real
// window manager: the settings name a map folder that is gone, the program
// says so and its folder dialog sets the demo map; then the locating window,
// the contacts page, the wheel over the map, and the help with no program
// for HTML pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "shell/controls/FolderBrowser.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "shell/controls/HyperlinkStatic.h"
#include "app/ui/GeocodeProgressDialog.h"
#include "app/ui/LoadContactBaseDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "app/framecore/SidePanelPages.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WxPump.h"

namespace {

using tvtest::Pump;

// Says yes to the first question (choose the map folder now?) and records
// everything said and asked.
struct AnsweringSink : tvtest::RecordingSink {
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        return asked.size() == 1;
    }
    std::vector<std::string> asked;
};

// Once the map folder dialog shows, types the folder into its path field
// and presses OK.
class MapFolderChooser {
public:
    explicit MapFolderChooser(std::string folder) : m_folder(std::move(folder))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Choose(); });
        m_timer.Start(50);
    }
    bool Chose() const { return m_chose; }
    wxRect DialogRect() const { return m_rect; }

private:
    static constexpr int kTicksToSettle = 4;

    void Choose()
    {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (!dialog || !dialog->IsModal() || dialog->GetTitle() != "Dossier de la carte")
                continue;
            auto* path = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CFolderBrowser::IDC_PATH));
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            // Where the window manager placed it, once it shows.
            if (!path || !ok || !dialog->IsShownOnScreen() || ++m_ticksShown < kTicksToSettle)
                return;
            m_rect = dialog->GetScreenRect();
            m_timer.Stop();
            path->SetValue(wxString(m_folder.c_str(), *wxConvFileName));
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            m_chose = true;
            ok->GetEventHandler()->ProcessEvent(click);
            return;
        }
    }

    std::string m_folder;
    wxTimer m_timer;
    bool m_chose = false;
    int m_ticksShown = 0;
    wxRect m_rect;
};

std::string Utf8(const char* cp1252)
{
    return FromCp1252(cp1252).utf8_string();
}

class FirstStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_wm = new tvtest::WindowManager;
        if (!s_wm->Start(&s_why))
            return;
        s_map = tvtest::DemoMapFolder();
        if (s_map.empty())
            return;
        s_dir = new tvtest::TempDir;
        setenv("TV_SETTINGS_DIR", s_dir->str().c_str(), 1);
        setenv("TV_DATA_DIR", s_dir->file("donnees").c_str(), 1);
        // The user's address book: one contact to locate at start-up.
        setenv("XDG_DATA_HOME", s_dir->file("xdg").c_str(), 1);
        std::filesystem::create_directories(s_dir->file("xdg/contacts"));
        tvtest::WriteFileBytes(s_dir->file("xdg/contacts/mairie.vcf"),
                               "BEGIN:VCARD\nVERSION:3.0\nUID:mairie\nFN:Mairie de Dijon\n"
                               "ADR;TYPE=WORK:;;Place de la Lib\xC3\xA9ration;Dijon;;21000;France\nEND:VCARD\n");
        // A map folder that no longer exists.
        s_gone = s_dir->file("ancienne-carte");
        tvtest::WriteFileBytes(s_dir->file("machine.reg"),
                               "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" + s_gone +
                                   "\"\n");
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_chooser = new MapFolderChooser(s_map);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite()
    {
        delete s_chooser;
        delete s_dir;
        delete s_wm;
    }

    void SetUp() override
    {
        if (!s_why.empty())
            GTEST_SKIP() << "no window manager: " << s_why;
        ASSERT_FALSE(s_map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
    }

    static inline tvtest::WindowManager* s_wm = nullptr;
    static inline std::string s_why, s_map, s_gone;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline AnsweringSink s_sink;
    static inline MapFolderChooser* s_chooser = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
};

TEST_F(FirstStartTest, A_WithoutAMapItSaysWhereItLookedAndTheFolderDialogSetsTheMapFolder)
{
    ASSERT_EQ(s_sink.asked.size(), 1u);
    const std::string& question = s_sink.asked[0];
    for (const std::string& part : {std::string("Aucune carte n'a \xE9t\xE9 trouv\xE9" "e."), s_gone,
                                    std::string("Ce dossier n'existe pas."), std::string("bash scripts/build-demo-map.sh"),
                                    std::string("Voulez-vous choisir maintenant le dossier de la carte ?")})
        EXPECT_NE(question.find(part), std::string::npos) << part << " in\n" << question;
    EXPECT_TRUE(s_chooser->Chose());
    // With no main window yet, the folder dialog shows in the middle of the
    // screen, not in its corner.
    const wxRect screen = wxGetClientDisplayRect();
    const wxPoint middle = s_chooser->DialogRect().GetPosition() + s_chooser->DialogRect().GetSize() / 2;
    EXPECT_NEAR(middle.x, screen.x + screen.width / 2, 40) << "dialog at " << s_chooser->DialogRect().x;
    EXPECT_NEAR(middle.y, screen.y + screen.height / 2, 40) << "dialog at " << s_chooser->DialogRect().y;

    const std::string machine = tvtest::ReadFileBytes(s_dir->file("machine.reg"));
    EXPECT_NE(machine.find("\"DossierCarto\"=\"" + s_map + "\""), std::string::npos) << machine;
    EXPECT_GT(view->Engine().GetCountries().GetCount(), 0) << "the chosen map was not loaded";
}

// The locating window is whole on the screen when the work starts: where
// its progress bar lies, the screen shows the bar, not what lay under the
// window (a magenta sheet here) as an unpainted window would.
TEST_F(FirstStartTest, B_TheLocatingWindowIsPaintedBeforeTheWorkStarts)
{
    auto* sheet = new wxFrame(nullptr, wxID_ANY, "sous", frame->GetPosition(), frame->GetSize(), wxBORDER_NONE);
    sheet->SetBackgroundColour(wxColour(255, 0, 255));
    sheet->Show();
    for (int i = 0; i < 40 && !sheet->IsShownOnScreen(); ++i)
        Pump(25);
    Pump(300);

    auto* dialog = new CGeocodeProgressDialog(frame, s_sink);
    dialog->SetMode(LocatingMode::AddressBook);
    dialog->ShowPainted();
    // Nothing more is handled from here: the pass would now be at work.
    const wxRect bar(dialog->ProgressBar()->GetScreenPosition(), dialog->ProgressBar()->GetSize());
    wxBitmap bitmap(bar.width, bar.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, bar.width, bar.height, &screen, bar.x, bar.y);
    }
    const wxImage image = bitmap.ConvertToImage();
    int magenta = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            magenta += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255 ? 1 : 0;
    EXPECT_EQ(magenta, 0) << "the window was not painted yet";
    EXPECT_TRUE(dialog->IsShownOnScreen());
    dialog->Destroy();
    sheet->Destroy();
    Pump(100);
}

TEST_F(FirstStartTest, C_TheContactsTreeNamesTheAddressBookForWhatItIs)
{
    CContactsPanel* contacts = frame->SidePanel()->Contacts();
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->Tree()->GetItemText(contacts->OutlookNode()).utf8_string(), "Carnet d'adresses");
    EXPECT_EQ(contacts->Tree()->GetChildrenCount(contacts->OutlookNode(), true), 4u)
        << "the three groups and the contact";
}

// "Charger une base de contacts": the box of bases to buy shows its links,
// each as wide as its text, inside the box.
TEST_F(FirstStartTest, G_TheLoadBaseDialogShowsItsLinksInItsBox)
{
    CLoadContactBaseDialog dialog(frame, s_app->Edition());
    dialog.Layout();
    wxStaticBox* box = nullptr;
    std::vector<CHyperlinkStatic*> links;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* b = dynamic_cast<wxStaticBox*>(child))
            box = b;
        if (auto* l = dynamic_cast<CHyperlinkStatic*>(child))
            links.push_back(l);
    }
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(links.size(), 3u);
    for (CHyperlinkStatic* link : links) {
        const wxRect r = link->GetRect();
        EXPECT_GE(r.width, link->GetTextExtent(link->GetLabel()).x) << link->GetLabel();
        EXPECT_GT(r.height, 8) << link->GetLabel();
        EXPECT_TRUE(box->GetRect().Contains(r)) << link->GetLabel();
    }
}

// "Fermer la base de contacts" is offered only while a base is loaded.
TEST_F(FirstStartTest, H_CloseContactBaseIsOfferedOnlyWithABase)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(WxIdOf(cmd::kCloseContactBase));
    ASSERT_NE(item, nullptr);
    const auto offered = [&] {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Pump(50);
        return item->IsEnabled();
    };
    EXPECT_FALSE(offered());
    CTibravelDoc* doc = frame->Document();
    ASSERT_NE(doc, nullptr);
    doc->OpenContactBase(std::string(TV_BINARY_DIR) + "/shell/Exemples/Demo QVT/demo.qvt");
    EXPECT_TRUE(offered()) << "a base is loaded";
    doc->OnCloseContactBase();
    EXPECT_FALSE(offered());
}

// A real wheel turn over Paris, the pointer kept still: Paris stays under it
// (within 2 pixels) while the scale changes by the square root of 2, in and
// back out.
TEST_F(FirstStartTest, D_TheWheelZoomsAboutThePointUnderThePointer)
{
    tvtest::DesktopInput input;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    wxGLCanvas* canvas = view->GLCanvas();
    ASSERT_NE(canvas, nullptr);
    view->CenterOn(2.5f, 46.6f);
    Pump(200);
    CMapEngine& engine = view->Engine();
    const float parisX = 2.3522f, parisY = 48.8566f;
    float sx = 0, sy = 0;
    engine.MapToScreen(parisX, parisY, sx, sy);
    const int h = canvas->GetClientSize().y;
    const wxPoint client(static_cast<int>(std::lround(sx)), h - 1 - static_cast<int>(std::lround(sy)));
    ASSERT_TRUE(wxRect(canvas->GetClientSize()).Contains(client));
    const wxPoint screen = canvas->ClientToScreen(client);
    input.MoveTo(screen.x, screen.y);
    Pump(300);

    const float root2 = static_cast<float>(std::sqrt(2.0));
    for (const auto& [button, factor] : {std::pair{4u, 1 / root2}, std::pair{5u, root2}}) {
        const float scale = engine.GetScale();
        input.Click(button);
        for (int i = 0; i < 100 && engine.GetScale() == scale; ++i)
            Pump(20);
        Pump(100);
        EXPECT_NEAR(engine.GetScale(), scale * factor, scale * 1e-3f) << "wheel button " << button;
        // The map point now under the pointer, from the frame just drawn.
        float mx = 0, my = 0;
        engine.ScreenToMap(static_cast<float>(client.x), static_cast<float>(h - 1 - client.y), mx, my);
        const mapview::CMapView& v = engine.GetView();
        EXPECT_LE(std::fabs((mx - parisX) * v.PixelsPerUnitX()), 2.0f) << "wheel button " << button;
        EXPECT_LE(std::fabs((my - parisY) * v.PixelsPerUnitY()), 2.0f) << "wheel button " << button;
    }
}

// F1 pressed where no browser and no program of the desktop opens HTML
// pages: the desktop's opener fails without a word, the program says so.
TEST_F(FirstStartTest, E_F1WithNoProgramForHtmlPagesSaysSo)
{
    tvtest::DesktopInput input;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    ASSERT_TRUE(tvtest::WaitUntilActive(frame));
    // A desktop with nothing for HTML: no associations, no browser, no
    // mail-cap entries, no desktop session.
    const std::string empty = s_dir->file("vide");
    std::filesystem::create_directories(empty);
    tvtest::WriteFileBytes(s_dir->file("vide/mailcap"), "");
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        setenv(name, empty.c_str(), 1);
    setenv("BROWSER", "tv-aucun-navigateur", 1);
    setenv("MAILCAPS", s_dir->file("vide/mailcap").c_str(), 1);
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "DBUS_SESSION_BUS_ADDRESS"})
        unsetenv(name);
    const std::string folder = std::string(TV_BINARY_DIR) + "/shell";
    s_app->Services().programFolder = folder;
    s_sink.messages.clear();

    input.Press(XK_F1);
    for (int i = 0; i < 300 && s_sink.messages.empty(); ++i)
        Pump(50);
    ASSERT_EQ(s_sink.messages.size(), 1u) << "F1 said nothing";
    const std::string& text = s_sink.messages[0];
    EXPECT_NE(text.find("L'aide n'a pas pu \xEAtre affich\xE9" "e"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "/aide/Trevolunde.html"), std::string::npos) << text;
}

// The help of each program covers every page of its side panel and the
// paths a new user takes, as the program now takes them: the sales
// folder's clients are searched around one of them from the map's menu,
// and the conversion for Excel shifts no column and guards formulas.
TEST_F(FirstStartTest, F_TheHelpNamesEverySidePanelPageAndWhatANewUserDoes)
{
    const std::string folder = std::string(TV_BINARY_DIR) + "/shell/aide/";
    const struct {
        const char* file;
        std::vector<std::string> has, lacks;
    } helps[] = {
        {"Trevolunde.html",
         {"Charger une base de contacts", "Ouvrir une gestion commerciale", "E-mails, SMS, fax et courriers",
          "Impression et export", "Imprimer la feuille de route", "user.reg", "SaveBase.dat", "Carnet d'adresses",
          "\xC2\xAB Rep\xC3\xA9rage autour de ce client \xC2\xBB"},
         {"en pr\xC3\xA9paration", "Convertir pour Excel", "clients de la gestion commerciale, carnet"}},
        {"QOZ-PLORANDIS.html",
         {"Charger une base de contacts", "Bienvenue et conversion pour Excel",
          "Convertir la base en (.csv) pour Excel...", "E-mails, SMS, fax et courriers", "Impression et export",
          "n'est pas disponible", "user.reg", "SaveBase.dat", "Les colonnes ne se d\xC3\xA9" "calent jamais",
          "re\xC3\xA7oit une apostrophe devant"},
         {"en pr\xC3\xA9paration", "Imprimer la feuille de route", "ne met aucun champ entre",
          "d\xC3\xA9" "cale les colonnes suivantes"}},
    };
    for (const auto& help : helps) {
        const std::string text = tvtest::ReadFileBytes(folder + help.file);
        ASSERT_FALSE(text.empty()) << help.file;
        for (const SidePanelPageInfo& page : kSidePanelPages)
            EXPECT_NE(text.find(Utf8(page.tooltip)), std::string::npos) << page.tooltip << " in " << help.file;
        for (const std::string& part : help.has)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << help.file;
        for (const std::string& part : help.lacks)
            EXPECT_EQ(text.find(part), std::string::npos) << part << " in " << help.file;
    }
}

} // namespace
