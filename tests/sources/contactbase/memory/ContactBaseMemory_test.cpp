// A closed base's records go back to the system: a million of them are a
// gigabyte the program would otherwise hold until it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBase.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ProcessMemory.h"

namespace {

using tvtest::AnonymousKb;

constexpr int kCompanies = 60000; // some 56 MB of records
constexpr long kRecordsKb = static_cast<long>(kCompanies) * sizeof(ContactBaseRecord) / 1024;


std::vector<ContactBaseRecord> Companies()
{
    std::vector<ContactBaseRecord> records(kCompanies);
    for (int i = 0; i < kCompanies; ++i) {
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

} // namespace
