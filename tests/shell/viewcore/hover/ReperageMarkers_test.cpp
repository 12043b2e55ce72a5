// What the map draws of a Repérage result set: whether its disc, centre and
// markers show, with which bitmaps, and which entries carry a marker.
#include <gtest/gtest.h>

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

} // namespace
