/*
 * Tests street lookup on the shared fixture map. They cover FindStreet by town, number and name in
 * strict and loose modes, segment names and their ids, segment ordering, and road cells staying
 * loaded or being read again after an unload. They also cover FindAddress with its user-interface
 * messages, town choice and abort flag, and FindRoadSegmentsNear box queries. Every test reads the
 * one database opened for the suite, so cells loaded by one search stay loaded for the next unless
 * a test unloads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/sources/geocoder/GeoFixture.h"

namespace {

using namespace geotest;

class StreetSearch : public GeoMapTest {
protected:
    // Joins the name with its type words; typeBefore carries its own trailing blank, so "Avenue "
    // + "Foch" gives "Avenue Foch".
    std::string FullName(const RoadSegment& s)
    {
        SegmentNameParts p;
        Geo().GetSegmentName(s, p);
        return p.typeBefore + p.name + p.typeAfter;
    }
    // Chooses Belgium for kBruxelles and France for every other town. A null street lists every
    // segment of the town, and number 0 means no number filter. The returned count must equal the
    // vector's size.
    std::vector<RoadSegment> Find(int32_t town, int number, const char* street, bool loose = false)
    {
        std::vector<RoadSegment> found;
        const int n = Geo().FindStreet(town == kBruxelles ? Belgium() : France(), town, "", found, number, street,
                                       loose, false);
        EXPECT_EQ(n, static_cast<int>(found.size()));
        return found;
    }
};

struct StreetCase {
    const char* name;
    int32_t town;
    int number;
    const char* street;
    bool loose;
    int count;
    // Compared with EXPECT_FLOAT_EQ to tell apart segments of the same street.
    float firstX; // x of the first point of the first segment found
};

// The number selects a segment by its range and parity, and a number beyond every range finds
// nothing. With a zero lower bound only the larger even number matches. Loose mode accepts part of
// a name, or a type with part of the name, where strict mode needs the whole name.
TEST_F(StreetSearch, StrictAndLooseMatching)
{
    const StreetCase cases[] = {
        {"street, consecutive repeat skipped", kDijon, 0, "Rue de la Libert\xE9", false, 1, kLiberteA.x0},
        {"case and accents ignored", kDijon, 0, "RUE DE LA LIBERTE", false, 1, kLiberteA.x0},
        {"trailing blanks ignored", kDijon, 0, "Rue de la Libert\xE9   ", false, 1, kLiberteA.x0},
        {"even number of the second segment", kDijon, 30, "Rue de la Libert\xE9", false, 1, kLiberteB.x0},
        {"odd number of the second segment", kDijon, 31, "Rue de la Libert\xE9", false, 1, kLiberteB.x0},
        {"even number of the first segment", kDijon, 20, "Rue de la Libert\xE9", false, 1, kLiberteA.x0},
        {"number beyond every range", kDijon, 42, "Rue de la Libert\xE9", false, 0, 0},
        {"street in a unit inside the town", kDijon, 0, "Avenue Foch", false, 1, kFoch.x0},
        {"street in the agglomeration inside", kDijon, 5, "Rue Monge", false, 1, kMonge.x0},
        {"zero lower bound: only the larger", kDijon, 8, "Rue Rameau", false, 1, kRameau.x0},
        {"zero lower bound: another even number", kDijon, 6, "Rue Rameau", false, 0, 0},
        {"zero lower bound: odd number", kDijon, 7, "Rue Rameau", false, 0, 0},
        {"no range holds no number", kDijon, 5, "Boulevard Carnot", false, 0, 0},
        {"street without numbers", kDijon, 0, "Boulevard Carnot", false, 1, kCarnot.x0},
        {"second name of a segment", kDijon, 0, "Boulevard Sadi Carnot", false, 1, kCarnot.x0},
        {"second name, loose", kDijon, 0, "Boulevard Sadi", true, 1, kCarnot.x0},
        {"second name's part alone, strict", kDijon, 0, "Sadi", false, 0, 0},
        {"street of another town", kDijon, 0, "Rue de la Gare", false, 0, 0},
        {"same name, the town decides", kChenove, 3, "Rue de la Gare", false, 1, kGareChenove.x0},
        {"name without type word", kVilleneuve21, 5, "Grande Rue", false, 1, kGrandeRue.x0},
        {"only a type word", kDijon, 0, "Rue", false, 0, 0},
        {"name part alone, strict", kDijon, 0, "Libert\xE9", false, 0, 0},
        {"name part alone, loose", kDijon, 0, "Libert\xE9", true, 1, kLiberteA.x0},
        {"type and part of the name, loose", kDijon, 0, "Rue Liberte", true, 1, kLiberteA.x0},
        {"type and part of the name, strict", kDijon, 0, "Rue Liberte", false, 0, 0},
        {"type and the first word of the name, loose", kDijon, 0, "Rue de", true, 1, kLiberteA.x0},
        {"type and the first word of the name, strict", kDijon, 0, "Rue de", false, 0, 0},
        {"road number", kDijon, 0, "A 38", false, 1, kA38.x0},
        {"second country", kBruxelles, 10, "Rue Neuve", false, 1, kRueNeuve.x0},
        {"small box of a town with a tall one", kGrandville, 3, "Rue Haute", false, 1, kHaute.x0},
    };
    for (const StreetCase& c : cases) {
        const std::vector<RoadSegment> found = Find(c.town, c.number, c.street, c.loose);
        ASSERT_EQ(static_cast<int>(found.size()), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(found[0].X()[0], c.firstX) << c.name;
            // Each segment must also report the country it was searched in.
            EXPECT_EQ(found[0].Country(), c.town == kBruxelles ? Belgium() : France()) << c.name;
        }
    }
}

TEST_F(StreetSearch, EveryStreetFoundByItsOwnName)
{
    // The street list of the town (every segment examined) against the
    // search by name (only the segments of the candidate names).
    for (int32_t town : {kDijon, kVilleneuve21, kChenove, kBruxelles}) {
        const std::vector<RoadSegment> all = Find(town, 0, nullptr);
        ASSERT_FALSE(all.empty()) << town;
        for (const RoadSegment& s : all) {
            SegmentNameParts parts;
            Geo().GetSegmentName(s, parts);
            // An exit is shown as "Sortie <exit>" and searched by its name.
            const std::string name = parts.exitName == parts.name ? parts.name : FullName(s);
            for (bool loose : {false, true}) {
                const std::vector<RoadSegment> found = Find(town, 0, name.c_str(), loose);
                const bool same = std::any_of(found.begin(), found.end(), [&](const RoadSegment& f) {
                    // Segments are matched by their first point, since the same segment is
                    // returned afresh by each search.
                    return f.X()[0] == s.X()[0] && f.Y()[0] == s.Y()[0];
                });
                EXPECT_TRUE(same) << name << (loose ? " (loose)" : "");
            }
        }
    }
}

// A null country, a negative town and an unknown id such as 4242 all give 0 and leave found empty.
TEST_F(StreetSearch, NoTownOrCountryFindsNothing)
{
    std::vector<RoadSegment> found;
    EXPECT_EQ(Geo().FindStreet(nullptr, kDijon, "", found, 0, nullptr, false, false), 0);
    EXPECT_EQ(Geo().FindStreet(France(), -1, "", found, 0, nullptr, false, false), 0);
    EXPECT_EQ(Geo().FindStreet(France(), 4242, "", found, 0, nullptr, false, false), 0);
    EXPECT_TRUE(found.empty());
}

TEST_F(StreetSearch, SegmentNames)
{
    const std::vector<RoadSegment> all = Find(kDijon, 0, nullptr);
    std::set<std::string> names;
    for (const RoadSegment& s : all)
        names.insert(FullName(s));
    // Dijon holds eight distinct full names, the motorway and its exit included.
    const std::set<std::string> expected = {"Rue de la Libert\xE9", "Avenue Foch", "Boulevard Carnot", "Rue Rameau",
                                            "Rue Monge",  "Place Darcy", "A 38", "Sortie Dijon-Centre"};
    EXPECT_EQ(names, expected);

    for (const RoadSegment& s : all) {
        SegmentNameParts p;
        Geo().GetSegmentName(s, p);
        SegmentNameIds ids;
        CGeocoder::GetSegmentNameIds(s, ids);
        // A road number has no type word, and its name id is the road number id.
        if (p.name == "A 38") {
            EXPECT_EQ(p.roadNumber, "A 38");
            EXPECT_TRUE(p.typeBefore.empty());
            EXPECT_EQ(ids.nameId, ids.roadNumber);
        } else if (p.name == "Dijon-Centre") {
            EXPECT_EQ(p.typeBefore, "Sortie ");
            EXPECT_EQ(p.exitName, "Dijon-Centre");
            EXPECT_EQ(ids.nameId, ids.exit);
        } else if (p.name == "Foch") {
            EXPECT_EQ(p.typeBefore, "Avenue ");
            EXPECT_GE(ids.typeBefore, 1);
            EXPECT_EQ(ids.typeAfter, -1);
            SegmentNameParts route;
            Geo().GetRouteSegmentName(s, route);
            EXPECT_EQ(route.typeBefore, "Avenue ");
        }
    }
}

// Checked over every pair: the result is 0 exactly when the name id and both type ids match, it
// flips sign when the arguments swap, and differing name ids order by name id first.
TEST_F(StreetSearch, CompareRoadSegmentsOrdersByNameThenTypes)
{
    std::vector<RoadSegment> all = Find(kDijon, 0, nullptr);
    ASSERT_GE(all.size(), 2u);
    for (const RoadSegment& a : all)
        for (const RoadSegment& b : all) {
            SegmentNameIds ia, ib;
            CGeocoder::GetSegmentNameIds(a, ia);
            CGeocoder::GetSegmentNameIds(b, ib);
            const int r = CGeocoder::CompareRoadSegments(a, b);
            EXPECT_EQ(r == 0, ia.nameId == ib.nameId && ia.typeBefore == ib.typeBefore && ia.typeAfter == ib.typeAfter);
            EXPECT_EQ(r, -CGeocoder::CompareRoadSegments(b, a));
            if (ia.nameId != ib.nameId) {
                EXPECT_EQ(r < 0, ia.nameId < ib.nameId);
            }
        }
}

TEST_F(StreetSearch, CellsStayLoadedForTheNextSearch)
{
    Find(kDijon, 0, "Rue Monge");
    const int loaded = Geo().CountLoadedRoadCells();
    EXPECT_GT(loaded, 0);
    Find(kDijon, 0, "Rue Rameau");
    // The second search reuses the cells the first one loaded instead of loading more.
    EXPECT_EQ(Geo().CountLoadedRoadCells(), loaded);
}

// Every road cell unloaded, as the map's paint does with the cells that
// leave its window.
void UnloadRoadCells(CGeocoder& geocoder)
{
    // The loop runs while the list cursor is set, so a missing layer or an empty file list is
    // skipped.
    for (int id = geolayer::kFirstRoad; id < geolayer::kFirstRoad + geolayer::kRoadCount; ++id) {
        CMapLayer* layer = geocoder.FindLayer(id);
        PointerListNode* cursor = nullptr;
        for (void* p = layer ? layer->GetFiles().GetFirst(cursor) : nullptr; cursor;
             p = layer->GetFiles().GetNext(cursor)) {
            auto* file = static_cast<CLayerFile*>(p);
            for (int b = 0; b < file->GetBlockCount(); ++b)
                for (int c = 0; c < file->GetBlock(b)->GetCellCount(); ++c)
                    file->GetBlock(b)->GetCell(c)->Unload();
        }
    }
}

TEST_F(StreetSearch, CellsUnloadedByTheMapAreReadAgain)
{
    // The map's paint may unload the road cells a search indexed: the next
    // search reads them again and finds the same segments.
    const std::vector<RoadSegment> first = Find(kDijon, 30, "Rue de la Libert\xE9");
    ASSERT_EQ(first.size(), 1u);
    UnloadRoadCells(Geo());
    ASSERT_EQ(Geo().CountLoadedRoadCells(), 0);
    const std::vector<RoadSegment> again = Find(kDijon, 30, "Rue de la Libert\xE9");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].X()[0], first[0].X()[0]);
    EXPECT_GT(Geo().CountLoadedRoadCells(), 0);
    // A name no cell holds reads no cell.
    UnloadRoadCells(Geo());
    EXPECT_TRUE(Find(kDijon, 0, "Rue Inconnue").empty());
    EXPECT_EQ(Geo().CountLoadedRoadCells(), 0);
}

// Builds a French search; a null street clears hasStreet and leaves streetText empty.
class AddressSearchTest : public GeoMapTest {
protected:
    AddressSearch Search(const char* code, const char* town, const char* street, int number = 0)
    {
        AddressSearch s;
        s.countryText = "France";
        s.postCode = code;
        s.townName = town;
        s.houseNumber = number;
        s.hasStreet = street != nullptr;
        s.streetText = street ? street : "";
        return s;
    }
};

TEST_F(AddressSearchTest, EveryStreetOfTheTownSortedWithoutRepeats)
{
    AddressSearch s = Search("21000", "Dijon", nullptr);
    std::vector<RoadSegment> found;
    // All eight Dijon streets come back.
    ASSERT_EQ(Geo().FindAddress(s, found), 8);
    EXPECT_TRUE(s.streetSearched);
    EXPECT_EQ(s.townId, kDijon);
    // A strictly increasing order shows both sorting and that no two returned segments compare
    // equal.
    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_LT(CGeocoder::CompareRoadSegments(found[i - 1], found[i]), 0);
}

TEST_F(AddressSearchTest, AbbreviationsExpandedBeforeTheSearch)
{
    struct Case {
        const char* street;
        int count;
    } cases[] = {{"av Foch", 1}, {"r Monge", 1}, {"bd Carnot", 1}, {"r. Rameau", 1}, {"Av Foch", 1}, {"avFoch", 0}};
    for (const Case& c : cases) {
        AddressSearch s = Search("21000", "Dijon", c.street);
        std::vector<RoadSegment> found;
        EXPECT_EQ(Geo().FindAddress(s, found), c.count) << c.street;
    }
}

// Grandville's search is too wide. Both calls find the same single street, but the message appears
// only when interactive is set, even though the batch search has a UI too.
TEST_F(AddressSearchTest, TooWideBoxMessageOnlyWhenInteractive)
{
    RecordingUi ui;
    AddressSearch batch = Search("21500", "Grandville", "Rue Haute");
    batch.ui = &ui;
    std::vector<RoadSegment> found;
    EXPECT_EQ(Geo().FindAddress(batch, found), 1);
    EXPECT_TRUE(ui.messages.empty());

    AddressSearch interactive = Search("21500", "Grandville", "Rue Haute");
    interactive.ui = &ui;
    interactive.interactive = true;
    EXPECT_EQ(Geo().FindAddress(interactive, found), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Recherche trop large : seules les zones de plus faible \xE9tendue seront prises en compte.");
}

TEST_F(AddressSearchTest, EscStopsAnInteractiveSearchWithWhatWasFound)
{
    AddressSearch whole = Search("21000", "Dijon", nullptr);
    std::vector<RoadSegment> all;
    const int total = Geo().FindAddress(whole, all);

    RecordingUi ui;
    // PumpKeys counts only pumps longer than 5 ms. The second such pump sets the abort flag, so
    // the search stops after the first road layer and keeps what it found there.
    ui.abortAtPump = 2; // Esc while the second road layer is searched
    Geo().SetAbortFlag(&ui.abort);
    AddressSearch s = Search("21000", "Dijon", nullptr);
    s.ui = &ui;
    s.interactive = s.pump = true;
    std::vector<RoadSegment> found;
    const int n = Geo().FindAddress(s, found);
    Geo().SetAbortFlag(nullptr);
    EXPECT_GT(ui.pumps, 0);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, total);
    for (const RoadSegment& seg : found)
        EXPECT_TRUE(seg.IsMotorway()); // only the first layer (201) was searched

    // A batch search is not stopped by the flag.
    std::atomic<bool> set{true};
    Geo().SetAbortFlag(&set);
    AddressSearch batch = Search("21000", "Dijon", nullptr);
    EXPECT_EQ(Geo().FindAddress(batch, found), total);
    Geo().SetAbortFlag(nullptr);
}

// choice is the index into the offered towns, and -1 cancels, which gives no segments. The
// département is written only when a post code was given.
TEST_F(AddressSearchTest, TownChoiceWhenInteractive)
{
    struct Case {
        const char* name;
        const char* code;
        const char* town;
        int choice;
        std::vector<int32_t> offered;
        int32_t chosen;
        int count;
        const char* departement; // null: not set
    } cases[] = {
        {"homonyms, second chosen", "", "Villeneuve", 1, {kVilleneuve21, kVilleneuve71}, kVilleneuve71, 1, ""},
        {"shared post code, first chosen", "21300", "Talant", 0, {kChenove, kMarsannay, kPerrigny}, kChenove, 1,
         "21"},
        {"cancelled", "", "Villeneuve", -1, {kVilleneuve21, kVilleneuve71}, -1, 0, ""},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        ui.choice = c.choice;
        AddressSearch s = Search(c.code, c.town, "Rue de la Gare");
        s.ui = &ui;
        s.interactive = s.wantName = s.wantDepartement = true;
        std::vector<RoadSegment> found;
        EXPECT_EQ(Geo().FindAddress(s, found), c.count) << c.name;
        EXPECT_EQ(ui.offered, c.offered) << c.name;
        EXPECT_EQ(s.townChosen, c.chosen != -1) << c.name;
        if (c.chosen != -1) {
            EXPECT_EQ(s.chosenTownId, c.chosen) << c.name;
            EXPECT_TRUE(s.nameWritten) << c.name;
        }
        EXPECT_EQ(s.departement, c.departement) << c.name;
        EXPECT_TRUE(ui.messages.empty()) << c.name; // several towns: no message; a choice: none either
    }
}

// Each failure runs twice on the same search. In batch mode there is no message; in interactive
// mode there is exactly one. The street search is never reached in either mode.
TEST_F(AddressSearchTest, FailureMessagesOnlyWhenInteractive)
{
    struct Case {
        const char* country;
        const char* code;
        const char* town;
        const char* message;
    } cases[] = {
        {"Espagne", "28000", "Madrid", "Ce pays ne figure pas dans la liste des pays disponibles."},
        {"France", "99999", "Nulle-Part", "Nom de ville non reconnu."},
        {"France", "", "Nulle-Part", "Nom de ville non reconnu."},
        {"Belgique", "21000", "Dijon", "Nom de ville non reconnu."},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        AddressSearch s = Search(c.code, c.town, "Rue X");
        s.countryText = c.country;
        s.ui = &ui;
        std::vector<RoadSegment> found;
        EXPECT_EQ(Geo().FindAddress(s, found), 0) << c.town;
        EXPECT_TRUE(ui.messages.empty()) << c.town;
        s.interactive = true;
        EXPECT_EQ(Geo().FindAddress(s, found), 0) << c.town;
        ASSERT_EQ(ui.messages.size(), 1u) << c.town;
        EXPECT_EQ(ui.messages[0], c.message) << c.town;
        EXPECT_FALSE(s.streetSearched) << c.town;
    }
}

// A preset chosenTownId skips the town lookup. Without it, the homonym Villeneuve would need a
// choice; with it, the street is found in the one chosen town.
TEST_F(AddressSearchTest, TownChosenEarlierIsTakenWithoutLookUp)
{
    AddressSearch s = Search("", "Villeneuve", "Rue de la Gare", 3);
    s.townChosen = true;
    s.chosenTownId = kVilleneuve71;
    std::vector<RoadSegment> found;
    EXPECT_EQ(Geo().FindAddress(s, found), 1);
    EXPECT_EQ(s.status, kTownFound);
    EXPECT_FLOAT_EQ(found[0].X()[0], kGare71.x0);
}

class SegmentsNear : public GeoMapTest {};

// A segment counts only if its line reaches the box, not just its cell. Motorway flags filter by
// required or excluded, and a layer index of 5 or -1 yields nothing.
TEST_F(SegmentsNear, KeepsOnlySegmentsWhoseLineLiesInTheBox)
{
    struct Case {
        const char* name;
        float x, y, d;
        int layerIndex;
        uint32_t required, excluded;
        int count;
    } cases[] = {
        {"on Boulevard Carnot", kCarnot.x0, 47.315f, 0.001f, 2, 0, 0, 1},
        {"beside it, within the box", kCarnot.x0 + 0.0008f, 47.315f, 0.001f, 2, 0, 0, 1},
        {"beyond the box (whole degrees would keep it)", kCarnot.x0 + 0.005f, 47.315f, 0.001f, 2, 0, 0, 0},
        {"motorway required", kA38.x0, kA38.y0, 0.001f, 0, RoadFlag::Motorway, 0, 1},
        {"motorway excluded", kA38.x0, kA38.y0, 0.001f, 0, 0, RoadFlag::Motorway, 0},
        {"both motorway segments", 5.004f, 47.318f, 0.0005f, 0, 0, 0, 2},
        {"layer index too high", kCarnot.x0, 47.315f, 0.001f, 5, 0, 0, 0},
        {"layer index negative", kCarnot.x0, 47.315f, 0.001f, -1, 0, 0, 0},
        {"second country", 4.35f, 50.85f, 0.001f, 4, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<RoadSegment> found;
        EXPECT_EQ(Geo().FindRoadSegmentsNear(c.x, c.y, c.d, c.d, c.layerIndex, found, c.required, c.excluded),
                  c.count)
            << c.name;
        EXPECT_EQ(static_cast<int>(found.size()), c.count) << c.name;
        for (const RoadSegment& s : found)
            EXPECT_NE(s.Country(), nullptr) << c.name;
    }
}

// Boxes of every size around the fixture's streets, many with a side
// through a line: a segment is found exactly when the nearest point of its
// line lies in the box, measured here on every segment of the layer.
TEST_F(SegmentsNear, FindsExactlyTheLinesWhoseNearestPointLiesInTheBox)
{
    std::vector<RoadSegment> all;
    // A box of 2 degrees around 5, 47 on layer index 4 gathers the reference segments every trial
    // is measured against.
    Geo().FindRoadSegmentsNear(5.0f, 47.0f, 2.0f, 2.0f, 4, all, 0, 0);
    ASSERT_GE(all.size(), 8u);
    // A fixed seed keeps the 400 trials the same on every run.
    std::mt19937 random(38);
    // Fractions slightly outside 0 to 1 put some points just past a segment's ends.
    std::uniform_real_distribution<float> along(-0.002f, 1.002f), size(0.0001f, 0.02f);
    int found = 0, missed = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // A point near one of the segments, the box reaching about as far as
        // its line, or just short of or past it.
        const RoadSegment& near = all[static_cast<size_t>(trial) % all.size()];
        float x = 0, y = 0;
        near.PointAtFraction(x, y, along(random));
        // The offset's signs vary with trial parity and with trial % 3. Four trials in five use a
        // square box, and the fifth draws dy separately.
        x += size(random) * (trial % 2 ? 1 : -1);
        y += size(random) * (trial % 3 ? 1 : -1);
        const float dx = size(random), dy = trial % 5 ? dx : size(random);
        std::set<int32_t> expected;
        for (const RoadSegment& s : all) {
            float nx = 0, ny = 0, fraction = 0, length = 0;
            bool atVertex = false, right = false;
            NearestPointOnPolyline(x, y, s.X(), s.Y(), s.pointCount, nx, ny, fraction, atVertex, length, right);
            // The expected rule: a segment is found exactly when its nearest line point is within
            // dx and dy of the centre, edges included.
            if (std::fabs(nx - x) <= dx && std::fabs(ny - y) <= dy)
                expected.insert(s.id);
        }
        std::vector<RoadSegment> result;
        Geo().FindRoadSegmentsNear(x, y, dx, dy, 4, result, 0, 0);
        std::set<int32_t> ids;
        for (const RoadSegment& s : result)
            ids.insert(s.id);
        EXPECT_EQ(ids, expected) << "box " << x << ", " << y << " +- " << dx << ", " << dy;
        (expected.empty() ? missed : found) += 1;
    }
    // More than 50 trials of each outcome, out of 400, show that the boxes test both sides of the
    // boundary.
    EXPECT_GT(found, 50); // both answers are well represented
    EXPECT_GT(missed, 50);
}

// A set abort flag makes the query return 0; the same query with the flag cleared finds Boulevard
// Carnot.
TEST_F(SegmentsNear, AbortFlagStopsTheQuery)
{
    std::atomic<bool> abort{true};
    Geo().SetAbortFlag(&abort);
    std::vector<RoadSegment> found;
    EXPECT_EQ(Geo().FindRoadSegmentsNear(kCarnot.x0, 47.315f, 0.001f, 0.001f, 2, found, 0, 0), 0);
    Geo().SetAbortFlag(nullptr);
    EXPECT_EQ(Geo().FindRoadSegmentsNear(kCarnot.x0, 47.315f, 0.001f, 0.001f, 2, found, 0, 0), 1);
}

} // namespace
