// Simplification, grids, shapefiles and text encoding.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/geoimport/ShapefileImport.h"
#include "tools/geoimport/Simplify.h"
#include "tools/geoimport/TextEncoding.h"

using namespace geoimport;

TEST(Simplify, DouglasPeuckerKeepsWhatExceedsTheTolerance)
{
    // At 0.1 the point 0.01 off the chord goes and the 0.5 peak stays; at 1.0 only the ends
    // remain; at 0 every point is kept.
    Path line = {{0, 0}, {1, 0.01}, {2, 0}, {3, 0.5}, {4, 0}};
    EXPECT_EQ(SimplifyLine(line, 0.1), (Path{{0, 0}, {2, 0}, {3, 0.5}, {4, 0}}));
    EXPECT_EQ(SimplifyLine(line, 1.0), (Path{{0, 0}, {4, 0}}));
    EXPECT_EQ(SimplifyLine(line, 0), line);

    // The point 0.001 off the right side goes, leaving 4 corners plus the closing point; at
    // tolerance 2 the ring is smaller than the tolerance and SimplifyRing returns false.
    Path square = {{0, 0}, {1, 0}, {1, 0.001}, {1, 1}, {0, 1}, {0, 0}};
    Path out;
    ASSERT_TRUE(SimplifyRing(square, 0.01, out));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out.front(), out.back());
    EXPECT_FALSE(SimplifyRing(square, 2, out)); // smaller than the tolerance
    Path open = {{0, 0}, {1, 0}, {1, 1}};        // an unclosed ring is closed
    ASSERT_TRUE(SimplifyRing(open, 0, out));
    EXPECT_EQ(out.size(), 4u);
}

TEST(Simplify, FeaturesLoseCollapsedPartsAndHolesWithTheirArea)
{
    Feature f;
    f.properties["code"] = "92";
    // A 10 by 10 square with a tiny hole, then a polygon whose rings are all tiny, and a 0.0001
    // long line: at 0.01 only the square survives, without its hole, and the properties are kept.
    f.polygons.push_back(Polygon{{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                                  {{4, 4}, {4.001, 4}, {4.001, 4.001}, {4, 4}}}});
    f.polygons.push_back(Polygon{{{{20, 20}, {20.001, 20}, {20.001, 20.001}, {20, 20}},
                                  {{20, 20}, {20.0005, 20}, {20.0005, 20.0005}, {20, 20}}}});
    f.lines.push_back({{0, 0}, {0.0001, 0}});
    Feature s = SimplifyFeature(f, 0.01);
    EXPECT_EQ(s.Get("code"), "92");
    ASSERT_EQ(s.polygons.size(), 1u);
    EXPECT_EQ(s.polygons[0].rings.size(), 1u); // the tiny hole is gone
    EXPECT_TRUE(s.lines.empty());
    EXPECT_DOUBLE_EQ(ToleranceForScale(0), 0);
    EXPECT_NEAR(ToleranceForScale(111.32, 1), 0.001, 1e-12);
}

TEST(Simplify, GridCellsFollowTheScaleRange)
{
    // A coarse scale range gives a few cells across, the finest one is capped at 128 by 128, a
    // middle range falls between, and an empty box gives one cell.
    Box france{-5.2, 41.3, 9.6, 51.1};
    GridSize whole = ChooseGrid(france, 2000, 0);
    EXPECT_LE(whole.cols, 4);
    GridSize streets = ChooseGrid(france, 0, 10);
    EXPECT_EQ(streets.cols, 128); // capped
    EXPECT_EQ(streets.rows, 128);
    GridSize mid = ChooseGrid(france, 50, 200);
    EXPECT_GT(mid.cols, whole.cols);
    EXPECT_LT(mid.cols, 128);
    EXPECT_EQ(ChooseGrid(Box{}, 1, 2).cols, 1);
}

TEST(TextEncoding, Utf8ToWindows1252)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Meudon", "Meudon"},
                 {"\xC3\x89vry-Courcouronnes", "\xC9vry-Courcouronnes"},
                 {"C\xC5\x93ur \xE2\x80\x99 \xE2\x82\xAC", "C\x9C" "ur \x92 \x80"},
                 {"\xE4\xB8\xAD", "?"},           // no Windows-1252 form
                 {"\xE9t\xE9", "\xE9t\xE9"},      // Latin-1 bytes stay
                 {"\xC3", "\xC3"}};               // cut sequence
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << c.in;
}

namespace {

// Writes the four bytes most significant first, as shapefile headers store them; PutLE copies the
// host's own byte order, which matches the little-endian fields only on a little-endian host.
void PutBE(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
template <class T>
void PutLE(std::string& s, T v)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    s.append(raw, sizeof(T));
}

// A shape record of type 3 or 5 with the given parts.
std::string PolyRecord(int number, int type, const std::vector<Path>& parts)
{
    // Content: shape type, a zero bounding box, part and point counts, each part's starting point
    // index, then x and y per point; the header gives the record number and the content length in
    // 16-bit words, hence size / 2.
    std::string c;
    PutLE<int32_t>(c, type);
    for (int i = 0; i < 4; ++i)
        PutLE<double>(c, 0);
    int points = 0;
    for (const Path& p : parts)
        points += static_cast<int>(p.size());
    PutLE<int32_t>(c, static_cast<int32_t>(parts.size()));
    PutLE<int32_t>(c, points);
    int start = 0;
    for (const Path& p : parts) {
        PutLE<int32_t>(c, start);
        start += static_cast<int>(p.size());
    }
    for (const Path& p : parts)
        for (const Point& q : p) {
            PutLE<double>(c, q.x);
            PutLE<double>(c, q.y);
        }
    std::string r;
    PutBE(r, static_cast<uint32_t>(number));
    PutBE(r, static_cast<uint32_t>(c.size() / 2));
    return r + c;
}

} // namespace

TEST(Shapefile, PolygonsWithHolesLinesAndAttributes)
{
    std::string shp;
    // File code 9994 and 96 zero bytes make the 100-byte header; its length and type fields stay
    // zero and the test expects the file to parse anyway.
    PutBE(shp, 9994);
    shp.append(96, '\0');
    // The hole lies inside outer and winds the other way; island is a second clockwise ring, so
    // the record yields two polygons.
    Path outer = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}; // clockwise
    Path hole = {{2, 2}, {4, 2}, {4, 4}, {2, 2}};               // counter-clockwise
    Path island = {{20, 20}, {20, 21}, {21, 21}, {20, 20}};
    shp += PolyRecord(1, 5, {outer, hole, island});
    shp += PolyRecord(2, 3, {{{0, 0}, {1, 1}, {2, 1}}});
    std::string truncated = PolyRecord(3, 3, {{{0, 0}, {1, 1}}});
    // Four bytes short of its declared length, so the third record is dropped and the first two
    // are kept.
    shp += truncated.substr(0, truncated.size() - 4);

    // dBase table: two character fields "name" (8) and "scalerank" (2).
    std::string dbf(32, '\0');
    // Version 3, record count at offset 4, header length 32 + 2 × 32 + 1 terminator = 97 at 8,
    // record length 1 deletion flag + 8 + 2 = 11 at 10.
    dbf[0] = 3;
    uint32_t count = 2;
    std::memcpy(&dbf[4], &count, 4);
    uint16_t header = 32 + 2 * 32 + 1, record = 1 + 8 + 2;
    std::memcpy(&dbf[8], &header, 2);
    std::memcpy(&dbf[10], &record, 2);
    for (auto [name, len] : {std::pair<const char*, int>{"name", 8}, {"scalerank", 2}}) {
        std::string f(32, '\0');
        std::memcpy(&f[0], name, std::strlen(name));
        // Each descriptor holds the name at 0, type 'C' at 11 and the length at 16.
        f[11] = 'C';
        f[16] = static_cast<char>(len);
        dbf += f;
    }
    dbf += '\x0D';
    // Each record starts with the space flag, then the 8- and 2-byte fields; the padding is
    // trimmed, so "Seine   " and " 3" read as Seine and 3.
    dbf += " Seine    3";
    dbf += " Loire   12";

    FeatureCollection fc;
    std::string error;
    ASSERT_TRUE(ParseShapefile(shp, dbf, fc, &error)) << error;
    ASSERT_EQ(fc.features.size(), 2u); // the truncated record is not read
    const Feature& area = fc.features[0];
    ASSERT_EQ(area.polygons.size(), 2u);
    EXPECT_EQ(area.polygons[0].rings.size(), 2u); // the hole joined its outer ring
    EXPECT_EQ(area.Get("name"), "Seine");
    EXPECT_EQ(area.Get("scalerank"), "3");
    ASSERT_EQ(fc.features[1].lines.size(), 1u);
    EXPECT_EQ(fc.features[1].Get("name"), "Loire");

    FeatureCollection none;
    // A shp shorter than its header is refused; an empty dbf is accepted and leaves every feature
    // without properties.
    EXPECT_FALSE(ParseShapefile("short", "", none, &error));
    EXPECT_TRUE(ParseShapefile(shp, "", none)); // no table: no properties
    EXPECT_TRUE(none.features[0].properties.empty());
}
