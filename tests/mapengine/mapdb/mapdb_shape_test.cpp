/*
 * Checks the shape-set reader against the builder's writer: specs are encoded by EncodeShapeSet,
 * then parsed back by MapShapeSet into its own storage, into a shared ShapeArena, or by the light
 * reader. Parse and ParseLight return the number of bytes taken, or -1 with no shapes kept. The
 * round-trip tests compare types, flags, anchors, coordinates and extents for all 16 types.
 * Further tests feed truncated input, corrupt vertex counts and unknown types. The hit tests cover
 * Contains, HitTest, RingGroupEnd and IsNear over rings grouped by part kind.
 */
#include "mapengine/mapdb/MapShape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/ShapeArena.h"
#include "tools/mapbuilder/ShapeWriter.h"

using namespace mapbuilder;

namespace {

// Turns specs into the byte buffer the readers take. An empty encoding is flagged as a failure,
// but the empty buffer is still returned so that the test goes on.
std::vector<uint8_t> Bytes(const std::vector<ShapeSpec>& shapes)
{
    const std::string encoded = EncodeShapeSet(shapes);
    EXPECT_FALSE(encoded.empty());
    return std::vector<uint8_t>(encoded.begin(), encoded.end());
}

// One shape of every type, with distinct coordinates, anchors and extents.
std::vector<ShapeSpec> EveryKind()
{
    std::vector<ShapeSpec> shapes;
    for (int type = 1; type <= 16; ++type) {
        ShapeSpec s;
        s.type = uint8_t(type);
        // The anchor moves with the type (type 1 gets 3, 47), so a shape read back in the wrong
        // slot fails the anchor check.
        s.x = 2.0f + type;
        s.y = 48.0f - type;
        if (ShapeType::IsPoint(type)) {
            // Only 3D point types carry a z, 100 + type. Every other point keeps 0.
            s.z = ShapeType::Is3D(type) ? 100.0f + type : 0.0f;
        } else {
            // Every non-point type gets three vertices whose last x is 2.5 + type, so each
            // computed extent is distinct. The part kind cycles 0, 1, 2 with type % 3.
            s = ShapeSpec::Polyline(uint8_t(type), {1.0f, 3.0f, 2.5f + type}, {4.0f, 4.5f, 6.0f},
                                    uint8_t(type % 3));
            s.x = 2.2f; // an anchor of its own
            s.y = 5.1f;
            for (size_t i = 0; i < s.zs.size(); ++i) s.zs[i] = 10.0f * float(i + 1);
        }
        // The stored extent is chosen to disagree with the coordinates (xmin is -type, below every
        // vertex). Reading it back therefore proves that it was kept rather than computed.
        if (ShapeType::HasStoredExtent(type)) {
            s.extent[0] = -1.0f * type;
            s.extent[1] = -2.0f;
            s.extent[2] = 30.0f + type;
            s.extent[3] = 40.0f;
        }
        shapes.push_back(s);
    }
    return shapes;
}

struct Square {
    float x0, y0, x1, y1;
};

ShapeSpec Ring(Square q, uint8_t partKind, uint8_t type = ShapeType::Fill)
{
    return ShapeSpec::Polyline(type, {q.x0, q.x1, q.x1, q.x0}, {q.y0, q.y0, q.y1, q.y1}, partKind);
}

// Parse must take exactly the whole buffer. A shorter count would mean bytes were left unread.
MapShapeSet Parsed(const std::vector<ShapeSpec>& shapes)
{
    const std::vector<uint8_t> bytes = Bytes(shapes);
    MapShapeSet set;
    EXPECT_EQ(set.Parse(bytes.data(), bytes.size()), int(bytes.size()));
    return set;
}

} // namespace

TEST(MapShapeParse, RoundTripsEveryShapeKind)
{
    const std::vector<ShapeSpec> shapes = EveryKind();
    MapShapeSet set = Parsed(shapes);
    ASSERT_EQ(set.Count(), 16);
    for (int i = 0; i < 16; ++i) {
        const ShapeSpec& w = shapes[size_t(i)];
        const MapShape* s = set.Shape(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), w.type);
        const MapShapeInfo info = s->Describe();
        EXPECT_EQ(info.point, ShapeType::IsPoint(w.type)) << i;
        EXPECT_EQ(info.line, ShapeType::IsLine(w.type)) << i;
        // The outline and fill ranges are written as plain type numbers, so a change to ShapeType
        // cannot hide a change in the flags.
        EXPECT_EQ(info.outline, w.type >= 9 && w.type <= 12) << i;
        EXPECT_EQ(info.fill, w.type >= 9) << i;
        EXPECT_EQ(info.z != nullptr, ShapeType::Is3D(w.type)) << i;
        float ax = 0, ay = 0;
        ASSERT_TRUE(s->GetAnchor(ax, ay));
        EXPECT_EQ(ax, w.x);
        EXPECT_EQ(ay, w.y);
        if (info.point) {
            EXPECT_EQ(info.count, 1);
            EXPECT_EQ(info.x[0], w.x);
            if (info.z) {
                EXPECT_EQ(info.z[0], w.z);
            }
        } else {
            // Only area types keep the written part kind. Every other type reads 0.
            EXPECT_EQ(info.partKind, ShapeType::IsArea(w.type) ? w.partKind : 0) << i;
            ASSERT_EQ(info.count, 3);
            EXPECT_EQ(std::vector<float>(info.x, info.x + 3), w.xs);
            EXPECT_EQ(std::vector<float>(info.y, info.y + 3), w.ys);
            if (info.z) {
                EXPECT_EQ(std::vector<float>(info.z, info.z + 3), w.zs);
            }
        }
        CGeoBox box;
        ASSERT_TRUE(s->GetExtent(box));
        if (ShapeType::HasStoredExtent(w.type)) {
            EXPECT_EQ(box.xmin, w.extent[0]) << i; // never recomputed from the coordinates
            EXPECT_EQ(box.ymax, w.extent[3]) << i;
        } else if (info.point) {
            EXPECT_EQ(box.xmin, w.x);
            EXPECT_EQ(box.xmax, w.x);
        } else {
            // With no stored extent, the box comes from the vertices. For type 5 the xs are 1, 3
            // and 7.5, so xmin is 1 and xmax is 7.5. The ys are 4, 4.5 and 6.
            EXPECT_EQ(box.xmin, 1.0f);
            EXPECT_EQ(box.xmax, 2.5f + w.type);
            EXPECT_EQ(box.ymin, 4.0f);
            EXPECT_EQ(box.ymax, 6.0f);
        }
    }
}

// The sets of a column share one arena: small sets fill its chunks, sets
// larger than a quarter chunk get blocks of their own, and none overlaps
// another (every vertex reads back as written, aligned).
TEST(MapShapeParse, SetsFromOneArenaMatchSetsOnTheirOwn)
{
    std::vector<std::vector<uint8_t>> encoded;
    for (int i = 0; i < 600; ++i) {
        // Every 97th set (i = 0, 97, ...) gets 3000 vertices, which is 24000 bytes of x and y
        // floats. Those sets are larger than a quarter chunk. The others get 1 to 40 vertices.
        const int count = i % 97 == 0 ? 3000 : 1 + i % 40; // a few of 24 KB
        std::vector<float> xs, ys;
        for (int v = 0; v < count; ++v) {
            // The values depend on both the set and the vertex, so any overlap between two sets'
            // storage would change what reads back.
            xs.push_back(float(i) + 0.001f * float(v));
            ys.push_back(float(-i) - 0.002f * float(v));
        }
        std::vector<ShapeSpec> shapes = {ShapeSpec::Polyline(ShapeType::Fill, xs, ys, 1),
                                         ShapeSpec::Point(float(i), 48.0f)};
        // Odd sets get a third, two-vertex shape of type 5, so the sizes handed to the arena vary
        // further.
        if (i % 2)
            shapes.push_back(ShapeSpec::Polyline(5, {1.0f, 2.0f}, {3.0f, float(i)}, 0));
        encoded.push_back(Bytes(shapes));
    }
    ShapeArena arena;
    // All 600 sets are parsed into the one arena and kept alive together. Each is then compared
    // with a parse into its own storage.
    std::vector<MapShapeSet> shared(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i)
        ASSERT_EQ(shared[i].Parse(encoded[i].data(), encoded[i].size(), false, arena),
                  int(encoded[i].size()));
    for (size_t i = 0; i < encoded.size(); ++i) {
        MapShapeSet alone;
        ASSERT_EQ(alone.Parse(encoded[i].data(), encoded[i].size()), int(encoded[i].size()));
        ASSERT_EQ(shared[i].Count(), alone.Count()) << i;
        for (int k = 0; k < alone.Count(); ++k) {
            const MapShapeInfo a = alone.Shape(k)->Describe(), b = shared[i].Shape(k)->Describe();
            ASSERT_EQ(a.count, b.count) << i;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(shared[i].Shape(k)) % alignof(MapShape), 0u);
            EXPECT_EQ(std::vector<float>(a.x, a.x + a.count), std::vector<float>(b.x, b.x + b.count)) << i;
            EXPECT_EQ(std::vector<float>(a.y, a.y + a.count), std::vector<float>(b.y, b.y + b.count)) << i;
        }
    }
}

TEST(MapShapeParse, LightReaderKeepsAnchorsAndTakesTheSameBytes)
{
    const std::vector<ShapeSpec> shapes = EveryKind();
    const std::vector<uint8_t> bytes = Bytes(shapes);
    MapShapeSet set;
    ASSERT_EQ(set.ParseLight(bytes.data(), bytes.size()), int(bytes.size()));
    ASSERT_EQ(set.Count(), 16);
    // The light reader folds types 1 to 16 onto 1 to 4 (type t gives (t - 1) % 4 + 1, so 6 gives 2
    // and 13 gives 1). Index 0 is unused.
    const int expectedType[17] = {0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    for (int i = 0; i < 16; ++i) {
        const ShapeSpec& w = shapes[size_t(i)];
        const MapShape* s = set.Shape(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), expectedType[w.type]) << int(w.type);
        EXPECT_EQ(s->PartKind(), 0);
        const MapShapeInfo info = s->Describe();
        // The light reader describes every shape as a single point at its anchor, even for lines
        // and areas.
        EXPECT_TRUE(info.point);
        EXPECT_EQ(info.x[0], w.x);
        EXPECT_EQ(info.y[0], w.y);
        if (info.z) {
            EXPECT_EQ(info.z[0], ShapeType::IsPoint(w.type) ? w.z : 0.0f);
        }
        CGeoBox box;
        ASSERT_TRUE(s->GetExtent(box));
        // A stored extent survives the light read. Without one, the box collapses onto the anchor.
        EXPECT_EQ(box.xmax, ShapeType::HasStoredExtent(w.type) ? w.extent[2] : w.x);
    }
}

TEST(MapShapeParse, UnknownTypeTakesOnlyItsByte)
{
    ShapeSpec unknown;
    // Type 20 lies outside 1 to 16. The writer emits only its type byte, and the reader takes that
    // byte and leaves a null shape.
    unknown.type = 20;
    unknown.x = 99; // never written
    MapShapeSet set = Parsed({unknown, ShapeSpec::Point(2.5f, 48.5f)});
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Shape(0), nullptr);
    ASSERT_NE(set.Shape(1), nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(set.Shape(1)->GetAnchor(x, y));
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(y, 48.5f);
    float radius = 10;
    // The set holds only a point, so Contains is false. The point lies at distance 0, inside the
    // radius of 10.
    EXPECT_FALSE(set.Contains(2.5f, 48.5f));
    EXPECT_TRUE(set.IsNear(2.5f, 48.5f, radius));

    // A lone 0 byte is a set of no shapes. Parsing it into the used set drops the two earlier
    // shapes.
    const uint8_t empty[] = {0};
    EXPECT_EQ(set.Parse(empty, 1), 1);
    EXPECT_EQ(set.Count(), 0);
}

TEST(MapShapeParse, TruncationAtEveryOffsetFailsCleanly)
{
    std::vector<ShapeSpec> shapes = EveryKind();
    ShapeSpec unknown;
    unknown.type = 0;
    // A type-0 shape at index 3 puts the one-byte path inside the stream, so truncation is also
    // tried right around it.
    shapes.insert(shapes.begin() + 3, unknown);
    const std::vector<uint8_t> bytes = Bytes(shapes);
    // Every prefix shorter than the full buffer must fail in both readers and leave the set empty.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
        MapShapeSet full, light;
        EXPECT_EQ(full.Parse(cut.data(), cut.size()), -1) << size;
        EXPECT_EQ(light.ParseLight(cut.data(), cut.size()), -1) << size;
        EXPECT_EQ(full.Count(), 0);
        EXPECT_EQ(light.Count(), 0);
    }
}

TEST(MapShapeParse, CorruptVertexCountsAreRejected)
{
    for (int32_t count : {-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                          1 << 29}) {
        std::vector<uint8_t> bytes = Bytes({ShapeSpec::Polyline(ShapeType::Line, {1, 2}, {3, 4})});
        // Bytes 2 to 5 hold the vertex count. Negative values and counts far beyond the bytes left
        // must both be rejected rather than read.
        std::memcpy(bytes.data() + 2, &count, 4); // after the set count and the type byte
        MapShapeSet set;
        EXPECT_EQ(set.Parse(bytes.data(), bytes.size()), -1) << count;
        EXPECT_EQ(set.ParseLight(bytes.data(), bytes.size()), -1) << count;
    }
    // A line of no vertices keeps no coordinates and has no extent.
    MapShapeSet set = Parsed({ShapeSpec::Polyline(ShapeType::Line, {}, {})});
    CGeoBox box;
    EXPECT_EQ(set.Shape(0)->Describe().count, 0);
    EXPECT_FALSE(set.Shape(0)->GetExtent(box));
    float radius = 1e9f;
    EXPECT_FALSE(set.IsNear(0, 0, radius));
}

TEST(MapShapeHit, SingleRingsPointsAndLines)
{
    const Square sq{2.0f, 48.0f, 2.1f, 48.1f};
    struct Case {
        const char* what;
        ShapeSpec shape;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {"inside a filled ring", Ring(sq, ShapePart::Single), 2.05f, 48.05f, true},
        {"inside an outlined ring", Ring(sq, ShapePart::Single, ShapeType::Outline), 2.05f, 48.05f, true},
        {"inside a lone kind-1 ring", Ring(sq, ShapePart::Outer), 2.05f, 48.05f, true},
        {"outside", Ring(sq, ShapePart::Single), 2.15f, 48.05f, false},
        {"inside the extent, outside the ring",
         ShapeSpec::Polyline(ShapeType::Fill, {2.0f, 2.1f, 2.0f}, {48.0f, 48.0f, 48.1f}), 2.09f, 48.09f,
         false},
        {"a line never holds a point",
         ShapeSpec::Polyline(ShapeType::Line, {2.0f, 2.1f, 2.0f}, {48.0f, 48.0f, 48.1f}), 2.01f, 48.01f,
         false},
        {"a point never holds a point", ShapeSpec::Point(2.05f, 48.05f), 2.05f, 48.05f, false},
    };
    for (const Case& c : cases) {
        MapShapeSet set = Parsed({c.shape});
        EXPECT_EQ(set.Contains(c.x, c.y), c.hit) << c.what;
    }
}

TEST(MapShapeHit, HolesAndFurtherOuterRings)
{
    // The hole lies within the outer ring and the island within the hole. The far square sits
    // apart, to the right.
    const Square outer{0, 0, 10, 10}, hole{2, 2, 8, 8}, island{4, 4, 6, 6}, far{20, 0, 30, 10};
    struct Case {
        const char* what;
        std::vector<ShapeSpec> rings;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {"in the ring", {Ring(outer, 1), Ring(hole, 2)}, 1, 1, true},
        {"in the hole", {Ring(outer, 1), Ring(hole, 2)}, 3, 3, false},
        {"in an island within the hole", {Ring(outer, 1), Ring(hole, 2), Ring(island, 1)}, 5, 5, true},
        {"in the hole beside the island", {Ring(outer, 1), Ring(hole, 2), Ring(island, 1)}, 3, 3, false},
        {"in a further outer ring", {Ring(outer, 1), Ring(hole, 2), Ring(far, 1)}, 25, 5, true},
        // The group ends at a shape of part kind 0: the next ring stands alone.
        {"after the group", {Ring(outer, 1), Ring(hole, 0)}, 3, 3, true},
        {"outside everything", {Ring(outer, 1), Ring(hole, 2), Ring(far, 1)}, 15, 5, false},
    };
    for (const Case& c : cases) {
        MapShapeSet set = Parsed(c.rings);
        EXPECT_EQ(set.Contains(c.x, c.y), c.hit) << c.what;
    }

    // The hit test moves the caller's index to the group's last ring.
    MapShapeSet set = Parsed({Ring(outer, 1), Ring(hole, 2), Ring(island, 1), Ring(far, 0)});
    int index = 0;
    // (5, 5) lies in the island. HitTest starts at ring 0 and leaves index on ring 2, where the
    // group ends.
    EXPECT_TRUE(set.Shape(0)->HitTest(5, 5, index, set.Count(), set.Shapes()));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(MapShape::RingGroupEnd(0, set.Count(), set.Shapes()), 2);
    EXPECT_EQ(MapShape::RingGroupEnd(3, set.Count(), set.Shapes()), 3);
}

TEST(MapShapeHit, IsNearMeasuresFromTheExtentCentre)
{
    // A box from latitude 60 centred on (2, 60.1): 1 km east is
    // 1000 / (cos 60 deg * 111111.111) degrees at the box's lowest latitude.
    MapShapeSet set = Parsed({Ring({1.9f, 60.0f, 2.1f, 60.2f}, ShapePart::Single, ShapeType::FillExtent)});
    // cos 60 degrees is 0.5, so east is about 0.018 degrees of longitude.
    const float east = 1000.0f / (0.5f * 111111.111f);
    // The radius is in metres. On a hit, IsNear writes back the measured distance, about 1000.
    float radius = 1000.5f;
    EXPECT_TRUE(set.IsNear(2.0f + east, 60.1f, radius));
    EXPECT_NEAR(radius, 1000.0f, 0.5f);
    float small = 10.0f;
    // On a miss, the radius is left as given.
    EXPECT_FALSE(set.IsNear(2.0f + east, 60.1f, small));
    EXPECT_EQ(small, 10.0f);
}
