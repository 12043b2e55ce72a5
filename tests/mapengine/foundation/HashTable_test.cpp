/*
 * Exercises CHashTable, a table of chained buckets that stores item pointers and hashes and
 * compares them only through callbacks passed to each call. Init sets the bucket count and empties
 * the table. Insert refuses a key already present, while InsertAtBucket links into a bucket
 * reported by FindWithBucket without checking for duplicates. GetFirst and GetNext walk the
 * buckets in ascending order with a HashCursor. The last two tests pin the free hash helpers,
 * whose results are expected to be non-negative even when their sums leave int32.
 */
#include "mapengine/foundation/HashTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Items keyed by an id; the hash is the id itself so that tests choose buckets.
struct Item {
    int id;
    int tag;
};

// With this hash the bucket is the id modulo the bucket count, e.g. 10 % 7 = 3.
int IdHash(const void* key)
{
    return static_cast<const Item*>(key)->id;
}

// Returns zero on a match and nonzero otherwise, the form under which the table's finds succeed in
// these tests.
int IdEqual(const void* key, const void* item)
{
    return static_cast<const Item*>(key)->id != static_cast<const Item*>(item)->id;
}

// Collects items in the table's own visiting order: bucket by bucket, then along each chain.
std::vector<const Item*> Iterate(const CHashTable& table)
{
    std::vector<const Item*> out;
    HashCursor cursor;
    for (void* p = table.GetFirst(cursor); p; p = table.GetNext(cursor))
        out.push_back(static_cast<const Item*>(p));
    return out;
}

TEST(HashTable, WithoutBucketsNothingIsFoundOrInserted)
{
    CHashTable table;
    Item a{1, 0};
    int bucket = 5;
    EXPECT_EQ(table.Find(&a, IdEqual, IdHash), nullptr);
    EXPECT_EQ(table.FindWithBucket(&a, bucket, IdEqual, IdHash), nullptr);
    // With no buckets, FindWithBucket reports bucket -1, so there is nothing for a caller to pass
    // on to InsertAtBucket.
    EXPECT_EQ(bucket, -1);
    EXPECT_FALSE(table.Insert(&a, IdEqual, IdHash));
    EXPECT_FALSE(table.InsertAtBucket(&a, 0));
    HashCursor cursor;
    EXPECT_EQ(table.GetFirst(cursor), nullptr);

    // Init(0) still leaves no bucket, so Insert keeps failing.
    table.Init(0);
    EXPECT_FALSE(table.Insert(&a, IdEqual, IdHash));
}

TEST(HashTable, DuplicatesAreRefusedByInsertOnly)
{
    CHashTable table;
    table.Init(7);
    Item a{10, 1}, sameKey{10, 2}, b{17, 3}; // 10 and 17 share bucket 3
    ASSERT_TRUE(table.Insert(&a, IdEqual, IdHash));
    ASSERT_TRUE(table.Insert(&b, IdEqual, IdHash));
    EXPECT_FALSE(table.Insert(&sameKey, IdEqual, IdHash));
    // Within bucket 3 the newer b comes before a, so each insert goes to the head of its chain.
    EXPECT_EQ(Iterate(table), (std::vector<const Item*>{&b, &a}));

    Item key{10, 0};
    EXPECT_EQ(table.Find(&key, IdEqual, IdHash), &a);
    Item missing{24, 0};
    EXPECT_EQ(table.Find(&missing, IdEqual, IdHash), nullptr);

    // InsertAtBucket takes the duplicate; it now comes first in its chain.
    int bucket = -1;
    // The look-up finds a by key and reports bucket 3, and InsertAtBucket then adds sameKey
    // without any duplicate check.
    EXPECT_EQ(table.FindWithBucket(&sameKey, bucket, IdEqual, IdHash), &a);
    EXPECT_EQ(bucket, 3);
    ASSERT_TRUE(table.InsertAtBucket(&sameKey, bucket));
    EXPECT_EQ(table.Find(&key, IdEqual, IdHash), &sameKey);
    EXPECT_EQ(Iterate(table).size(), 3u);
    // After Init(7) the buckets run from 0 to 6, so 7 and -1 are refused.
    EXPECT_FALSE(table.InsertAtBucket(&sameKey, 7));
    EXPECT_FALSE(table.InsertAtBucket(&sameKey, -1));
}

TEST(HashTable, FindWithBucketThenInsertAtBucket)
{
    // The look-up gives the bucket even on a miss, so a missing item is
    // inserted without hashing twice.
    CHashTable table;
    table.Init(50001);
    Item node{123456, 0};
    int bucket = -1;
    ASSERT_EQ(table.FindWithBucket(&node, bucket, IdEqual, IdHash), nullptr);
    // 123456 = 2 * 50001 + 23454, so the miss reports bucket 23454.
    EXPECT_EQ(bucket, 123456 % 50001);
    ASSERT_TRUE(table.InsertAtBucket(&node, bucket));
    EXPECT_EQ(table.Find(&node, IdEqual, IdHash), &node);
}

TEST(HashTable, IterationRunsBucketByBucketNewestFirst)
{
    CHashTable table;
    table.Init(5);
    Item items[] = {{3, 0}, {1, 0}, {8, 0}, {6, 0}, {13, 0}, {4, 0}};
    for (Item& it : items)
        ASSERT_TRUE(table.Insert(&it, IdEqual, IdHash));
    // bucket 1: 6, 1   bucket 3: 13, 8, 3   bucket 4: 4
    const std::vector<const Item*> expected = {&items[3], &items[1], &items[4], &items[2], &items[0], &items[5]};
    // Ids 3, 1, 8, 6, 13, 4 taken modulo 5 give buckets 3, 1, 3, 1, 3, 4, and with newest first
    // per chain the walk yields 6, 1, 13, 8, 3, 4.
    EXPECT_EQ(Iterate(table), expected);

    HashCursor cursor;
    ASSERT_EQ(table.GetFirst(cursor), &items[3]);
    // The cursor records the bucket of the node it returned.
    EXPECT_EQ(cursor.bucket, 1);
    HashCursor ended;
    // A default cursor is on no node, so GetNext ends at once.
    EXPECT_EQ(table.GetNext(ended), nullptr); // a cursor on no node
}

TEST(HashTable, RemoveAllThenRefillWithoutInit)
{
    CHashTable table;
    table.Init(4);
    HashCursor cursor;
    EXPECT_EQ(table.GetFirst(cursor), nullptr);
    // On an empty table the cursor's bucket ends at the bucket count, one past the last bucket.
    EXPECT_EQ(cursor.bucket, 4);

    std::vector<Item> items;
    for (int i = 0; i < 20; ++i)
        items.push_back({i, i});
    for (Item& it : items)
        ASSERT_TRUE(table.Insert(&it, IdEqual, IdHash));
    EXPECT_EQ(Iterate(table).size(), 20u);

    // RemoveAll unlinks every node but keeps the four buckets, so Insert works again without Init.
    table.RemoveAll();
    EXPECT_TRUE(Iterate(table).empty());
    EXPECT_EQ(table.Find(&items[5], IdEqual, IdHash), nullptr);
    EXPECT_EQ(items[5].tag, 5); // items are not touched
    EXPECT_EQ(table.BucketCount(), 4);

    ASSERT_TRUE(table.Insert(&items[5], IdEqual, IdHash));
    EXPECT_EQ(table.Find(&items[5], IdEqual, IdHash), &items[5]);

    // Init drops the old nodes and starts empty.
    table.Init(9);
    EXPECT_TRUE(Iterate(table).empty());
    table.Free();
    EXPECT_EQ(table.BucketCount(), 0);
    EXPECT_FALSE(table.Insert(&items[0], IdEqual, IdHash));
}

TEST(HashTable, HashOutsideItsContractStaysInTheTable)
{
    CHashTable table;
    table.Init(10);
    auto negative = [](const void*) -> int { return -7; };
    Item a{1, 0};
    // Even a hash of -7 lands in a bucket the table can reach again, as the insert followed by a
    // successful find shows.
    ASSERT_TRUE(table.Insert(&a, IdEqual, negative));
    EXPECT_EQ(table.Find(&a, IdEqual, negative), &a);
}

TEST(HashFunctions, IntSum)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t v[5];
        int expected; // -1: only non-negative
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 15},
        {{-1, -2, -3, -4, -5}, 15},
        {{kMax, 0, 0, 0, 0}, kMax},
        {{-kMax, 0, 0, 0, 0}, kMax},
        {{kMax, 5, -5, 0, 0}, kMax}, // the running sum leaves int32 but the total does not
        {{kMin, 0, 0, 0, 0}, 0},     // |INT32_MIN| does not fit
        {{kMax, kMax, kMax, kMax, kMax}, -1},
        {{kMin, kMin, kMin, kMin, -1}, -1},
    };
    for (const Case& c : cases) {
        // Every case must give at least zero, including totals such as 5 * INT32_MAX whose exact
        // value is not pinned.
        const int h = HashIntSum(c.v, 5);
        EXPECT_GE(h, 0);
        if (c.expected >= 0) {
            EXPECT_EQ(h, c.expected) << c.v[0] << " " << c.v[1];
        }
    }
}

TEST(HashFunctions, FloatBitsAbsAndPosition)
{
    // 1.0f and 2.0f have the IEEE-754 patterns 0x3F800000 and 0x40000000, and their sum fits in
    // int32, so it comes back as it is.
    EXPECT_EQ(HashFloatBits(1.0f, 2.0f), 0x3F800000 + 0x40000000);
    // -2.0f reads as -0x40000000, so the sum is -0x800000 and the result is its magnitude,
    // 0x800000.
    EXPECT_EQ(HashFloatBits(1.0f, -2.0f), 0x40000000 - 0x3F800000); // -2's pattern is negative
    EXPECT_GE(HashFloatBits(-1.0f, -1.0f), 0);                       // sum beyond int32
    EXPECT_EQ(HashFloatBits(2.5f, 47.25f), HashFloatBits(2.5f, 47.25f));

    EXPECT_EQ(HashAbs(4012), 4012);
    EXPECT_EQ(HashAbs(-4012), 4012);
    // As with HashIntSum, INT32_MIN, whose magnitude does not fit in int32, maps to 0.
    EXPECT_EQ(HashAbs(std::numeric_limits<int32_t>::min()), 0);

    EXPECT_EQ(HashPositionLevel(1.0f, 1.0f, 1), 124947); // 21 + 1475.151 + 123451.234375
    EXPECT_EQ(HashPositionLevel(-1.0f, 0.0f, 0), 123451);
    EXPECT_EQ(HashPositionLevel(0.0f, 0.0f, 2), 42);
    EXPECT_GE(HashPositionLevel(1e9f, 0.0f, 0), 0);
    // A NaN coordinate hashes to 0.
    EXPECT_EQ(HashPositionLevel(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0), 0);
}

} // namespace
