// Feeds arbitrary bytes to the road-segment reader as a road column's values,
// then uses each segment the way drawing, the geocoder and route planning do.
// The first byte sizes the pool's first block, so that pools too small to
// serve a segment are exercised as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/RoadSegment.h"

namespace {

void Use(const RoadSegment& seg)
{
    float x = 0, y = 0;
    seg.Midpoint(x, y, true);
    seg.PointAtFraction(x, y, 0.3f);
    CGeoBox box;
    seg.GetExtent(box, true);
    seg.GetExtent(box, false);
    std::vector<float> out(2 * (size_t(seg.pointCount) + 2));
    seg.CopyPoints(out.data(), false);
    seg.CopyPointsFromFraction(0.4f, x, y, true, out.data(), true);
    seg.CopyPointsFromFraction(0.4f, x, y, false, out.data(), false);
    seg.CopyPointsBetween(0.8f, x, y, 0.2f, x, y, out.data());
    for (int number : {0, 1, 2, 7, 40, 65535}) {
        seg.PointForHouseNumber(x, y, number, 10);
        bool side = false;
        float fraction = 0;
        seg.SideAndFraction(side, fraction, number);
    }
    RoadNameRef name, number, exit;
    bool wantName = true, wantNumber = true, wantExit = true;
    seg.PickNames(name, wantName, number, wantNumber, exit, wantExit);
    static const char pool[] = "RUE\0AVENUE\0";
    const RoadNamePool names{pool, sizeof pool - 1, 1};
    std::string text;
    for (int i = 0; i < seg.nameCount; ++i) RoadSegment::FormatName(text, seg.names[i], names, names);
    int64_t sum = 0;
    for (int i = 0; i < seg.turnCount; ++i) sum += int64_t{seg.TurnValue(i)} + seg.TurnWord(i);
    (void)sum;
    seg.SpeedByClass();
    RoadSegment copy(seg);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    CBlockPool pool;
    pool.Init(64 * data[0], 65536);
    ++data;
    --size;
    while (size > 0) {
        RoadSegment seg;
        const int used = seg.Read(data, size, pool);
        if (used <= 0) break;
        Use(seg);
        data += used;
        size -= size_t(used);
    }
    return 0;
}
