// A closed base's records go back to the system: a million of them are a
// gigabyte the program would otherwise hold until it ends.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/memory/HeapOnLargePages.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ProcessMemory.h"

namespace {

using tvtest::AnonymousKb;

constexpr int kCompanies = 60000; // some 56 MB of records
constexpr long kRecordsKb = static_cast<long>(kCompanies) * sizeof(ContactBaseRecord) / 1024;


std::vector<ContactBaseRecord> Companies(int count = kCompanies)
{
    std::vector<ContactBaseRecord> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Soci\xE9t\xE9 " + std::to_string(i);
        SetContactField(records[static_cast<std::size_t>(i)], kFieldName, name.data(), name.size());
    }
    return records;
}

TEST(ContactBaseMemory, FreeGivesTheRecordsMemoryBack)
{
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(Companies());
    ASSERT_EQ(base.GetCount(), kCompanies);
    const long loaded = AnonymousKb();
    base.Free();
    const long freed = AnonymousKb();
    EXPECT_EQ(base.GetCount(), 0);
    ASSERT_GT(loaded, kRecordsKb);
    EXPECT_LT(freed, loaded - kRecordsKb * 9 / 10) << "loaded " << loaded << " kB, freed " << freed << " kB";
}

// The records' pages go back as they are freed, with no trim of the whole
// heap after it, and the rest of the heap's free room stays in memory: the
// map's paints free and take theirs again at every paint, and a trim made
// the next redraw fault it all in anew. A base under 32 MB has its records
// inside the heap, where freeing them alone gives nothing back.
TEST(ContactBaseMemory, FreeGivesBackTheRecordsPagesAndLeavesTheRestOfTheHeap)
{
    constexpr int kFew = 20000; // some 19 MB of records
    constexpr long kFewKb = static_cast<long>(kFew) * sizeof(ContactBaseRecord) / 1024;
    tvplatform::ShareOneHeap();
    // As the program runs: blocks under 32 MB come from the heap, which keeps
    // 256 MB of free room at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 256 << 20);
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(Companies(kFew));
    ASSERT_EQ(base.GetCount(), kFew);
    // Free room of the heap that others took and let go (a paint's).
    const tvtest::FreeHeapRoom room;
    const std::size_t roomBefore = room.Resident();
    const long loaded = AnonymousKb();
    base.Free();
    const long freed = AnonymousKb();
    const std::size_t roomAfter = room.Resident();
    EXPECT_EQ(base.GetCount(), 0);
    ASSERT_GT(loaded, kFewKb);
    EXPECT_LT(freed, loaded - kFewKb * 9 / 10) << "loaded " << loaded << " kB, freed " << freed << " kB";
    ASSERT_GT(roomBefore, 1000u);
    EXPECT_GE(roomAfter, roomBefore * 9 / 10) << "the heap's free room went out of memory";
}

} // namespace
