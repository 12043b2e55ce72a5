// The importers on the real open data of ../shared/data.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/TestSupport.h"
#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/RoadImport.h"
#include "tools/geoimport/Simplify.h"

using namespace geoimport;

namespace {

// An empty path means the shared data is absent, and each test then skips instead of failing.
std::filesystem::path DataOrSkip()
{
    return tvtest::SharedDataDir();
}

} // namespace

TEST(RealData, DepartementsCarryTheirInseeCodes)
{
    auto dir = DataOrSkip();
    if (dir.empty())
        GTEST_SKIP() << "../shared/data absent: real-data import not tested";
    FeatureCollection fc;
    std::string error;
    ASSERT_TRUE(ReadGeoJsonFile((dir / "france-admin/departements-avec-outre-mer.geojson").string(), fc,
                                &error))
        << error;
    std::set<std::string> codes;
    for (const Feature& f : fc.features)
        codes.insert(f.Get("code"));
    // The test expects 101 features and checks that the code set holds codes with letters as well
    // as a three-digit code.
    EXPECT_EQ(fc.features.size(), 101u);
    EXPECT_TRUE(codes.count("2A") && codes.count("2B") && codes.count("92") && codes.count("976"));
    Box box = fc.Extent();
    // An xmin below -60 is reached only when overseas coordinates are part of the collection.
    EXPECT_LT(box.xmin, -60); // overseas départements included
    // Simplified for a national view, France still has its shapes.
    size_t before = 0, after = 0;
    for (const Feature& f : fc.features) {
        for (const Polygon& p : f.polygons)
            before += p.rings[0].size();
        // Only rings[0] of each polygon is counted, so holes do not affect either total. The
        // simplified outer rings must keep fewer than a third of the points, yet more than 2000 in
        // all.
        for (const Polygon& p : SimplifyFeature(f, ToleranceForScale(1000)).polygons)
            after += p.rings[0].size();
    }
    EXPECT_LT(after, before / 3);
    EXPECT_GT(after, 2000u);
}

TEST(RealData, MeudonStreetsAndMonacoRoads)
{
    auto dir = DataOrSkip();
    if (dir.empty())
        GTEST_SKIP() << "../shared/data absent: real-data road import not tested";
    RoadNetwork meudon;
    std::string error;
    ASSERT_TRUE(ReadGraphMlFile((dir / "roads/meudon-drive.graphml").string(), meudon, &error)) << error;
    EXPECT_GT(meudon.edges.size(), 400u);
    EXPECT_LE(meudon.edges.size(), 824u);
    bool verdun = false;
    for (const RoadEdge& e : meudon.edges)
        verdun = verdun || (e.name == "Avenue de Verdun" && e.ref == "D 989");
    EXPECT_TRUE(verdun);
    Box box = meudon.Extent();
    // The whole extent must lie between 2.1 and 2.4 degrees of longitude.
    EXPECT_GT(box.xmin, 2.1);
    EXPECT_LT(box.xmax, 2.4);

    RoadNetwork monaco;
    ASSERT_TRUE(ReadOsmRoads((dir / "roads/monaco-2019-09-30.osm.pbf").string(), monaco, &error)) << error;
    EXPECT_GT(monaco.edges.size(), 500u);
    size_t named = 0;
    for (const RoadEdge& e : monaco.edges)
        named += !e.name.empty();
    // More than half of the Monaco edges must carry a non-empty name.
    EXPECT_GT(named, monaco.edges.size() / 2);
}
