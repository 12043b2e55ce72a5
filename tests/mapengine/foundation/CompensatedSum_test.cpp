// The compensated sum keeps what each addition of a small value to a large
// one drops.
#include "mapengine/foundation/CompensatedSum.h"

#include <gtest/gtest.h>

namespace {

TEST(CompensatedSum, SmallValuesAddedToALargeOneAreKept)
{
    CCompensatedSum sum;
    sum.Add(1e16); // a double steps by 2 there: each 1 alone would be lost
    for (int i = 0; i < 10; ++i)
        sum.Add(1);
    EXPECT_EQ(sum.Value(), 1e16 + 10);
    sum.Add(-1e16);
    EXPECT_EQ(sum.Value(), 10);
    sum.Clear();
    EXPECT_EQ(sum.Value(), 0);
}

TEST(CompensatedSum, MillionsOfCentsAddUpToTheCent)
{
    CCompensatedSum sum;
    for (int i = 0; i < 2000000; ++i)
        sum.Add(i % 2 ? 4596.51 : 4596.49);
    EXPECT_NEAR(sum.Value(), 9193000000.00, 0.001);
}

} // namespace
