// OSMnx GraphML and OpenStreetMap road reading.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestSupport.h"
#include "tools/geoimport/CoastImport.h"
#include "tools/geoimport/RoadImport.h"

using namespace geoimport;

// Both helpers read list text: items in single or double quotes, bare numbers, or a plain string
// taken as a single item. An unterminated quote gives FirstListItem an empty result, while
// ListItems keeps the items before it.
TEST(RoadText, ListItemsAndWkt)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Avenue de Verdun", "Avenue de Verdun"},
                 {"['Chemin de Saint-Cloud', 'Impasse de Saint-Cloud']", "Chemin de Saint-Cloud"},
                 {"[\"Rue d'Alsace\", 'X']", "Rue d'Alsace"},
                 {"[50, 30]", "50"},
                 {"['unterminated", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(FirstListItem(c.in), c.out) << c.in;
    const std::pair<const char*, std::vector<std::string>> lists[] = {
        {"['Rue Descartes', 'Rue Pasteur']", {"Rue Descartes", "Rue Pasteur"}},
        {"[\"Rue d'Alsace\", 'X']", {"Rue d'Alsace", "X"}},
        {"[27878420, 25831359]", {"27878420", "25831359"}},
        {"Avenue de Verdun", {"Avenue de Verdun"}},
        {"['A', 'unterminated", {"A"}},
        {"[]", {}}};
    for (const auto& [in, items] : lists)
        EXPECT_EQ(ListItems(in), items) << in;

    Path p;
    // Coordinate pairs may be separated by ", " or by a bare comma.
    ASSERT_TRUE(ParseWktLineString("LINESTRING (2.1 48.5, 2.2 48.6,2.3 48.7)", p));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[2].x, 2.3);
    EXPECT_DOUBLE_EQ(p[2].y, 48.7);
    // Each of these fails: a pair with a single number, a geometry tag other than LINESTRING, and
    // a missing closing parenthesis.
    EXPECT_FALSE(ParseWktLineString("LINESTRING (2.1 48.5, 2.2)", p));
    EXPECT_FALSE(ParseWktLineString("POINT (1 2)", p));
    EXPECT_FALSE(ParseWktLineString("LINESTRING (1 2", p));
}

// Node "broken" has no x and a non-numeric y. Edges a-b and b-a share osmid 11 with reversed
// geometry. Edge a-c carries geometry that runs from c to a. Edges c-d and d-c carry reversed
// osmid lists.
static const char* kGraph = R"(<?xml version='1.0' encoding='utf-8'?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="d4" for="node" attr.name="y" attr.type="string" />
  <key id="d5" for="node" attr.name="x" attr.type="string" />
  <key id="d9" for="edge" attr.name="osmid" attr.type="string" />
  <key id="d10" for="edge" attr.name="oneway" attr.type="string" />
  <key id="d12" for="edge" attr.name="ref" attr.type="string" />
  <key id="d13" for="edge" attr.name="name" attr.type="string" />
  <key id="d14" for="edge" attr.name="highway" attr.type="string" />
  <key id="d17" for="edge" attr.name="length" attr.type="string" />
  <key id="d18" for="edge" attr.name="junction" attr.type="string" />
  <key id="d19" for="edge" attr.name="geometry" attr.type="string" />
  <graph edgedefault="directed">
    <node id="a"><data key="d4">48.80</data><data key="d5">2.20</data></node>
    <node id="b"><data key="d4">48.81</data><data key="d5">2.21</data></node>
    <node id="c"><data key="d4">48.82</data><data key="d5">2.20</data></node>
    <node id="broken"><data key="d4">north</data></node>
    <edge source="a" target="b"><data key="d9">11</data><data key="d10">False</data>
      <data key="d13">Rue de l'&#201;glise</data><data key="d14">residential</data>
      <data key="d17">120.5</data>
      <data key="d19">LINESTRING (2.20 48.80, 2.205 48.806, 2.21 48.81)</data></edge>
    <edge source="b" target="a"><data key="d9">11</data><data key="d10">False</data>
      <data key="d13">Rue de l'&#201;glise</data><data key="d14">residential</data>
      <data key="d17">120.5</data>
      <data key="d19">LINESTRING (2.21 48.81, 2.205 48.806, 2.20 48.80)</data></edge>
    <edge source="b" target="c"><data key="d9">[12, 13]</data><data key="d10">True</data>
      <data key="d12">D 989</data><data key="d13">['Avenue de Verdun', 'Rue X']</data>
      <data key="d14">['primary', 'secondary']</data><data key="d18">roundabout</data></edge>
    <edge source="a" target="c"><data key="d10">True</data><data key="d14">tertiary</data>
      <data key="d19">LINESTRING (2.20 48.82, 2.20 48.80)</data></edge>
    <edge source="c" target="broken"><data key="d14">primary</data></edge>
    <node id="d"><data key="d4">48.83</data><data key="d5">2.21</data></node>
    <edge source="c" target="d"><data key="d9">[21, 22]</data><data key="d10">False</data>
      <data key="d14">secondary</data><data key="d17">1400.25</data></edge>
    <edge source="d" target="c"><data key="d9">[22, 21]</data><data key="d10">False</data>
      <data key="d14">secondary</data><data key="d17">1400.25</data></edge>
  </graph>
</graphml>)";

// OSMnx lists the classes of the ways it merged into an edge: the edge is as
// much a road as its most drivable part.
TEST(RoadText, AListOfClassesTakesItsMostDrivableClass)
{
    // In each pair the expected result shows which class ranks as more drivable. A link ranks
    // below its main class, and even among non-road classes one is chosen. Empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"residential", "residential"},
        {"['pedestrian', 'residential']", "residential"},
        {"['footway', 'service']", "service"},
        {"['track', 'unclassified']", "unclassified"},
        {"['tertiary_link', 'tertiary']", "tertiary"},
        {"['living_street', 'residential']", "residential"},
        {"['pedestrian', 'footway']", "pedestrian"},
        {"['footway', 'steps']", "footway"},
        {"['cycleway', 'path']", "cycleway"},
        {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MostDrivableClass(in), out) << in;
}

TEST(GraphMl, OneEdgePerStreetWithItsAttributes)
{
    RoadNetwork net;
    std::string error;
    // Seven edges go in. b-a merges into a-b and d-c merges into c-d, and c-broken is dropped,
    // which leaves a-b, b-c, a-c and c-d in that order.
    ASSERT_TRUE(ParseGraphMl(kGraph, net, &error)) << error;
    // Each two-way street once, also when made of several ways (listed in
    // travel order, so reversed in its other direction); the edge to a
    // broken node dropped.
    ASSERT_EQ(net.edges.size(), 4u);
    EXPECT_EQ(net.edges[3].highway, "secondary");
    const RoadEdge& street = net.edges[0];
    // The character reference &#201; decodes to É and is stored as the UTF-8 bytes C3 89.
    EXPECT_EQ(street.name, "Rue de l'\xC3\x89glise");
    EXPECT_FALSE(street.oneway);
    EXPECT_DOUBLE_EQ(street.lengthMetres, 120.5);
    ASSERT_EQ(street.points.size(), 3u);
    const RoadEdge& avenue = net.edges[1];
    EXPECT_EQ(avenue.name, "Avenue de Verdun");
    // The first list item becomes the name and the remaining items go to otherNames. The highway
    // list ['primary', 'secondary'] resolves to primary.
    EXPECT_EQ(avenue.otherNames, std::vector<std::string>{"Rue X"}); // the edge's second street
    EXPECT_TRUE(street.otherNames.empty());
    EXPECT_EQ(avenue.highway, "primary");
    EXPECT_EQ(avenue.ref, "D 989");
    EXPECT_TRUE(avenue.oneway);
    EXPECT_TRUE(avenue.roundabout);
    // No geometry: the straight line between its nodes, measured.
    ASSERT_EQ(avenue.points.size(), 2u);
    // From b (48.81, 2.21) to c (48.82, 2.20) is 0.01° of latitude, about 1112 m, and 0.01° of
    // longitude, about 733 m at 48.8° north. Together that is about 1332 m.
    EXPECT_NEAR(avenue.lengthMetres, 1331, 5);
    // Listed a to c, digitised c to a: the geometry (traffic) wins.
    const RoadEdge& reversed = net.edges[2];
    // Edge a-c's geometry starts at (2.20, 48.82), which is node c, so the edge is stored from c,
    // the node the avenue ends at.
    EXPECT_EQ(reversed.from, avenue.to);
    EXPECT_NE(reversed.to, reversed.from);

    // An unterminated document fails with a message, and a root that is not graphml fails as well.
    EXPECT_FALSE(ParseGraphMl("<graphml><graph>", net, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseGraphMl("<other/>", net, &error));
}

// An undirected graph lists each edge once, its ends in any order: one-way
// edges without a geometry follow the one-way street they continue.
TEST(GraphMl, UndirectedOneWaysWithoutGeometryRunOnFromTheirStreet)
{
    // Builds six nodes n0 to n5 at y 48.80 to 48.85, all at x 2.2, with keys only for y, x,
    // oneway, name and geometry.
    auto graph = [](const std::string& edgedefault, const std::string& edges) {
        std::string nodes;
        for (int i = 0; i < 6; ++i)
            nodes += "<node id=\"n" + std::to_string(i) + "\"><data key=\"d4\">48.8" + std::to_string(i) +
                     "</data><data key=\"d5\">2.2</data></node>";
        return "<graphml><key id=\"d4\" for=\"node\" attr.name=\"y\"/><key id=\"d5\" for=\"node\" attr.name=\"x\"/>"
               "<key id=\"d10\" for=\"edge\" attr.name=\"oneway\"/><key id=\"d13\" for=\"edge\" attr.name=\"name\"/>"
               "<key id=\"d19\" for=\"edge\" attr.name=\"geometry\"/><graph edgedefault=\"" +
               edgedefault + "\">" + nodes + edges + "</graph></graphml>";
    };
    // Every edge is marked oneway True. When geometry is requested, it runs from the listed source
    // to the listed target.
    auto edge = [](int from, int to, const char* name, bool geometry = false) {
        std::string e = "<edge source=\"n" + std::to_string(from) + "\" target=\"n" + std::to_string(to) +
                        "\"><data key=\"d10\">True</data><data key=\"d13\">" + name + "</data>";
        if (geometry)
            e += "<data key=\"d19\">LINESTRING (2.2 48.8" + std::to_string(from) + ", 2.2 48.8" +
                 std::to_string(to) + ")</data>";
        return e + "</edge>";
    };
    // Rue A runs n0 -> n1 (its geometry); its next edges are listed against
    // it (n2-n1, then n3-n2). Rue B's one edge has nothing to follow; Rue C's
    // is between an edge arriving at each of its ends.
    const std::string edges = edge(0, 1, "Rue A", true) + edge(3, 2, "Rue A") + edge(2, 1, "Rue A") +
                              edge(4, 5, "Rue B") + edge(0, 4, "Rue C", true) + edge(5, 4, "Rue C") +
                              edge(1, 5, "Rue C", true);
    struct Case {
        const char* name;
        std::string edgedefault;
        bool placed; // directions taken from the street
    };
    for (const Case& c : {Case{"undirected", "undirected", true}, Case{"directed", "directed", false}}) {
        SCOPED_TRACE(c.name);
        // After another graph's edges: their node ids are that graph's own.
        RoadNetwork net;
        // One edge from a separate parse goes into the network first, so its n1 and n2 must not
        // join the second graph's nodes of the same name. 1 + 7 = 8 edges, and the erase below
        // leaves only the second graph's edges.
        ASSERT_TRUE(ParseGraphMl(graph("undirected", edge(1, 2, "Rue A", true)), net, nullptr));
        ASSERT_TRUE(ParseGraphMl(graph(c.edgedefault, edges), net, nullptr));
        ASSERT_EQ(net.edges.size(), 8u);
        net.edges.erase(net.edges.begin());
        // After the erase, the edges are in the order they were listed: 0-1, 3-2, 2-1, Rue B 4-5,
        // 0-4, 5-4, 1-5. That puts the 3-2 edge, the third piece of Rue A, at index 1.
        const RoadEdge& a0 = net.edges[0];
        const RoadEdge& a2 = net.edges[1];
        const RoadEdge& a1 = net.edges[2];
        EXPECT_TRUE(a1.oneway && a2.oneway);
        if (c.placed) {
            // n0 -> n1 -> n2 -> n3, the points turned with the ends.
            EXPECT_EQ(a1.from, a0.to);
            EXPECT_EQ(a2.from, a1.to);
            EXPECT_EQ(a2.points.front().y, a1.points.back().y);
            EXPECT_FALSE(net.edges[3].oneway); // Rue B: open both ways
            // Rue C's edge 5-4 lies between 0→4, which arrives at n4, and 1→5, which arrives at
            // n5. Traffic arrives at both ends, so no direction fits and the edge is left two-way.
            EXPECT_FALSE(net.edges[5].oneway); // Rue C: contradicted
        } else {
            // A directed graph lists each direction as it runs.
            EXPECT_EQ(a1.to, a0.to);
            EXPECT_TRUE(net.edges[3].oneway && net.edges[5].oneway);
        }
    }
}

TEST(OsmRoads, WaysSplitAtJunctionsAndOnewaysRunWithTraffic)
{
    tvtest::TempDir dir;
    std::string path = dir.file("tiny.osm");
    // Way 10 shares node 2 with way 11. Way 12 is a footway. Way 13 names node 99, which the file
    // does not define.
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6">
  <node id="1" lat="43.730" lon="7.420"/>
  <node id="2" lat="43.731" lon="7.421"/>
  <node id="3" lat="43.732" lon="7.422"/>
  <node id="4" lat="43.733" lon="7.421"/>
  <node id="5" lat="43.734" lon="7.420"/>
  <way id="10"><nd ref="1"/><nd ref="2"/><nd ref="3"/>
    <tag k="highway" v="primary"/><tag k="name" v="Boulevard Albert 1er"/><tag k="ref" v="D 6007"/></way>
  <way id="11"><nd ref="2"/><nd ref="4"/><nd ref="5"/>
    <tag k="highway" v="residential"/><tag k="oneway" v="-1"/><tag k="name" v="Rue Grimaldi"/></way>
  <way id="12"><nd ref="3"/><nd ref="5"/><tag k="highway" v="footway"/></way>
  <way id="13"><nd ref="4"/><nd ref="99"/><tag k="highway" v="service"/></way>
</osm>)";
    RoadNetwork net;
    std::string error;
    ASSERT_TRUE(ReadOsmRoads(path, net, &error)) << error;
    // Way 10 splits at node 2 (shared with way 11); the footway is no road;
    // way 13 keeps one node only (99 is missing) and is dropped.
    ASSERT_EQ(net.edges.size(), 3u);
    EXPECT_EQ(net.edges[0].from, 1);
    EXPECT_EQ(net.edges[0].to, 2);
    EXPECT_EQ(net.edges[1].from, 2);
    EXPECT_EQ(net.edges[1].to, 3);
    EXPECT_EQ(net.edges[0].ref, "D 6007");
    const RoadEdge& grimaldi = net.edges[2];
    EXPECT_TRUE(grimaldi.oneway);
    // With oneway -1, traffic runs against node order, so the 2-4-5 way is stored from 5 to 2. It
    // is not split at node 4, although the dropped way 13 also lists that node.
    EXPECT_EQ(grimaldi.from, 5); // reversed: stored in the direction of traffic
    EXPECT_EQ(grimaldi.to, 2);
    // Node 2 to node 4 is 0.002° of latitude, about 222 m. Node 4 to node 5 is about 111 m north
    // and 80 m west, roughly 137 m. The total is about 359 m.
    EXPECT_GT(grimaldi.lengthMetres, 300);

    EXPECT_FALSE(ReadOsmRoads(dir.file("missing.osm.pbf"), net, &error));
    EXPECT_FALSE(error.empty());
}

TEST(OsmCoastline, CoastlineWaysKeepTheirDirectionAndOnlyKnownNodes)
{
    tvtest::TempDir dir;
    std::string path = dir.file("coast.osm");
    // Way 10 lists nodes 3, 2, 99, 1. Unknown node 99 is dropped and the rest keep their order, so
    // y runs from 43.732 down to 43.730.
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6">
  <node id="1" lat="43.730" lon="7.420"/>
  <node id="2" lat="43.731" lon="7.421"/>
  <node id="3" lat="43.732" lon="7.422"/>
  <way id="10"><nd ref="3"/><nd ref="2"/><nd ref="99"/><nd ref="1"/><tag k="natural" v="coastline"/></way>
  <way id="11"><nd ref="1"/><nd ref="2"/><tag k="natural" v="water"/></way>
  <way id="12"><nd ref="1"/><nd ref="98"/><tag k="natural" v="coastline"/></way>
  <way id="13"><nd ref="1"/><nd ref="3"/><tag k="highway" v="primary"/></way>
</osm>)";
    std::vector<Path> ways;
    std::string error;
    ASSERT_TRUE(ReadOsmCoastline(path, ways, &error)) << error;
    // Way 12 keeps one node only; water and roads are no coast.
    ASSERT_EQ(ways.size(), 1u);
    ASSERT_EQ(ways[0].size(), 3u);
    EXPECT_DOUBLE_EQ(ways[0][0].y, 43.732);
    EXPECT_DOUBLE_EQ(ways[0][2].y, 43.730);
    EXPECT_FALSE(ReadOsmCoastline(dir.file("missing.osm.pbf"), ways, &error));
    // A file that cannot be read fails, and the message names OpenStreetMap.
    EXPECT_NE(error.find("OpenStreetMap"), std::string::npos);
}
