#pragma once
// A road segment read back from the bytes the map builder writes, as the
// road layers hold it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tools/mapbuilder/RoadWriter.h"

namespace tvtest {

struct BuiltRoad {
    CBlockPool pool;
    RoadSegment seg;
    explicit BuiltRoad(const mapbuilder::RoadSpec& spec)
    {
        const std::string bytes = mapbuilder::EncodeRoads({spec});
        pool.Init(4096, 65536);
        EXPECT_GT(seg.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pool), 0);
    }
};

} // namespace tvtest
