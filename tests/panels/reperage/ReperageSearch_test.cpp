// The Repérage search over real sources: a contact base read from a .qvt
// file, a sales folder written as tables and located on the geocoder's
// small map. The indexed search is checked against the full scan.
#include "panels/reperage/ReperageSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/stats/NumberText.h"
#include "platform/work/WorkProgress.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

// The centre of every point search in this file, given in the same x, y units as the records'
// positions and as the arguments to GreatCircleDistance.
constexpr float kCx = 5.0f, kCy = 47.3f;

// Only the name, position, level and status are set, and every other field keeps its default.
// Level and status are narrowed to uint8_t, so callers pass values from 0 to 255.
ContactBaseRecord Company(const char* name, float x, float y, int level, int status)
{
    ContactBaseRecord r;
    SetContactField(r, kFieldName, name, std::strlen(name));
    r.x = x;
    r.y = y;
    r.level = static_cast<uint8_t>(level);
    r.status = static_cast<uint8_t>(status);
    return r;
}

// A base read back from its .qvt file, as a load leaves it.
struct Base {
    // Declared before base because base is built from dir.path(). Members are constructed in
    // declaration order, so moving this line below base would hand base a path from an unbuilt
    // directory.
    tvtest::TempDir dir;
    CContactBase base{dir.path()};
    explicit Base(const std::vector<ContactBaseRecord>& records)
    {
        // Only the tag is set in the header. A failed write or load is reported with EXPECT, and
        // the test then goes on with whatever the base holds.
        QvtHeader header;
        std::memcpy(header.tag, "QOZ", 3);
        const std::string path = dir.file("base.qvt");
        EXPECT_TRUE(WriteQvtFile(path, header, records));
        EXPECT_TRUE(base.LoadBaseFile(path.c_str()));
    }
};

// The radius stays as text, as it would be typed, so each search parses it itself. No other
// criteria are set, so type, task and period keep their defaults.
ReperageCriteria PointCriteria(int source, const char* radiusKm)
{
    ReperageCriteria c;
    c.source = source;
    c.centreDefined = true;
    c.pointCentre = true;
    c.centreX = kCx;
    c.centreY = kCy;
    c.radiusText = radiusKm;
    return c;
}

// Keeps the set's order, so comparing two lists checks the order of the entries as well as which
// entries were found.
std::vector<std::string> Names(const ReperageResultSet& set)
{
    std::vector<std::string> names;
    for (int i = 0; i < set.GetCount(); ++i)
        names.push_back(set.GetAt(i)->GetName());
    return names;
}

// The text is read as kilometres and returned in metres. "1.500" is 1.5 km, so it gives 1500. A
// comma counts as the decimal point, and reading stops at a second separator, so "2,5,1" gives
// 2500 like "2,5". Zero, negative, non-numeric, empty and null texts all give 0.
TEST(ReperageRadius, ReadsTheKilometresAtTheStartOfTheText)
{
    EXPECT_FLOAT_EQ(ParseRadiusMetres("1.500"), 1500.f);
    EXPECT_FLOAT_EQ(ParseRadiusMetres("12km"), 12000.f);
    EXPECT_FLOAT_EQ(ParseRadiusMetres("2,5"), 2500.f) << "the French decimal comma";
    EXPECT_FLOAT_EQ(ParseRadiusMetres("2,5,1"), 2500.f);
    EXPECT_EQ(ParseRadiusMetres("0"), 0.f);
    EXPECT_EQ(ParseRadiusMetres("abc"), 0.f);
    EXPECT_EQ(ParseRadiusMetres("-3"), 0.f);
    EXPECT_EQ(ParseRadiusMetres(""), 0.f);
    EXPECT_EQ(ParseRadiusMetres(nullptr), 0.f);
}

TEST(ReperageCompanies, KeepsStrictlyInsideTheRadiusOfTheSameDistance)
{
    // One company exactly at the radius' distance, one just inside.
    const float far = kCx + 0.02f, near = kCx + 0.019f;
    // far lies 0.02 degrees east of the centre, and atRadius is its exact distance, so the radius
    // below puts this company exactly on the circle.
    const float atRadius = static_cast<float>(GreatCircleDistance(kCx, kCy, far, kCy));
    Base b({Company("Au bord", far, kCy, 6, 0), Company("Dedans", near, kCy, 6, 0)});
    CReperageSearch search;
    search.SetContactBase(&b.base);
    ReperageCriteria c = PointCriteria(kReperageCompanies, "");
    // Nine decimals of a kilometre resolve a micrometre, enough for the parse to come back to the
    // same float. The next ASSERT checks this, because a rounded radius would make the boundary
    // case meaningless.
    c.radiusText = FixedText(atRadius / 1000.0, 9);
    ASSERT_EQ(ParseRadiusMetres(c.radiusText.c_str()), atRadius) << c.radiusText;
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    // Only the nearer company is kept: a distance equal to the radius is excluded.
    EXPECT_EQ(Names(search.Results()), std::vector<std::string>{"Dedans"});
    EXPECT_TRUE(search.Results().searched);
    EXPECT_EQ(search.Results().source, kReperageCompanies);
    // A found company comes into the set already checked.
    EXPECT_EQ(search.Results().GetAt(0)->checked, 1);
}

TEST(ReperageCompanies, PromotesEveryCompanyAndSkipsLevelsUpToThree)
{
    // The first two are level 2 and level 3 (status 3), both at or near the centre. The third is
    // level 1 and three degrees away. The last is level 5 (status 3). The names come back ordered
    // by distance, 0.001 before 0.002 north, and the level 3 one is left out although it sits near
    // the centre.
    Base b({Company("Ville trouvee", kCx, kCy + 0.001f, 2, 0), Company("Ville inconnue", kCx, kCy, 3, 3),
            Company("Loin", kCx + 3, kCy, 1, 0), Company("Rue", kCx, kCy + 0.002f, 5, 3)});
    CReperageSearch search;
    search.SetContactBase(&b.base);
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "1.5")), CReperageSearch::kDone);
    EXPECT_EQ(Names(search.Results()), (std::vector<std::string>{"Ville trouvee", "Rue"}));
    // The raised level is seen through the result entry, so the entry reads the record's level and
    // not a copy made before the promotion.
    EXPECT_EQ(search.Results().GetAt(0)->level, 4);
    // The promotion reaches the records outside the radius too.
    for (int i = 0; i < b.base.GetCount(); ++i) {
        const ContactBaseRecord* r = b.base.GetRecord(i);
        SCOPED_TRACE(r->name);
        // Expected levels: the level 3 record stays 3, the level 5 record stays 5, and the level 2
        // and level 1 records, the far one included, become 4.
        EXPECT_EQ(r->level, std::string(r->name) == "Ville inconnue" ? 3 : (std::string(r->name) == "Rue" ? 5 : 4));
    }
}

TEST(ReperageCompanies, WithoutABaseOrCentreNothingIsFound)
{
    CReperageSearch search;
    // With no base set, Calculate stops and leaves an empty set.
    EXPECT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "1.5")), CReperageSearch::kStopped);
    EXPECT_EQ(search.Results().GetCount(), 0);
    ReperageCriteria c = PointCriteria(kReperageCompanies, "1.5");
    c.centreDefined = false;
    // Still no base, yet the answer is kNoCentre, so a missing centre is reported ahead of a
    // missing base. The set is not marked as searched, unlike the zero-radius case below.
    EXPECT_EQ(search.Calculate(c), CReperageSearch::kNoCentre);
    EXPECT_FALSE(search.Results().searched);
}

TEST(ReperageCompanies, ZeroRadiusGivesASearchedEmptySetWithoutCircle)
{
    Base b({Company("Ici", kCx, kCy, 6, 0)});
    CReperageSearch search;
    search.SetContactBase(&b.base);
    // "x" parses to a radius of 0. Calculate still returns kDone and gives an empty set marked as
    // searched, with no circle to draw.
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "x")), CReperageSearch::kDone);
    EXPECT_EQ(search.Results().GetCount(), 0);
    EXPECT_TRUE(search.Results().searched);
    EXPECT_FALSE(search.Results().ShowsCircle());
}

// Random companies around the centre, many sharing positions (ties): the
// indexed search gives the full scan's entries in the same order.
TEST(ReperageCompanies, IndexedSearchEqualsTheFullScan)
{
    // A fixed seed makes the 4000 positions the same on every run, so a failing radius and centre
    // can be replayed.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dx(-0.6f, 0.6f), dy(-0.4f, 0.4f);
    std::vector<ContactBaseRecord> records;
    for (int i = 0; i < 4000; ++i) {
        // Every fifth record after the first copies the position of the record before it, making
        // the ties whose order the two searches must agree on.
        const float x = i % 5 == 0 && i ? records.back().x : kCx + dx(rng);
        const float y = i % 5 == 0 && i ? records.back().y : kCy + dy(rng);
        records.push_back(Company(("C" + std::to_string(i)).c_str(), x, y, 4 + i % 3, 0));
    }
    // Two odd records go to both bases: one with a NaN x, and one moved a full 360 degrees. Each
    // search path must treat them alike.
    records.push_back(Company("NaN", std::nanf(""), kCy, 6, 0));
    records.push_back(Company("Hors degres", kCx + 360.f, kCy, 6, 0));
    // Two bases loaded from the same records, so the indexed search and the full scan each read
    // their own copy.
    Base indexed(records), scanned(records);
    CReperageSearch a, b;
    a.SetContactBase(&indexed.base);
    b.SetContactBase(&scanned.base);
    b.SetUseIndex(false);
    // The radii run from 50 m to 30000 km, which is more than half the earth's circumference. The
    // centres move by up to 0.59, close to the 0.6 edge of the x spread, so circles that cross the
    // cloud's border are compared too.
    for (const char* radius : {"0.05", "1.5", "7", "50", "30000"})
        for (float ox : {0.f, 0.3f, -0.59f}) {
            SCOPED_TRACE(std::string(radius) + " at " + std::to_string(ox));
            ReperageCriteria c = PointCriteria(kReperageCompanies, radius);
            c.centreX += ox;
            ASSERT_EQ(a.Calculate(c), CReperageSearch::kDone);
            ASSERT_EQ(b.Calculate(c), CReperageSearch::kDone);
            EXPECT_EQ(Names(a.Results()), Names(b.Results()));
        }
    // The last run uses 30000 km. More than 4000 results means the 4000 regular records plus at
    // least one odd record, by the message the finite one moved by 360 degrees.
    EXPECT_GT(a.Results().GetCount(), 4000) << "the largest radius takes every finite company";
}

TEST(ReperageCompanies, ResultsAreClearedWhenTheBaseIsReloadedOrReplaced)
{
    Base b({Company("Ici", kCx, kCy, 6, 0)});
    CReperageSearch search;
    search.SetContactBase(&b.base);
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "1")), CReperageSearch::kDone);
    ASSERT_EQ(search.Results().GetCount(), 1);
    // Reloaded in place: the old records are gone.
    ASSERT_TRUE(b.base.LoadBaseFile(b.dir.file("base.qvt").c_str()));
    EXPECT_EQ(search.Results().GetCount(), 0);
    EXPECT_EQ(search.Results().source, kReperageNone);
    // The index follows the reload.
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "1")), CReperageSearch::kDone);
    // The new result points at the reloaded record 0, so the index was rebuilt from the new
    // records rather than kept over the old ones.
    EXPECT_EQ(search.Results().GetAt(0)->company, b.base.GetRecord(0));
    // Replaced by another base, or closed.
    Base other({Company("Ailleurs", kCx, kCy, 6, 0)});
    // Setting another base, or null, clears the results as well.
    search.SetContactBase(&other.base);
    EXPECT_EQ(search.Results().GetCount(), 0);
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "1")), CReperageSearch::kDone);
    search.SetContactBase(nullptr);
    EXPECT_EQ(search.Results().GetCount(), 0);
}

// ---- The search run as stoppable work (off the window's thread)

// Companies around the centre, every third at a town's level (raised to 4 by
// the first search).
std::vector<ContactBaseRecord> ManyCompanies(int count)
{
    // The records form a grid of 200 columns spaced 1e-4 apart, with count/200 rows. 20000 records
    // give 100 rows, and 40000 give 200, spanning at most 0.02 degrees each way. A 50 km radius
    // takes them all, and 0.01 km only a few.
    std::vector<ContactBaseRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(Company(("C" + std::to_string(i)).c_str(), kCx + (i % 200) * 1e-4f,
                                  kCy + (i / 200) * 1e-4f, i % 3 == 0 ? 2 : 6, 0));
    return records;
}

// A snapshot of the levels in record order, compared before and after a search to show whether
// anything was written.
std::vector<int> Levels(const CContactBase& base)
{
    std::vector<int> levels;
    for (int i = 0; i < base.GetCount(); ++i)
        levels.push_back(base.GetRecord(i)->level);
    return levels;
}

// Search reads the records without writing them (it runs beside the
// window's thread, which may draw them); WritePromotions then raises their
// levels as Calculate does, and the set is Calculate's.
TEST(ReperageStoppable, TheSearchWritesNothingUntilItsPromotionsAreWrittenBack)
{
    // Two bases from the same records: one is searched in steps, the other calculated in one call,
    // and the outcomes are compared.
    const std::vector<ContactBaseRecord> records = ManyCompanies(20000);
    Base searched(records), calculated(records);
    const std::vector<int> before = Levels(searched.base);
    CReperageSearch a, b;
    a.SetContactBase(&searched.base);
    b.SetContactBase(&calculated.base);
    CWorkProgress progress;
    // Search fills a result set of its own and reports to the progress; the records and the shown
    // results stay untouched.
    ASSERT_EQ(a.Search(PointCriteria(kReperageCompanies, "50"), &progress), CReperageSearch::kDone);
    EXPECT_EQ(Levels(searched.base), before) << "the search wrote into the records";
    // Over 500 thousandths means more than half of the progress was reported by the end of the
    // search.
    EXPECT_GT(progress.Thousandths(), 500) << "the progress was not told";
    EXPECT_EQ(a.Results().GetCount(), 0) << "the shown results changed before they were published";
    // Publish makes the found set the shown one, and WritePromotions then raises the levels. Only
    // after both must the outcome match a single Calculate.
    a.Publish();
    a.WritePromotions();
    ASSERT_EQ(b.Calculate(PointCriteria(kReperageCompanies, "50")), CReperageSearch::kDone);
    EXPECT_EQ(Levels(searched.base), Levels(calculated.base));
    EXPECT_NE(Levels(searched.base), before);
    EXPECT_EQ(Names(a.Results()), Names(b.Results()));
    EXPECT_EQ(a.Results().GetCount(), 20000);
    // Written once: a second write-back changes nothing.
    a.WritePromotions();
    EXPECT_EQ(Levels(searched.base), Levels(calculated.base));
}

// The map keeps each company's look under the base's look stamp: a search
// that raises no level (the base's first search raised them all) reads the
// records without handing any out for writing, so the next paint reads none.
TEST(ReperageStoppable, ASearchThatRaisesNothingLeavesTheBaseLooksAsTheyWere)
{
    Base b(ManyCompanies(20000));
    CReperageSearch search;
    search.SetContactBase(&b.base);
    // This first search raises every level 2 record to 4. After it, no search of the same base has
    // anything left to raise.
    ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "50")), CReperageSearch::kDone);
    struct Case {
        const char* name;
        bool stoppable; // off the window's thread: Search, Publish, WritePromotions
    };
    // Both ways of searching are checked against the look generation taken just before them.
    for (const Case& k : {Case{"Calculate", false}, Case{"Search then Publish", true}}) {
        SCOPED_TRACE(k.name);
        const uint64_t looks = b.base.GetLookGeneration();
        if (k.stoppable) {
            CWorkProgress progress;
            ASSERT_EQ(search.Search(PointCriteria(kReperageCompanies, "50"), &progress), CReperageSearch::kDone);
            // Here WritePromotions comes before Publish, while the test above publishes first, so
            // both orders are exercised.
            search.WritePromotions();
            search.Publish();
        } else {
            ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "50")), CReperageSearch::kDone);
        }
        EXPECT_EQ(search.Results().GetCount(), 20000);
        // Equal generations mean no record was handed out for writing, even though all 20000 were
        // found.
        EXPECT_EQ(b.base.GetLookGeneration(), looks) << "the search handed records out for writing";
    }
}

// The search keeps its memory from one search to the next (the found set
// takes the room of the set shown before): a search after a larger or a
// smaller one, or after one stopped, finds what a search of its own finds.
TEST(ReperageStoppable, SearchesOneAfterAnotherFindWhatAFreshSearchFinds)
{
    Base b(ManyCompanies(20000));
    CReperageSearch search;
    search.SetContactBase(&b.base);
    // The radii alternate between the whole grid and a few metres, with a repeat, so each search
    // follows a larger, a smaller or an equal one.
    const char* const radii[] = {"50", "0.01", "50", "0.3", "0.3", "50"};
    for (const char* radius : radii) {
        SCOPED_TRACE(std::string("radius ") + radius);
        // A new search of the same base gives the expected outcome for this radius.
        CReperageSearch fresh;
        fresh.SetContactBase(&b.base);
        ASSERT_EQ(fresh.Calculate(PointCriteria(kReperageCompanies, radius)), CReperageSearch::kDone);
        CWorkProgress stopped;
        // Stopped before the call, so Search ends at its first step with kCancelled.
        // DiscardResults then drops what it held before the real search runs.
        stopped.Stop();
        EXPECT_EQ(search.Search(PointCriteria(kReperageCompanies, "50"), &stopped), CReperageSearch::kCancelled);
        search.DiscardResults();
        CWorkProgress progress;
        ASSERT_EQ(search.Search(PointCriteria(kReperageCompanies, radius), &progress), CReperageSearch::kDone);
        search.Publish();
        search.WritePromotions();
        // The radius, the names in order and each entry's distance must all match the fresh
        // search, so no entry or distance carries over from an earlier set.
        EXPECT_EQ(search.Results().radius, fresh.Results().radius);
        EXPECT_EQ(Names(search.Results()), Names(fresh.Results()));
        std::vector<float> distances, freshDistances;
        for (int i = 0; i < fresh.Results().GetCount(); ++i)
            freshDistances.push_back(fresh.Results().GetAt(i)->distance);
        for (int i = 0; i < search.Results().GetCount(); ++i)
            distances.push_back(search.Results().GetAt(i)->distance);
        EXPECT_EQ(distances, freshDistances);
    }
}

// "Annuler" pressed while the search goes on: at its next step it ends, the
// results shown before and the records as they were, and the next search
// whole.
TEST(ReperageStoppable, AStoppedSearchLeavesTheResultsAndTheRecordsAsTheyWere)
{
    struct Case {
        const char* name;
        bool indexBuilt; // a search before, which built the index
    };
    for (const Case& k : {Case{"first search, building the index", false}, Case{"index built", true}}) {
        SCOPED_TRACE(k.name);
        Base b(ManyCompanies(40000));
        CReperageSearch search;
        search.SetContactBase(&b.base);
        // A 10 m radius finds some of the grid but not all of it, so a later full set can be told
        // apart from the shown one.
        ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "0.01")), CReperageSearch::kDone);
        const int shown = search.Results().GetCount();
        ASSERT_GT(shown, 0);
        ASSERT_LT(shown, 40000);
        if (!k.indexBuilt)
            ASSERT_TRUE(b.base.LoadBaseFile(b.dir.file("base.qvt").c_str())); // a new generation
        const std::vector<int> before = Levels(b.base);
        CWorkProgress progress;
        progress.Stop();
        // Stopped before it starts; nothing found may be published or written back.
        EXPECT_EQ(search.Search(PointCriteria(kReperageCompanies, "50"), &progress), CReperageSearch::kCancelled);
        search.DiscardResults();
        // WritePromotions after a discarded search must leave every level as it was.
        search.WritePromotions();
        if (k.indexBuilt)
            EXPECT_EQ(search.Results().GetCount(), shown) << "the results shown before were lost";
        EXPECT_EQ(Levels(b.base), before) << "a stopped search raised levels";
        // After the stop, a complete search still finds all 40000 records, so the stop left no
        // half-built state behind.
        ASSERT_EQ(search.Calculate(PointCriteria(kReperageCompanies, "50")), CReperageSearch::kDone);
        EXPECT_EQ(search.Results().GetCount(), 40000) << "the next search was not whole";
    }
}

// ---- Sales clients, located on the small map

class ReperageClients : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the small map the clients cannot be located, so the whole fixture is skipped
        // rather than failed.
        if (tvtest::GeoTestMapFolder().empty())
            GTEST_SKIP() << "the geocoder's small map could not be written";
        (void)salestest::kParisTime;
        SalesFolderData data = salestest::MakeFolderData();
        auto action = [&](int32_t date, const char* client, const char* code) {
            ActionRecord a;
            a.date = date;
            a.clientCode = salestest::Code(client);
            a.actionCode = salestest::Code(code);
            data.actions.push_back(a);
        };
        // The centre's task, a shared one on the last day's last second
        // (outside), and one inside the period.
        action(salestest::Noon(2009, 6, 2), "C001", "RDV");
        // Noon plus 12 hours less one second is 23:59:59 on 30 June, the last second of the
        // period's last day.
        action(salestest::Noon(2009, 6, 30) + 12 * 3600 - 1, "C002", "RDV");
        action(salestest::Noon(2009, 6, 15), "Z\xC9Z\xE9", "APP");
        ASSERT_TRUE(WriteSalesTables(dir.file("t"), data, 4));
        SalesFolderServices s;
        // The services are set before Open, which receives the folder's path and reports through
        // aborted.
        s.geocoder = &geocoder.database.Geocoder();
        s.locator = &geocoder;
        s.ui = &ui;
        folder.SetServices(s);
        bool aborted = false;
        ASSERT_TRUE(folder.Open(dir.file("t").c_str(), "Essai", aborted));
        // The search reads this folder and the same geocoder that located it.
        search.SetSalesFolder(&folder);
        search.SetGeocoder(&geocoder.database.Geocoder());
    }
    // Positions in the list of a label table, as the page lists it after its first entry.
    static int ListIndex(const std::vector<SalesCodeEntry>& table, const char* label, int first)
    {
        // Returns the label's position plus first, or -1 when the label is absent. For task types,
        // index 1 is "Toutes" and codes start at 2; for classifications, codes start at 1.
        for (std::size_t i = 0; i < table.size(); ++i)
            if (std::string(table[i].label) == label)
                return first + static_cast<int>(i);
        return -1;
    }
    // Returns the folder's own record, so a result's centreClient can be compared with it by
    // pointer; returns null for an unknown name.
    SalesClientRecord* Client(const char* name)
    {
        for (int i = 0; i < folder.GetClientCount(); ++i)
            if (std::string(folder.GetClient(i)->name) == name)
                return folder.GetClient(i);
        return nullptr;
    }
    ReperageCriteria AroundClient(const char* name, const char* radius)
    {
        ReperageCriteria c;
        c.source = kReperageClients;
        c.centreDefined = true;
        c.centreClient = Client(name);
        c.radiusText = radius;
        // The period's dates are given as day, month, year: 1 to 30 June 2009.
        c.periodStart = {1, 6, 2009};
        c.periodEnd = {30, 6, 2009};
        return c;
    }

    tvtest::TempDir dir;
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    tvtest::RecordingLocatingUi ui;
    CSalesFolder folder;
    CReperageSearch search;
};

TEST_F(ReperageClients, TheCentreClientComesFirstAndFarClientsAreLeftOut)
{
    const ReperageCriteria c = AroundClient("Garage Carnot", "30");
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    const ReperageResultSet& set = search.Results();
    ASSERT_GE(set.GetCount(), 3);
    EXPECT_STREQ(set.GetAt(0)->GetName(), "Garage Carnot");
    // The centre client comes first, at distance 0.
    EXPECT_EQ(set.GetAt(0)->distance, 0.f);
    EXPECT_EQ(set.centreClient, c.centreClient);
    EXPECT_GE(set.centreLevel, 2);
    for (int i = 0; i < set.GetCount(); ++i) {
        EXPECT_STRNE(set.GetAt(i)->GetName(), "Brasserie Neuve") << "Bruxelles is 300 km away";
        EXPECT_STRNE(set.GetAt(i)->GetName(), "R\xE9union Export") << "no usable position";
        // The check starts at the third entry, so only the entries after the centre are required
        // to be in rising distance.
        if (i > 1) {
            EXPECT_LE(set.GetAt(i - 1)->distance, set.GetAt(i)->distance);
        }
    }
    // No task type was chosen, so the set carries no task filter.
    EXPECT_FALSE(set.taskFilter);
}

TEST_F(ReperageClients, ACategoryKeepsItsClientsAndTheCentre)
{
    ReperageCriteria c = AroundClient("Garage Carnot", "30");
    // Classification codes start at index 1 on the page, so the label's position is shifted by
    // one.
    c.typeIndex = ListIndex(folder.Classifications(), "Commerce", 1);
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    std::vector<std::string> names = Names(search.Results());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Garage Carnot") << "a service client, kept as the centre";
    // The order after the centre is not under test here, so those names are sorted before
    // comparing.
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Garage Carnot", "Librairie Libert\xE9", "\xC9picerie Darcy"}));
}

TEST_F(ReperageClients, TaskFilterKeepsClientsWithAnActionInThePeriodOnly)
{
    ReperageCriteria c = AroundClient("Librairie Libert\xE9", "30");
    // Index 1 takes actions of every type within the period.
    c.taskTypeIndex = 1; // "Toutes"
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    // C002's action at 23:59:59 of the last day is outside; B7's of 1 June is in.
    std::vector<std::string> names = Names(search.Results());
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Librairie Libert\xE9", "Atelier de la Gare", "\xC9picerie Darcy"}));
    const ReperageResultSet& set = search.Results();
    EXPECT_TRUE(set.taskFilter);
    EXPECT_STREQ(set.taskType, "Toutes");
    EXPECT_STREQ(set.periodStart, "01/06/2009");
    EXPECT_STREQ(set.periodEnd, "30/06/2009");
    // The period runs from the first day's midnight to the last second of the last day: 30 days
    // less one second, 2591999 seconds.
    EXPECT_EQ(search.PeriodEnd() - search.PeriodStart(), 30 * 86400 - 1);

    // A specific type: only the clients sharing the centre's "Rendez-vous".
    c.taskTypeIndex = ListIndex(folder.ActionCodes(), "Rendez-vous", 2);
    // The task list holds the centre's actions of the chosen type; only its single entry from 2
    // June is expected.
    c.taskList = search.FillTaskList(c);
    ASSERT_EQ(c.taskList.size(), 1u);
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    names = Names(search.Results());
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Librairie Libert\xE9", "Atelier de la Gare"}));
    EXPECT_STREQ(search.Results().taskType, "Rendez-vous");

    // With a map point as centre the task list is empty: nobody passes.
    c.centreClient = nullptr;
    c.pointCentre = true;
    c.centreX = 5.01f, c.centreY = 47.31f;
    c.taskList.clear();
    // Without a centre client the task list stays empty, so the search succeeds but keeps nobody.
    ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
    EXPECT_EQ(search.Results().GetCount(), 0);
}

TEST_F(ReperageClients, TheClientRowOfATypedNameIsFoundFoldedOrByItsNeighbour)
{
    struct Case {
        const char* key;
        int n;
        const char* row; // the name on that row
    };
    // The last row serves the key that sorts after every name.
    const SalesClientRecord* last = folder.GetClient(folder.GetClientCount() - 1);
    const Case cases[] = {
        {"GARAGE", 6, "Garage Carnot"},
        {"epicerie darcy", 14, "\xC9picerie Darcy"},
        {"Gz", 2, "Garage Carnot"},                 // sorts after it, before the next
        {"", 0, folder.GetClient(0)->name},         // n of 0 compares equal
        {"0000", 4, folder.GetClient(0)->name},     // before every name
        {"zzzz", 4, last->name},                    // after every name
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        // The first n characters of the key are compared, without regard to case or accents. A key
        // that falls between two names gives the row before it, and a key before every name gives
        // row 0.
        const int row = FindClientRow(folder, k.key, k.n);
        ASSERT_GE(row, 0);
        EXPECT_STREQ(folder.GetClient(row)->name, k.row);
    }
    CSalesFolder empty;
    // An empty folder has no row to give and returns -1.
    EXPECT_EQ(FindClientRow(empty, "A", 1), -1);
}

TEST_F(ReperageClients, ACentreClientIsDefinedOnlyWhenLocatedAboveItsCountry)
{
    ReperageCriteria c;
    c.pointCentre = true;
    // Centring on a located client marks the centre as defined and clears pointCentre, so the
    // client's position replaces a map point.
    search.CentreOnClient(Client("Garage Carnot"), c);
    EXPECT_TRUE(c.centreDefined);
    EXPECT_FALSE(c.pointCentre);
    EXPECT_NE(c.centreX, 0.f);
    search.CentreOnClient(Client("R\xE9union Export"), c);
    // A client without a usable position leaves the centre undefined, but it is still recorded as
    // centreClient.
    EXPECT_FALSE(c.centreDefined);
    EXPECT_EQ(c.centreClient, Client("R\xE9union Export"));
}

TEST_F(ReperageClients, AClientWithoutPositionCannotBeTheCentre)
{
    // An unlocated centre client stops the search, but the set is marked as searched, unlike a
    // missing centre, which leaves it unsearched.
    EXPECT_EQ(search.Calculate(AroundClient("R\xE9union Export", "30")), CReperageSearch::kStopped);
    EXPECT_EQ(search.Results().GetCount(), 0);
    EXPECT_TRUE(search.Results().searched);
}

TEST_F(ReperageClients, IndexedSearchEqualsTheFullScanAndFollowsAReopen)
{
    CReperageSearch scan;
    scan.SetSalesFolder(&folder);
    scan.SetGeocoder(&geocoder.database.Geocoder());
    scan.SetUseIndex(false);
    // The radii range from 500 m to 400 km, the largest reaching the client 300 km away.
    for (const char* radius : {"0.5", "3", "30", "400"}) {
        ReperageCriteria c = AroundClient("Atelier de la Gare", radius);
        ASSERT_EQ(search.Calculate(c), CReperageSearch::kDone);
        ASSERT_EQ(scan.Calculate(c), CReperageSearch::kDone);
        EXPECT_EQ(Names(search.Results()), Names(scan.Results())) << radius;
    }
    ASSERT_GT(search.Results().GetCount(), 0);
    bool aborted = false;
    // Reopening the folder replaces its records and empties the search's results.
    ASSERT_TRUE(folder.Open(dir.file("t").c_str(), "Essai", aborted));
    EXPECT_EQ(search.Results().GetCount(), 0) << "the reopened folder's records replaced the old ones";
    // Closing the folder empties the results of the search using the full scan as well.
    folder.Close();
    EXPECT_EQ(scan.Results().GetCount(), 0);
}

} // namespace
