// GeoJSON and TopoJSON reading into the feature model.
#include <gtest/gtest.h>

#include "tools/geoimport/JsonImport.h"

using namespace geoimport;

// Six features go in and two of them carry unusable geometry: one has string coordinates and one
// has a null geometry. Parsing still succeeds and only those two are dropped, so indices 0 to 3
// follow the order of the remaining features.
TEST(GeoJson, ReadsEveryGeometryKindWithProperties)
{
    const char* text = R"({"type":"FeatureCollection","features":[
      {"type":"Feature","properties":{"code":"2A","nom":"Corse-du-Sud","population":12},
       "geometry":{"type":"Polygon","coordinates":[
         [[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[4,2],[4,4],[2,2]]]}},
      {"type":"Feature","properties":{"code":"75"},
       "geometry":{"type":"MultiPolygon","coordinates":[
         [[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[6,5],[6,6],[5,5]]]]}},
      {"type":"Feature","properties":null,
       "geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]}},
      {"type":"Feature","id":7,"geometry":{"type":"Point","coordinates":[2.35,48.85]}},
      {"type":"Feature","properties":{"code":"bad"},"geometry":{"type":"Polygon","coordinates":"x"}},
      {"type":"Feature","properties":{"code":"none"},"geometry":null}
    ]})";
    FeatureCollection fc;
    std::string error;
    ASSERT_TRUE(ParseGeoJson(text, fc, &error)) << error;
    ASSERT_EQ(fc.features.size(), 4u); // the two bad geometries are skipped
    EXPECT_EQ(fc.features[0].Get("code"), "2A");
    // A numeric property is read back as its text, so the number 12 compares equal to "12".
    EXPECT_EQ(fc.features[0].Get("population"), "12");
    ASSERT_EQ(fc.features[0].polygons.size(), 1u);
    // The outer ring and its hole stay in one polygon, which gives two rings rather than two
    // polygons.
    EXPECT_EQ(fc.features[0].polygons[0].rings.size(), 2u);
    EXPECT_EQ(fc.features[1].polygons.size(), 2u);
    ASSERT_EQ(fc.features[2].lines.size(), 1u);
    EXPECT_DOUBLE_EQ(fc.features[2].lines[0][1].y, 4);
    // This feature has no properties object, yet its top-level id 7 is still reachable through
    // Get("id") as text.
    EXPECT_EQ(fc.features[3].Get("id"), "7");
    ASSERT_EQ(fc.features[3].points.size(), 1u);
    // The extent covers points as well as polygons. xmax 10 comes from the first polygon, and ymax
    // 48.85 comes only from the point.
    Box box = fc.Extent();
    EXPECT_DOUBLE_EQ(box.xmax, 10);
    EXPECT_DOUBLE_EQ(box.ymax, 48.85);
}

TEST(GeoJson, BadInputFailsWithAMessage)
{
    // Each text fails: empty input, a truncated object, a top-level array, a features member that
    // is not an array, and a geometry type that is a number. Unlike the string coordinates in the
    // test above, which only skipped a feature, a non-string type fails the whole parse.
    for (const char* text : {"", "{", "[1,2]", R"({"type":"FeatureCollection","features":3})",
                             R"({"type":"FeatureCollection","features":[{"type":"Feature",
                                "geometry":{"type":5,"coordinates":[1,2]}}]})"}) {
        FeatureCollection fc;
        std::string error;
        EXPECT_FALSE(ParseGeoJson(text, fc, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    FeatureCollection fc;
    std::string error;
    // A file that cannot be opened fails as well, and the message is expected to contain the
    // French phrase checked below.
    EXPECT_FALSE(ReadGeoJsonFile("/nonexistent/x.geojson", fc, &error));
    EXPECT_NE(error.find("Impossible de lire"), std::string::npos);
}

// Two squares sharing their middle edge (arc 1), quantised with a transform.
static const char* kTopology = R"({"type":"Topology",
  "transform":{"scale":[0.5,0.25],"translate":[10,40]},
  "objects":{
    "areas":{"type":"GeometryCollection","geometries":[
      {"type":"Polygon","arcs":[[0,-2]],"properties":{"name":"west"}},
      {"type":"Polygon","arcs":[[2,1]],"id":"E"},
      {"type":"Polygon","arcs":[[9]]}]},
    "river":{"type":"LineString","arcs":[3]},
    "town":{"type":"Point","coordinates":[4,8]}},
  "arcs":[
    [[2,0],[-2,0],[0,4],[2,0]],
    [[2,0],[0,4]],
    [[2,4],[2,0],[0,-4],[-2,0]],
    [[0,0],[1,1],[1,1]]]})";

TEST(TopoJson, DecodesQuantisedArcsSharedBetweenAreas)
{
    // Names come back in the order the objects are written in the topology.
    std::vector<std::string> names = TopoJsonObjectNames(kTopology);
    EXPECT_EQ(names, (std::vector<std::string>{"areas", "river", "town"}));

    FeatureCollection areas;
    std::string error;
    ASSERT_TRUE(ParseTopoJson(kTopology, "areas", areas, &error)) << error;
    // The third area refers to arc 9 while only arcs 0 to 3 exist, so only that geometry is
    // skipped.
    ASSERT_EQ(areas.features.size(), 2u); // the area with a bad arc index is skipped
    const Path& west = areas.features[0].polygons[0].rings[0];
    // Arc 0 then arc 1 reversed: x = 10 + 0.5 q, y = 40 + 0.25 q.
    Path expectWest = {{11, 40}, {10, 40}, {10, 41}, {11, 41}, {11, 40}};
    // Arc 0's deltas accumulate to quantised (2,0),(0,0),(0,4),(2,4), which maps to
    // (11,40),(10,40),(10,41),(11,41). Arc 1 runs (2,0),(2,4), so reversed it is (11,41),(11,40).
    // The joining point (11,41) appears once, which leaves five points.
    EXPECT_EQ(west, expectWest);
    EXPECT_EQ(areas.features[0].Get("name"), "west");
    const Path& east = areas.features[1].polygons[0].rings[0];
    // Arc 2 accumulates to (2,4),(4,4),(4,0),(2,0), which maps to (11,41),(12,41),(12,40),(11,40).
    // Arc 1 forwards then adds (11,41) after the shared (11,40).
    Path expectEast = {{11, 41}, {12, 41}, {12, 40}, {11, 40}, {11, 41}};
    EXPECT_EQ(east, expectEast); // the shared arc, forwards this time
    EXPECT_EQ(areas.features[1].Get("id"), "E");

    FeatureCollection river, town;
    ASSERT_TRUE(ParseTopoJson(kTopology, "river", river));
    // Arc 3 accumulates to (0,0),(1,1),(2,2). Its last point is x = 10 + 0.5·2 = 11 and y = 40 +
    // 0.25·2 = 40.5.
    EXPECT_EQ(river.features[0].lines[0].back(), (Point{11, 40.5}));
    ASSERT_TRUE(ParseTopoJson(kTopology, "town", town));
    // The point's [4,8] goes through the transform alone: 10 + 0.5·4 = 12 and 40 + 0.25·8 = 42.
    EXPECT_EQ(town.features[0].points[0], (Point{12, 42})); // positions are not delta-coded

    FeatureCollection none;
    // An object name that is not in the topology fails, and the message contains that name.
    EXPECT_FALSE(ParseTopoJson(kTopology, "lakes", none, &error));
    EXPECT_NE(error.find("lakes"), std::string::npos);
    // A non-numeric coordinate inside an arc fails the whole topology, unlike the bad arc index
    // above, which skipped one geometry.
    EXPECT_FALSE(ParseTopoJson(R"({"type":"Topology","arcs":[[["a",1]]],"objects":{}})", "x", none));
    // A transform scale that is not an array of numbers fails the parse.
    EXPECT_FALSE(ParseTopoJson(R"({"type":"Topology","transform":{"scale":"x"},"arcs":[]})", "x", none));
}
