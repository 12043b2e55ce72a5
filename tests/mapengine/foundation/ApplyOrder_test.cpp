/*
 * Checks that ApplyOrder puts each item in the place its order gives, across an order made of
 * several cycles, and that an empty list with an empty order stays empty.
 */
#include "mapengine/foundation/ApplyOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ApplyOrder, PutsEveryItemWhereTheOrderSaysAcrossSeveralCycles)
{
    // Cycles (0 3 1), (2), (4 5): item order[i] goes to place i.
    std::vector<std::string> items = {"a", "b", "c", "d", "e", "f"};
    const std::vector<uint32_t> order = {3, 0, 2, 1, 5, 4};
    ApplyOrder(items, order);
    EXPECT_EQ(items, (std::vector<std::string>{"d", "a", "c", "b", "f", "e"}));

    std::vector<int> none;
    ApplyOrder(none, {});
    EXPECT_TRUE(none.empty());
}

} // namespace
