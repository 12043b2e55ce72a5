// A route end placed on the nearest road: how far its point lay from it, and
// a tunnel or a motorway, which a car joins only at its ends, passed over
// for any other road within the bound.
#include "routing/panel/RouteEnd.h"

#include <gtest/gtest.h>

#include "tests/routing/core/MapNet.h"

using namespace routetest;

TEST(RouteEnd, ARoadJoinedOnlyAtItsEndsTakesTheEndOnlyWithNoOtherWithinTheBound)
{
    constexpr float kMetresPerDegree = 111195;
    const struct Case {
        const char* name;
        uint32_t under;     // flags of road 1, along latitude 47, beside the other flags
        float pointMetres;  // north of road 1
        float streetMetres; // road 2, north of road 1
        int placedOn;
        float offRoadMetres;
    } cases[] = {
        {"a tunnel under the point, a street 50 m away: the street", RoadFlag::Tunnel, 17, 67, 2, 50},
        {"a tunnel under the point, the nearest street 230 m away: the street", RoadFlag::Tunnel, 17, 247, 2, 230},
        {"a tunnel under the point, the nearest street 1.9 km away: the street", RoadFlag::Tunnel, 17, 1917, 2, 1900},
        {"a tunnel under the point, no street within 2 km: the tunnel", RoadFlag::Tunnel, 17, 2517, 1, 17},
        {"a motorway 530 m off, a road 570 m off: the road", RoadFlag::Motorway, 530, 1100, 2, 570},
        {"a motorway 30 m off, no road within 2 km: the motorway", RoadFlag::Motorway, 30, 2530, 1, 30},
        {"a road in the open under the point: that road", 0, 17, 67, 1, 17},
        {"the point a kilometre off its road", 0, 1000, 2500, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float pointY = 47.0f + c.pointMetres / kMetresPerDegree;
        const float streetY = 47.0f + c.streetMetres / kMetresPerDegree;
        Road under{Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 760, true, true, kCarFlags | c.under)};
        Road street{Way(2, 5.0f, streetY, 5.01f, streetY, 760)};
        MapNet net({under, street});
        ASSERT_TRUE(net.ok);
        RoutePoint end;
        ASSERT_TRUE(PlaceRouteEnd(net.Geocoder(), 5.005f, pointY, RouteOptions{}, end));
        EXPECT_EQ(end.segment.id, c.placedOn);
        EXPECT_NEAR(end.offRoadMetres, c.offRoadMetres, 2);
    }
}
