// The contact base's companies in the engine's marker grid: a paint reads
// only the companies near its view, and a company's box ticked or unticked
// after the grid was made still decides whether it is drawn.
#include "shell/viewcore/hover/ContactBaseMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mapengine/engine/MarkerGrid.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kSide = 40; // companies a side of the square, one per unit

bool Reads(const std::vector<int>& read, int index)
{
    return std::binary_search(read.begin(), read.end(), index);
}

TEST(ContactBaseMarkers, APaintReadsTheCompaniesNearItsViewWhicheverBoxesAreTicked)
{
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    std::vector<ContactBaseRecord> records(kSide * kSide + 1); // the last one never located
    for (int i = 0; i < kSide * kSide; ++i) {
        records[i].x = 100.5f + static_cast<float>(i % kSide);
        records[i].y = 200.5f + static_cast<float>(i / kSide);
        records[i].level = 5;
        records[i].shown = 1;
    }
    const int unticked = 10 * kSide + 10, ticked = 11 * kSide + 11; // both at the view's centre
    records[unticked].shown = 0;
    base.AdoptRecords(std::move(records));
    CContactBaseMarkers markers;
    markers.SetBase(&base);
    CMarkerGrid grid;
    const int count = base.GetCount();
    const float view[4] = {108, 208, 114, 214};

    grid.Update(markers, count);
    const std::vector<int> read = grid.ToRead(view, count);
    EXPECT_LT(read.size(), 200u) << "of " << count;
    EXPECT_TRUE(Reads(read, unticked) && Reads(read, ticked));
    EXPECT_FALSE(Reads(read, count - 1));
    IMapMarkerSource::Marker m;
    EXPECT_FALSE(markers.GetMarker(unticked, m));
    EXPECT_TRUE(markers.GetMarker(ticked, m));

    // The boxes swapped: the same grid, the same companies read.
    base.GetRecord(unticked)->shown = 1;
    base.GetRecord(ticked)->shown = 0;
    grid.Update(markers, count);
    EXPECT_EQ(grid.ToRead(view, count), read);
    EXPECT_EQ(grid.GetBuildCount(), 1);
    EXPECT_TRUE(markers.GetMarker(unticked, m));
    EXPECT_FALSE(markers.GetMarker(ticked, m));
}

} // namespace
