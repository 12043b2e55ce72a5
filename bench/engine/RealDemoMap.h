#pragma once
// The real demo map for the engine benchmarks: $TV_DEMO_MAP or build/demo-map
// of the checkout (scripts/build-demo-map.sh), and the skip when it or EGL
// is missing; the address points of Paris for markers over it.
#include "tests/support/MapFolderView.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/AddressPoints.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace benchmap {

// The four reference views at 1280 x 1024: all of France, a région, the
// Hauts-de-Seine with their communes and the streets of Meudon; then France
// at the scale of its home view, the widest road map.
constexpr int kWidth = 1280, kHeight = 1024;

struct NamedView {
    const char* name;
    tvtest::MapView view;
};

constexpr NamedView kViews[] = {{"France", {"Generale", 0, 2.6f, 46.5f, 1400}},
                                {"Region", {"Generale", 0, 2.5f, 48.7f, 250}},
                                {"HautsDeSeine", {"Generale", 0, 2.24f, 48.85f, 30}},
                                {"Meudon", {"Rues", 0, 2.236f, 48.815f, 2.5f}},
                                {"FranceHome", {"Generale", 0, 2.6f, 46.5f, 2400}}};

// The address points of Paris (Base Adresse Nationale), read once; none
// without ../shared/data.
inline const std::vector<francemap::AddressPoint>& ParisAddresses()
{
    static const std::vector<francemap::AddressPoint> points = [] {
        std::vector<francemap::AddressPoint> read;
        francemap::AddressReadStats stats;
        // $TV_SHARED_DATA (a worktree lies elsewhere), else beside the checkout.
        const std::filesystem::path shared = tvtest::SharedDataDir();
        const std::filesystem::path ban =
            (shared.empty() ? std::filesystem::path(TV_SOURCE_DIR_DEFAULT) / "../shared/data" : shared) /
            "addresses/ban-75-paris.csv.gz";
        if (std::filesystem::exists(ban))
            francemap::ReadBanAddresses(ban.string(), read, stats);
        return read;
    }();
    return points;
}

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
