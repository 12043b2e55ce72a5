// The streets that carry addresses but that the street data lacks: named on
// the road they are, taken from a city's street file, or traced through
// their address points; each then gets the house numbers of its addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tests/support/TestSupport.h"
#include "tools/francemap/AddressStreets.h"
#include "tools/francemap/HouseNumbers.h"
#include "tools/francemap/RoadLayers.h"

using namespace francemap;
using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

constexpr double kLat = 48.868, kLon = 2.34;
constexpr double kMetresPerDegree = 111320.0;
const double kMetresPerLonDegree = kMetresPerDegree * std::cos(kLat * M_PI / 180);

Point At(double east, double north) { return {kLon + east / kMetresPerLonDegree, kLat + north / kMetresPerDegree}; }

double Metres(const Point& a, const Point& b)
{
    return std::hypot((a.x - b.x) * kMetresPerLonDegree, (a.y - b.y) * kMetresPerDegree);
}

// Metres from p to the nearest point of a line.
double MetresToLine(const Point& p, const Path& line)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        for (int k = 0; k <= 100; ++k) {
            const double t = k / 100.0;
            best = std::min(best, Metres(p, {line[i].x + t * (line[i + 1].x - line[i].x),
                                             line[i].y + t * (line[i + 1].y - line[i].y)}));
        }
    return best;
}

RoadEdge Street(const std::string& highway, const std::string& name, Path points)
{
    RoadEdge e;
    e.highway = highway;
    e.name = name;
    e.points = std::move(points);
    return e;
}

// The addresses of a street running east from (east0, north) for `length`
// metres: odd numbers 8 m north of its middle line, even ones 8 m south,
// one of each every 15 m.
std::vector<AddressPoint> Addresses(const std::string& street, double east0, double north, double length)
{
    std::vector<AddressPoint> out;
    for (int i = 0; 15.0 * i <= length; ++i)
        for (int side = 0; side < 2; ++side) {
            AddressPoint a;
            a.number = 2 * i + 1 + side;
            a.street = street;
            a.id = street + "#" + std::to_string(a.number);
            a.postCode = "75002";
            a.town = "Paris";
            a.country = "France";
            const Point p = At(east0 + 15.0 * i, north + (side ? -8 : 8));
            a.lon = p.x;
            a.lat = p.y;
            out.push_back(a);
        }
    return out;
}

} // namespace

// The middle line through the two rows of a street's addresses, bends kept,
// from one end to the other; far apart groups make a line each.
TEST(AddressStreets, TracedThroughTheMiddleOfTheirAddresses)
{
    // An L: 200 m east, then 150 m north; the houses 8 m either side.
    std::vector<Point> points;
    Path axis = {At(0, 0), At(200, 0), At(200, 150)};
    for (double s = 0; s <= 350; s += 15)
        for (double side : {-8.0, 8.0})
            points.push_back(s <= 200 ? At(s, side) : At(200 + side, s - 200));
    std::vector<Path> lines = TraceStreet(points);
    ASSERT_EQ(lines.size(), 1u);
    const Path& line = lines[0];
    // Nearer the middle than the houses, the corner cut a little.
    for (const Point& p : line)
        EXPECT_LT(MetresToLine(p, axis), 7) << p.x << " " << p.y;
    for (const Point& end : {axis.front(), axis.back()})
        EXPECT_LT(std::min(Metres(line.front(), end), Metres(line.back(), end)), 25);
    EXPECT_LT(MetresToLine(At(200, 0), line), 10) << "the corner is kept";

    // A second group of the same name 600 m away: a second line.
    for (double s = 0; s <= 60; s += 15)
        points.push_back(At(800 + s, 600));
    EXPECT_EQ(TraceStreet(points).size(), 2u);

    // One address, or one position given twice: no line.
    EXPECT_TRUE(TraceStreet({At(0, 0)}).empty());
    EXPECT_TRUE(TraceStreet({At(0, 0), At(0, 0)}).empty());
}

// Each street of the addresses ends on the map once: on the road it is
// under another spelling, from the street file, or traced; a street already
// there, a road of another kind beside it and a file line elsewhere change
// nothing. Every address then finds its street for the house numbers.
TEST(AddressStreets, EachStreetOfTheAddressesFindsItsWayOntoTheMap)
{
    const char* avenue = "Avenue Franklin Delano Roosevelt";
    geoimport::RoadNetwork network;
    network.edges = {Street("primary", avenue, {At(0, 0), At(300, 0)}),
                     Street("residential", "Rue du Caire", {At(0, 200), At(300, 200)})};
    geoimport::RoadNetwork file;
    file.edges = {Street("pedestrian", "Galerie Vivienne", {At(0, 400), At(150, 400)}),
                  Street("pedestrian", "Galerie Vivienne", {At(5000, 5000), At(5100, 5000)})};
    std::vector<AddressPoint> addresses;
    for (const auto& street : {Addresses("Avenue Franklin D. Roosevelt", 0, 0, 300),
                               Addresses("Rue du Caire", 0, 200, 300),
                               // 25 m north of the street, its own passage.
                               Addresses("Passage du Caire", 0, 225, 200),
                               Addresses("Galerie Vivienne", 0, 400, 150)})
        addresses.insert(addresses.end(), street.begin(), street.end());

    AddressStreetStats stats;
    AddAddressStreets(network, addresses, file, &stats);
    EXPECT_EQ(stats.aliases, 1u);
    EXPECT_EQ(stats.lines, 1u);
    EXPECT_EQ(stats.traced, 1u);
    ASSERT_EQ(network.edges.size(), 4u);
    EXPECT_EQ(network.edges[0].otherNames, std::vector<std::string>{"Avenue Franklin D. Roosevelt"});
    EXPECT_TRUE(network.edges[1].otherNames.empty());
    EXPECT_EQ(network.edges[2].points, file.edges[0].points);
    const RoadEdge& passage = network.edges[3];
    EXPECT_EQ(passage.name, "Passage du Caire");
    EXPECT_TRUE(IsClosedToCars(passage.highway));
    EXPECT_TRUE(IsMapStreet(passage));
    for (const Point& p : passage.points)
        EXPECT_LT(MetresToLine(p, {At(0, 225), At(200, 225)}), 5);

    HouseNumberStats numbers;
    NetworkHouseNumbers(network, addresses, nullptr, &numbers);
    EXPECT_EQ(numbers.matched, addresses.size());

    // Run again, nothing is missing any more.
    AddAddressStreets(network, addresses, file, &stats);
    EXPECT_EQ(stats.aliases + stats.lines + stats.traced, 0u);
    EXPECT_EQ(network.edges.size(), 4u);
}

// The street file of the City of Paris: a name and a GeoJSON line a row;
// rows without either are skipped, a file without the columns is refused.
TEST(AddressStreets, StreetFileLinesReadAsStreetsClosedToCars)
{
    const tvtest::TempDir dir;
    const std::string path = dir.file("voie.csv");
    std::ofstream(path) << "N_SQ_VO;L_LONGMIN;Geometry\n"
                           "1;Passage du Perron;\"{\"\"type\"\": \"\"LineString\"\", \"\"coordinates\"\": "
                           "[[2.3384, 48.8659], [2.3385, 48.8661]]}\"\n"
                           "2;Galerie de Valois;\"{\"\"type\"\": \"\"MultiLineString\"\", \"\"coordinates\"\": "
                           "[[[2.337, 48.864], [2.338, 48.865]], [[2.339, 48.866], [2.340, 48.867]]]}\"\n"
                           "3;;\"{\"\"type\"\": \"\"LineString\"\", \"\"coordinates\"\": [[2.3, 48.8], [2.31, 48.8]]}\"\n"
                           "4;Rue Sans Ligne;pas une g\xC3\xA9om\xC3\xA9trie\n";
    geoimport::RoadNetwork out;
    AddressReadStats stats;
    std::string error;
    ASSERT_TRUE(ReadStreetLines(path, out, stats, &error)) << error;
    EXPECT_EQ(stats.rows, 4u);
    EXPECT_EQ(stats.skipped, 2u);
    ASSERT_EQ(out.edges.size(), 3u);
    EXPECT_EQ(out.edges[0].name, "Passage du Perron");
    EXPECT_EQ(out.edges[0].points, (Path{{2.3384, 48.8659}, {2.3385, 48.8661}}));
    EXPECT_EQ(out.edges[2].name, "Galerie de Valois");
    for (const RoadEdge& e : out.edges)
        EXPECT_TRUE(IsClosedToCars(e.highway));

    std::ofstream(path) << "N_SQ_VO;L_VOIE\n1;PERRON\n";
    out.edges.clear();
    EXPECT_FALSE(ReadStreetLines(path, out, stats, &error));
    EXPECT_NE(error.find("L_LONGMIN"), std::string::npos) << error;
    EXPECT_TRUE(out.edges.empty());
}

// A line of the street file stops at the facades and a traced one at the
// last address: an end heading for a road a few metres on goes on to it;
// an end farther off, or heading elsewhere, stays where it is.
TEST(AddressStreets, StreetsAddedGoOnToTheRoadTheyOpenOnto)
{
    geoimport::RoadNetwork network;
    network.edges = {Street("residential", "Rue de Richelieu", {At(0, -300), At(0, 300)})};
    geoimport::RoadNetwork file;
    file.edges = {Street("pedestrian", "Galerie de Nemours", {At(15, 100), At(120, 100)}),
                  Street("pedestrian", "Passage du Perron", {At(-120, -100), At(-40, -100)}),
                  // Heading along the street, 20 m off it.
                  Street("pedestrian", "Galerie de Valois", {At(-20, 150), At(-20, 250)})};
    std::vector<AddressPoint> addresses;
    for (const auto& street : {Addresses("Galerie de Nemours", 15, 100, 105), Addresses("Passage du Perron", -120, -100, 80),
                               Addresses("Galerie de Valois", -40, 200, 10),
                               // No line in the file: traced from 20 m east of the street on.
                               Addresses("Passage Choiseul", 20, -200, 120)})
        addresses.insert(addresses.end(), street.begin(), street.end());

    AddressStreetStats stats;
    AddAddressStreets(network, addresses, file, &stats);
    EXPECT_EQ(stats.lines, 3u);
    EXPECT_EQ(stats.traced, 1u);
    EXPECT_EQ(stats.joined, 2u);
    struct Expect {
        const char* name;
        bool frontOnStreet, backOnStreet;
    } expects[] = {{"Galerie de Nemours", true, false},
                   {"Passage du Perron", false, false},
                   {"Galerie de Valois", false, false},
                   {"Passage Choiseul", true, false}};
    for (const Expect& x : expects) {
        auto it = std::find_if(network.edges.begin(), network.edges.end(),
                               [&](const RoadEdge& e) { return e.name == x.name; });
        ASSERT_NE(it, network.edges.end()) << x.name;
        // Metres from the street, which runs north along 0 m east.
        auto off = [](const Point& p) { return std::fabs(p.x - kLon) * kMetresPerLonDegree; };
        EXPECT_EQ(off(it->points.front()) < 0.5, x.frontOnStreet) << x.name;
        EXPECT_EQ(off(it->points.back()) < 0.5, x.backOnStreet) << x.name;
    }
}
