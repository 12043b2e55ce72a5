// The road network of the demo map: the national roads and the Paris streets
// joined into one network, the class of each road (layer, speed, motorway and
// toll bits), its numbers, its directions and its junctions, read back as the
// route planning reads the road layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/francemap/WrittenCountry.h"
#include "tools/francemap/CarriagewayGaps.h"
#include "tools/francemap/CoveredGround.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TileNetwork.h"
#include "tools/francemap/WholeRoads.h"
#include "tools/geoimport/RoadImport.h"

using namespace francemap;
using geoimport::Point;
using geoimport::RoadEdge;
using geoimport::RoadNetwork;

namespace {

RoadEdge Line(const std::string& highway, std::vector<Point> points, bool oneway = false,
              const std::string& name = "", const std::string& ref = "")
{
    RoadEdge e;
    e.highway = highway;
    e.points = std::move(points);
    e.oneway = oneway;
    e.name = name;
    e.ref = ref;
    return e;
}

RoadNetwork Network(std::vector<RoadEdge> lines)
{
    RoadNetwork n;
    n.edges = std::move(lines);
    return n;
}

// The segments of the road layers written to a map and read back from the
// blocks that the route planning reads (those of the most detailed scale).
struct WrittenRoads {
    StreetPools pools;
    std::unique_ptr<WrittenCountry> written;
    std::vector<std::unique_ptr<CMapLayer>> layers;
    std::vector<std::pair<int, const RoadSegment*>> segments; // layer, segment

    explicit WrittenRoads(const RoadNetwork& net)
    {
        auto specs = BuildRoadLayers(net, pools, [](const Point&) { return 92048; });
        written = std::make_unique<WrittenCountry>(specs);
        for (const auto& spec : specs) {
            auto layer = std::make_unique<CMapLayer>(spec.id);
            if (!layer->OpenForCountry(&written->country))
                continue;
            layer->LoadAllCells();
            const CLayerFile* file = layer->FindFile(&written->country);
            for (int b = 0; file && b < file->GetBlockCount(); ++b) {
                const CLayerBlock* block = file->GetBlock(b);
                if (!block->Suits(0.01f, written->country.GetCoordinateMode(), written->country.GetDatum()))
                    continue;
                for (int c = 0; c < block->GetCellCount(); ++c)
                    if (const CCellColumn* column = block->GetCell(c)->GetColumnPtr(0))
                        for (int row = 0; row < column->Data().Count(); ++row)
                            if (const RoadSegment* s = column->Data().Road(row))
                                segments.emplace_back(spec.id, s);
            }
            layers.push_back(std::move(layer));
        }
    }

    std::vector<std::string> Numbers(const RoadSegment* s) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < s->nameCount; ++i)
            if (s->names[i].IsRoadNumber())
                out.push_back(pools.Names()[size_t(s->names[i].nameId)]);
        return out;
    }
};

Point First(const RoadEdge& e) { return e.points.front(); }
Point Last(const RoadEdge& e) { return e.points.back(); }

} // namespace

TEST(RoadNetwork, RoadNumbersTakeTheMapsForm)
{
    struct Case {
        const char* ref;
        std::vector<std::string> numbers;
    } cases[] = {{"A 6", {"A6"}},          {"N 7", {"N7"}},          {"D 149 bis", {"D149 bis"}},
                 {"A 6;E 15", {"A6", "E15"}}, {" N 118 ", {"N118"}}, {"D914A", {"D914A"}},
                 {"10", {"10"}},           {"", {}},                {"A 6;;", {"A6"}},
                 {"RN  20", {"RN20"}}};
    for (const Case& c : cases)
        EXPECT_EQ(RoadNumbers(c.ref), c.numbers) << c.ref;
}

TEST(RoadNetwork, ClassesGiveLevelSpeedMotorwayAndTollOnlyWhereTheDataSaysSo)
{
    struct Case {
        const char* highway;
        const char* name;
        int layer;
        int kmh;
        bool motorway;
        bool toll;
    } cases[] = {{"motorway", "Autoroute du Soleil", 201, 130, true, false},
                 {"motorway", "P\xC3\xA9" "age de Saint-Arnoult", 201, 130, true, true},
                 {"motorway_link", "Gare de p\xC3\xA9" "age de Dordives", 201, 90, true, true},
                 {"trunk", "", 201, 115, false, false},
                 {"trunk_link", "", 201, 90, false, false},
                 {"primary", "", 202, 90, false, false},
                 {"secondary", "Route du P\xC3\xA9" "age", 203, 70, false, false},
                 {"tertiary", "", 203, 50, false, false},
                 {"residential", "", 205, 50, false, false}};
    std::vector<RoadEdge> lines;
    double x = 3.0;
    for (const Case& c : cases) {
        lines.push_back(Line(c.highway, {{x, 47.0}, {x, 47.01}}, false, c.name));
        x += 0.1; // apart: no junctions
    }
    RoadNetwork net = Network(lines);
    WrittenRoads roads(JoinTileNetworks({&net}));
    ASSERT_EQ(roads.segments.size(), std::size(cases));
    for (const auto& [layer, s] : roads.segments) {
        const Case& c = cases[size_t(std::lround((s->X()[0] - 3.0) / 0.1))];
        EXPECT_EQ(layer, c.layer) << c.highway;
        EXPECT_EQ(std::lround(s->SpeedByClass() * 3.6), c.kmh) << c.highway;
        EXPECT_EQ(s->IsMotorway(), c.motorway) << c.highway;
        EXPECT_EQ(s->IsToll(), c.toll) << c.highway << " " << c.name;
        EXPECT_NEAR(s->length, 1112, 5) << c.highway;
    }
}

// A road's stretch in a tunnel is a segment of its own that says so: its
// neighbours in the open are none.
TEST(RoadNetwork, ATunnelIsASegmentOfItsOwn)
{
    std::vector<RoadEdge> lines = {Line("primary", {{3.0, 47.0}, {3.01, 47.0}}, false, "Avenue A"),
                                   Line("primary", {{3.01, 47.0}, {3.02, 47.0}}, false, "Avenue A"),
                                   Line("primary", {{3.02, 47.0}, {3.03, 47.0}}, false, "Avenue A")};
    lines[1].tunnel = true;
    RoadNetwork net = Network(lines);
    WrittenRoads roads(JoinTileNetworks({&net}));
    ASSERT_EQ(roads.segments.size(), 3u);
    for (const auto& [layer, s] : roads.segments) {
        const float middle = (s->X()[0] + s->X()[s->pointCount - 1]) / 2;
        EXPECT_EQ(s->IsTunnel(), std::fabs(middle - 3.015f) < 0.001f) << middle;
    }
}

// A town's streets are driven at their own limit where the data gives one,
// else at 50 km/h at most; its motorways at 90, its trunk roads (the
// Boulevard Périphérique) at 70 and their links at 50 unless the data gives
// a limit; the national roads outside the towns keep their class's speed.
TEST(RoadNetwork, TownStreetsAreDrivenAtACitySpeed)
{
    struct Case {
        const char* highway;
        bool builtUp;
        int maxspeed;
        int kmh;
    } cases[] = {{"primary", true, 0, 50},       {"secondary", true, 30, 30},   {"residential", true, 20, 15},
                 {"residential", true, 45, 50},  {"primary", true, 70, 70},     {"primary", true, 80, 70},
                 {"tertiary", true, 90, 50},     {"service", true, 0, 30},      {"motorway", true, 0, 90},
                 {"trunk", true, 0, 70},         {"trunk", true, 90, 90},       {"motorway", true, 110, 90},
                 {"trunk_link", true, 0, 50},    {"motorway_link", true, 70, 70}, {"motorway", false, 0, 130},
                 {"trunk", false, 70, 115},      {"trunk_link", false, 0, 90},  {"primary", false, 0, 90},
                 {"secondary", false, 0, 70},    {"residential", false, 0, 50}};
    std::vector<RoadEdge> lines;
    double x = 3.0;
    for (const Case& c : cases) {
        RoadEdge e = Line(c.highway, {{x, 47.0}, {x, 47.01}});
        e.builtUp = c.builtUp;
        e.maxspeed = c.maxspeed;
        lines.push_back(std::move(e));
        x += 0.1; // apart: no junctions
    }
    WrittenRoads roads(Network(lines));
    ASSERT_EQ(roads.segments.size(), std::size(cases));
    for (const auto& [layer, s] : roads.segments) {
        const Case& c = cases[size_t(std::lround((s->X()[0] - 3.0) / 0.1))];
        EXPECT_EQ(std::lround(s->SpeedByClass() * 3.6), c.kmh)
            << c.highway << (c.builtUp ? " in town" : "") << ", limit " << c.maxspeed;
    }
}

TEST(RoadNetwork, TwoSourcesOfOneRoadGiveOneNetwork)
{
    // The Paris extract: a secondary road P0-P1-P2 and a street from P1.
    // The national file: the same road (once reversed), cut at a tile border
    // at P2 and going on to P3, with its number.
    const Point p0{2.300, 48.80}, p1{2.301, 48.80}, p2{2.302, 48.80}, p3{2.303, 48.80}, q{2.301, 48.801};
    RoadNetwork paris = Network({Line("secondary", {p0, p1, p2}, false, "Avenue X", "D 2"),
                                 Line("residential", {p1, q}, false, "Rue Y")});
    RoadNetwork national = Network({Line("secondary", {p2, p1, p0}, false, "Avenue X", "D 2"),
                                    Line("secondary", {p2, p3}, false, "Avenue X", "D 2")});
    TileNetworkStats stats;
    RoadNetwork joined = JoinTileNetworks({&paris, &national}, {}, &stats);
    EXPECT_EQ(stats.lines, 4u);
    EXPECT_EQ(stats.duplicatePairs, 2u);
    ASSERT_EQ(joined.edges.size(), 3u);

    // The road from P0 to P1, from P1 through the tile cut to P3, the street.
    std::map<std::string, std::vector<Point>> pieces;
    for (const RoadEdge& e : joined.edges) {
        std::vector<Point> pts = e.points;
        if (pts.front().x > pts.back().x || (pts.front().x == pts.back().x && pts.front().y > pts.back().y))
            std::reverse(pts.begin(), pts.end());
        pieces[e.highway + std::to_string(pts.size())] = pts;
    }
    EXPECT_EQ(pieces["secondary2"], (std::vector<Point>{p0, p1}));
    EXPECT_EQ(pieces["secondary3"], (std::vector<Point>{p1, p2, p3}));
    EXPECT_EQ(pieces["residential2"], (std::vector<Point>{p1, q}));

    WrittenRoads roads(joined);
    size_t numbered = 0;
    for (const auto& [layer, s] : roads.segments)
        if (layer == 203) {
            EXPECT_EQ(roads.Numbers(s), std::vector<std::string>{"D2"});
            ++numbered;
        }
    EXPECT_EQ(numbered, 2u);
}

TEST(RoadNetwork, OneWayRoadsKeepTheirDirectionInTheirBits)
{
    // One-way roads A->B, B->C and a loop back C->D->B given in two pieces,
    // and a two-way road from C to E.
    const Point a{4.0, 45.0}, b{4.01, 45.0}, c{4.02, 45.0}, d{4.015, 45.01}, e{4.03, 45.0};
    RoadNetwork net = Network({Line("primary", {a, b}, true), Line("primary", {b, c}, true),
                               Line("primary", {c, d}, true), Line("primary", {d, b}, true),
                               Line("primary", {c, e}, false)});
    RoadNetwork joined = JoinTileNetworks({&net});
    // B and C are junctions: A-B, B-C, C-D-B (a loop back), C-E.
    ASSERT_EQ(joined.edges.size(), 4u);
    for (const RoadEdge& r : joined.edges)
        if (r.oneway && r.points.size() == 3) {
            EXPECT_EQ(First(r), c);
            EXPECT_EQ(Last(r), b);
        }

    WrittenRoads roads(joined);
    size_t oneWay = 0, twoWay = 0;
    for (const auto& [layer, s] : roads.segments) {
        const bool backward = s->X()[0] > s->X()[s->pointCount - 1] && s->pointCount == 2;
        EXPECT_FALSE(backward) << "A one-way pair runs the way of its line";
        EXPECT_EQ(s->startByte & 1, 1) << s->id;
        EXPECT_TRUE(s->IsOpenForward());
        if (s->X()[s->pointCount - 1] == float(e.x) || s->X()[0] == float(e.x)) {
            ++twoWay;
            EXPECT_EQ(s->endByte & 1, 1);
            EXPECT_TRUE(s->IsOpenBackward());
        } else {
            ++oneWay;
            EXPECT_EQ(s->endByte & 1, 0) << s->id;
            EXPECT_FALSE(s->IsOpenBackward()) << s->id;
        }
        EXPECT_EQ(s->turnCount, 0);
        EXPECT_EQ(s->levels, nullptr);
    }
    EXPECT_EQ(oneWay, 3u);
    EXPECT_EQ(twoWay, 1u);
}

TEST(RoadNetwork, StartHeadingPointsOutOfTheSegmentEndHeadingAlongIt)
{
    // East from A to B, then north to C: entering at A the road runs east,
    // so the start heading (out of the segment) is west (12); it leaves C
    // northwards (0). Digitised the other way round, the two swap.
    const Point a{4.0, 45.0}, b{4.01, 45.0}, c{4.01, 45.01};
    RoadNetwork net = Network({Line("primary", {a, b, c}, false)});
    WrittenRoads roads(JoinTileNetworks({&net}));
    ASSERT_FALSE(roads.segments.empty());
    for (const auto& [layer, s] : roads.segments) {
        const bool fromA = s->X()[0] == float(a.x) && s->Y()[0] == float(a.y);
        EXPECT_EQ(s->StartHeading(), fromA ? 12 : 0) << s->id;
        EXPECT_EQ(s->EndHeading(), fromA ? 0 : 12) << s->id;
    }
}

TEST(RoadNetwork, JunctionsAtIdenticalCoordinatesEndSegmentsAndLongRoadsFitACell)
{
    // A national road through J; a street ends at J, another passes near it
    // (another vertex) without a junction.
    const Point w{5.0, 44.0}, j{5.001, 44.0}, e{5.002, 44.0}, s{5.001, 43.999}, near{5.0010001, 44.0000001};
    RoadNetwork national = Network({Line("secondary", {w, j, e}, false, "", "D 9")});
    RoadNetwork paris =
        Network({Line("residential", {s, j}), Line("residential", {{5.0005, 43.999}, near, {5.0015, 44.001}})});
    RoadNetwork joined = JoinTileNetworks({&paris, &national});
    std::map<std::pair<double, double>, int> ends;
    for (const RoadEdge& r : joined.edges) {
        ++ends[{First(r).x, First(r).y}];
        ++ends[{Last(r).x, Last(r).y}];
    }
    EXPECT_EQ(joined.edges.size(), 4u);
    EXPECT_EQ((ends[{j.x, j.y}]), 3);
    EXPECT_EQ((ends[{near.x, near.y}]), 0);

    // A long winding road is cut so that no piece is wider than the limit,
    // and its pieces meet end to end.
    std::vector<Point> winding;
    for (int i = 0; i <= 400; ++i)
        winding.push_back({6.0 + i * 0.001, 45.0 + (i % 2) * 0.0005});
    RoadNetwork longRoad = Network({Line("motorway", winding, true, "", "A 7")});
    TileNetworkLimits limits;
    RoadNetwork cut = JoinTileNetworks({&longRoad}, limits);
    ASSERT_GT(cut.edges.size(), 1u);
    size_t points = 0;
    for (size_t i = 0; i < cut.edges.size(); ++i) {
        geoimport::Box box;
        for (const Point& p : cut.edges[i].points)
            box.Add(p);
        EXPECT_LE(box.Width(), limits.maxExtent);
        if (i > 0) {
            EXPECT_EQ(First(cut.edges[i]), Last(cut.edges[i - 1]));
        }
        points += cut.edges[i].points.size() - 1;
    }
    EXPECT_EQ(points, winding.size() - 1);
}

// The real national file: the A6 near Auxerre is on the map with its number,
// a one-way motorway at 130 km/h, and its carriageways join their links.
TEST(RoadNetworkRealData, A6NearAuxerreCarriesItsNumber)
{
    const auto shared = tvtest::SharedDataDir();
    if (shared.empty())
        GTEST_SKIP() << "../shared/data absent: the national road file is not checked";
    const geoimport::Box auxerre{3.45, 47.70, 3.75, 47.90};
    RoadNetwork lines;
    std::string error;
    ASSERT_TRUE(geoimport::ReadTileRoadLines(
        (shared / "roads/france-osm-2021/fr_osm2021_main_roads.geojsonl.gz").string(), lines,
        [&](const RoadEdge& e) {
            geoimport::Box b;
            for (const Point& p : e.points)
                b.Add(p);
            return b.Intersects(auxerre);
        },
        &error))
        << error;
    WrittenRoads roads(JoinTileNetworks({&lines}));
    size_t a6 = 0;
    std::set<std::pair<float, float>> motorwayEnds, otherEnds;
    for (const auto& [layer, s] : roads.segments) {
        const auto numbers = roads.Numbers(s);
        const bool isA6 = std::find(numbers.begin(), numbers.end(), "A6") != numbers.end();
        auto& ends = s->IsMotorway() && isA6 ? motorwayEnds : otherEnds;
        ends.insert({s->X()[0], s->Y()[0]});
        ends.insert({s->X()[s->pointCount - 1], s->Y()[s->pointCount - 1]});
        if (!isA6 || !s->IsMotorway())
            continue;
        ++a6;
        EXPECT_EQ(layer, 201);
        EXPECT_FALSE(s->IsOpenBackward());
        EXPECT_EQ(std::lround(s->SpeedByClass() * 3.6), 130);
    }
    EXPECT_GT(a6, 10u);
    size_t joined = 0;
    for (const auto& end : motorwayEnds)
        joined += otherEnds.count(end);
    EXPECT_GE(joined, 4u) << "the A6 meets its links at identical coordinates";
}

// The blocks of the wider scales: simplified roads from junction to junction
// of main roads, the tertiary roads leaving first, the secondary ones next,
// the main roads last.
TEST(RoadNetwork, WiderScalesDrawSimplifiedCopiesAndFewerRoads)
{
    std::vector<Point> wavy;
    for (int i = 0; i <= 40; ++i)
        wavy.push_back({3.0 + i * 0.0002, 47.0 + (i % 2) * 0.000005}); // 0.5 m of waves
    std::vector<RoadEdge> lines;
    const char* classes[] = {"motorway", "primary", "secondary", "tertiary"};
    for (size_t c = 0; c < std::size(classes); ++c) {
        std::vector<Point> pts = wavy;
        for (Point& p : pts)
            p.y += 0.01 * double(c);
        lines.push_back(Line(classes[c], pts));
    }
    // A street meets the motorway halfway: a junction at street scale, none
    // for the wider scales' drawing.
    lines.push_back(Line("residential", {wavy[20], {wavy[20].x, 46.99}}));
    RoadNetwork source = Network(lines);
    RoadNetwork net = JoinTileNetworks({&source});
    StreetPools pools;
    auto specs = BuildRoadLayers(net, pools, [](const Point&) { return 1; });
    WrittenCountry written(specs);
    struct Case {
        int layer;
        float scale;
        size_t roads;  // segments in the blocks that suit the scale
        bool simplified;
    } cases[] = {{201, 0.01f, 2, false}, {201, 100, 1, true}, {202, 100, 1, true}, {203, 0.01f, 2, false},
                 {203, 30, 2, true},     {203, 50, 1, true},  {203, 100, 0, true}};
    for (const Case& c : cases) {
        CMapLayer layer(c.layer);
        ASSERT_TRUE(layer.OpenForCountry(&written.country)) << c.layer;
        layer.LoadAllCells();
        const CLayerFile* file = layer.FindFile(&written.country);
        ASSERT_NE(file, nullptr);
        size_t roads = 0;
        for (int b = 0; b < file->GetBlockCount(); ++b) {
            const CLayerBlock* block = file->GetBlock(b);
            if (!block->Suits(c.scale, written.country.GetCoordinateMode(), written.country.GetDatum()))
                continue;
            for (int cell = 0; cell < block->GetCellCount(); ++cell)
                if (const CCellColumn* column = block->GetCell(cell)->GetColumnPtr(0))
                    for (int row = 0; row < column->Data().Count(); ++row) {
                        const RoadSegment* s = column->Data().Road(row);
                        ++roads;
                        if (c.layer == 201 && !c.simplified) {
                            EXPECT_NEAR(s->length, 303, 5) << "cut at the junction";
                            continue;
                        }
                        EXPECT_EQ(s->pointCount < wavy.size(), c.simplified) << c.layer << " " << c.scale;
                        EXPECT_EQ(s->X()[0], float(wavy.front().x));
                        EXPECT_EQ(s->X()[s->pointCount - 1], float(wavy.back().x));
                        EXPECT_NEAR(s->length, 607, 5);
                        if (c.layer == 203 && c.scale > 40) {
                            EXPECT_EQ(std::lround(s->SpeedByClass() * 3.6), 70) << "only the secondary road";
                        }
                    }
        }
        EXPECT_EQ(roads, c.roads) << c.layer << " at " << c.scale << " m/px";
    }
}

// A newer street graph cuts the tile network where it lies; a cut road
// without a name runs on to the end of the newer road of the same number
// (the N118 leaving the Meudon graph); one without a number stays cut.
TEST(RoadNetwork, ANamelessRoadCutByANewerGraphJoinsItByItsNumber)
{
    RoadNetwork newer = Network({Line("trunk", {{2.20, 48.80}, {2.21, 48.80}}, true, "", "N 118"),
                                 Line("trunk", {{2.20, 48.70}, {2.21, 48.70}}, true)});
    for (RoadEdge& e : newer.edges)
        e.lengthMetres = geoimport::PathLengthMetres(e.points);
    // The same roads in the tiles, a few metres off, going on to the east.
    RoadNetwork tiles = Network({Line("trunk", {{2.20, 48.80003}, {2.21, 48.80003}, {2.23, 48.80003}}, true, "", "N 118"),
                                 Line("trunk", {{2.20, 48.70003}, {2.21, 48.70003}, {2.23, 48.70003}}, true)});
    CoveredGround ground;
    ground.AddNetwork(newer);
    size_t joins = 0;
    RoadNetwork kept = ground.Outside(JoinTileNetworks({&tiles}), 30, &joins);
    ASSERT_EQ(kept.edges.size(), 2u);
    EXPECT_EQ(joins, 1u);
    for (const RoadEdge& e : kept.edges) {
        EXPECT_DOUBLE_EQ(Last(e).x, 2.23);
        if (e.ref.empty())
            EXPECT_GT(First(e).x, 2.21);
        else
            EXPECT_EQ(First(e), (Point{2.21, 48.80}));
    }
}

// The streets of a graph that go on the map: roads for cars and the named
// pedestrian streets (their addresses), the latter closed to every vehicle.
TEST(RoadNetwork, NamedPedestrianStreetsStayClosedToCarsAndPathsGo)
{
    struct Case {
        const char* highway;
        const char* name;
        bool kept;
    } cases[] = {{"pedestrian", "Rue du D\xC3\xB4me", true}, {"pedestrian", "", false},
                 {"living_street", "", true},                   {"service", "Villa Montmorency", true},
                 {"residential", "Rue M\xC3\xA9rim\xC3\xA9" "e", true}, {"footway", "Rue Piétonne", false},
                 {"cycleway", "Avenue des Champs-\xC3\x89lys\xC3\xA9" "es", false},
                 {"bridleway", "All\xC3\xA9" "e Cavali\xC3\xA8re", false}, {"path", "", false},
                 {"steps", "Escalier", false}};
    RoadNetwork net;
    double x = 2.3;
    for (const Case& c : cases) {
        net.edges.push_back(Line(c.highway, {{x, 48.85}, {x, 48.851}}, false, c.name));
        x += 0.01;
    }
    KeepMapStreets(net);
    size_t kept = 0;
    for (const Case& c : cases)
        kept += c.kept;
    ASSERT_EQ(net.edges.size(), kept);
    WrittenRoads roads(net);
    ASSERT_EQ(roads.segments.size(), kept);
    for (const auto& [layer, s] : roads.segments) {
        const Case& c = cases[size_t(std::lround((s->X()[0] - 2.3) / 0.01))];
        ASSERT_TRUE(c.kept) << c.highway;
        EXPECT_EQ(layer, 205) << c.highway;
        const bool pedestrian = std::string(c.highway) == "pedestrian";
        EXPECT_EQ(s->IsPedestrianOnly(), pedestrian) << c.highway;
        EXPECT_EQ(s->IsOpenForward() || s->IsOpenBackward(), !pedestrian) << c.highway;
        EXPECT_EQ((s->startByte & 1) || (s->endByte & 1), !pedestrian) << c.highway;
        EXPECT_EQ(s->nameCount > 0, c.name[0] != 0) << c.highway;
    }
}

// A cycleway named after the avenue it runs beside, a footway, a bridleway,
// a pedestrian square along a road: none of them replaces, cuts or joins it.
// A pedestrian street replaces the older copy of itself only.
TEST(RoadNetwork, PathsAndPedestrianStreetsNeverCutOrJoinARoad)
{
    const char* avenue = "Avenue des Champs-\xC3\x89lys\xC3\xA9" "es";
    RoadNetwork tiles = Network({Line("primary", {{2.300, 48.8700}, {2.305, 48.8700}, {2.310, 48.8700}}, false, avenue)});
    const std::pair<const char*, const char*> beside[] = {
        {"cycleway", avenue}, {"footway", avenue}, {"bridleway", avenue}, {"pedestrian", "Place de l'\xC3\x89toile"}};
    for (const auto& [highway, name] : beside) {
        // 12 m north of the avenue, as long as its middle part.
        RoadNetwork newer = Network({Line(highway, {{2.303, 48.87011}, {2.307, 48.87011}}, false, name)});
        CoveredGround ground;
        ground.AddNetwork(newer);
        size_t joins = 0;
        RoadNetwork kept = ground.Outside(JoinTileNetworks({&tiles}), 30, &joins);
        ASSERT_EQ(kept.edges.size(), 1u) << highway;
        EXPECT_EQ(kept.edges[0].points, tiles.edges[0].points) << highway;
        EXPECT_EQ(joins, 0u) << highway;
    }
    // A road for cars of the newer graph, or the avenue made pedestrian,
    // does replace its older copy.
    for (const char* highway : {"primary", "pedestrian"}) {
        RoadNetwork newer = Network({Line(highway, {{2.303, 48.87001}, {2.307, 48.87001}}, false, avenue)});
        CoveredGround ground;
        ground.AddNetwork(newer);
        EXPECT_EQ(ground.Outside(JoinTileNetworks({&tiles})).edges.size(), 2u) << highway;
    }
}

// A motorway's carriageway that stops short of its next piece is joined to
// it; anything else that looks like a gap is left alone.
TEST(CarriagewayGaps, OnlyShortGapsOfOneNumberAndDirectionAreJoined)
{
    // Northbound A6 piece ending at 47.000; the next piece starts `gap`
    // metres further on, turned by `turn` degrees, its own number and class.
    struct Case {
        const char* what;
        double gapMetres;
        double sideMetres; // the next piece's offset across the road
        double turn;       // degrees, clockwise
        const char* ref;
        const char* highway;
        bool oneway;
        bool connected; // a road of the same number already leaves the end
        size_t joined;
    } cases[] = {
        {"340 m gap of the A6", 340, 0, 0, "A 6", "motorway", true, false, 1},
        {"gap of a trunk road, slightly bent", 200, 15, 10, "N 7", "trunk", true, false, 1},
        {"600 m: too long", 600, 0, 0, "A 6", "motorway", true, false, 0},
        {"heading 40 degrees off", 300, 0, 40, "A 6", "motorway", true, false, 0},
        {"the other direction's carriageway", 300, 30, 180, "A 6", "motorway", true, false, 0},
        {"sideways, not ahead", 60, 200, 0, "A 6", "motorway", true, false, 0},
        {"another number", 300, 0, 0, "A 77", "motorway", true, false, 0},
        {"number list sharing the A6", 300, 0, 0, "A 6;E 15", "motorway", true, false, 1},
        {"a link, not a carriageway", 300, 0, 0, "A 6", "motorway_link", true, false, 0},
        {"two-way pieces", 300, 0, 0, "A 6", "motorway", false, false, 0},
        {"the number goes on from the end", 300, 0, 0, "A 6", "motorway", true, true, 0},
    };
    const double kLat = 47.0, kDegY = 1 / 111320.0, kDegX = kDegY / std::cos(kLat * M_PI / 180);
    for (const Case& c : cases) {
        const bool oneway = c.oneway;
        const char* ref = std::string(c.highway) == "trunk" ? "N 7" : "A 6";
        RoadNetwork net = Network({Line(c.highway, {{3.0, kLat - 0.01}, {3.0, kLat}}, oneway, "", ref)});
        const Point start{3.0 + c.sideMetres * kDegX, kLat + c.gapMetres * kDegY};
        const double a = c.turn * M_PI / 180;
        const Point next{start.x + 1000 * std::sin(a) * kDegX, start.y + 1000 * std::cos(a) * kDegY};
        net.edges.push_back(Line(c.highway, {start, next}, oneway, "", c.ref));
        if (c.connected)
            net.edges.push_back(Line("motorway", {{3.0, kLat}, {3.0005, kLat + 0.01}}, true, "", "A 6"));
        const size_t before = net.edges.size();
        EXPECT_EQ(JoinCarriagewayGaps(net).size(), c.joined) << c.what;
        ASSERT_EQ(net.edges.size(), before + c.joined) << c.what;
        if (c.joined) {
            const RoadEdge& connector = net.edges.back();
            EXPECT_EQ(connector.points, (std::vector<Point>{{3.0, kLat}, start})) << c.what;
            EXPECT_TRUE(connector.oneway) << c.what;
            EXPECT_EQ(connector.highway, c.highway) << c.what;
            EXPECT_NEAR(connector.lengthMetres, std::hypot(c.gapMetres, c.sideMetres), 2) << c.what;
        }
    }
}

// A carriageway that meets an unnumbered roundabout goes on round its ring:
// no connector cuts across the island. Only where the roads give no drive
// from the end to the next piece, or one far longer than the gap, is it a
// gap; the joins say where they are, their number and their length.
TEST(CarriagewayGaps, APieceTheRoadsAlreadyLeadToIsNoGap)
{
    const double kLat = 47.0, kDegY = 1 / 111320.0, kDegX = kDegY / std::cos(kLat * M_PI / 180);
    auto at = [&](double east, double north) { return Point{3.0 + east * kDegX, kLat + north * kDegY}; };
    // A ring of 25 m radius whose south point is the end of the northbound
    // D173 piece, driven anticlockwise in quarters, unnumbered.
    auto ring = [&](double radius) {
        std::vector<RoadEdge> quarters;
        for (int q = 0; q < 4; ++q) {
            std::vector<Point> arc;
            for (int k = 0; k <= 6; ++k) {
                const double a = -M_PI / 2 + (q * 6 + k) * M_PI / 12;
                arc.push_back(at(radius * std::cos(a), radius + radius * std::sin(a)));
            }
            quarters.push_back(Line("primary", arc, true, "Rond-Point du P\xC3\xA2tis Fraux"));
        }
        return quarters;
    };
    struct Case {
        const char* what;
        double gapMetres;
        std::vector<RoadEdge> between; // roads besides the two pieces
        size_t joined;
    } cases[] = {
        {"a roundabout between the pieces", 50, ring(25), 0},
        {"a two-way street from the end to the start", 300, {Line("residential", {at(0, 0), at(0, 300)})}, 0},
        {"a real 300 m gap", 300, {}, 1},
        {"a 300 m gap with a 1.3 km detour round it", 300,
         {Line("tertiary", {at(0, 0), at(500, 0), at(500, 300), at(0, 300)}, true)}, 1},
        {"a street leaving the end the wrong way", 300, {Line("residential", {at(0, 300), at(0, 0)}, true)}, 1},
    };
    for (const Case& c : cases) {
        RoadNetwork net = Network({Line("trunk", {at(0, -1000), at(0, 0)}, true, "", "D 173"),
                                   Line("trunk", {at(0, c.gapMetres), at(0, c.gapMetres + 1000)}, true, "", "D 173")});
        for (const RoadEdge& e : c.between)
            net.edges.push_back(e);
        const std::vector<CarriagewayJoin> joins = JoinCarriagewayGaps(net);
        ASSERT_EQ(joins.size(), c.joined) << c.what;
        for (const CarriagewayJoin& join : joins) {
            EXPECT_EQ(join.number, "D173") << c.what;
            EXPECT_NEAR(join.metres, c.gapMetres, 2) << c.what;
            EXPECT_EQ(join.at, at(0, 0)) << c.what;
        }
    }
}

// At a toll barrier each lane of the motorway leads through its own booth
// (unnumbered) to its own start, which may lie a metre farther than the
// next lane's: no lane is joined to a neighbour's start.
TEST(CarriagewayGaps, ALaneLeadingThroughItsOwnBoothIsNoGap)
{
    const double kLat = 47.0, kDegY = 1 / 111320.0, kDegX = kDegY / std::cos(kLat * M_PI / 180);
    auto at = [&](double east, double north) { return Point{3.0 + east * kDegX, kLat + north * kDegY}; };
    RoadNetwork net = Network({Line("motorway", {at(2.5, -2000), at(2.5, -600)}, true, "", "A 16"),
                               Line("motorway", {at(10, 60), at(10, 1000)}, true, "", "A 16")});
    for (int lane = 0; lane < 2; ++lane) {
        const double x = lane * 5;
        net.edges.push_back(Line("motorway", {at(2.5, -600), at(x, -500), at(x, 0)}, true, "", "A 16"));
        net.edges.push_back(Line("motorway", {at(x, 0), at(x + 8, 22)}, true, "Gare de p\xC3\xA9" "age"));
        net.edges.push_back(Line("motorway", {at(x + 8, 22), at(10, 60)}, true, "", "A 16"));
    }
    EXPECT_TRUE(JoinCarriagewayGaps(net).empty());
}

// Of a dual road, the southbound carriageway goes where the northbound one
// runs beside it all along; anything else that looks like a twin stays.
TEST(DualCarriageways, OnlyACarriagewayCoveredByItsTwinGoes)
{
    const double kLat = 47.0, kDegY = 1 / 111320.0, kDegX = kDegY / std::cos(kLat * M_PI / 180);
    // The northbound A6 carriageway, 3 km; the other piece runs `side` metres
    // east of it, from `from` to `to` metres along it.
    struct Case {
        const char* what;
        double side, from, to;
        const char* ref;
        bool oneway;
        size_t kept; // pieces left of the two
    } cases[] = {
        {"southbound twin 40 m away", 40, 3000, 0, "A 6", true, 1},
        {"twin under a number list", 40, 3000, 0, "A 6;E 15", true, 1},
        {"twin 300 m away: apart", 300, 3000, 0, "A 6", true, 2},
        {"twin of another number", 40, 3000, 0, "A 77", true, 2},
        {"parallel piece the same way", 40, 0, 3000, "A 6", true, 2},
        {"southbound piece longer than its twin", 40, 4000, 0, "A 6", true, 2},
        {"two-way road beside", 40, 3000, 0, "A 6", false, 2},
    };
    for (const Case& c : cases) {
        RoadNetwork net = Network({Line("motorway", {{3.0, kLat}, {3.0, kLat + 3000 * kDegY}}, true, "", "A 6"),
                                   Line("motorway", {{3.0 + c.side * kDegX, kLat + c.from * kDegY},
                                                     {3.0 + c.side * kDegX, kLat + c.to * kDegY}},
                                        c.oneway, "", c.ref)});
        EXPECT_EQ(DropSecondCarriageways(net), 2 - c.kept) << c.what;
        ASSERT_EQ(net.edges.size(), c.kept) << c.what;
        EXPECT_EQ(net.edges[0].points.front(), (Point{3.0, kLat})) << c.what;
    }
    // The kept carriageway is the one that heads north, whichever comes first.
    RoadNetwork net = Network({Line("trunk", {{3.0, kLat + 0.01}, {3.0, kLat}}, true, "", "N 7"),
                               Line("trunk", {{3.0004, kLat}, {3.0004, kLat + 0.01}}, true, "", "N 7")});
    EXPECT_EQ(DropSecondCarriageways(net), 1u);
    ASSERT_EQ(net.edges.size(), 1u);
    EXPECT_EQ(net.edges[0].points.front(), (Point{3.0004, kLat}));
}

// An avenue along a graph's edge, which the graph lacks but whose side
// streets cross it: it stays whole, not cut at every crossing.
TEST(RoadNetwork, ARoadTheNewerGraphLacksStaysWholeAcrossItsStreets)
{
    const char* avenue = "Avenue des Champs-\xC3\x89lys\xC3\xA9" "es";
    RoadNetwork tiles = Network({Line("primary", {{2.300, 48.8700}, {2.305, 48.8700}, {2.310, 48.8700}}, false, avenue)});
    RoadNetwork newer = Network({Line("residential", {{2.303, 48.8690}, {2.303, 48.8700}}, false, "Rue Balzac"),
                                 Line("residential", {{2.306, 48.8700}, {2.306, 48.8710}}, false, "Rue de Berri")});
    CoveredGround ground;
    ground.AddNetwork(newer);
    RoadNetwork kept = ground.Outside(JoinTileNetworks({&tiles}));
    ASSERT_EQ(kept.edges.size(), 1u);
    EXPECT_EQ(kept.edges[0].points, tiles.edges[0].points);
}

// Beyond a région's scale only the motorways and trunk roads are drawn (and
// the primary roads down to their last scale): a piece whose number goes on
// in a class not drawn, or that meets a link, is carried on to the next
// drawn road, and a piece that still joins no network of some size goes.
TEST(WholeRoads, PiecesAreCarriedOnAlongTheirNumberOrLeftOut)
{
    const double kLat = 47.0, kDegX = 1 / (111320.0 * std::cos(kLat * M_PI / 180));
    // A road along the parallel from `from` to `to` km east of 3°E.
    auto east = [&](const std::string& highway, double from, double to, const std::string& ref) {
        return Line(highway, {{3.0 + from * 1000 * kDegX, kLat}, {3.0 + to * 1000 * kDegX, kLat}}, false, "", ref);
    };
    const RoadEdge motorway = east("motorway", 0, 20, "A 1");
    const Point east20 = motorway.points.back(), east22{3.0 + 22000 * kDegX, kLat};
    const Point north22{east22.x, kLat + 30 / 111320.0}; // across a small roundabout
    // A road crossing the parallel 25 km east, `north` km from it.
    auto crossing = [&](double north) { return Point{3.0 + 25000 * kDegX, kLat + north * 1000 / 111320.0}; };
    struct Case {
        const char* what;
        std::vector<RoadEdge> roads; // besides the motorway
        size_t drawn;                // of the motorway and those roads
        size_t bridges;
        bool primaryDrawn = false;   // the primary roads drawn too
    } cases[] = {
        {"trunk carried on along its number to the next trunk piece",
         {east("trunk", 20, 22, "N 12"), east("primary", 22, 25, "N 12"), east("trunk", 25, 27, "N 12")}, 3, 1},
        {"a number list shares the number",
         {east("trunk", 20, 22, "N 12"), east("primary", 22, 25, "D 924;N 12"), east("trunk", 25, 27, "N 12")}, 3, 1},
        {"gap longer than a bridge: the far piece goes",
         {east("trunk", 20, 22, "N 12"), east("primary", 22, 30, "N 12"), east("trunk", 30, 32, "N 12")}, 2, 0},
        {"another number: carried on along a primary road",
         {east("trunk", 20, 22, "N 12"), east("primary", 22, 25, "D 924"), east("trunk", 25, 27, "N 12")}, 3, 1},
        {"another number on a minor road: the far piece goes",
         {east("trunk", 20, 22, "N 12"), east("secondary", 22, 25, "D 924"), east("trunk", 25, 27, "N 12")}, 2, 0},
        {"a piece is carried on along a link, drawn",
         {east("motorway_link", 20, 20.5, ""), east("trunk", 20.5, 23, "N 12")}, 2, 1},
        {"a dual road carried on from where its carriageways meet",
         {Line("trunk", {east20, east22}, true, "", "N 12"), Line("trunk", {east22, east20}, true, "", "N 12"),
          east("primary", 22, 25, "N 12"), Line("trunk", {crossing(-5), crossing(0)}, false, "", "N 13"),
          Line("trunk", {crossing(0), crossing(5)}, false, "", "N 13")},
         5, 1},
        {"a dual road ending at a roundabout where only a road not drawn goes on: its short piece goes",
         {Line("trunk", {east20, east22}, true, "", "N 12"), Line("primary", {east22, north22}),
          Line("trunk", {north22, east20}, true, "", "N 12"), east("primary", 22, 25, "N 12")},
         1, 0},
        {"a primary road carried on along its link to the rest of it",
         {east("primary", 20, 22, "D 933"), east("primary_link", 22, 22.1, "D 933"), east("primary", 22.1, 30, "D 933")},
         3, 1, true},
        {"a short motorway alone goes", {east("motorway", 40, 43, "A 13")}, 1, 0},
        {"a road ending where nothing goes on stays",
         {east("trunk", 20, 23, "N 12")}, 2, 0},
        {"a network of its own long enough stays",
         {east("trunk", 40, 52, "N 12")}, 2, 0},
    };
    WholeRoadLimits limits;
    limits.maxBridgeMetres = 5000;
    limits.minNetworkMetres = 10000;
    limits.maxSpurMetres = 3000;
    for (const Case& c : cases) {
        RoadNetwork net = Network(c.roads);
        net.edges.insert(net.edges.begin(), motorway);
        const auto drawn = [&c](const RoadEdge& e) {
            return e.highway == "motorway" || e.highway == "trunk" || (c.primaryDrawn && e.highway == "primary");
        };
        WholeRoadStats stats;
        const RoadNetwork whole = WholeRoads(net, drawn, limits, &stats);
        EXPECT_EQ(stats.bridges, c.bridges) << c.what;
        ASSERT_EQ(whole.edges.size(), c.drawn + c.bridges) << c.what;
        EXPECT_EQ(whole.edges[0].ref, "A 1") << c.what;
        for (size_t i = c.drawn; i < whole.edges.size(); ++i) {
            EXPECT_EQ(whole.edges[i].highway, c.primaryDrawn ? "primary" : "trunk")
                << c.what << ": a bridge is drawn as its road";
            EXPECT_TRUE(whole.edges[i].ref.empty() || whole.edges[i].ref.find("N 12") != std::string::npos ||
                        whole.edges[i].ref == "D 924" || whole.edges[i].ref == "D 933")
                << c.what;
        }
    }
}

TEST(WholeRoads, APrimaryRoadEndingAtATownOnTheCoastIsDrawnToItFromTheDrawnRoads)
{
    const double kLat = 45.0, kDegX = 1 / (111320.0 * std::cos(kLat * M_PI / 180));
    auto east = [&](const std::string& highway, double from, double to, const std::string& ref) {
        return Line(highway, {{-1.0 + from * 1000 * kDegX, kLat}, {-1.0 + to * 1000 * kDegX, kLat}}, false, "", ref);
    };
    const RoadEdge motorway = east("motorway", 0, 20, "A 630");
    // The town on the coast: from 39 km east on.
    const auto atCoastTown = [&](const Point& p) { return p.x >= -1.0 + 39000 * kDegX; };
    struct Case {
        const char* what;
        std::vector<RoadEdge> roads; // besides the motorway
        std::vector<std::string> drawn; // "class ref" of the roads drawn, in network order
    } cases[] = {
        {"drawn from the motorway, with its number on into the town as far as 4 km",
         {east("primary", 20, 40, "D 6"), east("secondary", 40, 42, "D 6"), east("secondary", 42, 50, "D 6")},
         {"primary D 6", "secondary D 6"}},
        {"another number going on is not followed",
         {east("primary", 20, 40, "D 6"), east("secondary", 40, 42, "D 7")},
         {"primary D 6"}},
        {"an unnumbered primary road is carried along too",
         {east("primary", 20, 30, ""), east("primary", 30, 40, "D 6")},
         {"primary ", "primary D 6"}},
        {"a primary road going on as a trunk road too short to be drawn: no end, nothing",
         {east("primary", 20, 40, "D 6"), east("trunk", 40, 41, "D 6")}, {}},
        {"a primary road ending inland: nothing", {east("primary", 20, 30, "D 6")}, {}},
        {"a town farther than a run reaches: nothing", {east("primary", 20, 100, "D 6")}, {}},
    };
    CoastRoadLimits limits;
    limits.maxRunMetres = 30000;
    for (const Case& c : cases) {
        RoadNetwork net = Network(c.roads);
        net.edges.insert(net.edges.begin(), motorway);
        size_t roads = 0;
        const RoadNetwork coast =
            RoadsToTheCoast(net, [](const RoadEdge& e) { return e.highway == "motorway"; }, atCoastTown, limits, &roads);
        EXPECT_EQ(roads, c.drawn.empty() ? 0u : 1u) << c.what;
        ASSERT_EQ(coast.edges.size(), c.drawn.size()) << c.what;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            const RoadEdge& from = net.edges[i + 1];
            EXPECT_EQ(from.highway + " " + from.ref, c.drawn[i]) << c.what;
            EXPECT_EQ(coast.edges[i].points, from.points) << c.what;
            EXPECT_EQ(coast.edges[i].highway, from.highway) << c.what;
        }
    }
}
