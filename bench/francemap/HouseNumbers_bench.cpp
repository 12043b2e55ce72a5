// House-number ranges from address points: a generated grid town (streets of
// 100 m segments, a house every 10 m on each side), and, when the shared data
// are there, the Paris-Trocadéro graph with all the address points of Paris.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "tests/support/TestSupport.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/francemap/HouseNumbers.h"
#include "tools/geoimport/RoadImport.h"

using namespace francemap;
using geoimport::Point;

namespace {

// Metres east and north of 2.3 E, 48.85 N to degrees: a degree of latitude taken as 111320 m,
// longitude shrunk by cos(48.85°) ≈ 0.658, so 100 m east is about 0.00137°.
Point At(double east, double north)
{
    return {2.3 + east / (111320.0 * std::cos(48.85 * M_PI / 180)), 48.85 + north / 111320.0};
}

// Streets run east–west 150 m apart, each made of 20 edges of 100 m, giving 2 km streets with 400
// addresses each.
struct GridTown {
    geoimport::RoadNetwork network;
    std::vector<AddressPoint> addresses;
    explicit GridTown(int streets)
    {
        for (int s = 0; s < streets; ++s) {
            const std::string name = "Rue " + std::to_string(s);
            for (int k = 0; k < 20; ++k) {
                geoimport::RoadEdge e;
                e.name = name;
                e.highway = "residential";
                // Three points with the middle one 2 m north, so the edge is a shallow bend, not a
                // straight line.
                e.points = {At(100 * k, 150 * s), At(100 * k + 50, 150 * s + 2), At(100 * k + 100, 150 * s)};
                network.edges.push_back(std::move(e));
                // Ten houses per side per edge, 10 m apart from 5 m in, 12 m north and 12 m south
                // of the street line.
                for (int h = 0; h < 10; ++h)
                    for (int side = 0; side < 2; ++side) {
                        AddressPoint a;
                        // Odd numbers north, even south, 20 per edge: edge 0 holds 1 to 20, edge 1
                        // starts with 21 and 22, edge 19 ends at 400.
                        a.number = 20 * k + 2 * h + 1 + side;
                        // The id joins street and number, so it is unique across the town.
                        a.id = name + "#" + std::to_string(a.number);
                        a.street = name;
                        a.town = "Paris";
                        const Point p = At(100 * k + 10 * h + 5, 150 * s + (side ? -12 : 12));
                        a.lon = p.x;
                        a.lat = p.y;
                        addresses.push_back(std::move(a));
                    }
            }
        }
    }
};

// The town is built outside the timing; 50 streets give 1000 edges and 20000 addresses, 500 give
// 10000 edges and 200000 addresses.
void BM_HouseNumbersGridTown(benchmark::State& state)
{
    GridTown town(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Fresh held-out list and stats each iteration, so results do not pile up across passes.
        std::vector<AddressPoint> heldOut;
        HouseNumberStats stats;
        auto ranges = NetworkHouseNumbers(town.network, town.addresses, &heldOut, &stats);
        benchmark::DoNotOptimize(ranges.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(town.addresses.size()));
    state.counters["edges"] = static_cast<double>(town.network.edges.size());
}
BENCHMARK(BM_HouseNumbersGridTown)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_HouseNumbersParisTrocadero(benchmark::State& state)
{
    const auto shared = tvtest::SharedDataDir();
    geoimport::RoadNetwork network;
    std::vector<AddressPoint> addresses;
    AddressReadStats read;
    // Short-circuits: with no shared directory nothing is read, and a failed graph read skips the
    // address read.
    if (shared.empty() ||
        !geoimport::ReadGraphMlFile((shared / "roads/paris-trocadero-drive.graphml").string(), network) ||
        !ReadBanAddresses((shared / "addresses/ban-75-paris.csv.gz").string(), addresses, read)) {
        state.SkipWithError("../shared/data absent: no Paris addresses");
        return;
    }
    // Graph and addresses are read once above; only the numbering is timed.
    for (auto _ : state) {
        std::vector<AddressPoint> heldOut;
        HouseNumberStats stats;
        auto ranges = NetworkHouseNumbers(network, addresses, &heldOut, &stats);
        benchmark::DoNotOptimize(ranges.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(addresses.size()));
}
BENCHMARK(BM_HouseNumbersParisTrocadero)->Unit(benchmark::kMillisecond);

// Times the whole read of the gzipped Paris address file per iteration; the item count is the row
// count the last read reports.
void BM_ReadBanParis(benchmark::State& state)
{
    const auto shared = tvtest::SharedDataDir();
    if (shared.empty()) {
        state.SkipWithError("../shared/data absent: no Paris addresses");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<AddressPoint> addresses;
        AddressReadStats read;
        ReadBanAddresses((shared / "addresses/ban-75-paris.csv.gz").string(), addresses, read);
        rows = read.rows;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows));
}
BENCHMARK(BM_ReadBanParis)->Unit(benchmark::kMillisecond);

} // namespace
