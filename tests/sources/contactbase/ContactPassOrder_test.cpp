// A .qvt base is read straight into the order the locating pass leaves it,
// with the order the pass visits it in: the pass over it must visit and
// leave the records exactly as a pass over the file's order does, for a base
// large enough to be read, sorted and looked up on several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kRecords = 20000;

// Few names and post codes, so that both sorts meet many equal keys; names
// alike in their first 16 bytes; the SIRET is the record's place in the
// file.
std::vector<ContactBaseRecord> TiedRecords()
{
    const char* const streets[] = {"rue de la Libert\xE9", "boulevard Carnot", "rue de la Gare", "Grande Rue"};
    const char* const postCodes[] = {"21000", "21300", "2100", "21000 CEDEX", ""};
    std::vector<ContactBaseRecord> records;
    for (int i = 0; i < kRecords; ++i) {
        const std::string name = "Soci\xE9t\xE9 Dupont et fils " + std::to_string((i * 7919) % 37);
        const std::string address = std::to_string(1 + i % 30) + " " + streets[i % 4];
        records.push_back(contacttest::MakeRecord({name, address, postCodes[(i / 3) % 5], "Dijon", ""}));
        const std::string tag = std::to_string(i);
        SetContactField(records.back(), kFieldSiret, tag.data(), tag.size());
    }
    return records;
}

// The orders stated plainly: visited by post code (equal codes in file
// order), left by name (equal names in visiting order).
void ExpectedOrders(const std::vector<ContactBaseRecord>& file, std::vector<std::string>& visited,
                    std::vector<std::string>& left)
{
    std::vector<ContactBaseRecord> order = file;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.postCode, b.postCode) < 0; });
    for (const auto& r : order)
        visited.push_back(std::string(r.address) + "|" + r.postCode);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& r : order)
        left.push_back(r.siret);
}

std::vector<std::string> Asked(const tvtest::CountingGeocoder& geocoder)
{
    std::vector<std::string> asked;
    for (const auto& a : geocoder.asked)
        asked.push_back(a.street + "|" + a.postCode);
    return asked;
}

TEST(ContactPassOrder, BaseReadInPassOrderIsVisitedAndLeftAsThePassOverTheFileOrder)
{
    const std::vector<ContactBaseRecord> file = TiedRecords();
    std::vector<std::string> visited, left;
    ExpectedOrders(file, visited, left);
    tvtest::TempDir work, viaLoad, viaPass;
    ASSERT_TRUE(WriteQvtFile(work.file("base.qvt"), QvtHeader{}, file));

    // Read in the file's order, then the pass sorts and moves.
    tvtest::CountingGeocoder plain(tvtest::GeoTestMapFolder());
    ASSERT_TRUE(plain.opened);
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    ASSERT_TRUE(ReadQvtFile(work.file("base.qvt"), header, records));
    CBaseGeocodeCache cache(viaPass.path());
    ContactLocatingCounts counts;
    ASSERT_TRUE(RunContactLocatingPass(records, cache, plain, NullLocatingUi(), counts));

    // Read in the pass's order by the load command: nothing moves.
    tvtest::CountingGeocoder ordered(tvtest::GeoTestMapFolder());
    CContactBase base(viaLoad.path());
    ASSERT_TRUE(base.Load(work.file("base.qvt").c_str(), ordered, NullLocatingUi()));

    ASSERT_EQ(Asked(plain), visited); // every address is a miss: asked in visiting order
    EXPECT_EQ(cache.GetCapacity(), 20480); // room for the misses made once, in steps of 512
    EXPECT_EQ(Asked(ordered), visited);
    ASSERT_EQ(base.GetCount(), kRecords);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kRecords));
    for (int i = 0; i < kRecords; ++i) {
        const ContactBaseRecord& loaded = *base.GetRecord(i);
        ASSERT_EQ(std::string(loaded.siret), left[static_cast<std::size_t>(i)]) << i;
        ASSERT_STREQ(records[static_cast<std::size_t>(i)].siret, loaded.siret) << i;
        ASSERT_TRUE(contacttest::SameRecord(records[static_cast<std::size_t>(i)], loaded)) << i;
    }
    for (int level = 0; level < kPrecisionLevelCount; ++level)
        EXPECT_EQ(base.GetLastCounts().levels[level], counts.levels[level]) << level;
}

// Once the cache holds every address, the look-ups made before the loop on
// all cores answer each record as a search in the loop would.
TEST(ContactPassOrder, SecondLoadAnswersEveryRecordFromTheCacheAsTheFirstLocatedIt)
{
    tvtest::TempDir work, data;
    ASSERT_TRUE(WriteQvtFile(work.file("base.qvt"), QvtHeader{}, TiedRecords()));
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    std::vector<ContactBaseRecord> first;
    {
        CContactBase base(data.path());
        ASSERT_TRUE(base.Load(work.file("base.qvt").c_str(), geocoder, NullLocatingUi()));
        for (int i = 0; i < base.GetCount(); ++i)
            first.push_back(*base.GetRecord(i));
    }
    const int calls = geocoder.Calls();
    CContactBase base(data.path());
    ASSERT_TRUE(base.Load(work.file("base.qvt").c_str(), geocoder, NullLocatingUi()));
    EXPECT_EQ(geocoder.Calls(), calls);
    EXPECT_EQ(base.GetLastCounts().cacheHits, kRecords);
    ASSERT_EQ(base.GetCount(), kRecords);
    int located = 0;
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_TRUE(contacttest::SameRecord(*base.GetRecord(i), first[static_cast<std::size_t>(i)])) << i;
        located += base.GetRecord(i)->level > 0;
    }
    EXPECT_GT(located, kRecords / 2); // the streets of Dijon are on the map
}

} // namespace
