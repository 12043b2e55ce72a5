// A route end placed on the nearest road: how far its point lay from it, and
// a tunnel passed over for a road of the surface about as near.
#include "routing/panel/RouteEnd.h"

#include <gtest/gtest.h>

#include "tests/routing/core/MapNet.h"

using namespace routetest;

TEST(RouteEnd, ATunnelTakesTheEndOnlyWithNoStreetAboutAsNear)
{
    constexpr float kMetresPerDegree = 111195;
    const struct Case {
        const char* name;
        bool tunnel;        // road 1, along latitude 47
        float pointMetres;  // north of road 1
        float streetMetres; // road 2, north of road 1
        int placedOn;
        float offRoadMetres;
    } cases[] = {
        {"a tunnel under the point, a street 50 m away: the street", true, 17, 67, 2, 50},
        {"a tunnel under the point, the nearest street 230 m away: the tunnel", true, 17, 247, 1, 17},
        {"a road in the open under the point: that road", false, 17, 67, 1, 17},
        {"the point a kilometre off its road", false, 1000, 2500, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float pointY = 47.0f + c.pointMetres / kMetresPerDegree;
        const float streetY = 47.0f + c.streetMetres / kMetresPerDegree;
        Road under{Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 760, true, true, kCarFlags | (c.tunnel ? RoadFlag::Tunnel : 0))};
        Road street{Way(2, 5.0f, streetY, 5.01f, streetY, 760)};
        MapNet net({under, street});
        ASSERT_TRUE(net.ok);
        RoutePoint end;
        ASSERT_TRUE(PlaceRouteEnd(net.Geocoder(), 5.005f, pointY, RouteOptions{}, end));
        EXPECT_EQ(end.segment.id, c.placedOn);
        EXPECT_NEAR(end.offRoadMetres, c.offRoadMetres, 2);
    }
}
