// Loading and locating contact bases with the real geocoder on the small map
// of France (streets of Meudon, towns of the Hauts-de-Seine).
#include "sources/contactbase/ContactBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "sources/contactbase/ContactBaseCodec.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/TestSupport.h"
#include "tools/qvttool/QvtTool.h"

namespace {

// Addresses of Dijon and its neighbours on the geocoder's small map, as a
// spreadsheet saves them (UTF-8 with its mark, CR LF, quoted fields).
const std::string kDijonCsv = "\xEF\xBB\xBF"
                              "\"Soci\xC3\xA9t\xC3\xA9\";\"Adresse\";\"Code postal\";\"Ville\";\"Pays\"\r\n"
                              "\"Librairie Libert\xC3\xA9\";\"12 rue de la Libert\xC3\xA9\";\"21000\";\"Dijon\";\r\n"
                              "\"Garage Carnot\";\"40 boulevard Carnot\";\"21000\";\"Dijon\";\"France\"\r\n"
                              "\"Caf\xC3\xA9 Darcy\";\"Place Darcy\";\"21000\";\"Dijon\";\r\n"
                              "\"Mairie annexe\";\"\";\"21000\";\"DIJON\";\r\n"
                              "\"Imprimerie \"\"Le Clos\"\"\";\"1 rue Imaginaire\";\"21850\";\"Saint-Apollinaire\";\r\n"
                              "\"Atelier de la Gare\";\"5 rue de la Gare\";\"21300\";\"Chenove\";\r\n"
                              "\"R\xC3\xA9union Export\";\"3 rue du Port\";\"97400\";\"Saint-Denis\";\r\n"
                              "\"Comptoir Martinique\";\"1 rue Victor Hugo\";\"21000\";\"Dijon\";\"Martinique\"\r\n";

std::string MakeQvt(const tvtest::TempDir& work, const std::string& csv)
{
    tvtest::WriteFileBytes(work.file("base.csv"), csv);
    std::ostringstream out, err;
    const int rc = RunQvtTool({"csv2qvt", work.file("base.csv"), work.file("base.qvt")}, out, err);
    EXPECT_EQ(rc, 0) << err.str();
    return work.file("base.qvt");
}

const ContactBaseRecord* FindByName(const CContactBase& base, const char* name)
{
    for (int i = 0; i < base.GetCount(); ++i)
        if (std::string(base.GetRecord(i)->name) == name)
            return base.GetRecord(i);
    return nullptr;
}

bool InDijonArea(const ContactBaseRecord& r)
{
    return r.x > 4.95f && r.x < 5.25f && r.y > 47.25f && r.y < 47.36f;
}

TEST(ContactBaseLocating, QvtFromRealAddressesIsLocatedThenAnsweredFromTheCache)
{
    tvtest::TempDir work, data;
    const std::string qvt = MakeQvt(work, kDijonCsv);

    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    ASSERT_TRUE(geocoder.opened);
    std::array<int, kPrecisionLevelCount> firstCounts{};
    std::vector<std::pair<float, float>> firstPositions;
    {
        CContactBase base(data.path());
        tvtest::RecordingLocatingUi ui;
        ASSERT_TRUE(base.Load(qvt.c_str(), geocoder, ui));
        EXPECT_EQ(base.GetKind(), CContactBase::kKindQvt);
        EXPECT_EQ(base.GetFileName(), "base.qvt");
        ASSERT_EQ(base.GetCount(), 8);
        EXPECT_EQ(ui.begun, 1);
        EXPECT_EQ(ui.ended, 1);
        EXPECT_EQ(ui.mode, LocatingMode::ContactBase);
        EXPECT_EQ(ui.lastIndex, 7);
        EXPECT_EQ(ui.lastTotal, 8);
        EXPECT_EQ(geocoder.Calls(), 6); // the two overseas companies are not located
        EXPECT_EQ(geocoder.asked[0].country, "FRANCE");

        for (int i = 1; i < base.GetCount(); ++i)
            EXPECT_LT(std::string(base.GetRecord(i - 1)->name), std::string(base.GetRecord(i)->name));
        struct Expect {
            const char* name;
            int level;
        } expects[] = {{"Librairie Libert\xE9", 6}, {"Garage Carnot", 5},         {"Caf\xE9 Darcy", 5},
                       {"Mairie annexe", 4},        {"Imprimerie \"Le Clos\"", 4}, {"Atelier de la Gare", 6},
                       {"R\xE9union Export", 0},    {"Comptoir Martinique", 0}};
        for (const Expect& e : expects) {
            const ContactBaseRecord* r = FindByName(base, e.name);
            ASSERT_NE(r, nullptr) << e.name;
            EXPECT_EQ(r->level, e.level) << e.name;
            EXPECT_EQ(r->shown, e.level > 3) << e.name;
            if (e.level > 3) {
                EXPECT_TRUE(InDijonArea(*r)) << e.name << ' ' << r->x << ',' << r->y;
            }
        }
        const std::array<int, kPrecisionLevelCount> expected{2, 0, 0, 0, 2, 2, 2};
        EXPECT_EQ(ui.counts, expected);
        firstCounts = ui.counts;
        for (int i = 0; i < base.GetCount(); ++i)
            firstPositions.emplace_back(base.GetRecord(i)->x, base.GetRecord(i)->y);
        EXPECT_FALSE(base.GetCache().IsDirty());
        EXPECT_EQ(base.GetCache().GetCount(), 6);
    }

    // A new document: its base reads the cache file, and every address is
    // answered from it.
    geocoder.asked.clear();
    CContactBase again(data.path());
    EXPECT_EQ(again.GetCache().GetCount(), 6);
    tvtest::RecordingLocatingUi ui;
    ASSERT_TRUE(again.Load(qvt.c_str(), geocoder, ui));
    EXPECT_EQ(geocoder.Calls(), 0);
    EXPECT_EQ(again.GetLastCounts().cacheHits, 6);
    EXPECT_EQ(ui.counts, firstCounts);
    for (int i = 0; i < again.GetCount(); ++i) {
        EXPECT_EQ(again.GetRecord(i)->x, firstPositions[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(again.GetRecord(i)->y, firstPositions[static_cast<std::size_t>(i)].second);
    }
}

// Every field of every record (texts, level, status, shown flag), the
// coordinates bit for bit, in the same order.
void ExpectSameRecords(const CContactBase& a, const CContactBase& b)
{
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        uint8_t x[kContactBaseRecordSize], y[kContactBaseRecordSize];
        EncodeContactBaseRecord(*a.GetRecord(i), x);
        EncodeContactBaseRecord(*b.GetRecord(i), y);
        EXPECT_EQ(std::memcmp(x, y, sizeof x), 0) << a.GetRecord(i)->name;
    }
}

// A first load keeps the cache it saved in memory rather than reading the
// file back: what it holds must be what the file gives, so that a second
// load (the next run of the program) places every company alike. The second
// base adds new addresses, which go behind the part read from the file.
TEST(ContactBaseLocating, FirstLoadHoldsTheCacheItsFileGivesBackAndTheNextLoadPlacesAlike)
{
    tvtest::TempDir work, data, more;
    const std::string qvt = MakeQvt(work, kDijonCsv + "\"Librairie bis\";\"12 rue de la Libert\xC3\xA9\";\"21000\";\"Dijon\";\r\n");
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    ASSERT_TRUE(geocoder.opened);
    const std::string cacheFile = (data.path() / "SaveBase.dat").string();

    CContactBase first(data.path());
    ASSERT_TRUE(first.Load(qvt.c_str(), geocoder, NullLocatingUi()));
    const std::string written = tvtest::ReadFileBytes(cacheFile);
    EXPECT_EQ(first.GetCache().GetCount(), 7); // the repeated address is geocoded and stored twice
    {
        CBaseGeocodeCache read(data.path());
        read.Load();
        tvtest::ExpectSameCacheContent(first.GetCache(), read);
    }
    CContactBase second(data.path());
    const int calls = geocoder.Calls();
    ASSERT_TRUE(second.Load(qvt.c_str(), geocoder, NullLocatingUi()));
    EXPECT_EQ(geocoder.Calls(), calls);
    ExpectSameRecords(first, second);
    EXPECT_EQ(tvtest::ReadFileBytes(cacheFile), written); // nothing new: not written again

    // New addresses appended to a cache read from its file, then saved.
    const std::string larger =
        MakeQvt(more, kDijonCsv + "\"Garage Gare\";\"3 rue de la Gare\";\"21300\";\"Chenove\";\r\n"
                                  "\"Agence Carnot\";\"boulevard Carnot\";\"21000\";\"Dijon\";\r\n");
    ASSERT_TRUE(second.Load(larger.c_str(), geocoder, NullLocatingUi()));
    EXPECT_EQ(second.GetCache().GetCount(), 9);
    CBaseGeocodeCache read(data.path());
    read.Load();
    tvtest::ExpectSameCacheContent(second.GetCache(), read);
    CContactBase third(data.path());
    ASSERT_TRUE(third.Load(larger.c_str(), geocoder, NullLocatingUi()));
    EXPECT_EQ(third.GetLastCounts().cacheHits, 8);
    ExpectSameRecords(second, third);
}

} // namespace

namespace {

const std::string kThreeCsv = "Nom;Adresse;CP;Ville\n"
                              "Zeta;12 rue de la Libert\xE9;21000;Dijon\n"
                              "Alpha;5 rue de la Gare;21300;Chenove\n"
                              "Mu;Boulevard Carnot;21000;Dijon\n";

// A base of the three companies above, with its cache in a folder of its own.
class ThreeCompanies : public ::testing::Test {
protected:
    ThreeCompanies() { tvtest::WriteFileBytes(path, kThreeCsv); }
    bool Load(ILocatingUi& ui) { return base.Load(path.c_str(), geocoder, ui); }

    tvtest::TempDir work, data;
    std::string path = work.file("trois.csv");
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    CContactBase base{data.path()};
};

// Extensions in any case; the file's name is kept as the program's text
// (an accented name the file system writes in UTF-8 shows right in the
// contacts tree); a path that names nothing loads nothing and shows no
// progress. (Files that give no base: BaseFileProblem_test.)
TEST(ContactBaseLoad, ExtensionsInAnyCaseLoad)
{
    tvtest::TempDir work, data;
    const std::string qvt = MakeQvt(work, kThreeCsv);
    const struct {
        std::string onDisk, shown;
    } names[] = {
        {"UPPER.QVT", "UPPER.QVT"},
        {"BASE.CSV", "BASE.CSV"},
        {"Entreprises d'\xC3\x8Ele-de-France.qvt", "Entreprises d'\xCEle-de-France.qvt"},
        {"Soci\xE9t\xE9s.csv", "Soci\xE9t\xE9s.csv"}, // not UTF-8: Windows-1252 already
    };
    for (const auto& n : names) {
        if (n.onDisk.find(".qvt") != std::string::npos || n.onDisk.find(".QVT") != std::string::npos)
            std::filesystem::copy_file(qvt, work.file(n.onDisk));
        else
            tvtest::WriteFileBytes(work.file(n.onDisk), kThreeCsv);
    }
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    for (const auto& n : names) {
        CContactBase base(data.path());
        ASSERT_TRUE(base.Load(work.file(n.onDisk).c_str(), geocoder, NullLocatingUi())) << n.shown;
        EXPECT_EQ(base.GetCount(), 3) << n.shown;
        EXPECT_EQ(base.GetFileName(), n.shown);
    }
    CContactBase base(data.path());
    tvtest::RecordingLocatingUi ui;
    for (const char* path : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(base.Load(path, geocoder, ui));
        EXPECT_EQ(base.GetCount(), 0);
    }
    EXPECT_EQ(ui.begun, 0);
}

// A base loaded while no map is found (the user declined to choose one),
// then again once the map is set: every company is placed. Nothing of the
// first pass was kept to hide them.
TEST(ContactBaseLoad, ABaseLoadedWithoutAMapIsPlacedOnceTheMapIsSet)
{
    tvtest::TempDir work, data;
    const std::string qvt = MakeQvt(work, kDijonCsv);
    tvtest::CountingGeocoder noMap(work.file("pas-de-carte"));
    ASSERT_FALSE(noMap.opened);
    {
        CContactBase base(data.path());
        ASSERT_TRUE(base.Load(qvt.c_str(), noMap, NullLocatingUi()));
        ASSERT_EQ(base.GetCount(), 8);
        EXPECT_EQ(base.GetLastCounts().levels[0], 8);
        EXPECT_EQ(base.GetCache().GetCount(), 0);
    } // the program ends
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    CContactBase base(data.path());
    ASSERT_TRUE(base.Load(qvt.c_str(), geocoder, NullLocatingUi()));
    EXPECT_EQ(base.GetLastCounts().cacheHits, 0);
    EXPECT_EQ(geocoder.Calls(), 6); // all but the two overseas companies
    for (const char* name : {"Librairie Libert\xE9", "Garage Carnot", "Caf\xE9 Darcy", "Mairie annexe"}) {
        const ContactBaseRecord* r = FindByName(base, name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_GE(r->level, 4) << name;
        EXPECT_TRUE(InDijonArea(*r)) << name;
    }
}

TEST_F(ThreeCompanies, CsvBaseIsSortedByNameAndKindFive)
{
    ASSERT_TRUE(Load(NullLocatingUi()));
    EXPECT_EQ(base.GetKind(), CContactBase::kKindCsv);
    ASSERT_EQ(base.GetCount(), 3);
    EXPECT_STREQ(base.GetRecord(0)->name, "Alpha");
    EXPECT_STREQ(base.GetRecord(2)->name, "Zeta");
    EXPECT_EQ(base.GetRecord(3), nullptr);
    EXPECT_EQ(base.GetRecord(-1), nullptr);
    // Located in post-code order: Chenove (21300) after the two of Dijon.
    ASSERT_EQ(geocoder.Calls(), 3);
    EXPECT_EQ(geocoder.asked[2].town, "Chenove");
}

TEST_F(ThreeCompanies, CancelFreesTheBaseEvenOnTheLastRecordAndKeepsTheCacheGained)
{
    tvtest::RecordingLocatingUi ui;
    ui.cancelAt = 2; // the last record
    EXPECT_FALSE(Load(ui));
    EXPECT_EQ(base.GetCount(), 0);
    EXPECT_EQ(base.GetKind(), CContactBase::kKindNone);
    EXPECT_EQ(base.GetFileName(), "");
    EXPECT_EQ(ui.ended, 1);
    EXPECT_EQ(base.GetCache().GetCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "SaveBase.dat"));

    tvtest::RecordingLocatingUi early;
    early.cancelAt = 0;
    geocoder.asked.clear();
    EXPECT_FALSE(Load(early));
    EXPECT_EQ(geocoder.Calls(), 0); // the first record came from the cache
    EXPECT_EQ(early.lastIndex, 0);  // and the pass stopped before the second
}

// "Annuler" while another base is located gives back the base loaded before,
// record for record, with its name, kind and counts.
TEST_F(ThreeCompanies, CancelKeepsTheBaseLoadedBefore)
{
    ASSERT_TRUE(Load(NullLocatingUi()));
    std::vector<ContactBaseRecord> before;
    for (int i = 0; i < base.GetCount(); ++i)
        before.push_back(*base.GetRecord(i));
    const ContactLocatingCounts counts = base.GetLastCounts();
    tvtest::WriteFileBytes(work.file("autre.csv"), "Nom;Adresse;CP;Ville\nMairie;;21000;Dijon\nGare;;21000;Dijon\n");
    tvtest::RecordingLocatingUi ui;
    ui.cancelAt = 1;
    EXPECT_FALSE(base.Load(work.file("autre.csv").c_str(), geocoder, ui));
    EXPECT_EQ(ui.begun, 1);
    ASSERT_EQ(base.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(contacttest::SameRecord(*base.GetRecord(i), before[static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(base.GetFileName(), "trois.csv");
    EXPECT_EQ(base.GetKind(), CContactBase::kKindCsv);
    EXPECT_EQ(base.GetLastCounts().located, counts.located);
    EXPECT_EQ(base.GetLastCounts().cacheHits, counts.cacheHits);
}

TEST_F(ThreeCompanies, ShortenedPassLocatesTheRestAtTownPrecisionWithoutTheCache)
{
    tvtest::RecordingLocatingUi ui;
    ui.shortenAt = 0; // "Abréger" confirmed while the first record is shown
    ASSERT_TRUE(Load(ui));
    ASSERT_EQ(geocoder.Calls(), 3);
    EXPECT_EQ(geocoder.asked[0].street, "12 rue de la Libert\xE9");
    EXPECT_EQ(geocoder.asked[1].street, "");
    EXPECT_EQ(geocoder.asked[2].street, "");
    EXPECT_EQ(geocoder.asked[2].country, "FRANCE");
    EXPECT_EQ(base.GetCache().GetCount(), 1); // only the first went through the cache
    const std::array<int, kPrecisionLevelCount> expected{0, 0, 0, 0, 2, 0, 1};
    EXPECT_EQ(ui.counts, expected);
    EXPECT_EQ(base.GetLastCounts().cacheHits, 0);
}

TEST(ContactBaseLoad, CacheThatCannotBeWrittenKeepsItsWorkUntilShutdown)
{
    tvtest::TempDir work, data;
    tvtest::WriteFileBytes(work.file("trois.csv"), kThreeCsv);
    const std::filesystem::path folder = data.path() / "cache";
    tvtest::WriteFileBytes(folder.string(), "x"); // a file where the folder should be
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    {
        CContactBase base(folder);
        ASSERT_TRUE(base.Load(work.file("trois.csv").c_str(), geocoder, NullLocatingUi()));
        EXPECT_TRUE(base.GetCache().IsDirty());
        EXPECT_EQ(base.GetCache().GetCount(), 3); // not read back from the old file
        std::filesystem::remove(folder);          // the folder can be made by shutdown
    }
    CContactBase again(folder);
    EXPECT_EQ(again.GetCache().GetCount(), 3);
}

TEST(ContactBaseLoad, DirectoryEditionLoadsOnlyQozBases)
{
    tvtest::TempDir work, data;
    tvtest::WriteFileBytes(work.file("base.csv"), kThreeCsv);
    std::ostringstream out, err;
    for (const char* tag : {"QOZ", "WUB", "KIV"})
        ASSERT_EQ(RunQvtTool({"csv2qvt", work.file("base.csv"), work.file(std::string(tag) + ".qvt"), "--tag", tag},
                             out, err),
                  0);
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    struct Case {
        const char* file;
        bool firstEdition, directoryEdition;
    } cases[] = {{"QOZ.qvt", true, true}, {"WUB.qvt", true, false}, {"KIV.qvt", true, false},
                 {"base.csv", true, false}};
    for (const Case& c : cases) {
        CContactBase first(data.path()), directory(data.path(), true);
        EXPECT_EQ(first.Load(work.file(c.file).c_str(), geocoder, NullLocatingUi()), c.firstEdition) << c.file;
        EXPECT_EQ(directory.Load(work.file(c.file).c_str(), geocoder, NullLocatingUi()), c.directoryEdition)
            << c.file;
        EXPECT_EQ(directory.GetCount(), c.directoryEdition ? 3 : 0) << c.file;
    }
}

TEST(ContactBase, OverseasAddresses)
{
    struct Case {
        const char* country;
        const char* postCode;
        bool overseas;
    } cases[] = {
        {"France", "97400", true},      {"FRANCE", "98800", true},       {"france", "21000", false},
        {"Martinique", "21000", true},  {"La R\xE9union", "", true},      {"Guyane", "97300", true},
        {"Guyanne", "", true},          {"Saint-Barth\xE9l\xE9my", "", true}, {"Polyn\xE9sie fran\xE7" "aise", "", true},
        {"Nouvelle-Cal\xE9" "donie", "", true}, {"DOM-TOM", "", true},    {"Outre-mer", "", true},
        {"Belgique", "97000", false},   {"Allemagne", "", false},        {"", "97400", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CContactBase::IsOverseas(c.country, c.postCode), c.overseas) << c.country << ' ' << c.postCode;
    EXPECT_FALSE(CContactBase::IsOverseas(nullptr, "97400"));
}

TEST_F(ThreeCompanies, FreeKeepsTheDisplaySwitchesAndTheCache)
{
    EXPECT_TRUE(base.displayEnabled && base.displayChecked);
    ASSERT_TRUE(Load(NullLocatingUi()));
    base.displayChecked = false;
    base.Free();
    EXPECT_EQ(base.GetCount(), 0);
    EXPECT_EQ(base.GetKind(), CContactBase::kKindNone);
    EXPECT_FALSE(base.displayChecked);
    EXPECT_EQ(base.GetCache().GetCount(), 3);
}

} // namespace

// The sorts compare integer prefixes of the keys: names alike in their first
// 16 bytes, accented bytes above ASCII, empty keys, bytes left behind the
// NUL and equal keys (kept in their order) must give strcmp's stable order.
TEST(ContactBaseSort, OrderIsTheStableByteOrderOfTheField)
{
    const char* const names[] = {"Soci\xE9t\xE9 Dupont et fils B", "Soci\xE9t\xE9 Dupont et fils A",
                                 "Soci\xE9t\xE9 Dupont et fils", "Zebre", "\xC9" "cole", "",
                                 "Soci\xE9t\xE9 Dupont et fils A", "Abc", "Ab", "Soci\xE9t\xE9 Dupont et fils A"};
    const char* const postCodes[] = {"21000", "2100", "", "97100", "21000", "21000 CEDEX 9", "21000", "0", "21", "2"};
    for (const int field : {kFieldName, kFieldPostCode}) {
        std::vector<ContactBaseRecord> records;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            records.push_back(contacttest::MakeRecord({names[i], "", postCodes[i], "", ""}));
            const std::string tag = std::to_string(i);
            SetContactField(records.back(), kFieldSiret, tag.data(), tag.size());
        }
        ContactFieldText(records[7], field)[5] = 'x'; // left behind the NUL of "Abc" and "0"
        std::vector<ContactBaseRecord> expected = records;
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return (field == kFieldName ? CompareBaseNames(a, b) : CompareBasePostCodes(a, b)) < 0;
        });
        SortContactRecords(records, field);
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_STREQ(records[i].siret, expected[i].siret) << "field " << field << ", place " << i;
    }
}

// The window is given the pass's progress a few times a second, not at
// every company: painting it cost a hundred times the pass's own work.
TEST(ContactBaseLocating, ShowsItsProgressAtMostEveryTenthOfASecond)
{
    constexpr int kCompanies = 20000;
    std::vector<ContactBaseRecord> records;
    for (int i = 0; i < kCompanies; ++i)
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i), "1 rue Victor Hugo",
                                                   std::to_string(97200 + i % 100), "Fort-de-France", "Martinique"}));
    tvtest::TempDir data;
    CBaseGeocodeCache cache(data.path());
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    tvtest::RecordingLocatingUi ui;
    ContactLocatingCounts counts;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunContactLocatingPass(records, cache, geocoder, ui, counts));
    tvtest::ExpectShownAtMostEveryTenthOfASecond(ui, kCompanies, std::chrono::steady_clock::now() - start);
    EXPECT_EQ(ui.counts[0], kCompanies);
    EXPECT_EQ(geocoder.Calls(), 0); // overseas: not located
}
