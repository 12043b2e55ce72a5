// Feeds arbitrary bytes to both shape-set readers as a shape column's values,
// then runs the queries of the cell hit tests and the drawing on each set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/MapShape.h"

namespace {

void Use(const MapShapeSet& set)
{
    for (int i = 0; i < set.Count(); ++i) {
        const MapShape* shape = set.Shape(i);
        if (!shape) continue;
        const MapShapeInfo info = shape->Describe();
        float x = 0, y = 0;
        shape->GetAnchor(x, y);
        for (int k = 0; k < info.count; ++k) x += info.x[k] + info.y[k] + (info.z ? info.z[k] : 0);
        CGeoBox box;
        shape->GetExtent(box);
        MapShape::RingGroupEnd(i, set.Count(), set.Shapes());
    }
    set.Contains(0.5f, 0.5f);
    float radius = 1e6f;
    set.IsNear(0.5f, 0.5f, radius);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    while (size > 0) {
        MapShapeSet full, light;
        const int used = full.Parse(data, size);
        // The light reader must find the same end, or the column would go astray.
        if (light.ParseLight(data, size) != used) std::abort();
        if (used <= 0) break;
        Use(full);
        Use(light);
        data += used;
        size -= size_t(used);
    }
    return 0;
}
