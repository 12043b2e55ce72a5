// Which stretch of the route a road-book line highlights: the vertices from
// the one at the line's position to the one at the next line's position.
// No drawing: the engine needs no context for this.
#include "mapengine/engine/MapEngine.h"

#include <gtest/gtest.h>

namespace {

// A route going east then back west over its own start: vertex 5 lies where
// vertex 1 does, vertex 3 is doubled by vertex 4.
constexpr float kRoute[] = {
    0, 0,   // 0
    10, 0,  // 1
    20, 0,  // 2
    30, 0,  // 3
    30, 0,  // 4
    10, 0,  // 5
    0, 5,   // 6
};
constexpr int kRouteCount = 7;

TEST(RouteLegHighlight, StretchBetweenTheTwoLinesPositions)
{
    const struct {
        const char* name;
        int routeIndex;
        float x1, y1, x2, y2;
        int first, last, route;
    } cases[] = {
        {"a plain leg", 0, 0, 0, 20, 0, 0, 2, 0},
        {"next line at the same point", 0, 20, 0, 20, 0, 2, 2, 0},
        {"same point at a doubled vertex", 0, 30, 0, 30, 0, 3, 3, 0},
        {"same point as the start", 0, 0, 0, 0, 0, 0, 0, 0},
        {"same point as the end", 0, 0, 5, 0, 5, 6, 6, 0},
        {"within the tolerance", 0, 10.000005f, 0, 20, 0.000005f, 1, 2, 0},
        {"the first match wins, the second is searched after it", 0, 10, 0, 0, 5, 1, 6, 0},
        {"a later vertex at the second point", 0, 20, 0, 10, 0, 2, 5, 0},
        {"points swapped against the route", 0, 0, 5, 0, 0, -1, -1, -1},
        {"second point off the route", 0, 0, 0, 15, 0, -1, -1, -1},
        {"first point off the route", 0, 15, 0, 20, 0, -1, -1, -1},
        {"just outside the tolerance", 0, 20, 0, 30.00003f, 0, -1, -1, -1},
        {"another route index", 1, 0, 0, 20, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        CMapEngine engine;
        engine.SetRoute(0, kRouteCount, kRoute);
        engine.HighlightRouteLeg(c.routeIndex, c.x1, c.y1, c.x2, c.y2);
        int first, last, route;
        engine.GetHighlightedLeg(first, last, route);
        // A miss may keep the first index: without a route index nothing
        // is drawn highlighted.
        EXPECT_EQ(route, c.route) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
        if (c.route == 0) {
            EXPECT_EQ(first, c.first) << c.name;
        }
    }
}

TEST(RouteLegHighlight, AMissClearsTheLastHighlight)
{
    CMapEngine engine;
    engine.SetRoute(0, kRouteCount, kRoute);
    engine.HighlightRouteLeg(0, 0, 0, 20, 0);
    int first, last, route;
    engine.GetHighlightedLeg(first, last, route);
    ASSERT_EQ(route, 0);

    engine.HighlightRouteLeg(0, 0, 0, 15, 0);
    engine.GetHighlightedLeg(first, last, route);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(route, -1);

    engine.HighlightRouteLeg(0, 0, 0, 20, 0);
    engine.ClearRoute();
    engine.HighlightRouteLeg(0, 0, 0, 20, 0);
    engine.GetHighlightedLeg(first, last, route);
    EXPECT_EQ(route, -1) << "no route stored";
}

} // namespace
