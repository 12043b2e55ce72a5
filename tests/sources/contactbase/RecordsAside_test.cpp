// A base's records set aside during a load over it: put back byte for byte
// in the same memory, packed smaller than they were, and refused for a
// vector other than the one taken.
#include "sources/contactbase/RecordsAside.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/ContactFixtures.h"

namespace {

// Enough records to span many pages, each field partly filled, the last
// word of the last record set.
std::vector<ContactBaseRecord> Records(int count)
{
    std::vector<ContactBaseRecord> records;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + n, n + " rue de la Paix", "75002", "Paris", ""}));
        records.back().level = static_cast<uint8_t>(i % 7);
        records.back().x = 2.3f + static_cast<float>(i) * 1e-6f;
        records.back().y = 48.8f;
    }
    records.back().y = 1.0f;
    return records;
}

TEST(RecordsAside, PutBackByteForByteWhereTheyWere)
{
    // 50,000: packed in parts (one a core), their bounds within pages.
    for (int count : {1, 3, 5000, 50000}) {
        SCOPED_TRACE(count);
        std::vector<ContactBaseRecord> records = Records(count);
        const std::vector<ContactBaseRecord> copy = records;
        const ContactBaseRecord* where = records.data();
        CRecordsAside aside;
        aside.Take(records);
        EXPECT_TRUE(aside.IsTaken());
        EXPECT_LT(aside.PackedBytes(), records.size() * sizeof(ContactBaseRecord) / 4);
        ASSERT_TRUE(aside.Restore(records));
        EXPECT_EQ(records.data(), where);
        EXPECT_EQ(std::memcmp(records.data(), copy.data(), copy.size() * sizeof(ContactBaseRecord)), 0);
        EXPECT_FALSE(aside.IsTaken());
    }
}

TEST(RecordsAside, AnotherVectorIsNotWrittenOver)
{
    std::vector<ContactBaseRecord> records = Records(10);
    CRecordsAside aside;
    aside.Take(records);
    std::vector<ContactBaseRecord> other = Records(10);
    other[0].level = 6;
    EXPECT_FALSE(aside.Restore(other));
    EXPECT_EQ(other[0].level, 6);
    EXPECT_FALSE(aside.IsTaken());

    std::vector<ContactBaseRecord> none;
    aside.Take(none);
    EXPECT_FALSE(aside.IsTaken());
}

} // namespace
