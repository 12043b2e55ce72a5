// Start-up to the first frame with the real demo map, France at 1280 x 1024
// as the program opens it. In process: the offscreen surface and context, the
// countries, sheets and layers of the map folder, the first full paint. As a
// new process: maprender doing the same and writing the frame, so that the
// one-time costs of a process (the GL driver, fontconfig, the first shader
// compilations) are counted as a start-up pays them.
#include "bench/engine/RealDemoMap.h"
#include "bench/support/SpawnTimer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr tvtest::MapView kFrance = {"Generale", 0, 2.6f, 46.5f, 1400};

using benchmap::MapFolder;
using benchmap::SkippedWithoutDemoMap;

void BM_StartUpInProcess(benchmark::State& state)
{
    if (SkippedWithoutDemoMap(state))
        return;
    for (auto _ : state) {
        auto v = std::make_unique<tvtest::MapFolderEngine>(MapFolder(), kFrance.sheet, kWidth, kHeight);
        if (!v->Ok()) {
            state.SkipWithError("the view does not open");
            break;
        }
        v->Paint(kFrance);
        state.PauseTiming(); // the engine's end is not start-up
        v.reset();
        state.ResumeTiming();
    }
}

// Runs maprender on the France view; its exit status.
int RunMapRender(const std::string& out)
{
    return benchstats::RunQuietly({TV_MAPRENDER_PATH, "--map", MapFolder(), "--format", "Format1-Generale.txt",
                                   "--center", "2.6,46.5", "--scale", "1400", "--size", "1280x1024", "--out", out});
}

void BM_StartUpProcess(benchmark::State& state)
{
    if (SkippedWithoutDemoMap(state))
        return;
    if (!std::filesystem::exists(TV_MAPRENDER_PATH)) {
        state.SkipWithError("maprender is not built");
        return;
    }
    const std::string out = std::filesystem::temp_directory_path() / "tv-startup-bench.bmp";
    for (auto _ : state) {
        if (RunMapRender(out) != 0) {
            state.SkipWithError("maprender failed");
            break;
        }
    }
    std::filesystem::remove(out);
}

BENCHMARK(BM_StartUpInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace
