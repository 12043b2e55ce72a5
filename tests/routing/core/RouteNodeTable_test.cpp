/*
 * Tests the storage under the route graph. RouteArena must keep items at fixed addresses and walk
 * them in creation order across blocks. RouteNodeTable must find nodes by exact position and level
 * after growing. RouteIdSet must tell new ids from repeated ones, checked against std::set.
 */
#include "routing/core/RouteNodeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "routing/core/RouteArena.h"
#include "routing/core/RouteGraph.h"

namespace {

// Items made across many blocks stay where they were made and are walked
// in the order they were made, whatever was announced before; each knows
// its place in that order.
TEST(RouteArena, ItemsStayPutAndAreWalkedInOrder)
{
    RouteArena<ForbiddenTurn> arena;
    std::vector<const ForbiddenTurn*> made;
    for (int i = 0; i < 5000; ++i) {
        // After 1500 items, one block is announced for the next 3000. The walk order must not
        // change.
        if (i == 1500)
            arena.ExpectMore(3000); // one block for the next 3000
        made.push_back(&arena.emplace_back(i));
    }
    ASSERT_EQ(arena.size(), 5000u);
    int i = 0;
    for (const ForbiddenTurn& t : arena) {
        ASSERT_EQ(&t, made[static_cast<size_t>(i)]);
        // IndexOf gives the item's place in the walk, whichever block holds it.
        ASSERT_EQ(arena.IndexOf(&t), static_cast<size_t>(i)) << "its place in the walk, whatever its block";
        ASSERT_EQ(t.id, i++);
    }
    EXPECT_EQ(i, 5000);
    const ForbiddenTurn stranger(0);
    // An item outside the arena yields size() as its index.
    EXPECT_EQ(arena.IndexOf(&stranger), arena.size());
    arena.clear();
    EXPECT_TRUE(arena.empty());
    EXPECT_EQ(arena.begin(), arena.end());
}

// Many keys, all found again after the table grew several times; near keys
// (one float apart, another level) stay apart.
TEST(RouteNodeTable, FindsEveryKeyAfterGrowing)
{
    RouteNodeTable table;
    RouteArena<RouteGraphNode> nodes;
    // A fixed seed makes every run insert the same 40000 keys.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lon(-5.0f, 9.0f), lat(41.0f, 51.0f);
    for (int i = 0; i < 20000; ++i) {
        const float x = lon(random), y = lat(random);
        // Each position is used at two levels, so the level must keep the keys apart.
        for (const uint32_t level : {10u, 1u}) {
            size_t slot = 0;
            // Find fills slot for the Insert that follows a miss; Insert is only called straight
            // after that failed Find.
            if (!table.Find(x, y, level, slot))
                table.Insert(&nodes.emplace_back(x, y, level), slot);
        }
    }
    // Any repeated random position was found rather than inserted again, so the count matches the
    // arena exactly.
    ASSERT_EQ(table.Count(), nodes.size());
    for (const RouteGraphNode& n : nodes) {
        size_t slot = 0;
        ASSERT_EQ(table.Find(n.x, n.y, n.level, slot), &n);
        // Moving x one float up, or raising the level by one, must miss.
        EXPECT_EQ(table.Find(std::nextafter(n.x, 99.0f), n.y, n.level, slot), nullptr);
        EXPECT_EQ(table.Find(n.x, n.y, n.level + 1, slot), nullptr);
    }
}

TEST(RouteIdSet, TellsNewIdsFromThoseMetBefore)
{
    RouteIdSet ids;
    // These ids lie around zero and at both ends of int32_t.
    const int32_t special[] = {0, -1, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int32_t id : special)
        EXPECT_TRUE(ids.Insert(id)) << id;
    for (int32_t id : special)
        EXPECT_FALSE(ids.Insert(id)) << id;
    std::set<int32_t> model(std::begin(special), std::end(special));
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> any(-3000, 3000);
    for (int i = 0; i < 50000; ++i) {
        // Odd steps draw from a small range, so repeats are frequent; even steps draw from the
        // whole 32-bit range.
        const int32_t id = i % 2 ? any(random) : static_cast<int32_t>(random());
        EXPECT_EQ(ids.Insert(id), model.insert(id).second) << id;
    }
    EXPECT_EQ(ids.Count(), model.size());
    for (int32_t id : special)
        EXPECT_TRUE(ids.Contains(id)) << id;
    for (int32_t id = -4000; id <= 4000; ++id)
        EXPECT_EQ(ids.Contains(id), model.count(id) == 1) << id;
    // A fresh set contains nothing, not even 0.
    EXPECT_FALSE(RouteIdSet().Contains(0));
}

} // namespace
