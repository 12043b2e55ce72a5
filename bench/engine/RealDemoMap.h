#pragma once
// The real demo map for the engine benchmarks: $TV_DEMO_MAP or build/demo-map
// of the checkout (scripts/build-demo-map.sh), and the skip when it or EGL
// is missing.
#include "tests/support/MapFolderView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace benchmap {

inline std::string MapFolder()
{
    return tvtest::DemoMapFolder(std::string(TV_SOURCE_DIR_DEFAULT) + "/build/demo-map");
}

// True (the benchmark skipped with the reason) without EGL or the map.
inline bool SkippedWithoutDemoMap(benchmark::State& state)
{
    if (!CEglOffscreenSurface::IsAvailable()) {
        state.SkipWithError("no EGL offscreen context");
        return true;
    }
    if (MapFolder().empty()) {
        state.SkipWithError("no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)");
        return true;
    }
    return false;
}

} // namespace benchmap
