// The directory edition in the running program: the welcome dialog at the
// first start and the demonstration base it opens (made by the build from
// real Paris addresses), drawn on the demo map; only .qvt files of the QOZ
// variant; the CSV export from the document and from the load dialog; no
// way into route planning; its own About box.
#include <cerrno>
#include <filesystem>
#include <functional>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "editions/EditionSettings.h"
#include "editions/directory/BaseCsvExport.h"
#include "editions/directory/WelcomeStep.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/style/MapFormat.h"
#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "platform/settings/FileMessages.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/FrameText.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/LoadContactBaseDialog.h"
#include "app/ui/SidePanel.h"
#include "app/ui/WelcomeDialog.h"
#include "app/framecore/CommandRules.h"
#include "shell/view/TibravelDoc.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/FileFaults.h"
#include "tests/support/RecordingSink.h"

namespace {

using tvtest::Pump;

// Two companies given out of post-code order; the load sorts them.
const char kCsv[] = "SIRET;Nom;Enseigne;Date cr\xE9" "ation;Adresse;CP;Ville;Pays;Tel;E-mail;NAF\r\n"
                    "00000000000001;Zinc du Marais;Le Zinc;01/02/2003;10 rue de Rivoli;75004;Paris;France;"
                    "01 00 00 00 10;;5630Z\r\n"
                    ";Atelier Dijonnais;;;8 rue Rameau;21000;Dijon;France;;atelier@exemple.fr;\r\n";
const char kExported[] =
    "SIRET;Nom;Enseigne;Forme juridique;Capital social;Date cr\xE9" "ation;Dirigeant;Compl\xE9ment d'adresse;"
    " Adresse;BP;CP;Ville;Pays;Tel;Fax;Mobile;E-mail;NAF;Label NAF;Effectif;Chiffre d'affaires;\r\n"
    "_;Atelier Dijonnais;;;;_ ;;;8 rue Rameau;_;_21000;Dijon;France;_;_;_;_atelier@exemple.fr;;;_;_;\r\n"
    "_00000000000001;Zinc du Marais;Le Zinc;;;_01/02/2003 ;;;10 rue de Rivoli;_;_75004;Paris;France;"
    "_01 00 00 00 10;_;_;_;5630Z;;_;_;\r\n";
// A one-company base converted from disk while another is loaded.
const char kOtherCsv[] = "Nom;Adresse;CP;Ville;Pays\r\nLibrairie Lyonnaise;;69001;Lyon;France\r\n";

const std::string kUserKey = std::string("Software\\Dravelin\\") + kDirectoryEdition.productKey;

std::string DemoMap()
{
    const char* folder = std::getenv("TV_DEMO_MAP");
    return folder && *folder ? folder : TV_BUILD_DIR "/demo-map";
}
std::string ProgramFolder()
{
    return TV_BUILD_DIR "/shell";
}

// What the welcome dialog showed, and how the test answers it.
struct WelcomeWatch {
    int shown = 0;
    std::string title;
    std::vector<std::string> texts; // 1080, 1081, 1083
    bool tick = false;              // "Ne plus afficher cette fenêtre"
    int press = CWelcomeDialog::kLoadExampleId;
};

// Runs command; the first modal dialog it opens is given to inspect, then
// ended with Cancel unless inspect ended it.
void WithModal(const std::function<void()>& command, const std::function<void(wxDialog&)>& inspect)
{
    wxTimer timer;
    bool seen = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (seen || !dialog || !dialog->IsModal())
                continue;
            seen = true;
            timer.Stop();
            inspect(*dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            return;
        }
    });
    timer.Start(40);
    command();
    timer.Stop();
    EXPECT_TRUE(seen) << "no modal dialog";
}

class DirectoryEditionTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        s_mapPresent = std::filesystem::is_directory(DemoMap() + "/Pays/France");
        std::string map = DemoMap();
        if (!s_mapPresent) {
            map = s_dir->file("carto");
            basetest::WriteProgramMap(map);
        }
        setenv("TV_SETTINGS_DIR", s_dir->str().c_str(), 1);
        setenv("TV_DATA_DIR", s_dir->file("donnees").c_str(), 1);
        tvtest::WriteFileBytes(s_dir->file("machine.reg"), "[SOFTWARE\\Dravelin\\QOZ-PLORANDIS\\Mirelune\\Settings]\n"
                                                           "\"DossierCarto\"=\"" + map + "\"\n");
        // Paris at 2 m per pixel in the streets' format; no IniFlag: a first start.
        tvtest::WriteFileBytes(s_dir->file("user.reg"),
                               "[" + kUserKey + "\\Mirelune]\n\"Position2D\"=\"0,WGS84,2.0000,+2.350000,+48.856000\"\n"
                               "\"Format2D\"=\"1\"\n\"EtatPays\"=\"1,1,1,0,\"\n");
        s_qvtMade = MakeFixtures();
        s_app = new CTibravelApp(kDirectoryEdition);
        s_app->SetMessageSink(&s_said);
        // The demonstration base lies in the programs' folder of the build.
        s_app->SetBeforeAddressBook([] { s_app->Services().programFolder = ProgramFolder(); });
        s_app->SetWelcomeRunner(AnswerWelcome);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    static bool MakeFixtures()
    {
        tvtest::WriteFileBytes(s_dir->file("base.csv"), kCsv);
        tvtest::WriteFileBytes(s_dir->file("other.csv"), kOtherCsv);
        bool made = true;
        for (const auto& [csv, qvt, tag] : {std::tuple{"base.csv", "qoz.qvt", "QOZ"}, {"base.csv", "wub.qvt", "WUB"},
                                            {"other.csv", "other.qvt", "QOZ"}, {"base.csv", "QOZ.QVT", "QOZ"}}) {
            std::ostringstream out, err;
            made = made && RunQvtTool({"csv2qvt", s_dir->file(csv), s_dir->file(qvt), "--tag", tag}, out, err) == 0;
        }
        return made;
    }

    static int AnswerWelcome(CWelcomeDialog& dialog)
    {
        WelcomeWatch& w = s_welcome;
        ++w.shown;
        w.title = ToCp1252(dialog.GetTitle());
        w.texts.clear();
        for (int id : {1080, 1081, 1083})
            if (auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(id)))
                w.texts.push_back(ToCp1252(text->GetLabel()));
        dialog.CallAfter([&dialog, &w] {
            auto* box = tvtest::Control<wxCheckBox>(&dialog, CWelcomeDialog::kDontShowId);
            box->SetValue(w.tick);
            tvtest::Notify(box, wxEVT_CHECKBOX, w.tick);
            tvtest::Press(&dialog, w.press);
        });
        return dialog.ShowModal();
    }

    void SetUp() override
    {
        ProgramWithBase::SetUp();
        s_said.messages.clear();
    }

    std::string IniFlag()
    {
        CRegistrySettings settings;
        settings.SetKey(HKEY_CURRENT_USER, kUserKey.c_str());
        return settings.GetString("Mirelune", "IniFlag", "(absent)");
    }
    void SetIniFlag(const char* value)
    {
        CRegistrySettings settings;
        settings.SetKey(HKEY_CURRENT_USER, kUserKey.c_str());
        settings.SetString("Mirelune", "IniFlag", value);
    }
    void LoadFixture(const char* file)
    {
        frame->SetBaseFileChooser([this, file](std::string& path) {
            path = s_dir->file(file);
            return true;
        });
        Command(cmd::kLoadContactBase);
    }
    bool Enabled(int command) const { return GetCommandState(command, frame->CommandContext()).enabled; }

    static inline bool s_mapPresent = false;
    static inline WelcomeWatch s_welcome;
    static inline tvtest::RecordingSink s_said;
};

// First in the suite: what the start-up did.
TEST_F(DirectoryEditionTest, FirstStartWelcomesAndOpensTheDemonstrationBase)
{
    EXPECT_EQ(s_welcome.shown, 1);
    EXPECT_EQ(s_welcome.title, "Qoz-Plorandis");
    EXPECT_EQ(s_welcome.texts,
              (std::vector<std::string>{"Bienvenue,", "Un fichier de d\xE9monstration vous permet d'\xE9valuer le logiciel.",
                                        "Souhaitez-vous charger le fichier des Glenvik fourni en exemple ?"}));
    EXPECT_EQ(IniFlag(), "1") << "shown again at the next start";
    if (!std::filesystem::exists(CWelcomeStep::DemoBasePath(ProgramFolder())))
        GTEST_SKIP() << "no demonstration base (the build makes it from ../shared/data)";

    CTibravelDoc* doc = frame->Document();
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(ToCp1252(frame->GetTitle()), "Qoz-Plorandis - demo.qvt");
    const CContactBase* base = frame->ContactBase();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetCount(), 10);
    EXPECT_EQ(base->GetKind(), 2);
    for (int i = 0; i < base->GetCount(); ++i)
        EXPECT_EQ(std::string(base->GetRecord(i)->name).rfind("Exemple - ", 0), 0u) << base->GetRecord(i)->name;
    if (!s_mapPresent)
        GTEST_SKIP() << "demo map absent (" << DemoMap() << "): scripts/build-demo-map.sh";

    // Every company on its street in Paris, drawn in its level's colour.
    for (int i = 0; i < base->GetCount(); ++i) {
        const ContactBaseRecord& r = *base->GetRecord(i);
        EXPECT_EQ(r.level, 6) << r.name << " " << r.address;
        EXPECT_NEAR(r.x, 2.345, 0.03) << r.name;
        EXPECT_NEAR(r.y, 48.86, 0.02) << r.name;
        view->CenterOn(r.x, r.y);
        Pump(100);
        EXPECT_TRUE(ColourNear(PixelOf(r.x, r.y), mapres::LevelColour(r.level))) << r.name;
    }
    // 10 rue de Rivoli, as the Base Adresse Nationale places it.
    const ContactBaseRecord* rivoli = Find("Exemple - Boulangerie du Marais");
    ASSERT_NE(rivoli, nullptr);
    EXPECT_NEAR(rivoli->x, 2.3604, 0.002);
    EXPECT_NEAR(rivoli->y, 48.8555, 0.002);
}

// With the format's client names on, the companies carry their name plates;
// the first edition's engine never names them.
TEST_F(DirectoryEditionTest, CompaniesAreNamedWhenTheFormatNamesClients)
{
    if (!s_mapPresent) // the plates are drawn in a texture font of the map: the test map has none
        GTEST_SKIP() << "demo map absent (" << DemoMap() << "): scripts/build-demo-map.sh";
    LoadFixture("qoz.qvt");
    const CContactBase* base = frame->ContactBase();
    ASSERT_NE(base, nullptr);
    const ContactBaseRecord* shown = nullptr;
    for (int i = 0; i < base->GetCount() && !shown; ++i)
        if (base->GetRecord(i)->level > 1)
            shown = base->GetRecord(i);
    ASSERT_NE(shown, nullptr) << "no company located on the map";
    CMapFormat* format = view->Engine().FindFormat(view->GetFormatId());
    ASSERT_NE(format, nullptr);
    const uint8_t savedNames = format->showClientNames;
    // Pixels of the plates' colour around the company.
    auto plates = [&] {
        view->CenterOn(shown->x, shown->y);
        Pump(100);
        EXPECT_TRUE(tvtest::UntilFrameShown(*view)) << "the map's frame was not shown";
        EXPECT_TRUE(view->Engine().GetContext().MakeCurrent());
        const wxPoint at = PixelOf(shown->x, shown->y);
        constexpr int kSide = 161;
        std::vector<uint8_t> px(kSide * kSide * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(at.x - kSide / 2, canvas->GetClientSize().y - 1 - at.y - kSide / 2, kSide, kSide, GL_RGB,
                     GL_UNSIGNED_BYTE, px.data());
        int count = 0;
        for (std::size_t i = 0; i < px.size(); i += 3)
            count += px[i] == 220 && px[i + 1] == 245 && px[i + 2] == 255;
        return count;
    };
    format->showClientNames = 0;
    EXPECT_EQ(plates(), 0);
    format->showClientNames = 1;
    EXPECT_GT(plates(), 20);
    view->Engine().SetContactBaseNamedWithClients(false); // as the first edition runs it
    EXPECT_EQ(plates(), 0);
    view->Engine().SetContactBaseNamedWithClients(true);
    format->showClientNames = savedNames;
}

TEST_F(DirectoryEditionTest, WelcomeFollowsIniFlagAndTheCheckBox)
{
    CTibravelDoc* doc = frame->Document();
    struct Step {
        const char* name;
        const char* flagBefore; // null: as left by the step before
        bool tick;
        int press;
        bool shown, baseOpened;
        const char* flagAfter;
    } steps[] = {
        {"Fermer with the box ticked", "1", true, CWelcomeDialog::kCloseId, true, false, "0"},
        {"no dialog once ticked", nullptr, false, CWelcomeDialog::kLoadExampleId, false, false, "0"},
        {"a text whose number is 0", "abc", false, CWelcomeDialog::kLoadExampleId, false, false, "abc"},
        {"Charger l'exemple without the box", "2", false, CWelcomeDialog::kLoadExampleId, true, true, "2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Command(cmd::kCloseContactBase);
        if (s.flagBefore)
            SetIniFlag(s.flagBefore);
        s_welcome.tick = s.tick;
        s_welcome.press = s.press;
        const int before = s_welcome.shown;
        s_app->RunWelcomeStep();
        EXPECT_EQ(s_welcome.shown - before, s.shown ? 1 : 0);
        const bool demo = std::filesystem::exists(CWelcomeStep::DemoBasePath(ProgramFolder()));
        EXPECT_EQ(doc->IsBaseLoaded(), s.baseOpened && demo);
        EXPECT_EQ(IniFlag(), s.flagAfter);
    }
    // A missing demonstration file fails as any open does; start-up goes on.
    Command(cmd::kCloseContactBase);
    const std::string folder = s_app->Services().programFolder;
    s_app->Services().programFolder = s_dir->file("ailleurs");
    s_welcome.press = CWelcomeDialog::kLoadExampleId;
    s_app->RunWelcomeStep();
    s_app->Services().programFolder = folder;
    EXPECT_FALSE(doc->IsBaseLoaded());
    EXPECT_EQ(frame->ContactBase(), nullptr);
}

// Only .qvt files of the QOZ variant open, their extension in any case.
// Any other file is named in one message with what is wrong with it, and
// the loaded base, its page and the title stay as they were.
TEST_F(DirectoryEditionTest, OnlyQozBasesOpenAndAnyOtherFileIsNamedInOneMessage)
{
    // The first edition opens the WUB file that this one refuses.
    CContactBase first(s_dir->path() / "premiere");
    EXPECT_TRUE(first.LoadBaseFile(s_dir->file("wub.qvt").c_str()));

    LoadFixture("qoz.qvt");
    tvtest::TempDir badDir;
    std::vector<contacttest::BadBaseFile> bad = contacttest::WriteBadBaseFiles(badDir);
    bad.push_back({"a first edition CSV", s_dir->file("base.csv"), {}, {BaseFileProblem::kWrongType}});
    ExpectEachRefusedAndTheBaseKept(bad, kDirectoryEdition, s_said);

    // A base whose name is in capitals opens as any other.
    s_said.messages.clear();
    LoadFixture("QOZ.QVT");
    EXPECT_TRUE(frame->Document()->IsBaseLoaded());
    EXPECT_EQ(frame->ContactBase()->GetCount(), 2);
    EXPECT_EQ(ToCp1252(frame->GetTitle()), "Qoz-Plorandis - QOZ.QVT");
    EXPECT_TRUE(s_said.messages.empty());
}

TEST_F(DirectoryEditionTest, TheLoadedBaseIsExportedAsCsv)
{
    Command(cmd::kCloseContactBase);
    EXPECT_FALSE(Enabled(cmd::kExportBaseCsv)) << "no base loaded";
    LoadFixture("qoz.qvt");
    ASSERT_TRUE(frame->Document()->IsBaseLoaded());
    EXPECT_TRUE(Enabled(cmd::kExportBaseCsv));

    const std::string target = s_dir->file("export.csv");
    tvtest::WriteFileBytes(target, std::string(3000, 'x')); // replaced, not appended to
    std::string chosen = target;
    frame->SetCsvExportChooser([&chosen](std::string& path) {
        path = chosen;
        return true;
    });
    Command(cmd::kExportBaseCsv);
    EXPECT_EQ(tvtest::ReadFileBytes(target), kExported);
    EXPECT_TRUE(s_said.messages.empty());

    // A file that cannot be created: nothing written, and the user is told.
    chosen = s_dir->file("absent/export.csv");
    Command(cmd::kExportBaseCsv);
    EXPECT_FALSE(std::filesystem::exists(s_dir->path() / "absent"));
    ASSERT_EQ(s_said.messages.size(), 1u);
    EXPECT_NE(s_said.messages[0].find("n'a pas pu \xEAtre \xE9" "crit"), std::string::npos);

    // A full disk: the export already there stays whole, and the user is told why.
    chosen = target;
    {
        tvtest::FullDisk full;
        Command(cmd::kExportBaseCsv);
    }
    EXPECT_EQ(tvtest::ReadFileBytes(target), kExported);
    ASSERT_EQ(s_said.messages.size(), 2u);
    EXPECT_EQ(s_said.messages[1], FileWriteFailedText(target, ENOSPC));

    // A name typed without extension writes "<name>.csv"; when that file is
    // there already, replacing it is asked first (the dialog asked about the
    // name as typed), and a No keeps it.
    chosen = s_dir->file("sans");
    Command(cmd::kExportBaseCsv);
    EXPECT_EQ(tvtest::ReadFileBytes(s_dir->file("sans.csv")), kExported);
    EXPECT_FALSE(std::filesystem::exists(s_dir->file("sans")));
    tvtest::WriteFileBytes(s_dir->file("sans.csv"), "ancien");
    Command(cmd::kExportBaseCsv);
    ASSERT_EQ(s_said.messages.size(), 3u);
    EXPECT_EQ(s_said.messages[2], "Le fichier " + s_dir->file("sans.csv") + " existe d\xE9j\xE0.\n\nVoulez-vous le remplacer ?");
    EXPECT_EQ(tvtest::ReadFileBytes(s_dir->file("sans.csv")), "ancien");
    frame->SetCsvExportChooser(nullptr);
}

TEST_F(DirectoryEditionTest, ConvertForExcelFromTheLoadDialogLeavesTheLoadedBase)
{
    LoadFixture("qoz.qvt");
    const CContactBase* loaded = frame->ContactBase();
    ASSERT_NE(loaded, nullptr);
    const uint64_t generation = loaded->GetGeneration();
    const std::string title = ToCp1252(frame->GetTitle());

    struct Case {
        const char* source;
        bool written;
    } cases[] = {{"wub.qvt", false}, {"other.qvt", true}};
    s_said.messages.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A name typed without extension: ".csv" is added.
        const std::string source = c.source;
        const std::string chosen = s_dir->file(source.substr(0, source.find('.')) + "-excel");
        const std::string target = chosen + ".csv";
        frame->SetConvertSourceChooser([&](std::string& path) {
            path = s_dir->file(c.source);
            return true;
        });
        frame->SetCsvExportChooser([&](std::string& path) {
            path = chosen;
            return true;
        });
        frame->SetBaseFileChooser(nullptr); // the real load dialog
        bool linkSeen = false;
        WithModal([this] { Command(cmd::kLoadContactBase); }, [&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetId(), 423);
            auto* link = dynamic_cast<CHyperlinkStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kPartnersLinkId));
            linkSeen = link && link->State().Url().find("/rechercheMulticritere?origine=") != std::string::npos;
            tvtest::Press(&dialog, CLoadContactBaseDialog::kConvertId);
            EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
        });
        EXPECT_TRUE(linkSeen);
        EXPECT_EQ(std::filesystem::exists(target), c.written);
        EXPECT_FALSE(std::filesystem::exists(chosen));
        // A base of the other edition is named in one message.
        EXPECT_EQ(s_said.messages.size(), c.written ? 0u : 1u);
        s_said.messages.clear();
        if (c.written) {
            EXPECT_EQ(tvtest::ReadFileBytes(target),
                      ContactBaseCsvHeader() + "_;Librairie Lyonnaise;;;;_ ;;;;_;_69001;Lyon;France;_;_;_;_;;;_;_;\r\n");
        }
        // The document's base, its map and its title are as they were.
        EXPECT_EQ(frame->ContactBase(), loaded);
        EXPECT_EQ(loaded->GetGeneration(), generation);
        EXPECT_EQ(loaded->GetCount(), 2);
        EXPECT_EQ(ToCp1252(frame->GetTitle()), title);
    }
    frame->SetConvertSourceChooser(nullptr);
    frame->SetCsvExportChooser(nullptr);
}

TEST_F(DirectoryEditionTest, NoWayIntoRoutePlanning)
{
    EXPECT_EQ(const_cast<COwnerDrawMenu&>(frame->Menu()).FindCommand(cmd::kRoutePlanning), nullptr);
    EXPECT_FALSE(Enabled(cmd::kRoutePlanning));
    Command(cmd::kReperage);
    CSidePanel* panel = frame->SidePanel();
    ASSERT_EQ(panel->Current(), 2);
    Command(cmd::kRoutePlanning);
    EXPECT_EQ(panel->Current(), 2);
    panel->SelectPage(3);
    EXPECT_EQ(panel->Current(), 2);

    // The map's context menu: "Ajouter une étape" greyed and inert.
    const wxPoint at(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(at);
    canvas->GetEventHandler()->ProcessEvent(move);
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
    menu.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(menu);
    ASSERT_NE(view->ContextMenu(), nullptr);
    const auto* item = view->ContextMenu()->GetSubMenu(0)->FindCommand(32843);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->flags & MF_GRAYED, 0u);
    ASSERT_NE(view->ContextPopup(), nullptr);
    EXPECT_FALSE(view->ContextPopup()->Choose(3));
    view->ContextPopup()->Dismiss();
    view->RunCommand(32843);
    EXPECT_EQ(panel->Current(), 2);
    EXPECT_TRUE(s_said.messages.empty());
}

TEST_F(DirectoryEditionTest, TheAboutBoxIsItsOwn)
{
    EXPECT_TRUE(Enabled(cmd::kAbout));
    std::string caption, url;
    WithModal([this] { Command(cmd::kAbout); }, [&](wxDialog& dialog) {
        caption = ToCp1252(dialog.GetTitle());
        if (auto* link = dynamic_cast<CHyperlinkStatic*>(dialog.FindWindow(CAboutDialog::kMakerLinkId)))
            url = link->State().Url();
    });
    EXPECT_EQ(caption, "A propos de Qoz-Plorandis");
    EXPECT_EQ(url, MakerSiteOf(kDirectoryEdition).url);
    // The window's icon is the edition's: orange around the directory's hexagon.
    const wxIconBundle icons = frame->GetIcons();
    ASSERT_FALSE(icons.IsEmpty());
    const wxIcon icon = icons.GetIcon(wxSize(32, 32));
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    const wxImage image = wxBitmap(icon).ConvertToImage();
    EXPECT_EQ(image.GetRed(4, 16), 240);
    EXPECT_EQ(image.GetGreen(4, 16), 130);
    EXPECT_EQ(image.GetBlue(4, 16), 0);
    const wxImage firstIcon = wxBitmap(ProgramIcons(kFirstEdition).GetIcon(wxSize(32, 32))).ConvertToImage();
    EXPECT_EQ(firstIcon.GetGreen(4, 16), 170) << "the first edition's own colour";
    // The first edition's has no link.
    CAboutDialog first(frame, kFirstEdition);
    EXPECT_EQ(first.FindWindow(CAboutDialog::kMakerLinkId), nullptr);
    EXPECT_EQ(ToCp1252(first.GetTitle()), "A propos de Venturalis");
}

} // namespace
