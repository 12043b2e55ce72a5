// A contact base in the running program: a .qvt made by qvttool from a CSV of
// French addresses, loaded through the document's command on the geocoder's
// small map, located with the progress dialog, its companies drawn on the map
// and named in the hover bubble; closed, then loaded again from the cache.
#include <filesystem>
#include <memory>

#include <wx/listctrl.h>
#include <wx/timer.h>

#include "shell/controls/SkinStatic.h"
#include "editions/EditionSettings.h"
#include "shell/controls/HyperlinkStatic.h"
#include "app/ui/FrameText.h"
#include "app/ui/LoadContactBaseDialog.h"
#include "app/ui/TownChoiceDialog.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/SpreadsheetCsv.h"
#include "tools/mapres/Markers.h"

namespace {

using tvtest::Pump;
using basetest::Company;
using basetest::Counters;

// Windows-1252, as a spreadsheet of the program's users writes it.
const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                    "Boulangerie de la Libert\xE9;12 rue de la Libert\xE9;21000;Dijon;France;03 80 30 12 12\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;;03 80 41 00 00\r\n"
                    "Mairie;;21850;Saint-Apollinaire;France;03 80 72 99 00\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France;03 80 30 00 08\r\n";

const Company kCompanies[] = {
    {"Atelier Rameau", "03 80 30 00 08", 6},
    {"Boulangerie de la Libert\xE9", "03 80 30 12 12", 6},
    {"Garage Carnot", "03 80 41 00 00", 5},
    {"Mairie", "03 80 72 99 00", 4},
};

class ContactBaseLoadingTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        s_mapWritten = StartOnTestMap(kCsv);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_mapWritten) << "the fixture's map could not be written";
        ProgramWithBase::SetUp();
    }

    // The file loaded through the document's command; what the program said.
    std::vector<std::string> LoadCsv(const std::string& csv)
    {
        std::vector<std::string> said;
        s_sink.kept = &said;
        frame->SetBaseFileChooser([&csv](std::string& path) {
            path = csv;
            return true;
        });
        Command(cmd::kLoadContactBase);
        s_sink.kept = nullptr;
        return said;
    }

    static inline bool s_mapWritten = false;
};

TEST_F(ContactBaseLoadingTest, LoadLocateDrawNameCloseAndLoadFromTheCache)
{
    Command(cmd::kLoadContactBase);
    EXPECT_EQ(chooserCalls, 1);
    CTibravelDoc* doc = frame->Document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsBaseLoaded());
    ASSERT_EQ(frame->ContactBase(), doc->ContactBase());
    EXPECT_EQ(frame->GetTitle(), "Venturalis - base.qvt");

    // The progress dialog of the pass, over a disabled window, with the
    // final counters; afterwards the window is back.
    EXPECT_EQ(shownCaption, "Localisation des contacts...");
    EXPECT_EQ(shownCounts, (Counters{"0", "0", "0", "0", "1", "1", "2"}));
    EXPECT_FALSE(frameEnabledDuringPass);
    EXPECT_TRUE(busyDuringPass);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);
    EXPECT_EQ(frame->LocatingPassUi().Dialog(), nullptr);

    const CContactBase* base = doc->ContactBase();
    ASSERT_EQ(base->GetCount(), 4);
    EXPECT_EQ(base->GetLastCounts().cacheHits, 0);
    // Sorted by name; each at its level, drawn on the map as a square of its
    // level's colour and named with its phone in the hover bubble.
    for (int i = 0; i < 4; ++i) {
        const ContactBaseRecord* r = base->GetRecord(i);
        EXPECT_STREQ(r->name, kCompanies[i].name);
        EXPECT_EQ(r->level, kCompanies[i].level) << r->name;
    }
    const ContactBaseRecord* liberte = Find(kCompanies[1].name);
    ASSERT_NE(liberte, nullptr);
    // Number 12 lies on the first part of the street (2 to 20).
    EXPECT_GT(liberte->x, geotest::kLiberteA.x0);
    EXPECT_LT(liberte->x, geotest::kLiberteA.x1);
    EXPECT_NEAR(liberte->y, geotest::kLiberteA.y0, 0.0005);

    for (const Company& c : kCompanies) {
        const ContactBaseRecord* r = Find(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        ExpectDrawnAndNamed(c, *r);
    }

    // The contacts panel's switch off: neither drawn nor named.
    const ContactBaseRecord* carnot = Find("Garage Carnot");
    const float cx = carnot->x, cy = carnot->y;
    doc->ContactBase()->displayChecked = false;
    view->CenterOn(cx, cy);
    Pump(100);
    EXPECT_FALSE(ColourNear(PixelOf(cx, cy), mapres::LevelColour(5)));
    Hover(PixelOf(cx, cy));
    EXPECT_EQ(view->LastHover().company, nullptr);
    doc->ContactBase()->displayChecked = true;

    // Closed: nothing drawn, the empty title.
    Command(cmd::kCloseContactBase);
    EXPECT_FALSE(doc->IsBaseLoaded());
    EXPECT_EQ(frame->ContactBase(), nullptr);
    EXPECT_EQ(frame->GetTitle(), "Venturalis - Vide");
    view->CenterOn(cx, cy);
    Pump(100);
    EXPECT_FALSE(ColourNear(PixelOf(cx, cy), mapres::LevelColour(5)));

    // Loaded again: every address from the cache, the same places.
    Command(cmd::kLoadContactBase);
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase()->GetLastCounts().cacheHits, 4);
    EXPECT_EQ(shownCounts, (Counters{"0", "0", "0", "0", "1", "1", "2"}));
    const ContactBaseRecord* again = Find("Garage Carnot");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->x, cx);
    EXPECT_EQ(again->y, cy);
}

// A load draws the map once, as it ends, with the companies: over the base
// loaded, and after a close. (Letting go of the base before the read drew
// it once more, without them.)
TEST_F(ContactBaseLoadingTest, ALoadDrawsTheMapOnceWithTheCompanies)
{
    Command(cmd::kLoadContactBase);
    const ContactBaseRecord* carnot = Find("Garage Carnot");
    ASSERT_NE(carnot, nullptr);
    const float cx = carnot->x, cy = carnot->y;
    view->CenterOn(cx, cy);
    Pump(100);
    const struct {
        const char* name;
        bool closedFirst;
    } cases[] = {{"over the base loaded", false}, {"after a close", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.closedFirst) {
            Command(cmd::kCloseContactBase);
            ASSERT_FALSE(ColourNear(PixelOf(cx, cy), mapres::LevelColour(5)));
        }
        const int renders = view->FullRenderCount();
        Command(cmd::kLoadContactBase);
        ASSERT_TRUE(frame->Document()->IsBaseLoaded());
        EXPECT_EQ(view->FullRenderCount() - renders, 1);
        EXPECT_TRUE(ColourNear(PixelOf(cx, cy), mapres::LevelColour(5)));
    }
}

// A CSV whose rows a spreadsheet left with a stray quote and empty rows:
// the companies after the quote are loaded and located, the empty rows are
// none, and the user reads one message naming the line set aside.
TEST_F(ContactBaseLoadingTest, ACsvWithAnUnclosedQuoteAndEmptyRowsLoadsItsCompaniesWithOneMessage)
{
    const std::string csv = s_dir->file("guillemet.csv");
    tvtest::WriteFileBytes(csv, "Nom;Adresse;Code postal;Ville\r\n"
                                "\"Sans fin;12 rue de la Libert\xE9;21000;Dijon\r\n"
                                "Atelier Rameau;8 rue Rameau;21000;Dijon\r\n;;;\r\n\r\n" +
                                    std::string(10000, '\n'));
    EXPECT_EQ(LoadCsv(csv), std::vector<std::string>{"Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 "
                                                      "(ligne 2)."});
    CTibravelDoc* doc = frame->Document();
    ASSERT_TRUE(doc->IsBaseLoaded());
    ASSERT_EQ(doc->ContactBase()->GetCount(), 1);
    EXPECT_STREQ(doc->ContactBase()->GetRecord(0)->name, "Atelier Rameau");
    EXPECT_EQ(doc->ContactBase()->GetRecord(0)->level, 6);
    Command(cmd::kCloseContactBase);
}

// The companies a user keeps in a spreadsheet, saved as each spreadsheet
// saves them, loaded through the document's command: every company whole,
// its phone and e-mail read under the titles French files give them.
TEST_F(ContactBaseLoadingTest, ASpreadsheetFileOfEveryFormLoadsItsCompaniesWhole)
{
    const std::vector<std::vector<std::string>> table = {
        {"Nom", "Adresse", "Code postal", "Ville", "T\xC9L\xC9PHONE", "M\xE9l"},
        {"Caf\xE9; Bar du Coin", "12 rue de la Libert\xE9", "21000", "Dijon", "03 80 30 12 12", "cafe@exemple.fr"},
        {"Atelier \"Le Grand\" Bleu", "8 rue Rameau", "21000", "Dijon", "03 80 30 00 08", ""},
        {"Soci\xE9t\xE9 G\xE9n\xE9rale", "B\xE2timent A\nboulevard Carnot", "21000", "Dijon", "", "sg@exemple.fr"},
    };
    for (const tvtest::SpreadsheetFormCase& form : tvtest::SpreadsheetForms()) {
        SCOPED_TRACE(form.name);
        const std::string csv = s_dir->file("tableur.csv");
        tvtest::WriteFileBytes(csv, tvtest::SaveAs(form.form, table));
        EXPECT_EQ(LoadCsv(csv), std::vector<std::string>{});
        CTibravelDoc* doc = frame->Document();
        ASSERT_TRUE(doc->IsBaseLoaded());
        const CContactBase* base = doc->ContactBase();
        ASSERT_EQ(base->GetCount(), 3);
        // In name order.
        EXPECT_STREQ(base->GetRecord(0)->name, "Atelier \"Le Grand\" Bleu");
        EXPECT_STREQ(base->GetRecord(0)->phone, "03 80 30 00 08");
        EXPECT_STREQ(base->GetRecord(1)->name, "Caf\xE9; Bar du Coin");
        EXPECT_STREQ(base->GetRecord(1)->email, "cafe@exemple.fr");
        EXPECT_EQ(base->GetRecord(1)->level, 6);
        EXPECT_STREQ(base->GetRecord(2)->name, "Soci\xE9t\xE9 G\xE9n\xE9rale");
        EXPECT_STREQ(base->GetRecord(2)->address, "B\xE2timent A boulevard Carnot");
        EXPECT_STREQ(base->GetRecord(2)->email, "sg@exemple.fr");
        Command(cmd::kCloseContactBase);
    }
}

TEST_F(ContactBaseLoadingTest, StartupArgumentAndGeocodeAddressThroughTheFrame)
{
    // "<base>" reaches the document as the start-up does.
    CTibravelDoc* doc = frame->Document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->OpenContactBase(""));
    EXPECT_EQ(frame->GetTitle(), "Venturalis - Vide");
    // A file name in the file system's encoding is shown as such.
    const std::string accented = s_dir->file("Soci\xC3\xA9t\xC3\xA9.qvt");
    std::filesystem::copy_file(s_dir->file("base.qvt"), accented, std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(doc->OpenContactBase(accented));
    EXPECT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Venturalis - Soci\xC3\xA9t\xC3\xA9.qvt"));

    // A spreadsheet's CSV is read from the chosen file itself.
    EXPECT_TRUE(doc->OpenContactBase(s_dir->file("base.csv")));
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase()->GetKind(), CContactBase::kKindCsv);
    EXPECT_EQ(doc->ContactBase()->GetCount(), 4);
    EXPECT_EQ(frame->GetTitle(), "Venturalis - base.csv");
    EXPECT_TRUE(doc->OpenContactBase(s_dir->file("base.qvt")));
    EXPECT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase()->GetKind(), CContactBase::kKindQvt);

    // The frame's geocoding: the view's target marker and centring.
    AddressQuery query{"30 rue de la Libert\xE9", "21000", "Dijon", "France"};
    AddressLocation out;
    EXPECT_EQ(frame->GeocodeAddress(query, out, false, true), 0);
    EXPECT_EQ(out.level, 6);
    EXPECT_NEAR(view->Engine().GetView().CenterX(), out.x, 1e-5);
    EXPECT_NEAR(view->Engine().GetView().CenterY(), out.y, 1e-5);
    EXPECT_FALSE(s_app->Services().busy);

    // Esc pressed while busy is the search's abort flag; the next search
    // starts without it.
    s_app->Services().busy = true;
    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    s_app->FilterEvent(esc);
    s_app->Services().busy = false;
    EXPECT_TRUE(s_app->AbortFlag().load());
    EXPECT_TRUE(s_app->Geocoder().AbortRequested());
    EXPECT_EQ(frame->GeocodeAddress(query, out), 0);
    EXPECT_EQ(out.level, 6);
    EXPECT_FALSE(s_app->AbortFlag().load());
}

// Files that give no base, each picked from the menu and given at start-up:
// one message names the file and what is wrong with it; the loaded base,
// the contacts page and the title stay as they were.
TEST_F(ContactBaseLoadingTest, AFileThatIsNoBaseIsNamedInOneMessageAndTheLoadedBaseStays)
{
    tvtest::RecordingSink said;
    const SinkGuard quietAgain = SpeakTo(&said);
    Command(cmd::kLoadContactBase); // base.qvt
    tvtest::TempDir badDir;
    ExpectEachRefusedAndTheBaseKept(contacttest::WriteBadBaseFiles(badDir), kFirstEdition, said);

    // A base whose name is in capitals loads as any other.
    said.messages.clear();
    std::filesystem::copy_file(s_dir->file("base.qvt"), s_dir->file("UPPER.QVT"),
                               std::filesystem::copy_options::overwrite_existing);
    frame->SetBaseFileChooser([](std::string& path) {
        path = s_dir->file("UPPER.QVT");
        return true;
    });
    Command(cmd::kLoadContactBase);
    CContactsPanel* contacts = frame->SidePanel()->Contacts();
    ASSERT_TRUE(frame->Document()->IsBaseLoaded());
    EXPECT_EQ(frame->ContactBase()->GetCount(), 4);
    EXPECT_EQ(frame->GetTitle(), "Venturalis - UPPER.QVT");
    EXPECT_EQ(contacts->Tree()->GetItemText(contacts->BaseNode()), "UPPER.QVT");
    EXPECT_TRUE(said.messages.empty());

    // An accented name (UTF-8 on the disk) reads the same in the tree as in
    // the title.
    const std::string accented = s_dir->file("Entreprises d'\xC3\x8Ele-de-France.qvt");
    std::filesystem::copy_file(s_dir->file("base.qvt"), accented, std::filesystem::copy_options::overwrite_existing);
    frame->SetBaseFileChooser([&accented](std::string& path) {
        path = accented;
        return true;
    });
    Command(cmd::kLoadContactBase);
    ASSERT_TRUE(frame->Document()->IsBaseLoaded());
    EXPECT_EQ(ToCp1252(frame->GetTitle()), "Venturalis - Entreprises d'\xCEle-de-France.qvt");
    EXPECT_EQ(ToCp1252(contacts->Tree()->GetItemText(contacts->BaseNode())), "Entreprises d'\xCEle-de-France.qvt");
}

// "Annuler" (here Esc) while another base is located: the base loaded
// before is back on the map, in the contacts tree and in the title.
TEST_F(ContactBaseLoadingTest, AnnulerKeepsTheBaseLoadedBefore)
{
    AnswerYes yes;
    const SinkGuard quietAgain = SpeakTo(&yes);
    Command(cmd::kLoadContactBase); // base.qvt
    CTibravelDoc* doc = frame->Document();
    ASSERT_TRUE(doc->IsBaseLoaded());
    const CContactBase* base = doc->ContactBase();
    tvtest::WriteFileBytes(s_dir->file("autre.csv"), "Nom;Adresse;CP;Ville\r\nGare;;21000;Dijon\r\nPoste;;21000;Dijon\r\n");
    frame->SetBaseFileChooser([](std::string& path) {
        path = s_dir->file("autre.csv");
        return true;
    });
    frame->LocatingPassUi().SetProgressWatcher([](CGeocodeProgressDialog& dialog) {
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        dialog.GetEventHandler()->ProcessEvent(esc);
    });
    Command(cmd::kLoadContactBase);
    EXPECT_EQ(yes.asked, 1);
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase(), base);
    EXPECT_EQ(frame->ContactBase(), base);
    const ContactBaseRecord* carnot = Find("Garage Carnot");
    ASSERT_NE(carnot, nullptr);
    ExpectDrawnAndNamed(kCompanies[2], *carnot); // on the map again
    ASSERT_EQ(base->GetCount(), 4);
    EXPECT_EQ(frame->GetTitle(), "Venturalis - base.qvt");
    CContactsPanel* contacts = frame->SidePanel()->Contacts();
    EXPECT_EQ(contacts->Tree()->GetItemText(contacts->BaseNode()), "base.qvt");
}

// A large file is read away from the window's thread: the window's events
// (here a timer's) are handled while it is read, the main window disabled
// and busy, and the locating window, with its "Annuler", already shown.
TEST_F(ContactBaseLoadingTest, TheWindowAnswersWhileAFileIsRead)
{
    // Overseas companies (the pass does not locate them: it is short) in a
    // file that takes a while to read.
    constexpr int kOverseas = 50000;
    std::vector<ContactBaseRecord> records;
    records.reserve(kOverseas);
    for (int i = 0; i < kOverseas; ++i)
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i), "", "97400", "", ""}));
    const std::string path = s_dir->file("outremer.qvt");
    ASSERT_TRUE(WriteQvtFile(path, QvtHeader{}, records));
    records = std::vector<ContactBaseRecord>();
    frame->SetBaseFileChooser([&path](std::string& chosen) {
        chosen = path;
        return true;
    });
    // The pass shows its entries in the window (the reading shows its
    // thousandths).
    bool passShown = false, handledWhileRead = false;
    frame->LocatingPassUi().SetProgressWatcher([&](CGeocodeProgressDialog& dialog) {
        if (dialog.Model().GetBarRange() == kOverseas)
            passShown = true;
    });
    wxTimer ticks;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!passShown && !frame->IsEnabled() && s_app->Services().busy && frame->LocatingPassUi().Dialog())
            handledWhileRead = true;
    });
    ticks.Start(2);
    Command(cmd::kLoadContactBase);
    ticks.Stop();
    EXPECT_TRUE(passShown);
    EXPECT_TRUE(handledWhileRead) << "no event was handled before the pass";
    ASSERT_NE(frame->ContactBase(), nullptr);
    EXPECT_EQ(frame->ContactBase()->GetCount(), kOverseas);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);
    Command(cmd::kCloseContactBase);
}

TEST_F(ContactBaseLoadingTest, TownChoiceListsEachCandidateWithItsAncestors)
{
    CGeocoder& geocoder = s_app->Geocoder();
    CMapCountry* france = geocoder.FindCountry("FRANCE");
    ASSERT_NE(france, nullptr);
    CTownChoiceDialog dialog(frame, geocoder);
    dialog.SetCandidates({geotest::kVilleneuve21, geotest::kVilleneuve71}, france);
    dialog.InitDialog();
    wxListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(list->GetColumnCount(), 5);
    const char* const expected[2][5] = {{"", "Villeneuve", "C\xF4te-d'Or", "Bourgogne", "France"},
                                        {"", "Villeneuve", "Sa\xF4ne-et-Loire", "Bourgogne", "France"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(ToCp1252(list->GetItemText(row, column)), expected[row][column]) << row << "," << column;
    // OK only while a row is selected.
    EXPECT_EQ(dialog.Selection(), -1);
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    dialog.SelectRow(1);
    EXPECT_EQ(dialog.Selection(), 1);
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    dialog.SelectRow(-1);
    EXPECT_EQ(dialog.Selection(), -1);
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
}

TEST_F(ContactBaseLoadingTest, ProgressButtonsAskAndOnlyYesSetsTheFlags)
{
    struct Answering : CMessageSink {
        void ShowMessage(const std::string&) override {}
        bool AskYesNo(const std::string& text) override
        {
            asked.push_back(text);
            return answer;
        }
        std::vector<std::string> asked;
        bool answer = false;
    } sink;
    auto* dialog = new CGeocodeProgressDialog(frame, sink);
    dialog->SetMode(LocatingMode::ContactBase);
    EXPECT_EQ(dialog->GetTitle(), "Localisation des contacts...");
    // The contact base's column of icons alone.
    EXPECT_TRUE(dialog->FindWindow(1154)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(1143)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(1150)->IsShown());
    dialog->SetProgress(0, 10);
    EXPECT_EQ(dialog->ProgressBar()->State().Text(), "0%");
    const auto pressEsc = [](CGeocodeProgressDialog& d) {
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        d.GetEventHandler()->ProcessEvent(esc);
    };
    dialog->Show();
    dialog->OnCancel();
    dialog->OnShorten();
    // Esc and the close box ask "Annuler"'s question; the window stays.
    pressEsc(*dialog);
    EXPECT_FALSE(dialog->Close());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->Model().IsCancelled());
    EXPECT_TRUE(dialog->Model().IsFullMode());
    sink.answer = true;
    dialog->OnShorten();
    EXPECT_FALSE(dialog->Model().IsFullMode());
    EXPECT_FALSE(dialog->FindWindow(CGeocodeProgressDialog::kShortenId)->IsEnabled());
    pressEsc(*dialog);
    EXPECT_TRUE(dialog->Model().IsCancelled());
    const std::string cancel = "Etes-vous s\xFBr de vouloir annuler le chargement de la base de contacts ?";
    ASSERT_EQ(sink.asked.size(), 6u);
    EXPECT_EQ(sink.asked[0], cancel);
    EXPECT_EQ(sink.asked[2], cancel);
    EXPECT_EQ(sink.asked[3], cancel);
    EXPECT_EQ(sink.asked[5], cancel);
    dialog->Destroy();

    // The address book's pass offers no way out: Esc and the close box ask
    // nothing and leave the window up.
    auto* book = new CGeocodeProgressDialog(frame, sink);
    book->SetMode(LocatingMode::AddressBook);
    book->Show();
    pressEsc(*book);
    EXPECT_FALSE(book->Close());
    EXPECT_TRUE(book->IsShown());
    EXPECT_FALSE(book->Model().IsCancelled());
    EXPECT_EQ(sink.asked.size(), 6u);
    book->Destroy();
}

TEST_F(ContactBaseLoadingTest, LoadDialogOffersItsLinksAndButtons)
{
    CLoadContactBaseDialog dialog(frame, kFirstEdition);
    EXPECT_EQ(dialog.GetTitle(), "Charger une base de contacts");
    auto* load = dynamic_cast<CSkinStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kLoadId));
    auto* close = dynamic_cast<CSkinStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kCloseId));
    ASSERT_TRUE(load && close);
    EXPECT_EQ(load->GetLabel(), "Charger une base");
    EXPECT_EQ(close->GetLabel(), "Fermer");
    auto* directory = dynamic_cast<CHyperlinkStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kDirectoryLinkId));
    auto* partners = dynamic_cast<CHyperlinkStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kPartnersLinkId));
    ASSERT_TRUE(directory && partners);
    EXPECT_EQ(directory->State().Url(), ContactBaseLinksOf(kFirstEdition).directoryUrl);
    EXPECT_NE(directory->State().Url().find("origine="), std::string::npos);
    EXPECT_EQ(partners->State().Label(), "Achat de bases de donn\xE9" "es compatibles...");
    EXPECT_EQ(ToCp1252(directory->GetToolTipText()),
              "Devenez membre QOZ, puis acheter au format CSV / Brumoz Venturalis.");
    // Each edition names its own origin.
    EXPECT_NE(std::string(ContactBaseLinksOf(kDirectoryEdition).directoryUrl),
              ContactBaseLinksOf(kFirstEdition).directoryUrl);
    // The partner's base and its discount code, in the first edition only.
    auto* partnerBase = dynamic_cast<CHyperlinkStatic*>(dialog.FindWindow(CLoadContactBaseDialog::kPartnerBaseLinkId));
    ASSERT_TRUE(partnerBase);
    EXPECT_EQ(partnerBase->State().Url(), ContactBaseLinksOf(kFirstEdition).partnerBaseUrl);
    EXPECT_NE(partnerBase->State().Label().find("code remise"), std::string::npos);
    EXPECT_NE(ToCp1252(partnerBase->GetToolTipText()).find("code remise"), std::string::npos);
    {
        CLoadContactBaseDialog directoryDialog(frame, kDirectoryEdition);
        // The directory edition offers its own search page alone.
        EXPECT_TRUE(directoryDialog.FindWindow(CLoadContactBaseDialog::kPartnersLinkId));
        EXPECT_FALSE(directoryDialog.FindWindow(CLoadContactBaseDialog::kDirectoryLinkId));
        EXPECT_FALSE(directoryDialog.FindWindow(CLoadContactBaseDialog::kPartnerBaseLinkId));
    }

    // A click on a link's text opens its address (through the program's opener).
    std::string opened;
    auto keep = CHyperlinkStatic::s_openUrl;
    CHyperlinkStatic::s_openUrl = [&](const std::string& url) { opened = url; };
    dialog.Show();
    Pump(100);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(3, directory->GetSize().y / 2));
    click.SetEventObject(directory);
    directory->GetEventHandler()->ProcessEvent(click);
    CHyperlinkStatic::s_openUrl = keep;
    EXPECT_EQ(opened, ContactBaseLinksOf(kFirstEdition).directoryUrl);
    dialog.Hide();
}

} // namespace
