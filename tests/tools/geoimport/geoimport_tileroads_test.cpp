// GeoJSON text sequences of OpenStreetMap tile extracts: gzip reading, bad
// lines, road classes and junction splitting.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "tests/support/TestSupport.h"
#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/RoadImport.h"

using namespace geoimport;

namespace {

// Builds one newline-terminated feature line with an empty ref. Class, name and brunnel are pasted
// in without escaping, so they must not contain quotes or backslashes.
std::string Line(const std::string& cls, int ramp, int oneway, const std::string& name, const std::string& coords,
                 const std::string& brunnel = "")
{
    return "{\"type\":\"Feature\",\"properties\":{\"class\":\"" + cls + "\",\"ramp\":" + std::to_string(ramp) +
           ",\"oneway\":" + std::to_string(oneway) + ",\"brunnel\":\"" + brunnel + "\",\"ref\":\"\",\"name\":\"" + name +
           "\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[" + coords + "]}}\n";
}

// ASSERT_NE in a void helper only returns from the helper, and the calling test goes on. The size
// cast limits the text to what fits in an unsigned.
void WriteGzip(const std::string& path, const std::string& text)
{
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
}

} // namespace

TEST(TileRoads, GzipAndPlainFilesReadAndDamagedOnesFail)
{
    tvtest::TempDir dir;
    // The letter every seventh byte keeps the long text from being uniform, so a round trip that
    // lost or reordered data would not compare equal.
    std::string text(200000, 'x');
    for (size_t i = 0; i < text.size(); i += 7)
        text[i] = static_cast<char>('a' + i % 26);
    WriteGzip(dir.file("a.gz"), text);
    std::ofstream(dir.file("plain.txt"), std::ios::binary) << "plain";
    std::string bytes, error;
    ASSERT_TRUE(ReadGzipFile(dir.file("a.gz"), bytes, &error)) << error;
    EXPECT_EQ(bytes, text);
    // A file without gzip framing is returned as it stands.
    ASSERT_TRUE(ReadGzipFile(dir.file("plain.txt"), bytes, &error)) << error;
    EXPECT_EQ(bytes, "plain");

    std::string whole;
    ASSERT_TRUE(ReadWholeFile(dir.file("a.gz"), whole));
    // Two damaged copies are made: one cut to half its compressed size, and one with every third
    // byte flipped between offset 20 and the last 10 bytes. Each failure must leave bytes empty
    // and set a message.
    std::ofstream(dir.file("cut.gz"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::string corrupt = whole;
    for (size_t i = 20; i < corrupt.size() - 10; i += 3)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    std::ofstream(dir.file("corrupt.gz"), std::ios::binary) << corrupt;
    for (const char* name : {"cut.gz", "corrupt.gz", "missing.gz"}) {
        error.clear();
        EXPECT_FALSE(ReadGzipFile(dir.file(name), bytes, &error)) << name;
        EXPECT_TRUE(bytes.empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(TileRoads, SequenceLinesThatAreNoFeatureAreSkippedAndCounted)
{
    // Besides the two feature lines, the text holds a blank line, a line holding only the record
    // separator, broken JSON, an array, and a final feature cut off without its newline. Three of
    // these five lines count as bad.
    const std::string text = Line("minor", 0, 0, "Rue A", "[2.0,48.0],[2.001,48.0]") + "\n\x1E\n{not json\n" +
                             "[1,2]\n" + Line("minor", 0, 0, "Rue B", "[2.0,48.1],[2.001,48.1]") + "{\"type\":\"Feature\"";
    FeatureCollection fc;
    size_t bad = 0;
    ParseGeoJsonSeq(text, fc, &bad);
    ASSERT_EQ(fc.features.size(), 2u);
    EXPECT_EQ(fc.features[1].Get("name"), "Rue B");
    EXPECT_EQ(bad, 3u);
}

TEST(TileRoads, ClassesMapToHighwaysAndLinesSplitAtSharedVertices)
{
    struct Case {
        const char* cls;
        bool ramp;
        const char* highway;
    } cases[] = {{"motorway", true, "motorway_link"}, {"primary", false, "primary"}, {"minor", false, "residential"},
                 {"service", false, "service"},       {"rail", false, ""},           {"path", false, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TileRoadHighway(c.cls, c.ramp), c.highway) << c.cls;

    // A runs west to east through B's middle vertex and on; B crosses it
    // there; a rail line through the same vertex is no road and no junction.
    tvtest::TempDir dir;
    // Rue A has vertices at x 2.0, 2.001, 2.002 and 2.003. Rue B passes through its vertex at
    // 2.002, so Rue A splits there into 3 and 2 points and Rue B into two 2-point halves. That
    // gives 4 edges, and the rail adds nothing.
    WriteGzip(dir.file("roads.geojsonl.gz"),
              Line("secondary", 0, 1, "Rue A", "[2.0,48.0],[2.001,48.0],[2.002,48.0],[2.003,48.0]") +
                  Line("minor", 0, 0, "Rue B", "[2.002,47.999],[2.002,48.0],[2.002,48.001]") +
                  Line("rail", 0, 0, "", "[2.001,47.999],[2.001,48.0],[2.001,48.001]"));
    RoadNetwork net;
    std::string error;
    ASSERT_TRUE(ReadTileRoads(dir.file("roads.geojsonl.gz"), net, &error)) << error;
    ASSERT_EQ(net.edges.size(), 4u);
    size_t a = 0, b = 0;
    for (const RoadEdge& e : net.edges) {
        EXPECT_GT(e.lengthMetres, 0);
        if (e.name == "Rue A") {
            ++a;
            EXPECT_EQ(e.highway, "secondary");
            EXPECT_TRUE(e.oneway);
            EXPECT_EQ(e.points.size(), a == 1 ? 3u : 2u); // the rail's vertex is no junction
        } else {
            ++b;
            EXPECT_EQ(e.highway, "residential");
            EXPECT_FALSE(e.oneway);
            EXPECT_EQ(e.points.size(), 2u);
        }
    }
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 2u);
    // The pieces of Rue A come in order: the first ends at the shared vertex and the second starts
    // there.
    EXPECT_DOUBLE_EQ(net.edges[0].points.back().x, 2.002);
    EXPECT_DOUBLE_EQ(net.edges[1].points.front().x, 2.002);

    // A file whose lines yield no road fails, just as a missing file does.
    WriteGzip(dir.file("none.gz"), Line("rail", 0, 0, "", "[2.0,48.0],[2.1,48.0]"));
    RoadNetwork none;
    EXPECT_FALSE(ReadTileRoads(dir.file("none.gz"), none, &error));
    EXPECT_FALSE(ReadTileRoads(dir.file("missing.gz"), none, &error));
    EXPECT_FALSE(error.empty());
}

// A road in a tunnel says so (a route end is placed on it only when no road
// of the surface lies about as near); a bridge is no tunnel.
TEST(TileRoads, ATunnelIsMarked)
{
    tvtest::TempDir dir;
    // Only the brunnel value "tunnel" sets the flag. "bridge" and an empty value leave it unset.
    WriteGzip(dir.file("roads.gz"), Line("trunk", 0, 1, "Tunnel A", "[2.0,48.0],[2.01,48.0]", "tunnel") +
                                        Line("trunk", 0, 1, "Pont B", "[2.0,48.1],[2.01,48.1]", "bridge") +
                                        Line("minor", 0, 0, "Rue C", "[2.0,48.2],[2.01,48.2]"));
    RoadNetwork net;
    std::string error;
    ASSERT_TRUE(ReadTileRoads(dir.file("roads.gz"), net, &error)) << error;
    ASSERT_EQ(net.edges.size(), 3u);
    for (const RoadEdge& e : net.edges)
        EXPECT_EQ(e.tunnel, e.name == "Tunnel A") << e.name;
}

TEST(TileRoads, LinesReadOneAtATimeThroughTheirFilters)
{
    // Three lines over two gzip members' worth of text, the last without
    // its newline; the word filter leaves the secondary road unread, the
    // keep filter drops the trunk road.
    tvtest::TempDir dir;
    std::string text = Line("motorway", 0, 1, "", "[2.0,48.0],[2.01,48.0]") +
                       Line("secondary", 0, 0, "Rue A", "[2.0,48.1],[2.01,48.1]") +
                       Line("trunk", 1, 1, "", "[2.0,48.2],[2.01,48.2]");
    // Dropping the final newline checks that a last line without its terminator is still read.
    text.pop_back();
    WriteGzip(dir.file("roads.gz"), text);
    std::string error;
    RoadNetwork all, some;
    ASSERT_TRUE(ReadTileRoadLines(dir.file("roads.gz"), all, nullptr, &error)) << error;
    ASSERT_EQ(all.edges.size(), 3u);
    // Ramp 1 on the trunk line gives trunk_link.
    EXPECT_EQ(all.edges[2].highway, "trunk_link");
    ASSERT_TRUE(ReadTileRoadLines(
        dir.file("roads.gz"), some, [](const RoadEdge& e) { return e.highway != "trunk_link"; }, &error,
        {"motorway", "trunk"}))
        << error;
    ASSERT_EQ(some.edges.size(), 1u);
    EXPECT_EQ(some.edges[0].highway, "motorway");
    EXPECT_TRUE(some.edges[0].oneway);

    std::string whole;
    ASSERT_TRUE(ReadWholeFile(dir.file("roads.gz"), whole));
    // Removing the last 6 bytes cuts into the 8-byte gzip trailer, which comes after all the
    // compressed lines. The read must still fail and report an error.
    std::ofstream(dir.file("cut.gz"), std::ios::binary) << whole.substr(0, whole.size() - 6);
    RoadNetwork cut;
    EXPECT_FALSE(ReadTileRoadLines(dir.file("cut.gz"), cut, nullptr, &error));
    EXPECT_FALSE(error.empty());
}
