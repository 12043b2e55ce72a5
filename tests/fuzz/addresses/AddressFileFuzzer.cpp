// Address files (plain or gzip) read as the national address base's export
// and as the OpenStreetMap list, then their points turned into house-number
// ranges on a small street.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/mapdb/FuzzFile.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/francemap/HouseNumbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFile file(data, size);
    std::vector<francemap::AddressPoint> points;
    francemap::AddressReadStats stats;
    francemap::ReadBanAddresses(file.Path(), points, stats);
    francemap::ReadOsmAddresses(file.Path(), "Monaco", points, stats);
    if (points.empty() || points.size() > 2000)
        return 0;
    geoimport::RoadNetwork network;
    for (const auto& p : points) {
        geoimport::RoadEdge e;
        e.name = p.street;
        e.points = {{p.lon - 1e-4, p.lat + 5e-5}, {p.lon + 1e-4, p.lat + 5e-5}};
        network.edges.push_back(std::move(e));
        if (network.edges.size() >= 8)
            break;
    }
    std::vector<francemap::AddressPoint> heldOut;
    francemap::HouseNumberStats hn;
    francemap::NetworkHouseNumbers(network, points, &heldOut, &hn);
    return 0;
}
