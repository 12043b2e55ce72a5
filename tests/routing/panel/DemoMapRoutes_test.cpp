// Routes on the demo map of France as the route panel and the `route`
// command plan them (each end placed on the nearest road, then one leg):
// routes on an island stay on it, ends on an island and on the mainland
// cannot be joined, no end moves far, and a town's streets are driven at a
// city speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "routing/core/MainNetwork.h"
#include "routing/core/RouteLeg.h"
#include "routing/panel/RouteEnd.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/DemoMapFolder.h"

namespace {

struct Box {
    float west, south, east, north;
    bool Holds(float x, float y) const { return x >= west && x <= east && y >= south && y <= north; }
};

constexpr Box kCorsica{8.5f, 41.3f, 9.6f, 43.1f}, kBelleIle{-3.27f, 47.27f, -3.05f, 47.40f},
    kIleDYeu{-2.41f, 46.68f, -2.27f, 46.75f}, kMainland{-5.0f, 42.3f, 8.3f, 51.2f};

double Metres(float x0, float y0, float x1, float y1)
{
    const double k = std::cos(y0 * M_PI / 180);
    return std::hypot((x1 - x0) * k, y1 - y0) * 111195.0;
}

class DemoMapRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string map = tvtest::DemoMapFolder();
        ASSERT_FALSE(map.empty()) << "the demo map is missing: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        ASSERT_TRUE(db.Open(map));
    }

    struct Leg {
        int error = -1;
        RoutePoint from, to; // as placed on the nearest roads
        CRouteResult result;
        std::vector<float> polyline;
    };

    void Route(float x1, float y1, float x2, float y2, int mode, Leg& leg)
    {
        RouteOptions options;
        options.mode = mode;
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), x1, y1, options, leg.from));
        ASSERT_TRUE(PlaceRouteEnd(db.Geocoder(), x2, y2, options, leg.to));
        leg.error = ComputeRouteLeg(db.Geocoder(), leg.from, leg.to, options, leg.result, leg.polyline, nullptr);
    }

    CAddressDatabase db;
};

} // namespace

TEST_F(DemoMapRoutes, IslandRoutesStayOnTheirIslandAndNoEndMovesFar)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        int mode;
        int error;
        double km; // 0: any length
        Box within;
    } cases[] = {
        {"Ajaccio to Bastia, fastest", 8.7369f, 41.9192f, 9.4509f, 42.6977f, kFastest, kRouteOk, 146, kCorsica},
        {"Porto-Vecchio to Calvi, fastest", 9.2795f, 41.5911f, 8.7571f, 42.5675f, kFastest, kRouteOk, 202, kCorsica},
        {"Bastia to Ajaccio, shortest", 9.4509f, 42.6977f, 8.7369f, 41.9192f, kShortest, kRouteOk, 0, kCorsica},
        {"Le Palais to Sauzon, Belle-Île", -3.1556f, 47.3475f, -3.2175f, 47.3722f, kFastest, kRouteOk, 0, kBelleIle},
        {"Port-Joinville to the south coast, Île d'Yeu", -2.3478f, 46.7257f, -2.3180f, 46.6960f, kShortest, kRouteOk,
         0, kIleDYeu},
        {"Quiberon to Vannes, on the mainland", -3.1190f, 47.4840f, -2.7603f, 47.6586f, kFastest, kRouteOk, 0,
         kMainland},
        {"Ajaccio to Nice", 8.7369f, 41.9192f, 7.2620f, 43.7102f, kFastest, kRouteNoConnection, 0, {}},
        {"Nice to Bastia", 7.2620f, 43.7102f, 9.4509f, 42.6977f, kShortest, kRouteNoConnection, 0, {}},
        {"Quiberon to Le Palais", -3.1190f, 47.4840f, -3.1556f, 47.3475f, kFastest, kRouteNoConnection, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Leg leg;
        Route(c.x1, c.y1, c.x2, c.y2, c.mode, leg);
        ASSERT_EQ(leg.error, c.error);
        if (c.error != kRouteOk) {
            EXPECT_TRUE(leg.polyline.empty());
            continue;
        }
        const int lines = leg.result.GetInstructionCount();
        ASSERT_GT(lines, 1);
        const double km = leg.result.GetInstruction(lines - 1)->totalDistance / 1000;
        if (c.km > 0)
            EXPECT_NEAR(km, c.km, c.km * 0.02);
        for (size_t i = 0; i + 1 < leg.polyline.size(); i += 2)
            ASSERT_TRUE(c.within.Holds(leg.polyline[i], leg.polyline[i + 1]))
                << "point " << i / 2 << " at " << leg.polyline[i] << ", " << leg.polyline[i + 1];
        const size_t last = leg.polyline.size() - 2;
        EXPECT_LE(Metres(leg.from.x, leg.from.y, leg.polyline[0], leg.polyline[1]), kMaxEndMoveMetres);
        EXPECT_LE(Metres(leg.to.x, leg.to.y, leg.polyline[last], leg.polyline[last + 1]), kMaxEndMoveMetres);
    }
}

// Paris has no speeds in its street data: its streets are driven at 50 km/h
// at most, where the main roads' classes gave 90.
TEST_F(DemoMapRoutes, ParisStreetsAreDrivenAtACitySpeed)
{
    Leg leg;
    // Notre-Dame to the Cité Universitaire, by the Boulevard de l'Hôpital
    // or the Avenue d'Italie.
    Route(2.3499f, 48.8530f, 2.3380f, 48.8200f, kFastest, leg);
    ASSERT_EQ(leg.error, kRouteOk);
    const int lines = leg.result.GetInstructionCount();
    ASSERT_GT(lines, 3);
    for (int i = 0; i + 1 < lines; ++i) {
        const RouteInstruction& line = *leg.result.GetInstruction(i);
        if (line.distance > 300)
            EXPECT_LE(line.distance / line.time * 3.6, 50.5) << line.text;
    }
    const RouteInstruction& arrival = *leg.result.GetInstruction(lines - 1);
    EXPECT_GT(arrival.totalTime, arrival.totalDistance / (50 / 3.6) * 0.99);
}
