// The national road network of the demo map: reading the 2021 main-road file
// (GeoJSON text sequence, gzip), joining its lines into segments, and writing
// the road layers (sides from a constant town). Skipped without the shared data.
#include <benchmark/benchmark.h>

#include "tests/support/TestSupport.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TileNetwork.h"
#include "tools/geoimport/RoadImport.h"

using namespace francemap;

namespace {

std::string MainRoadFile()
{
    const auto shared = tvtest::SharedDataDir();
    return shared.empty() ? std::string() : (shared / "roads/france-osm-2021/fr_osm2021_main_roads.geojsonl.gz").string();
}

// The lines, read once for the benchmarks that start from them.
const geoimport::RoadNetwork* Lines()
{
    static geoimport::RoadNetwork lines;
    static bool read = !MainRoadFile().empty() && geoimport::ReadTileRoadLines(MainRoadFile(), lines, nullptr);
    return read ? &lines : nullptr;
}

void BM_ReadMainRoadLines(benchmark::State& state)
{
    if (MainRoadFile().empty()) {
        state.SkipWithError("../shared/data absent");
        return;
    }
    size_t lines = 0;
    for (auto _ : state) {
        geoimport::RoadNetwork net;
        geoimport::ReadTileRoadLines(MainRoadFile(), net, nullptr);
        lines = net.edges.size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadMainRoadLines)->Unit(benchmark::kSecond)->Iterations(1);

void BM_JoinMainRoads(benchmark::State& state)
{
    const geoimport::RoadNetwork* lines = Lines();
    if (!lines) {
        state.SkipWithError("../shared/data absent");
        return;
    }
    TileNetworkStats stats;
    for (auto _ : state) {
        stats = {};
        benchmark::DoNotOptimize(JoinTileNetworks({lines}, {}, &stats));
    }
    state.counters["segments"] = double(stats.segments);
}
BENCHMARK(BM_JoinMainRoads)->Unit(benchmark::kSecond)->Iterations(2);

void BM_MainRoadLayers(benchmark::State& state)
{
    const geoimport::RoadNetwork* lines = Lines();
    if (!lines) {
        state.SkipWithError("../shared/data absent");
        return;
    }
    const geoimport::RoadNetwork joined = JoinTileNetworks({lines});
    for (auto _ : state) {
        StreetPools pools;
        benchmark::DoNotOptimize(BuildRoadLayers(joined, pools, [](const geoimport::Point&) { return 1; }));
    }
    state.counters["segments"] = double(joined.edges.size());
}
BENCHMARK(BM_MainRoadLayers)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
