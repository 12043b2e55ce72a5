// The contact base's companies in the engine's marker grid: a paint reads
// only the companies near its view, and a company's box ticked or unticked
// after the grid was made still decides whether it is drawn: the grid keeps
// the companies' looks only under the base's look stamp, which a record
// handed out for writing changes.
#include "shell/viewcore/hover/ContactBaseMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

// Each company's level as the grid keeps it (-1: not drawn), by index.
std::vector<int> KeptLevels(const CMarkerGrid& grid, int count)
{
    std::vector<int> levels(static_cast<std::size_t>(count), -2);
    for (const CMarkerGrid::Entry& e : grid.Entries())
        levels[static_cast<std::size_t>(e.index)] = e.level;
    return levels;
}

TEST(ContactBaseMarkers, TheGridKeepsTheLooksUntilARecordIsHandedOutForWriting)
{
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    std::vector<ContactBaseRecord> records(3);
    for (int i = 0; i < 3; ++i) {
        records[i].x = 10.0f + static_cast<float>(i);
        records[i].y = 20.0f;
        records[i].level = static_cast<uint8_t>(4 + i);
        records[i].shown = 1;
    }
    base.AdoptRecords(std::move(records));
    CContactBaseMarkers markers;
    markers.SetBase(&base);
    CMarkerGrid grid;
    grid.Update(markers, base.GetCount());
    ASSERT_TRUE(grid.KnowsLooks());
    EXPECT_EQ(KeptLevels(grid, 3), (std::vector<int>{4, 5, 6}));

    // Read for a paint, a list or a search: the looks stay as they are.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::as_const(base).GetRecord(i)->level, 4 + i);
    grid.Update(markers, base.GetCount());
    EXPECT_EQ(grid.GetLookReadCount(), 1);

    // A box unticked and a level raised in place, as the contacts page and
    // the Repérage search do: read again once, at the next paint.
    base.GetRecord(0)->shown = 0;
    base.GetRecord(2)->level = 3;
    grid.Update(markers, base.GetCount());
    grid.Update(markers, base.GetCount());
    EXPECT_EQ(grid.GetLookReadCount(), 2);
    EXPECT_EQ(grid.GetBuildCount(), 1);
    EXPECT_EQ(KeptLevels(grid, 3), (std::vector<int>{-1, 5, 3}));

    // A source without a look stamp is read at each paint.
    class Unstamped : public CContactBaseMarkers {
        uint64_t GetLookGeneration() const override { return 0; }
    } unstamped;
    unstamped.SetBase(&base);
    CMarkerGrid plain;
    plain.Update(unstamped, base.GetCount());
    EXPECT_FALSE(plain.KnowsLooks());
}

} // namespace
