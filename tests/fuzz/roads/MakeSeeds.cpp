// Writes the seed corpora of the road-record and shape-set fuzz targets with
// the builder's writers: roads_fuzz_seeds <corpus folder>.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

using namespace mapbuilder;

namespace {

// Truncates any earlier seed and reports whether opening and writing succeeded, so main can return
// 1 when a save fails.
bool Save(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Ranges, units, length, turn data, three name references, three points and their levels are all
// set, so the reader's optional parts are present.
RoadSpec FullRoad()
{
    RoadSpec r;
    r.id = 12;
    r.classByte = 0x42;
    r.direction = 0x51;
    r.startByte = 0x31;
    r.endByte = 0xC1;
    r.flags = 0x00850441;
    r.firstRangeStart = 2;
    r.firstRangeEnd = 20;
    r.secondRangeStart = 1;
    r.secondRangeEnd = 19;
    r.leftUnit = 92048;
    r.rightUnit = 92049;
    r.length = 250;
    r.turnValues = {3};
    r.turnWords = {7};
    r.names = {{0, 0, 0}, {4, 0, 0x4001}, {0, 4, 0x0040}};
    r.x = {2.20f, 2.201f, 2.203f};
    r.y = {48.80f, 48.801f, 48.8015f};
    r.levels = {0, 1, 0};
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // This road sets only two points, leaving every other field at its RoadSpec default.
    RoadSpec bare;
    bare.x = {2.0f, 2.1f};
    bare.y = {48.0f, 48.1f};
    // The first byte of a road seed sizes the fuzzer's pool: 64 * 16 bytes.
    bool ok = Save(dir + "/road/full.bin", "\x10" + EncodeRoads({FullRoad()})) &&
              Save(dir + "/road/column.bin", "\x10" + EncodeRoads({FullRoad(), bare, FullRoad()})) &&
              Save(dir + "/road/tiny-pool.bin", std::string(1, '\0') + EncodeRoads({FullRoad()}));

    // The unit square's corners, shared by every polyline in the set.
    const std::vector<float> xs = {0, 1, 1, 0}, ys = {0, 0, 1, 1};
    std::vector<ShapeSpec> every;
    // Point types get a point at (0.5, 0.5), others a polyline over the square whose last argument
    // is type % 3, so that value cycles through 0, 1 and 2.
    for (int type = 1; type <= 16; ++type) {
        if (ShapeType::IsPoint(type)) {
            ShapeSpec p = ShapeSpec::Point(0.5f, 0.5f);
            p.type = uint8_t(type);
            every.push_back(p);
        } else {
            every.push_back(ShapeSpec::Polyline(uint8_t(type), xs, ys, uint8_t(type % 3)));
        }
    }
    // Type 20 lies outside the 1..16 range built above.
    ShapeSpec unknown;
    unknown.type = 20;
    // An outer ring with a hole inside it, then a separate outer ring.
    const std::vector<ShapeSpec> holed = {
        ShapeSpec::Polyline(ShapeType::Fill, {0, 4, 4, 0}, {0, 0, 4, 4}, ShapePart::Outer),
        ShapeSpec::Polyline(ShapeType::Fill, {1, 3, 3, 1}, {1, 1, 3, 3}, ShapePart::Hole),
        ShapeSpec::Polyline(ShapeType::Fill, {6, 8, 8, 6}, {0, 0, 2, 2}, ShapePart::Outer)};
    // The holes seed appends a second encoded set after the first, so a reader must find where one
    // set ends to read the next.
    ok = ok && Save(dir + "/shapes/every-kind.bin", EncodeShapeSet(every)) &&
         Save(dir + "/shapes/holes.bin", EncodeShapeSet(holed) + EncodeShapeSet({unknown, every[0]}));
    // The && chain stops at the first failed save, and any failure gives exit status 1.
    return ok ? 0 : 1;
}
