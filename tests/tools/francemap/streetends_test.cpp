// The dead ends of service roads and pedestrian ways a few metres short of
// the street they head for go on to it; other ends stay where they are.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/francemap/StreetEnds.h"
#include "tools/geoimport/Simplify.h"

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

constexpr double kLat = 48.86, kLon = 2.34;
const double kMetresPerLon = geoimport::kMetresPerDegree * std::cos(kLat * M_PI / 180);

Point At(double east, double north) { return {kLon + east / kMetresPerLon, kLat + north / geoimport::kMetresPerDegree}; }

RoadEdge Way(const char* highway, Path points)
{
    RoadEdge e;
    e.highway = highway;
    e.points = std::move(points);
    return e;
}

} // namespace

TEST(StreetEnds, DeadEndsOfServiceRoadsAndPedestrianWaysGoOnToTheStreetAhead)
{
    // A street running north along 0 m east; the ways come from the east.
    struct Case {
        const char* what;
        RoadEdge way;
        bool joined; // its west end now on the street
    } cases[] = {
        {"a service road 20 m short", Way("service", {At(100, 50), At(20, 50)}), true},
        {"a pedestrian way 12 m short, its end first", Way("pedestrian", {At(12, -50), At(100, -50)}), true},
        {"a residential street 20 m short: a street's end is where it is", Way("residential", {At(100, 100), At(20, 100)}),
         false},
        {"a service road 40 m short", Way("service", {At(100, 150), At(40, 150)}), false},
        {"a service road along the street, 20 m off", Way("service", {At(20, 200), At(20, 280)}), false},
        {"a service road that meets the street", Way("service", {At(100, -100), At(0, -100)}), true},
    };
    geoimport::RoadNetwork network;
    network.edges.push_back(Way("residential", {At(0, -300), At(0, 300)}));
    for (const Case& c : cases)
        network.edges.push_back(c.way);
    geoimport::Box area;
    area.Add(At(-500, -500));
    area.Add(At(500, 500));
    EXPECT_EQ(francemap::JoinDeadEnds(network, area), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Path& line = network.edges[i + 1].points;
        const double west = std::min(std::fabs(line.front().x - kLon), std::fabs(line.back().x - kLon)) * kMetresPerLon;
        EXPECT_EQ(west < 0.5, cases[i].joined) << cases[i].what;
        EXPECT_LE(line.size(), cases[i].way.points.size() + 1) << cases[i].what;
    }
    // Outside the area nothing moves.
    geoimport::RoadNetwork far = network;
    far.edges[1] = cases[0].way;
    geoimport::Box elsewhere;
    elsewhere.Add(At(5000, 5000));
    elsewhere.Add(At(6000, 6000));
    EXPECT_EQ(francemap::JoinDeadEnds(far, elsewhere), 0u);
    EXPECT_EQ(far.edges[1].points, cases[0].way.points);
}

// A town street that meets no road at all goes on from its end nearest a
// road to that road, whatever its heading, within 80 m; a street meeting a
// road, or one ending on it, stays as it is.
TEST(StreetEnds, AStreetMeetingNoRoadGoesOnToTheNearestRoad)
{
    // A street running north along 0 m east; the others lie east of it.
    struct Case {
        const char* what;
        RoadEdge way;
        bool joined; // an end now on the street
    } cases[] = {
        {"an arcade 40 m off, along the street", Way("pedestrian", {At(40, 0), At(40, 100)}), true},
        {"a passage 60 m off, heading away, its far end nearer", Way("pedestrian", {At(120, 250), At(60, 250)}), true},
        {"a way 100 m off across nothing", Way("pedestrian", {At(100, -200), At(130, -200)}), false},
        {"a way ending on the street", Way("service", {At(0, -100), At(50, -100)}), true},
        {"a way another one ends on", Way("pedestrian", {At(300, -300), At(300, -250)}), false},
    };
    geoimport::RoadNetwork network;
    network.edges.push_back(Way("residential", {At(0, -300), At(0, 300)}));
    for (const Case& c : cases)
        network.edges.push_back(c.way);
    // The way that ends on the last case's way, itself 300 m from the street.
    network.edges.push_back(Way("pedestrian", {At(300, -275), At(330, -275)}));
    geoimport::Box area;
    area.Add(At(-500, -500));
    area.Add(At(500, 500));
    EXPECT_EQ(francemap::JoinLooseStreets(network, area), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Path& line = network.edges[i + 1].points;
        const double west = std::min(std::fabs(line.front().x - kLon), std::fabs(line.back().x - kLon)) * kMetresPerLon;
        EXPECT_EQ(west < 0.5, cases[i].joined) << cases[i].what;
        EXPECT_LE(line.size(), cases[i].way.points.size() + 1) << cases[i].what;
    }
}

TEST(StreetEnds, APassageRunningOnPastAStreetItCrossesEndsAtTheCrossing)
{
    // Each case alone with a street running north along 0 m east.
    struct Case {
        const char* what;
        std::vector<RoadEdge> ways;
        std::vector<double> metres; // the length of each way after
    } cases[] = {
        {"a passage running on 15 m past the street", {Way("pedestrian", {At(100, 0), At(-15, 0)})}, {100}},
        {"two passages crossing, each 10 m past the other: an L",
         {Way("pedestrian", {At(0, 100), At(30, 100), At(60, 100)}), Way("pedestrian", {At(50, 150), At(50, 90)})},
         {50, 50}},
        {"beyond the reach: kept", {Way("pedestrian", {At(100, -50), At(-40, -50)})}, {140}},
        {"a way across the street meeting nothing: its shorter arm goes",
         {Way("pedestrian", {At(10, -100), At(-25, -100)})}, {25}},
        {"a road for cars: kept", {Way("residential", {At(100, 50), At(-15, 50)})}, {115}},
        {"less than 5 m left: kept",
         {Way("pedestrian", {At(3, -200), At(-25, -200)}), Way("residential", {At(3, -250), At(3, -150)})}, {28, 100}},
        {"a way another one ends on past the street: kept",
         {Way("pedestrian", {At(100, 150), At(-20, 150)}), Way("pedestrian", {At(-10, 150), At(-10, 200)})}, {120, 50}},
    };
    geoimport::Box area;
    area.Add(At(-500, -500));
    area.Add(At(500, 500));
    for (const Case& c : cases) {
        geoimport::RoadNetwork network;
        network.edges.push_back(Way("residential", {At(0, -300), At(0, 300)}));
        network.edges.insert(network.edges.end(), c.ways.begin(), c.ways.end());
        francemap::CutEndsPastACrossing(network, area);
        for (size_t i = 0; i < c.ways.size(); ++i)
            EXPECT_NEAR(geoimport::PathLengthMetres(network.edges[i + 1].points), c.metres[i], 0.5)
                << c.what << ", way " << i;
    }
}
