// Sales folders in the running program: folders written by salesfoldertool in
// each table version under a partner tree and a CSV set, opened through the
// open-folder dialog and the document's commands on the geocoder's small map,
// their clients located, drawn on the map and named in the hover bubble;
// then a Repérage search over the open folder drawn with its disc and named.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <glib.h>

#include <wx/choice.h>

#include "mapengine/foundation/PointerList.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "panels/reperage/ReperageSearch.h"
#include "app/ui/OpenSalesFolderDialog.h"
#include "shell/view/TibravelDoc.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/BackBufferPixel.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/RecordingSink.h"
#include "tools/mapres/Markers.h"
#include "tools/salesfolder/SalesFolderWriter.h"
// Last: the X headers define names (None, Bool) that the others use.
#include "tests/support/DesktopInput.h"
#include "tests/support/ScreenPixels.h"

namespace {

using tvtest::Pump;

const char kBaseCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                        "Atelier Rameau;8 rue Rameau;21000;Dijon;France;03 80 30 00 08\r\n";

struct ClientCase {
    const char* code;
    const char* name;
    const char* address;
    const char* postCode;
    const char* town;
    int level; // reached on the test map
};

const ClientCase kClients[] = {
    {"C001", "Librairie Libert\xE9", "12 rue de la Libert\xE9", "21000", "Dijon", 6},
    {"C002", "Garage Carnot", "boulevard Carnot", "21000", "Dijon", 5},
    {"M003", "Mairie de Saint-Apollinaire", "", "21850", "Saint-Apollinaire", 4},
};

SalesFolderData FolderData()
{
    SalesFolderData d = salestest::MakeFolderData();
    d.clients.clear();
    for (const ClientCase& c : kClients) {
        SalesClientRecord r;
        r.clientCode = salestest::Code(c.code);
        r.classificationCode = salestest::Code("COM");
        SetSlotText(r.name, std::string(c.name));
        SetSlotText(r.address, std::string(c.address));
        SetSlotText(r.postCode, std::string(c.postCode));
        SetSlotText(r.town, std::string(c.town));
        SetSlotText(r.country, std::string("France"));
        d.clients.push_back(r);
    }
    d.sales.resize(2); // C002 and C001
    d.actions.resize(2);
    d.actions[0].clientCode = salestest::Code("C002");
    return d;
}

// The partner's tree: a company folder per table version, marked by a
// ".egc" file, its tables in the product-key folder; a folder without the
// mark; and a CSV set elsewhere.
bool WritePartnerTree(const std::string& root, const std::string& csv)
{
    const SalesFolderData data = FolderData();
    for (int version = 1; version <= 4; ++version) {
        const std::string company = root + "/Societe V" + std::to_string(version);
        if (!WriteSalesTables(company + "/Trevolunde", data, version))
            return false;
        tvtest::WriteFileBytes(company + "/dossier.egc", "");
    }
    std::filesystem::create_directories(root + "/Sans marque/Trevolunde");
    return WriteSalesCsvSet(csv, data);
}

std::string UserSetting(const char* name)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
    return reg.GetString("Settings", name, "");
}

class SalesFolderProgramTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        const bool folders = WritePartnerTree(s_dir->file("partenaire"), s_dir->file("csv"));
        s_written = StartOnTestMap(kBaseCsv) && folders;
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_written) << "the fixture's map or folders could not be written";
        ProgramWithBase::SetUp();
        // The partner application's root, a machine value.
        CRegistrySettings partner;
        partner.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brumoz\\Common\\Settings");
        partner.SetString(nullptr, "FoldersBase", s_dir->file("partenaire").c_str());
        doc = frame->Document();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        if (doc && doc->IsFolderOpen())
            Command(cmd::kCloseSalesFolder);
        frame->SetSalesFolderChooser({});
        frame->SetSalesCsvChooser({});
    }

    // The open-folder command answered by the dialog itself: the listed
    // names recorded, then company chosen in the list and "OK" pressed.
    void OpenThroughDialog(const std::string& company)
    {
        frame->SetSalesFolderChooser([this, company](std::string& path, std::string& name) {
            COpenSalesFolderDialog dialog(frame, "Trevolunde", s_dir->str());
            listed.clear();
            for (unsigned i = 0; i < dialog.FolderList()->GetCount(); ++i)
                listed.push_back(dialog.FolderList()->GetString(i).ToStdString());
            const int index = dialog.FolderList()->FindString(company);
            if (index < 0)
                return false;
            dialog.FolderList()->SetSelection(index);
            wxCommandEvent choice(wxEVT_CHOICE, COpenSalesFolderDialog::kFolderListId);
            choice.SetInt(index);
            dialog.FolderList()->GetEventHandler()->ProcessEvent(choice);
            if (!dialog.AcceptSelection())
                return false;
            path = dialog.PathToOpen();
            name = dialog.NameToOpen();
            return true;
        });
        Command(cmd::kOpenSalesFolder);
    }

    const SalesClientRecord* Client(const char* code)
    {
        CSalesFolder* folder = doc->SalesFolder();
        return folder ? folder->FindClientByCode(salestest::Code(code)) : nullptr;
    }

    // Each client at its level, drawn in its level's colour (town below
    // town) and named in the bubble, which remembers it as a folder client.
    void ExpectClientsDrawnAndNamed()
    {
        CSalesFolder* folder = doc->SalesFolder();
        ASSERT_NE(folder, nullptr);
        for (const ClientCase& c : kClients) {
            const SalesClientRecord* client = Client(c.code);
            ASSERT_NE(client, nullptr) << c.code;
            int status = 0;
            float x = 0, y = 0;
            EXPECT_EQ(folder->GetClientLocationOf(client, status, x, y), c.level) << c.name;
            view->CenterOn(x, y);
            Pump(100);
            const wxPoint at = PixelOf(x, y);
            EXPECT_TRUE(ColourNear(at, mapres::LevelColour(c.level))) << c.name;
            Hover(at);
            ASSERT_NE(view->Bubble(), nullptr);
            EXPECT_TRUE(view->Bubble()->IsShown()) << c.name;
            EXPECT_EQ(view->Bubble()->GetLines().Lines(), (std::vector<std::string>{c.name}));
            EXPECT_EQ(view->LastHover().folderClient, client);
            EXPECT_EQ(view->LastHover().colour, 0xF0FFF0u) << "a folder client's green";
            view->HideBubble();
        }
    }

    static inline bool s_written = false;
    CTibravelDoc* doc = nullptr;
    std::vector<std::string> listed;
};

TEST_F(SalesFolderProgramTest, EachTableVersionOpenedThroughTheDialogLocatedDrawnNamedAndClosed)
{
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        const std::string company = "Societe V" + std::to_string(version);
        OpenThroughDialog(company);
        // Only the marked company folders, sorted.
        EXPECT_EQ(listed, (std::vector<std::string>{"Societe V1", "Societe V2", "Societe V3", "Societe V4"}));
        ASSERT_TRUE(doc->IsFolderOpen());
        ASSERT_EQ(frame->SalesFolder(), doc->SalesFolder());
        EXPECT_EQ(frame->GetTitle(), "Venturalis - " + company);
        const std::string opened = s_dir->file("partenaire") + "/" + company + "/Trevolunde";
        EXPECT_EQ(std::filesystem::path(UserSetting("DernierDossier")).lexically_normal(),
                  std::filesystem::path(opened).lexically_normal());
        EXPECT_EQ(UserSetting("DernierNom"), company);
        // The locating pass ran with the progress dialog over a disabled window.
        EXPECT_FALSE(frameEnabledDuringPass);
        EXPECT_TRUE(busyDuringPass);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_FALSE(s_app->Services().busy);

        // The queries.
        CSalesFolder* folder = doc->SalesFolder();
        EXPECT_EQ(folder->GetClientCount(), 3);
        EXPECT_EQ(folder->GetSaleCount(), 2);
        EXPECT_EQ(folder->GetActionCount(), 2);
        EXPECT_EQ(folder->FindClientByCode(salestest::Code("ZZZZ")), nullptr);
        EXPECT_EQ(folder->FindClientByCode(salestest::Code("A000")), nullptr);
        ExpectClientsDrawnAndNamed();

        // "Fermer": nothing drawn or named any more, the settings emptied.
        const SalesClientRecord* liberte = Client("C001");
        int status = 0;
        float x = 0, y = 0;
        folder->GetClientLocationOf(liberte, status, x, y);
        EXPECT_TRUE(GetCommandState(cmd::kCloseSalesFolder, frame->CommandContext()).enabled);
        Command(cmd::kCloseSalesFolder);
        EXPECT_FALSE(doc->IsFolderOpen());
        EXPECT_EQ(frame->SalesFolder(), nullptr);
        EXPECT_FALSE(GetCommandState(cmd::kCloseSalesFolder, frame->CommandContext()).enabled);
        EXPECT_EQ(frame->GetTitle(), "Venturalis - Vide");
        EXPECT_EQ(UserSetting("DernierDossier"), "");
        EXPECT_EQ(UserSetting("DernierNom"), "");
        view->CenterOn(x, y);
        Pump(100);
        EXPECT_FALSE(ColourNear(PixelOf(x, y), mapres::LevelColour(6)));
        Hover(PixelOf(x, y));
        EXPECT_EQ(view->LastHover().folderClient, nullptr);
    }
    // Every address located once: the clients' cache holds them for the
    // next start.
    ASSERT_NE(frame->ClientCache(), nullptr);
    EXPECT_GE(frame->ClientCache()->GetCount(), 2);
}

TEST_F(SalesFolderProgramTest, BrowsedProductKeyFolderIsNamedAfterItsCompany)
{
    frame->SetSalesFolderChooser([this](std::string& path, std::string& name) {
        COpenSalesFolderDialog dialog(frame, "Trevolunde", s_dir->str());
        dialog.AcceptBrowsed(s_dir->file("partenaire") + "/Societe V4/Trevolunde");
        path = dialog.PathToOpen();
        name = dialog.NameToOpen();
        return true;
    });
    Command(cmd::kOpenSalesFolder);
    ASSERT_TRUE(doc->IsFolderOpen());
    EXPECT_EQ(frame->GetTitle(), "Venturalis - Societe V4");
    EXPECT_EQ(doc->SalesFolder()->GetClientCount(), 3);
}

TEST_F(SalesFolderProgramTest, CsvSetImportedFromItsFolder)
{
    std::string askedStart;
    frame->SetSalesCsvChooser([&](const std::string& start, std::string& path) {
        askedStart = start;
        path = s_dir->file("csv") + "/Client.csv";
        return true;
    });
    Command(cmd::kImportSalesCsv);
    ASSERT_TRUE(doc->IsFolderOpen());
    EXPECT_EQ(askedStart.find(s_dir->str()), std::string::npos) << "no DossierCSV yet: the program's Exemples";
    EXPECT_NE(askedStart.find("Exemples"), std::string::npos);
    // A CSV set is named by its "Titre.csv" (Windows-1252).
    EXPECT_EQ(frame->GetTitle(), wxString("Venturalis - ") + wxString(FolderData().title.c_str(), wxCSConv("CP1252")));
    EXPECT_EQ(std::filesystem::path(UserSetting("DossierCSV")).lexically_normal(),
              std::filesystem::path(s_dir->file("csv") + "/").lexically_normal());
    EXPECT_EQ(doc->SalesFolder()->GetSaleCount(), 2);
    ExpectClientsDrawnAndNamed();

    // The second import starts where the first was.
    Command(cmd::kImportSalesCsv);
    EXPECT_EQ(std::filesystem::path(askedStart).lexically_normal(),
              std::filesystem::path(s_dir->file("csv") + "/").lexically_normal());
}

// The set a user keeps in a spreadsheet, saved as each spreadsheet saves it,
// imported through the document's command: every value whole.
TEST_F(SalesFolderProgramTest, ASpreadsheetSetOfEveryFormIsImportedWhole)
{
    tvtest::RecordingSink said;
    s_app->SetMessageSink(&said);
    for (const tvtest::SpreadsheetFormCase& form : tvtest::SpreadsheetForms()) {
        SCOPED_TRACE(form.name);
        const std::string set = s_dir->file(std::string("tableur ") + std::to_string(static_cast<int>(form.form)));
        salestest::sheet::WriteSet(set, form.form);
        frame->SetSalesCsvChooser([&](const std::string&, std::string& path) {
            path = set + "/Client.csv";
            return true;
        });
        Command(cmd::kImportSalesCsv);
        ASSERT_TRUE(doc->IsFolderOpen());
        EXPECT_EQ(said.messages, std::vector<std::string>{});
        EXPECT_EQ(doc->SalesFolder()->GetTitle(), "Soci\xE9t\xE9 Essai; Paris");
        ASSERT_NE(Client("A1"), nullptr);
        EXPECT_STREQ(Client("A1")->name, "Caf\xE9; Bar du Coin");
        EXPECT_STREQ(Client("A1")->postCode, "75013");
        EXPECT_STREQ(Client("B2")->name, "Atelier \"Le Grand\" Bleu");
        EXPECT_STREQ(Client("C3")->address, "B\xE2timent A 29 boulevard Haussmann");
        EXPECT_EQ(doc->SalesFolder()->GetSaleCount(), 1);
        Command(cmd::kCloseSalesFolder);
    }
    s_app->SetMessageSink(nullptr);
}

// A folder that does not open names its table and why, and leaves the
// folder that was open as it was: the same folder, title and last-folder
// settings.
TEST_F(SalesFolderProgramTest, AFailedOpenNamesTheTableAndKeepsTheOpenFolder)
{
    tvtest::RecordingSink said;
    s_app->SetMessageSink(&said);
    OpenThroughDialog("Societe V4");
    ASSERT_TRUE(doc->IsFolderOpen());
    CSalesFolder* const open = doc->SalesFolder();
    const std::string lastFolder = UserSetting("DernierDossier");

    const std::string empty = s_dir->file("vide/Trevolunde");
    ASSERT_TRUE(WriteSalesTables(empty, FolderData(), 4));
    tvtest::WriteFileBytes(empty + "/ventes.ech", "");
    const std::string unavailable = "Les fichiers d'\xE9" "changes ne sont pas disponibles.\n";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {s_dir->file("partenaire") + "/Sans marque/Trevolunde",
         unavailable + "Le fichier " + s_dir->file("partenaire") +
             "/Sans marque/Trevolunde/classif.ech n'a pas pu \xEAtre lu : il n'existe pas."},
        {empty, unavailable + "Le fichier " + empty + "/ventes.ech n'a pas pu \xEAtre lu : il est vide."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        said.messages.clear();
        frame->SetSalesFolderChooser([&](std::string& path, std::string& name) {
            path = c.path;
            name = "Autre";
            return true;
        });
        Command(cmd::kOpenSalesFolder);
        EXPECT_EQ(said.messages, std::vector<std::string>{c.message});
        ASSERT_TRUE(doc->IsFolderOpen());
        EXPECT_EQ(doc->SalesFolder(), open);
        EXPECT_EQ(frame->SalesFolder(), open);
        EXPECT_EQ(open->GetClientCount(), 3);
        EXPECT_EQ(frame->GetTitle(), "Venturalis - Societe V4");
        EXPECT_EQ(UserSetting("DernierDossier"), lastFolder);
    }
    s_app->SetMessageSink(&s_sink);
}

// What a damaged or wrong folder gives in the program: a table cut short
// opens with what it holds and says so, a bad amount says how many sales
// were left unread, and a browsed folder without tables is refused while
// the dialog stays.
TEST_F(SalesFolderProgramTest, DamagedTablesAndEmptyFoldersAreTold)
{
    tvtest::RecordingSink said;
    s_app->SetMessageSink(&said);

    const std::string cut = s_dir->file("coupe/Trevolunde");
    ASSERT_TRUE(WriteSalesTables(cut, FolderData(), 4));
    std::filesystem::resize_file(cut + "/clients.ech", 1000);
    frame->SetSalesFolderChooser([&](std::string& path, std::string& name) {
        path = cut;
        name = "Coupe";
        return true;
    });
    Command(cmd::kOpenSalesFolder);
    ASSERT_TRUE(doc->IsFolderOpen());
    EXPECT_EQ(doc->SalesFolder()->GetClientCount(), 1);
    EXPECT_EQ(said.messages, std::vector<std::string>{"Le fichier clients.ech est incomplet : il s'arr\xEAte au "
                                                      "milieu d'une fiche. Seules les fiches compl\xE8tes ont "
                                                      "\xE9t\xE9 lues : 1 client."});
    said.messages.clear();

    const std::string csv = s_dir->file("montant");
    ASSERT_TRUE(WriteSalesCsvSet(csv, FolderData()));
    std::string sales = "DATE;MONTANT;CODECLIENT\r\n";
    for (int line = 2; line < 102; ++line)
        sales += "05/03/2009;" + std::string(line == 2 ? "12abc" : "12") + ";C001\r\n";
    tvtest::WriteFileBytes(csv + "/Vente.csv", sales);
    frame->SetSalesCsvChooser([&](const std::string&, std::string& path) {
        path = csv + "/Client.csv";
        return true;
    });
    Command(cmd::kImportSalesCsv);
    ASSERT_TRUE(doc->IsFolderOpen());
    EXPECT_EQ(doc->SalesFolder()->GetSaleCount(), 0);
    EXPECT_EQ(said.messages,
              std::vector<std::string>{"Fichier Vente.csv (ligne 2, colonne B): le montant est dans un format non "
                                       "reconnu (exemple : 1 234,50).\nLa lecture s'est arr\xEAt\xE9" "e \xE0 cette "
                                       "ligne : les 99 ventes suivantes n'ont pas \xE9t\xE9 lues."});
    said.messages.clear();

    // The empty folder: refused in the dialog, which is still there to
    // browse again or choose from its list.
    const std::string empty = s_dir->file("vide");
    std::filesystem::create_directories(empty);
    bool refused = false;
    frame->SetSalesFolderChooser([&](std::string& path, std::string& name) {
        COpenSalesFolderDialog dialog(frame, "Trevolunde", s_dir->str());
        refused = !dialog.AcceptBrowsed(empty);
        if (refused && dialog.AcceptBrowsed(s_dir->file("partenaire") + "/Societe V4")) {
            path = dialog.PathToOpen();
            name = dialog.NameToOpen();
            return true;
        }
        return false;
    });
    Command(cmd::kOpenSalesFolder);
    s_app->SetMessageSink(&s_sink);
    EXPECT_TRUE(refused);
    EXPECT_EQ(said.messages, std::vector<std::string>{
                                 "Le dossier " + empty + " ne contient pas de gestion commerciale (fichiers "
                                 "d'\xE9" "changes manquants : classif.ech, clients.ech, commer.ech, ventes.ech, "
                                 "codeact.ech, actions.ech)."});
    ASSERT_TRUE(doc->IsFolderOpen());
    EXPECT_EQ(frame->GetTitle(), "Venturalis - Societe V4");
}

TEST_F(SalesFolderProgramTest, ReperageResultDrawnWithItsDiscAndNamedInTheBubble)
{
    OpenThroughDialog("Societe V4");
    ASSERT_TRUE(doc->IsFolderOpen());
    CSalesFolder* folder = doc->SalesFolder();
    const SalesClientRecord* liberte = Client("C001");
    ASSERT_NE(liberte, nullptr);
    int status = 0;
    float cx = 0, cy = 0;
    ASSERT_EQ(folder->GetClientLocationOf(liberte, status, cx, cy), 6);

    // Around the bookshop within 2 km: the two Dijon clients.
    CReperageSearch search;
    search.SetGeocoder(&s_app->Geocoder());
    search.SetSalesFolder(folder);
    ReperageCriteria criteria;
    criteria.source = kReperageClients;
    criteria.centreDefined = true;
    criteria.pointCentre = true;
    criteria.centreX = cx;
    criteria.centreY = cy;
    criteria.radiusText = "2.000";
    ASSERT_EQ(search.Calculate(criteria), CReperageSearch::kDone);
    const ReperageResultSet& set = search.Results();
    ASSERT_GE(set.GetCount(), 2);

    // Only the result's markers: the folder's own clients hidden by an empty
    // selection.
    CPointerList none;
    view->SetClientSelection(&none, folder, false);
    view->CenterOn(cx, cy);
    Pump(100);
    const wxPoint centre = PixelOf(cx, cy);
    const wxPoint inDisc(centre.x + 40, centre.y + 40);
    auto pixelAt = [&](wxPoint p) { return tvtest::BackBufferPixel(*view, p); };
    const mapres::Rgb bare = pixelAt(inDisc);

    constexpr int kMagenta = 0x00FF00FF; // 0x00BBGGRR
    view->ShowReperageResult(&set, false, kMagenta);
    Pump(100);
    const mapres::Rgb tinted = pixelAt(inDisc);
    EXPECT_FALSE(tinted.r == bare.r && tinted.g == bare.g && tinted.b == bare.b) << "the disc tints the map";
    EXPECT_TRUE(ColourNear(centre, mapres::Rgb{200, 0, 0})) << "the centre marker";
    for (int i = 0; i < set.GetCount(); ++i) {
        const ReperageResult& r = *set.GetAt(i);
        view->CenterOn(r.x, r.y);
        Pump(100);
        const wxPoint at = PixelOf(r.x, r.y);
        EXPECT_TRUE(ColourNear(at, mapres::LevelColour(r.level))) << r.GetName();
        Hover(at);
        ASSERT_NE(view->Bubble(), nullptr);
        EXPECT_TRUE(view->Bubble()->IsShown());
        EXPECT_EQ(view->Bubble()->GetLines().Lines().front(), r.GetName());
        EXPECT_EQ(view->LastHover().reperageClient, r.client);
        EXPECT_EQ(view->LastHover().colour, 0xFFFFDCu) << "a Repérage client's yellow";
        EXPECT_EQ(view->LastHover().folderClient, nullptr) << "a Repérage client is found first";
        view->HideBubble();
    }

    // With the zoom: centred on the set's centre, its radius in view.
    view->CenterOn(cx + 0.05f, cy);
    view->ShowReperageResult(&set, true, kMagenta);
    EXPECT_NEAR(view->Engine().GetView().CenterX(), set.centreX, 1e-6);
    EXPECT_NEAR(view->Engine().GetView().CenterY(), set.centreY, 1e-6);
    // 1.5 radius over the mean half side of the map.
    int x0, y0, x1, y1;
    view->Engine().GetViewportRect(x0, y0, x1, y1);
    EXPECT_NEAR(view->Engine().GetScale(), set.radius * 1.5f / ((x1 - x0 + y1 - y0 + 2) / 4), 1e-3);

    // An unchecked entry is no longer drawn.
    ReperageResult* first = search.Results().GetAt(0);
    first->checked = 0;
    view->ShowReperageResult(&search.Results(), false, kMagenta);
    view->CenterOn(first->x, first->y);
    Pump(100);
    EXPECT_FALSE(ColourNear(PixelOf(first->x, first->y), mapres::LevelColour(first->level)));

    // Closing the folder takes the result off the map before its clients go.
    view->ShowReperageResult(&search.Results(), false, kMagenta);
    Command(cmd::kCloseSalesFolder);
    view->CenterOn(cx, cy);
    Pump(100);
    Hover(PixelOf(cx, cy));
    EXPECT_EQ(view->LastHover().reperageClient, nullptr);
    view->ShowReperageResult(nullptr, false, 0);
}

// Says yes to every question and keeps them.
struct YesSink : CMessageSink {
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return true;
    }
    std::vector<std::string> messages, questions;
};

// Every address at one place.
struct OnePlace : IAddressLocator {
    void GeocodeAddress(const std::string&, const std::string&, const std::string&, const std::string&,
                        GeocodedPlace& place) override
    {
        place = {5.0f, 47.3f, 6, 0};
    }
};

// A real click on "Annuler" once every client is counted, while the
// clients' cache (a large one, so that it takes a while) is written: the
// window still shows and answers, the question is asked and the folder is
// not opened, as after a pass cancelled at its last client.
TEST_F(SalesFolderProgramTest, AnnulerClickedWhileTheClientsCacheIsWrittenStopsTheOpen)
{
    tvtest::DesktopInput input;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    CClientGeocodeCache* cache = frame->ClientCache();
    ASSERT_NE(cache, nullptr);
    // The folder's clients are not in it: the pass has its cache to write.
    cache->Free();
    OnePlace locator;
    float x = 0, y = 0;
    uint8_t level = 0, status = 0;
    for (int i = 0; i < 300000; ++i)
        cache->Locate((std::to_string(i) + " rue des Essais").c_str(), "75001", "PARIS", "FRANCE", x, y, level,
                      status, locator);
    ASSERT_TRUE(cache->Save());
    YesSink said;
    s_app->SetMessageSink(&said);
    std::thread click;
    bool pointed = false, clicked = false;
    frame->LocatingPassUi().SetProgressWatcher([&](CGeocodeProgressDialog& dialog) {
        int counted = 0;
        for (int l = 0; l < kPrecisionLevelCount; ++l)
            counted += std::atoi(dialog.Model().GetCounterText(l).c_str());
        wxWindow* cancel = dialog.FindWindow(CGeocodeProgressDialog::kCancelId);
        if (!pointed && cancel) {
            const wxPoint at = cancel->GetScreenPosition() + cancel->GetSize() / 2;
            input.MoveTo(at.x, at.y);
            pointed = true;
        }
        // The pass's last show: the click comes as the cache is written.
        if (counted == static_cast<int>(std::size(kClients)) && pointed && !clicked) {
            clicked = true;
            click = std::thread([&input] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                input.Click(1);
            });
        }
    });
    OpenThroughDialog("Societe V4");
    if (click.joinable())
        click.join();
    s_app->SetMessageSink(&s_sink);
    cache->Free();
    std::filesystem::remove(cache->FilePath());
    ASSERT_TRUE(clicked) << "the pass never showed its last client";
    EXPECT_FALSE(doc->IsFolderOpen());
    EXPECT_EQ(said.questions,
              std::vector<std::string>{"Etes-vous s\xFBr de vouloir annuler l'ouverture du dossier ?"});
    EXPECT_TRUE(said.messages.empty());
    EXPECT_EQ(UserSetting("DernierDossier"), "");
    EXPECT_TRUE(frame->IsEnabled());
}

// The contact base or the sales folder closed through its command while the
// map's frame is drawn in parts (a part at a time, the window's loop run
// between two parts one turn at a time): the close landing among the frame's
// first parts, or once the frame has drawn its markers and before it is
// shown. Nothing reads what the close freed (the sanitizer build sees it),
// and no frame shown after the close has its markers: the screen there
// holds none of their colour, and the hover finds nothing. The same for the
// folder's clients taken off the map by an empty selection, a change made
// without the wait (and the disabled window) of a close.
TEST_F(SalesFolderProgramTest, AClosedSourceLeavesNoMarkersWhenItsCloseLandsWithinAFrameInParts)
{
    enum class Change { CloseBase, CloseFolder, NoClientSelected };
    struct CloseCase {
        const char* name;
        Change change;
        bool afterMarkers; // else among the first parts
    };
    const CloseCase cases[] = {
        {"base closed among the first parts", Change::CloseBase, false},
        {"base closed after the markers", Change::CloseBase, true},
        {"folder closed among the first parts", Change::CloseFolder, false},
        {"folder closed after the markers", Change::CloseFolder, true},
        {"no client selected after the markers", Change::NoClientSelected, true},
    };
    CPointerList none;
    tvtest::ScreenPixels screen;
    const auto untilDrawn = [&] {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             view->IsFrameUnderWay() && std::chrono::steady_clock::now() < end;)
            Pump(1);
    };
    // Whether the screen shows a pixel of that colour within 3 pixels of p.
    const auto shownNear = [&](wxPoint p, mapres::Rgb c) {
        const wxPoint at = canvas->ClientToScreen(wxPoint(p.x - 3, p.y - 3));
        const uint32_t colour = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        for (const uint32_t pixel : screen.Pixels(at.x, at.y, 7, 7))
            if (pixel == colour)
                return true;
        return false;
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0, y = 0;
        int level = 0;
        const bool folder = c.change != Change::CloseBase;
        if (folder) {
            OpenThroughDialog("Societe V1");
            ASSERT_TRUE(doc->IsFolderOpen());
            int status = 0;
            level = doc->SalesFolder()->GetClientLocationOf(Client("C001"), status, x, y);
        } else {
            Command(cmd::kLoadContactBase);
            ASSERT_TRUE(doc->IsBaseLoaded());
            const ContactBaseRecord* r = frame->ContactBase()->GetRecord(0);
            x = r->x;
            y = r->y;
            level = r->level;
        }
        const mapres::Rgb colour = mapres::LevelColour(level);
        view->CenterOn(x, y);
        untilDrawn();
        Pump(50);
        const wxPoint at = PixelOf(x, y);
        ASSERT_TRUE(shownNear(at, colour)) << "the marker is not shown before the close";

        view->SetPaintPart(std::chrono::milliseconds(0));
        view->CenterOn(x, y);
        ASSERT_TRUE(view->Engine().IsPaintUnderWay()) << "the frame was drawn in one part";
        if (c.afterMarkers) {
            // The frame's back buffer shows the marker once its markers are
            // drawn: its next part presents it.
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                 view->Engine().IsPaintUnderWay() && !BackBufferColourNear(at, colour) &&
                 std::chrono::steady_clock::now() < end;)
                g_main_context_iteration(nullptr, FALSE);
        }
        ASSERT_TRUE(view->Engine().IsPaintUnderWay()) << "the frame was shown before the close";
        if (c.change == Change::NoClientSelected)
            view->SetClientSelection(&none, doc->SalesFolder(), true);
        else
            Command(folder ? cmd::kCloseSalesFolder : cmd::kCloseContactBase);
        untilDrawn();
        view->SetPaintPart(std::chrono::milliseconds(35));
        Pump(50);
        if (c.change != Change::NoClientSelected)
            ASSERT_FALSE(folder ? doc->IsFolderOpen() : doc->IsBaseLoaded());
        EXPECT_FALSE(shownNear(at, colour)) << "a marker taken off the map is shown";
        Hover(at);
        EXPECT_EQ(view->LastHover().company, nullptr);
        EXPECT_EQ(view->LastHover().folderClient, nullptr);
        view->HideBubble();
    }
}

} // namespace
