// What the map draws of a Repérage result set: whether its disc, centre and
// markers show, with which bitmaps, and which entries carry a marker.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mapengine/engine/MarkerGrid.h"
#include "panels/reperage/ReperageResultSet.h"
#include "shell/viewcore/hover/ReperageMarkers.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

struct SetCase {
    const char* name;
    int32_t source;
    bool searched;
    float radius, centreX, centreY;
    bool centreClient;
    int32_t centreLevel;
    bool baseShown;
    bool shown;
    int firstBitmap, centreBitmap;
};

TEST(ReperageMarkers, DiscAndCentreRules)
{
    const SetCase cases[] = {
        {"clients around a point", kReperageClients, true, 1500, 5.0f, 47.3f, false, 0, false, true,
         CReperageMarkers::kClientSeries, CReperageMarkers::kCentreBitmap},
        {"not searched", kReperageClients, false, 1500, 5.0f, 47.3f, false, 0, false, false, 0, 0},
        {"no radius", kReperageClients, true, 0, 5.0f, 47.3f, false, 0, false, false, 0, 0},
        {"centre at the origin", kReperageClients, true, 1500, 0, 0, false, 0, false, false, 0, 0},
        {"centre client of a country", kReperageClients, true, 1500, 5.0f, 47.3f, true, 1, false, false, 0, 0},
        {"centre client of a region", kReperageClients, true, 1500, 5.0f, 47.3f, true, 2, false, true,
         CReperageMarkers::kClientSeries, CReperageMarkers::kCentreClientBitmap},
        {"companies without a base", kReperageCompanies, true, 1500, 5.0f, 47.3f, false, 0, false, false, 0, 0},
        {"companies with a base", kReperageCompanies, true, 1500, 5.0f, 47.3f, false, 0, true, true,
         CReperageMarkers::kCompanySeries, CReperageMarkers::kCentreBitmap},
        {"contacts", kReperageContacts, true, 800, 5.0f, 47.3f, false, 0, false, true,
         CReperageMarkers::kContactSeries, CReperageMarkers::kCentreBitmap},
    };
    SalesClientRecord centre;
    for (const SetCase& c : cases) {
        ReperageResultSet set;
        set.source = c.source;
        set.searched = c.searched;
        set.radius = c.radius;
        set.centreX = c.centreX;
        set.centreY = c.centreY;
        set.centreClient = c.centreClient ? &centre : nullptr;
        set.centreLevel = c.centreLevel;
        set.SetEntries({ReperageResult{}});
        CReperageMarkers markers;
        markers.SetResult(&set);
        markers.SetContactBaseShown(c.baseShown);
        EXPECT_EQ(markers.IsShown(), c.shown) << c.name;
        EXPECT_EQ(markers.GetMarkerCount(), c.shown ? 1 : 0) << c.name;
        IMapSearchResultSource::Disc disc;
        ASSERT_EQ(markers.GetDisc(disc), c.shown) << c.name;
        if (!c.shown)
            continue;
        EXPECT_EQ(disc.firstBitmap, c.firstBitmap) << c.name;
        EXPECT_EQ(disc.centreBitmap, c.centreBitmap) << c.name;
        EXPECT_EQ(disc.radius, c.radius) << c.name;
        EXPECT_EQ(disc.x, c.centreX) << c.name;
    }
    CReperageMarkers none;
    IMapSearchResultSource::Disc disc;
    EXPECT_FALSE(none.IsShown());
    EXPECT_FALSE(none.GetDisc(disc));
}

TEST(ReperageMarkers, OnlyCheckedEntriesHaveMarkersOfTheirLevel)
{
    SalesClientRecord a, b;
    SetSlotText(a.name, std::string("Garage Carnot"));
    ReperageResult checked;
    checked.client = &a;
    checked.checked = 1;
    checked.level = 5;
    checked.x = 5.04f;
    checked.y = 47.32f;
    ReperageResult unchecked = checked;
    unchecked.client = &b;
    unchecked.checked = 0;
    ReperageResult odd = checked;
    odd.level = 12; // no bitmap past level 7
    ReperageResultSet set;
    set.source = kReperageClients;
    set.searched = true;
    set.radius = 1500;
    set.centreX = 5.04f;
    set.centreY = 47.32f;
    set.SetEntries({checked, unchecked, odd});
    CReperageMarkers markers;
    markers.SetResult(&set);
    ASSERT_EQ(markers.GetMarkerCount(), 3);
    IMapMarkerSource::Marker m;
    ASSERT_TRUE(markers.GetMarker(0, m));
    EXPECT_EQ(m.level, 5);
    EXPECT_EQ(m.x, 5.04f);
    EXPECT_STREQ(m.name, "Garage Carnot");
    EXPECT_FALSE(markers.GetMarker(1, m));
    ASSERT_TRUE(markers.GetMarker(2, m));
    EXPECT_EQ(m.level, 7);
    EXPECT_FALSE(markers.GetMarker(3, m));
}

// A set as a search fills it: entries piled at a few places, some unticked.
void FillFound(ReperageResultSet& set, int count, int placeCount)
{
    std::vector<ReperageResult> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ReperageResult& e = entries[static_cast<std::size_t>(i)];
        e.checked = i % 4 != 0;
        e.level = i % 8;
        e.x = 2.3f + 0.001f * static_cast<float>(i % placeCount);
        e.y = 48.8f;
    }
    set.source = kReperageClients;
    set.searched = true;
    set.radius = 5000;
    set.centreX = 2.3f;
    set.centreY = 48.8f;
    set.SetEntries(std::move(entries));
}

// The grid sorted on the search's thread for the set found is the one the
// map reads once that set is published and shown: no sorting, no look read
// on the window's thread; the levels it keeps are the shown set's, and a
// box ticked or unticked afterwards is read again. A grid sorted for
// another set than the one shown is not taken.
TEST(ReperageMarkers, TheGridSortedForTheFoundSetServesItOnceShown)
{
    struct Case {
        const char* name;
        bool searchedAgain; // another search filled the found set after the sort
        bool boxChanged;    // a box unticked after the publication (and the set shown again)
        int builds, lookReads;
    };
    const Case cases[] = {
        {"published as sorted", false, false, 1, 1},
        {"a box unticked after", false, true, 1, 2},
        {"another search's set", true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReperageResultSet found, shown;
        FillFound(shown, 10, 5);
        CReperageMarkers markers;
        markers.SetResult(&shown);
        const CMarkerGrid* before = markers.SortedMarkers();
        FillFound(found, 3000, 40);
        markers.SortFound(found);
        if (c.searchedAgain)
            FillFound(found, 2000, 30);
        shown.TakeFrom(found);
        markers.SetResult(&shown);
        // The list reads the entries through the set it may write.
        int checkedCount = 0;
        for (int i = 0; i < shown.GetCount(); ++i)
            checkedCount += shown.GetAt(i)->checked;
        EXPECT_GT(checkedCount, 0);
        if (c.boxChanged) {
            shown.GetAt(1)->checked = 0; // in place, as a test may
            markers.SetResult(&shown);
        }
        CMarkerGrid* grid = markers.SortedMarkers();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid != before, !c.searchedAgain) << "the sorted grid taken";
        const int buildsBefore = grid->GetBuildCount();
        const int readsBefore = grid->GetLookReadCount();
        grid->Update(markers, markers.GetMarkerCount());
        EXPECT_EQ(grid->GetBuildCount() - buildsBefore, c.searchedAgain ? 1 : 0);
        EXPECT_EQ(grid->GetLookReadCount() - readsBefore, c.searchedAgain || c.boxChanged ? 1 : 0);
        EXPECT_EQ(grid->GetBuildCount(), c.builds);
        EXPECT_EQ(grid->GetLookReadCount(), c.lookReads);
        ASSERT_TRUE(grid->KnowsLooks());
        ASSERT_EQ(grid->Entries().size(), static_cast<std::size_t>(shown.GetCount()));
        for (const CMarkerGrid::Entry& e : grid->Entries()) {
            const ReperageResult& r = *std::as_const(shown).GetAt(e.index);
            ASSERT_EQ(e.level, r.checked ? r.level : -1) << "entry " << e.index;
            ASSERT_EQ(e.x, r.x);
        }
    }
}

} // namespace
