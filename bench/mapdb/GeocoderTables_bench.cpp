// Loading the geocoder's tables of the real demo map (scripts/build-demo-map.sh,
// or the folder named by TV_DEMO_MAP) as the geocoder loads them at start:
// the area layers with the light parser (extents and anchors only), the
// unit, name, level, post-code and boundary tables whole.
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string DemoFrance()
{
    const char* env = std::getenv("TV_DEMO_MAP");
    return (env ? std::string(env) : std::string(TV_SOURCE_DIR_DEFAULT) + "/build/demo-map") + "/Pays/France/";
}

// Arg: the layer id; areas (1-5) light, the others whole.
void BM_LoadGeocoderTable(benchmark::State& state)
{
    const std::string folder = DemoFrance();
    if (!std::filesystem::is_directory(folder)) {
        state.SkipWithError("no demo map (scripts/build-demo-map.sh)");
        return;
    }
    const int id = static_cast<int>(state.range(0));
    CMapCountry france;
    france.Open(folder.c_str(), 0);
    for (auto _ : state) {
        CMapLayer layer(id);
        if (!layer.OpenForCountry(&france)) {
            state.SkipWithError("layer absent");
            return;
        }
        benchmark::DoNotOptimize(id <= 5 ? layer.LoadAllCellsLight() : layer.LoadAllCells());
    }
}
BENCHMARK(BM_LoadGeocoderTable)
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(9)->Arg(10)->Arg(14)->Arg(16)->Arg(17)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
