// Sales folders written in each table version and as a CSV set, found and
// opened through the open-folder dialog's rules, and located with the real
// geocoder on the small map: queries, levels, areas, order, the cache, and
// the "Annuler" and "Abréger" of the locating pass.
#include "sources/salesfolder/SalesFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "mapengine/foundation/RegistrySettings.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/OpenSalesFolderModel.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/sources/salesfolder/SalesFolderServices.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using salestest::Code;
using salestest::kKey;

using salestest::PartnerTree;
using salestest::Services;

const SalesClientRecord* ByName(CSalesFolder& folder, const char* name, int& row)
{
    for (row = 0; row < folder.GetClientCount(); ++row)
        if (std::string(folder.GetClient(row)->name) == name)
            return folder.GetClient(row);
    return nullptr;
}

struct Placed {
    const char* name;
    int level;
    int status;
    int32_t region, departement, town;
    bool hasCountry;
};

// What the pass makes of the fixture's clients on the small map.
void ExpectLocated(CSalesFolder& folder, const Services& services, int version)
{
    const Placed expected[] = {
        {"Librairie Libert\xE9", 6, 0, geotest::kBourgogne, geotest::kCoteDOr, geotest::kDijon, true},
        {"Garage Carnot", 5, 0, geotest::kBourgogne, geotest::kCoteDOr, geotest::kDijon, true},
        {"\xC9picerie Darcy", 5, 0, geotest::kBourgogne, geotest::kCoteDOr, geotest::kDijon, true},
        {"Atelier de la Gare", 6, 0, geotest::kBourgogne, geotest::kCoteDOr, geotest::kChenove, true},
        {"R\xE9union Export", 0, 1, -1, -1, -1, false},
        {"Kontor Berlin", 0, 1, -1, -1, -1, false},
        // Bruxelles hangs right under its country: no region, so its own id is not given either.
        {"Brasserie Neuve", 6, 0, -1, -1, -1, true},
    };
    for (const Placed& e : expected) {
        SCOPED_TRACE(e.name);
        int row = -1;
        const SalesClientRecord* client = ByName(folder, e.name, row);
        ASSERT_NE(client, nullptr);
        int status = -9;
        float x = 1, y = 1;
        EXPECT_EQ(folder.GetClientLocation(row, status, x, y), e.level);
        EXPECT_EQ(folder.GetClientLocationOf(client, status, x, y), e.level);
        EXPECT_EQ(status, e.status);
        EXPECT_EQ(x != 0 && y != 0, e.level >= 5);
        CMapCountry* country = nullptr;
        int32_t ids[3] = {7, 7, 7};
        ASSERT_TRUE(folder.GetClientAreas(row, country, ids));
        EXPECT_EQ(country != nullptr, e.hasCountry);
        EXPECT_EQ(ids[0], e.region);
        EXPECT_EQ(ids[1], e.departement);
        EXPECT_EQ(ids[2], e.town);
        EXPECT_EQ(client->savedPosition, 0);
    }
    int row = -1;
    const SalesClientRecord* reunion = ByName(folder, "R\xE9union Export", row);
    EXPECT_EQ(reunion->overseas, 1);
    EXPECT_EQ(reunion->unknownCountry, 0);
    const SalesClientRecord* berlin = ByName(folder, "Kontor Berlin", row);
    EXPECT_EQ(berlin->overseas, 0);
    EXPECT_EQ(berlin->unknownCountry, 1);
    // An empty country is read as FRANCE and kept so.
    EXPECT_STREQ(ByName(folder, "Librairie Libert\xE9", row)->country, "FRANCE");
    (void)services;
    (void)version;
}

void ExpectTables(CSalesFolder& folder, int version)
{
    SCOPED_TRACE(version);
    ASSERT_EQ(folder.GetClientCount(), 7);
    // Name order, accents folded: "Épicerie" among the E's.
    const char* names[] = {"Atelier de la Gare",   "Brasserie Neuve", "\xC9picerie Darcy", "Garage Carnot",
                           "Kontor Berlin",        "Librairie Libert\xE9", "R\xE9union Export"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(folder.GetClient(i)->name, names[i]) << i;
    // Every code is found where it is, the negative one included.
    for (const salestest::ClientSpec& spec : salestest::kClients) {
        int row = -1;
        SalesClientRecord* found = folder.FindClient(Code(spec.code), row);
        ASSERT_NE(found, nullptr) << spec.code;
        EXPECT_EQ(found, folder.GetClient(row));
        EXPECT_STREQ(found->name, spec.name);
    }
    // Below the first code, above the last, between two: nothing.
    for (const char* missing : {"\x80\x80\x80\x80", "ZZZZ", "C0015", "A", ""})
        EXPECT_EQ(folder.FindClientByCode(Code(missing)), nullptr) << missing;

    ASSERT_EQ(folder.GetClassificationCount(), 3);
    EXPECT_STREQ(folder.Classifications()[0].label, "Commerce");
    EXPECT_STREQ(folder.FindClassification(Code("IND"))->label, "Industrie");
    EXPECT_EQ(folder.FindClassification(Code("XXX")), nullptr);
    EXPECT_STREQ(folder.FindSalesRep(Code("ZM"))->label, "Zo\xE9 Martin");
    EXPECT_STREQ(folder.FindActionCode(Code("APP"))->label, "Appel");
    ASSERT_EQ(folder.GetSaleCount(), 3);
    EXPECT_EQ(folder.Sales()[0].date, salestest::Noon(2007, 3, 5));
    EXPECT_EQ(folder.Sales()[2].date, salestest::Noon(2009, 3, 5));
    EXPECT_EQ(folder.Sales()[2].clientCode, Code("C002"));
    ASSERT_EQ(folder.GetActionCount(), 2);
    EXPECT_EQ(folder.Actions()[0].clientCode, Code("C001"));

    int row = -1;
    const SalesClientRecord* librairie = ByName(folder, "Librairie Libert\xE9", row);
    EXPECT_STREQ(librairie->email, version >= 4 ? "C001@exemple.invalid" : "");
    EXPECT_STREQ(librairie->fixedPhone, version >= 3 ? "03 80 00 00 00" : "");
}

TEST(SalesFolderOpen, EveryTableVersionOpensThroughTheDialogAndIsLocated)
{
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        PartnerTree tree;
        tree.AddCompany("Bourgogne Diffusion", version);
        COpenSalesFolderModel dialog(tree.store, kKey, "/nonexistent");
        dialog.Init();
        ASSERT_EQ(dialog.GetFolderNames(), std::vector<std::string>{"Bourgogne Diffusion"});
        ASSERT_TRUE(dialog.OnOK());

        Services services;
        ASSERT_TRUE(services.geocoder.opened);
        CSalesFolder folder(services.Get());
        bool aborted = false;
        ASSERT_TRUE(folder.Open(dialog.GetPathToOpen().c_str(), dialog.GetTitleToOpen().c_str(), aborted));
        EXPECT_FALSE(aborted);
        EXPECT_EQ(folder.GetTitle(), "Bourgogne Diffusion");
        ExpectTables(folder, version);
        ExpectLocated(folder, services, version);
        EXPECT_EQ(services.ui.begun, 1);
        EXPECT_EQ(services.ui.ended, 1);
        EXPECT_EQ(services.ui.mode, LocatingMode::Clients);
        EXPECT_EQ(services.ui.lastTotal, 7);
        EXPECT_GE(services.ui.pumps, 1);
        // Counters: not located 2 (overseas, Berlin), street 2, house number 3.
        EXPECT_EQ(services.ui.counts, (std::array<int, kPrecisionLevelCount>{2, 0, 0, 0, 0, 2, 3}));
        folder.Close();
        EXPECT_EQ(folder.GetClientCount(), 0);
        EXPECT_EQ(folder.GetSaleCount(), 0);
        EXPECT_TRUE(folder.GetTitle().empty());
    }
}

TEST(SalesFolderOpen, CsvSetOpensWithItsExtraColumnsAndTheSameLocations)
{
    tvtest::TempDir set;
    SalesFolderData data = salestest::MakeFolderData();
    data.extraColumns = {"CA 2008", "Effectif"};
    for (std::size_t i = 0; i < data.clients.size(); ++i) {
        data.extraValues.push_back({std::to_string(1000 + i), std::to_string(i)});
        if (!data.clients[i].country[0]) // the CSV form asks for every country
            SetSlotText(data.clients[i].country, "FRANCE", 6);
    }
    ASSERT_TRUE(WriteSalesCsvSet(set.str(), data));
    Services services;
    CSalesFolder folder(services.Get());
    bool aborted = false;
    // Any file of the set, named in any case.
    ASSERT_TRUE(folder.Open((set.str() + "/ACTION.CSV").c_str(), "", aborted));
    EXPECT_EQ(folder.GetTitle(), "Soci\xE9t\xE9 d'essai");
    ASSERT_EQ(folder.GetExtraColumnCount(), 2);
    EXPECT_STREQ(folder.GetExtraColumnName(1), "Effectif");
    EXPECT_EQ(folder.GetExtraColumnName(2), nullptr);
    int row = -1;
    const SalesClientRecord* garage = ByName(folder, "Garage Carnot", row);
    ASSERT_NE(garage, nullptr);
    EXPECT_STREQ(folder.GetExtraValue(*garage, 0), "1001");
    ExpectLocated(folder, services, 4);
    // CSV codes of labels are numbers of first appearance.
    ASSERT_EQ(folder.GetSalesRepCount(), 2);
    EXPECT_STREQ(folder.SalesReps()[0].label, "Alain Petit");
    EXPECT_EQ(folder.GetSaleCount(), 3);
    EXPECT_EQ(folder.GetActionCount(), 2);
    // A path that does not end with .csv opens nothing.
    EXPECT_FALSE(folder.Open(set.str().c_str(), "", aborted));
    EXPECT_FALSE(folder.IsOpen());
}

TEST(SalesFolderOpen, SecondOpenIsAnsweredFromTheClientsCache)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Cache", 4);
    Services services;
    {
        CSalesFolder folder(services.Get());
        bool aborted = false;
        ASSERT_TRUE(folder.Open(path.c_str(), "Cache", aborted));
    }
    const int firstCalls = services.geocoder.Calls();
    EXPECT_EQ(firstCalls, 5); // the overseas client and Berlin are not looked for
    EXPECT_TRUE(std::filesystem::exists(services.cache.FilePath()));
    CSalesFolder folder(services.Get());
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Cache", aborted));
    EXPECT_EQ(services.geocoder.Calls(), firstCalls);
    ExpectLocated(folder, services, 4);
}

// Once every client is counted, the window's messages are dispatched while
// the clients' cache is written: the pump after the pass's last show waits
// (up to two seconds) for the file to appear.
class CacheWatchingUi : public tvtest::RecordingLocatingUi {
public:
    explicit CacheWatchingUi(std::filesystem::path file) : m_file(std::move(file)) {}
    void PumpMessages(int milliseconds) override
    {
        const bool waiting = !justShown;
        RecordingLocatingUi::PumpMessages(milliseconds);
        if (!waiting || !passOpen || lastTotal <= 0 || lastIndex != lastTotal - 1 || writtenWhilePumping)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!std::filesystem::exists(m_file) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        writtenWhilePumping = std::filesystem::exists(m_file);
        cancelled = cancelled || cancelWhileWritten;
    }
    bool cancelWhileWritten = false; // "Annuler" confirmed as the file is written
    bool writtenWhilePumping = false;

private:
    std::filesystem::path m_file;
};

TEST(SalesFolderOpen, TheClientsCacheIsWrittenWhileTheWindowAnswers)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Ecriture", 4);
    Services services;
    CacheWatchingUi ui(services.cache.FilePath());
    SalesFolderServices withWatch = services.Get();
    withWatch.ui = &ui;
    CSalesFolder folder(withWatch);
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Ecriture", aborted));
    EXPECT_TRUE(ui.writtenWhilePumping);
    EXPECT_FALSE(services.cache.IsDirty());
    EXPECT_EQ(ui.ended, 1);
}

// A cache that cannot be written (a folder stands where its file goes): the
// folder opens all the same, and the located clients stay to be saved later.
TEST(SalesFolderOpen, AClientsCacheThatCannotBeWrittenLeavesTheOpenWhole)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Bloque", 4);
    Services services;
    std::filesystem::create_directories(services.cache.FilePath());
    CacheWatchingUi ui(services.cache.FilePath());
    SalesFolderServices withWatch = services.Get();
    withWatch.ui = &ui;
    CSalesFolder folder(withWatch);
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Bloque", aborted));
    EXPECT_FALSE(aborted);
    EXPECT_TRUE(folder.IsOpen());
    EXPECT_GT(folder.GetClientCount(), 0);
    EXPECT_TRUE(services.cache.IsDirty());
    EXPECT_TRUE(std::filesystem::is_directory(services.cache.FilePath()));
    EXPECT_EQ(ui.ended, 1);
}

// "Annuler" confirmed while the cache is written, the pass's window still
// shown: the open fails as after a cancelled pass; what was located stays in
// the cache.
TEST(SalesFolderOpen, AnnulerWhileTheClientsCacheIsWrittenFailsTheOpen)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Tardif", 4);
    const std::string key = std::string("SOFTWARE\\Dravelin\\") + kKey + "\\Settings";
    tree.store->SetValue(tvsettings::Root::CurrentUser, key, "DernierDossier", tvsettings::Value::String(path));
    Services services;
    CacheWatchingUi ui(services.cache.FilePath());
    ui.cancelWhileWritten = true;
    SalesFolderServices withWatch = services.Get();
    withWatch.ui = &ui;
    CSalesFolder folder(withWatch);
    bool aborted = false;
    EXPECT_FALSE(folder.Open(path.c_str(), "Tardif", aborted));
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(folder.GetClientCount(), 0);
    EXPECT_TRUE(ui.writtenWhilePumping);
    EXPECT_FALSE(services.cache.IsDirty());
    EXPECT_EQ(ui.ended, 1);
    EXPECT_EQ(tree.store->GetValue(tvsettings::Root::CurrentUser, key, "DernierDossier"),
              tvsettings::Value::String(""));
}

TEST(SalesFolderOpen, CancelEmptiesTheLastFolderSettingsAndFailsTheOpen)
{
    // "Annuler" confirmed while the first client is shown, or while the last
    // one is (the pass's end shows it).
    for (const int cancelAt : {0, 6}) {
        PartnerTree tree;
        const std::string path = tree.AddCompany("Annule", 2);
        const std::string key = std::string("SOFTWARE\\Dravelin\\") + kKey + "\\Settings";
        tree.store->SetValue(tvsettings::Root::CurrentUser, key, "DernierDossier", tvsettings::Value::String(path));
        tree.store->SetValue(tvsettings::Root::CurrentUser, key, "DernierNom", tvsettings::Value::String("Annule"));
        Services services;
        services.ui.cancelAt = cancelAt;
        CSalesFolder folder(services.Get());
        bool aborted = false;
        EXPECT_FALSE(folder.Open(path.c_str(), "Annule", aborted)) << cancelAt;
        EXPECT_TRUE(aborted) << cancelAt;
        EXPECT_FALSE(folder.IsOpen()) << cancelAt;
        EXPECT_EQ(folder.GetClientCount(), 0) << cancelAt;
        EXPECT_EQ(services.ui.ended, 1) << cancelAt;
        EXPECT_EQ(services.ui.lastIndex, cancelAt) << cancelAt;
        EXPECT_EQ(tree.store->GetValue(tvsettings::Root::CurrentUser, key, "DernierDossier"),
                  tvsettings::Value::String(""));
        EXPECT_EQ(tree.store->GetValue(tvsettings::Root::CurrentUser, key, "DernierNom"), tvsettings::Value::String(""));
    }
}

TEST(SalesFolderOpen, ShortenedPassLeavesTheRestAtTheirAdministrativeLevel)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Abrege", 4);
    Services services;
    services.ui.fullMode = false; // "Abréger" confirmed before the first client
    CSalesFolder folder(services.Get());
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Abrege", aborted));
    EXPECT_EQ(services.geocoder.Calls(), 0);
    for (int row = 0; row < folder.GetClientCount(); ++row)
        EXPECT_EQ(folder.GetPrecisionLevel(row), 0) << row;
    int row = -1, status = -1;
    float x = 1, y = 1;
    ByName(folder, "Garage Carnot", row);
    EXPECT_EQ(folder.GetClientLocation(row, status, x, y), 4); // region, département, town
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(status, 0);
    ByName(folder, "Brasserie Neuve", row);
    EXPECT_EQ(folder.GetClientLocation(row, status, x, y), 1);
}

// The failure names the table and the reason.
TEST(SalesFolderOpen, MissingOrDamagedTableFailsTheWholeOpen)
{
    const std::string salesTag = "son en-t\xEAte n'est pas celui d'une table ventes.ech (\"EVTE001\" \xE0 \"EVTE004\").";
    struct Case {
        const char* name;
        const char* file;
        std::string bytes; // "-": the file is removed
        std::string reason;
    } cases[] = {
        {"sales missing", "ventes.ech", "-", "il n'existe pas."},
        {"sales of 0 bytes", "ventes.ech", "", "il est vide."},
        {"sales cut in the tag", "ventes.ech", "EVTE", "il s'arr\xEAte dans son en-t\xEAte (4 octets sur 8)."},
        {"sales of random bytes", "ventes.ech", std::string("\x93\x11z\0\xFF\x02Q\x80\x07\x07\x07\x07", 12), salesTag},
        {"actions with another tag", "actions.ech", std::string("EVTE004\0", 8),
         "son en-t\xEAte n'est pas celui d'une table actions.ech (\"EACT001\" \xE0 \"EACT004\")."},
        {"clients of version 5", "clients.ech", std::string("ECLI005\0", 8) + std::string(716, '\0'),
         "son en-t\xEAte n'est pas celui d'une table clients.ech (\"ECLI001\" \xE0 \"ECLI004\")."},
        {"classifications truncated in the tag", "classif.ech", "ECLS0",
         "il s'arr\xEAte dans son en-t\xEAte (5 octets sur 8)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartnerTree tree;
        const std::string path = tree.AddCompany("Abime", 4);
        const std::string file = path + "/" + c.file;
        if (c.bytes == "-")
            std::filesystem::remove(file);
        else
            tvtest::WriteFileBytes(file, c.bytes);
        Services services;
        CSalesFolder folder(services.Get());
        bool aborted = false;
        EXPECT_FALSE(folder.Open(path.c_str(), "Abime", aborted));
        EXPECT_FALSE(aborted);
        EXPECT_EQ(folder.FailureText(), "Le fichier " + file + " n'a pas pu \xEAtre lu : " + c.reason);
        EXPECT_EQ(folder.GetClientCount(), 0);
        EXPECT_EQ(folder.GetClassificationCount(), 0);
        EXPECT_TRUE(folder.GetTitle().empty());
    }
}

// A table cut inside a record (a copy that stopped) opens with its whole
// records, and the user is told which table and how many were read.
TEST(SalesFolderOpen, ATableCutShortSaysWhatWasRead)
{
    struct Case {
        const char* name;
        const char* file;
        std::size_t size; // the file cut to this many bytes; 0: left whole
        const char* message; // null: nothing said
        int clients, sales, salesReps;
    } cases[] = {
        {"clients cut after the first", "clients.ech", 1000,
         "Le fichier clients.ech est incomplet : il s'arr\xEAte au milieu d'une fiche. Seules les fiches "
         "compl\xE8tes ont \xE9t\xE9 lues : 1 client.",
         1, 3, 2},
        {"sales cut in the third", "ventes.ech", 8 + 2 * 48 + 20,
         "Le fichier ventes.ech est incomplet : il s'arr\xEAte au milieu d'une fiche. Seules les fiches "
         "compl\xE8tes ont \xE9t\xE9 lues : 2 ventes.",
         7, 2, 2},
        {"salespeople cut in the first", "commer.ech", 8 + 100,
         "Le fichier commer.ech est incomplet : il s'arr\xEAte au milieu d'une fiche. Seules les fiches "
         "compl\xE8tes ont \xE9t\xE9 lues : 0 commercial.",
         7, 3, 0},
        {"whole", "clients.ech", 0, nullptr, 7, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartnerTree tree;
        const std::string path = tree.AddCompany("Coupe", 4);
        if (c.size)
            std::filesystem::resize_file(path + "/" + c.file, c.size);
        Services services;
        CSalesFolder folder(services.Get());
        bool aborted = false;
        ASSERT_TRUE(folder.Open(path.c_str(), "Coupe", aborted));
        EXPECT_EQ(services.ui.sink.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(folder.GetClientCount(), c.clients);
        EXPECT_EQ(folder.GetSaleCount(), c.sales);
        EXPECT_EQ(folder.GetSalesRepCount(), c.salesReps);
    }
}

// The files are read on a thread of their own: the window's messages are
// dispatched and the reading's progress shown before the first client is
// located. What is read, located and said, and on which side of the pass
// each message comes, is what a reading on the calling thread gives.
TEST(SalesFolderOpen, FilesReadOnTheirOwnThreadWhileTheWindowAnswersGiveTheSameFolder)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Fil", 4);
    // Both cut tables say so: the clients' before the pass, the sales' after it.
    std::filesystem::resize_file(path + "/clients.ech", 8 + 6 * 716 + 100);
    std::filesystem::resize_file(path + "/ventes.ech", 8 + 2 * 48 + 20);
    Services apart, here;
    SalesFolderServices onCaller = here.Get();
    onCaller.readOnCallingThread = true;
    CSalesFolder read(apart.Get()), readHere(onCaller);
    bool aborted = true, abortedHere = true;
    ASSERT_TRUE(read.Open(path.c_str(), "Fil", aborted));
    ASSERT_TRUE(readHere.Open(path.c_str(), "Fil", abortedHere));
    EXPECT_FALSE(aborted);

    EXPECT_GE(apart.ui.pumpsBeforeEntries, 1);
    EXPECT_GE(apart.ui.readShows, 1);
    EXPECT_EQ(apart.ui.readTotal, 1000);
    EXPECT_EQ(here.ui.readShows, 0);
    EXPECT_EQ(apart.ui.begun, 1);
    EXPECT_EQ(apart.ui.ended, 1);

    ASSERT_EQ(apart.ui.sink.messages.size(), 2u);
    EXPECT_EQ(apart.ui.sink.messages, here.ui.sink.messages);
    EXPECT_EQ(apart.ui.saidBeforeEntries, 1u);
    EXPECT_EQ(here.ui.saidBeforeEntries, 1u);
    EXPECT_EQ(apart.ui.counts, here.ui.counts);

    ASSERT_EQ(read.GetClientCount(), 6);
    ASSERT_EQ(readHere.GetClientCount(), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::memcmp(read.GetClient(row), readHere.GetClient(row), sizeof(SalesClientRecord)), 0);
        int status = -1, statusHere = -2;
        float x = 0, y = 0, xHere = 1, yHere = 1;
        EXPECT_EQ(read.GetClientLocation(row, status, x, y), readHere.GetClientLocation(row, statusHere, xHere, yHere));
        EXPECT_EQ(status, statusHere);
        EXPECT_EQ(x, xHere);
        EXPECT_EQ(y, yHere);
        CMapCountry *country = nullptr, *countryHere = nullptr;
        int32_t ids[3], idsHere[3];
        read.GetClientAreas(row, country, ids);
        readHere.GetClientAreas(row, countryHere, idsHere);
        EXPECT_EQ(country == nullptr, countryHere == nullptr); // each its own geocoder
        EXPECT_EQ(std::memcmp(ids, idsHere, sizeof ids), 0);
    }
    int row = -1;
    EXPECT_EQ(read.FindClient(Code("C002"), row), read.GetClient(row));
    ASSERT_EQ(read.GetSaleCount(), 2);
    ASSERT_EQ(readHere.GetSaleCount(), 2);
    EXPECT_EQ(std::memcmp(read.Sales().data(), readHere.Sales().data(), 2 * sizeof(SaleRecord)), 0);
    // Each sale's client row, worked out with the reading, is its code's.
    for (std::size_t i = 0; i < 2; ++i) {
        int codeRow = -1;
        ASSERT_NE(read.FindClient(read.Sales()[i].clientCode, codeRow), nullptr);
        EXPECT_EQ(read.ClientRowOfSale(i), codeRow);
    }
    EXPECT_EQ(read.ClientRowOfSale(2), -1);
    EXPECT_EQ(read.GetActionCount(), readHere.GetActionCount());
    EXPECT_EQ(read.GetSalesRepCount(), readHere.GetSalesRepCount());
}

// "Annuler" confirmed while the files are read: no client is located, the
// open fails as after a cancelled pass, and the folder is not reopened at
// the next start.
TEST(SalesFolderOpen, AnnulerWhileTheFilesAreReadFailsTheOpenBeforeAnyClientIsLocated)
{
    PartnerTree tree;
    const std::string path = tree.AddCompany("Lecture", 4);
    const std::string key = std::string("SOFTWARE\\Dravelin\\") + kKey + "\\Settings";
    tree.store->SetValue(tvsettings::Root::CurrentUser, key, "DernierDossier", tvsettings::Value::String(path));
    Services services;
    services.ui.cancelWhileReading = true;
    CSalesFolder folder(services.Get());
    bool aborted = false;
    EXPECT_FALSE(folder.Open(path.c_str(), "Lecture", aborted));
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(folder.GetClientCount(), 0);
    EXPECT_EQ(folder.GetSaleCount(), 0);
    EXPECT_EQ(services.ui.shows, 0);
    EXPECT_EQ(services.geocoder.Calls(), 0);
    EXPECT_EQ(services.ui.ended, 1);
    EXPECT_TRUE(services.ui.sink.messages.empty());
    EXPECT_EQ(tree.store->GetValue(tvsettings::Root::CurrentUser, key, "DernierDossier"),
              tvsettings::Value::String(""));
}

TEST(SalesFolderQueries, OutOfRangeRowsAndUnknownCodes)
{
    CSalesFolder empty;
    int status = 5;
    float x = 3, y = 3;
    EXPECT_EQ(empty.GetClientLocation(0, status, x, y), 0);
    EXPECT_EQ(status, 5); // left unchanged
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(empty.FindClientByCode(Code("C001")), nullptr);
    CMapCountry* country = nullptr;
    int32_t ids[3] = {1, 2, 3};
    EXPECT_FALSE(empty.GetClientAreas(-1, country, ids));
    SalesClientRecord stranger;
    EXPECT_FALSE(empty.GetClientAreasOf(&stranger, country, ids));
    SalesClientRecord* client = &stranger;
    EXPECT_TRUE(empty.GetClientAreasByCode(Code("C001"), country, ids, client));
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(ids[0], 1); // untouched

    PartnerTree tree;
    const std::string path = tree.AddCompany("Un", 4);
    Services services;
    CSalesFolder folder(services.Get());
    bool aborted = false;
    ASSERT_TRUE(folder.Open(path.c_str(), "Un", aborted));
    EXPECT_TRUE(folder.GetClientAreasByCode(Code("C002"), country, ids, client));
    ASSERT_NE(client, nullptr);
    EXPECT_STREQ(client->name, "Garage Carnot");
    EXPECT_EQ(ids[2], geotest::kDijon);
    EXPECT_EQ(folder.GetClientLocation(folder.GetClientCount(), status, x, y), 0);
}

} // namespace
