#include "mapengine/labels/LabelPlacer.h"

#include "tests/mapengine/labels/LabelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A street of sections given as point lists; each section's length in metres
// is its index-free planar length times 100.
struct Street {
    std::vector<std::unique_ptr<TestRoad>> roads;
    CStreetNameLabel group;

    void Add(std::vector<float> xs, std::vector<float> ys, float metres)
    {
        roads.push_back(std::make_unique<TestRoad>(std::move(xs), std::move(ys), metres));
        group.AddSection(roads.back()->segment());
    }
};

std::vector<std::pair<float, float>> Points(const std::vector<float>& x, const std::vector<float>& y)
{
    std::vector<std::pair<float, float>> out;
    for (size_t i = 0; i < x.size(); ++i)
        out.emplace_back(x[i], y[i]);
    return out;
}

TEST(StreetChain, SectionsInAnyOrderAndDirectionJoinIntoOnePolyline)
{
    // A generated street 0 -> 1 -> 2 -> 3 -> 4 along x, with a bend in the
    // middle section; sections listed shuffled, two of them drawn backwards.
    Street s;
    s.Add({2, 2.5f, 3}, {0, 1, 0}, 150); // forward
    s.Add({1, 0}, {0, 0}, 100);          // backward
    s.Add({3, 4}, {0, 0}, 100);          // forward
    s.Add({2, 1}, {0, 0}, 100);          // backward
    int chains = 0, first = -1, count = 0;
    const float length = s.group.BuildPolyline(chains, first, count);
    EXPECT_FLOAT_EQ(length, 450);
    EXPECT_EQ(chains, 1);
    EXPECT_EQ(count, 4);
    std::vector<float> x, y;
    s.group.JoinChain(first, count, x, y);
    // Sum of (points - 1) + 1 vertices, joints once.
    ASSERT_EQ(x.size(), 6u);
    auto pts = Points(x, y);
    std::vector<std::pair<float, float>> forward = {{0, 0}, {1, 0}, {2, 0}, {2.5f, 1}, {3, 0}, {4, 0}};
    std::vector<std::pair<float, float>> backward(forward.rbegin(), forward.rend());
    EXPECT_TRUE(pts == forward || pts == backward);
}

TEST(StreetChain, FirstPairOrientationRules)
{
    struct Case {
        std::vector<float> ax, bx; // two sections on the x axis
        std::vector<float> expect;
    } cases[] = {
        {{0, 1}, {1, 2}, {0, 1, 2}}, // end meets start: both forward
        {{0, 1}, {2, 1}, {0, 1, 2}}, // ends meet: second reversed
        {{1, 0}, {2, 1}, {0, 1, 2}}, // first's start meets second's end: both reversed
        {{1, 0}, {1, 2}, {0, 1, 2}}, // starts meet: first reversed
    };
    for (const Case& c : cases) {
        Street s;
        s.Add(c.ax, {0, 0}, 100);
        s.Add(c.bx, {0, 0}, 100);
        int chains, first, count;
        s.group.BuildPolyline(chains, first, count);
        ASSERT_EQ(count, 2);
        // Join in the order given, not the rebuilt one, to test the pair rule.
        Street t;
        t.Add(c.ax, {0, 0}, 100);
        t.Add(c.bx, {0, 0}, 100);
        std::vector<float> x, y;
        t.group.JoinChain(0, 2, x, y);
        std::vector<float> expectBack(c.expect.rbegin(), c.expect.rend());
        EXPECT_TRUE(x == c.expect || x == expectBack) << c.ax[0] << c.ax[1] << c.bx[0] << c.bx[1];
        // The first section keeps its place at the start.
        EXPECT_TRUE(x.front() == c.ax[0] || x.front() == c.ax[1]);
    }
}

TEST(StreetChain, LongestChainWinsAndLoopsGiveNothing)
{
    Street s;
    // Chain A: two sections, 80 m.
    s.Add({0, 1}, {0, 0}, 40);
    s.Add({1, 2}, {0, 0}, 40);
    // Chain B, apart: three sections, 300 m.
    s.Add({10, 11}, {5, 5}, 100);
    s.Add({11, 12}, {5, 5}, 100);
    s.Add({12, 13}, {5, 5}, 100);
    // A closed loop of three sections.
    s.Add({20, 21}, {0, 0}, 500);
    s.Add({21, 20.5f}, {0, 1}, 500);
    s.Add({20.5f, 20}, {1, 0}, 500);
    int chains, first, count;
    EXPECT_FLOAT_EQ(s.group.BuildPolyline(chains, first, count), 300);
    EXPECT_EQ(chains, 2);
    EXPECT_EQ(count, 3);
    std::vector<float> x, y;
    s.group.JoinChain(first, count, x, y);
    EXPECT_EQ(x.size(), 4u);
    EXPECT_FLOAT_EQ(y[0], 5);

    Street loop;
    loop.Add({0, 1}, {0, 0}, 10);
    loop.Add({1, 0.5f}, {0, 1}, 10);
    loop.Add({0.5f, 0}, {1, 0}, 10);
    EXPECT_FLOAT_EQ(loop.group.BuildPolyline(chains, first, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(chains, 0);
}

TEST(StreetChain, EqualChainsFirstFoundWinsAndBranchesAreCapped)
{
    Street s;
    // A junction of three sections at (1, 0): the third meeting is ignored
    // there, and the walk never loops.
    s.Add({0, 1}, {0, 0}, 10);
    s.Add({1, 2}, {0, 0}, 10);
    s.Add({1, 1}, {0, 3}, 10);
    s.Add({5, 6}, {5, 5}, 20);
    int chains, first, count;
    const float length = s.group.BuildPolyline(chains, first, count);
    EXPECT_FLOAT_EQ(length, 20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 2);
    // Degenerate sections (fewer than two points) are left out.
    Street d;
    d.Add({3}, {3}, 10);
    EXPECT_FLOAT_EQ(d.group.BuildPolyline(chains, first, count), 0);
    EXPECT_EQ(count, 0);
}

} // namespace
