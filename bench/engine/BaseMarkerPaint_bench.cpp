// The map of Paris (1280 x 1024, the real demo map) painted with a contact
// base of 1,000,000 companies at real Paris addresses over it, as the
// program holds them (records of a kilobyte, sorted by name, sorted into the
// map's cells with their looks kept), against the same view without them:
// each iteration paints both, warm, the view moved 200 pixels to one side or
// back from one iteration to the next (each paint a layout of its own), and
// the counters give their times and ratio; again_ms is the view with them
// painted once more where it stands (a pan's release after its last frame).
// At 500 m and 1 Km across 100 pixels nearly all of them are in view.
#include "bench/engine/RealDemoMap.h"
#include "bench/support/BenchStatistics.h"
#include "mapengine/style/MapFormat.h"
#include "shell/viewcore/hover/ContactBaseMarkers.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/TestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// count companies spread over the addresses in their order, one in ten
// placed on its street, then sorted by name as a load leaves them.
std::vector<ContactBaseRecord> Companies(const std::vector<francemap::AddressPoint>& points, int count)
{
    std::vector<ContactBaseRecord> records(static_cast<std::size_t>(count));
    const double step = static_cast<double>(points.size()) / count;
    for (int i = 0; i < count; ++i) {
        ContactBaseRecord& r = records[static_cast<std::size_t>(i)];
        const auto& p = points[static_cast<std::size_t>(i * step)];
        std::snprintf(r.name, sizeof r.name, "Soci\xE9t\xE9 %d", i);
        r.x = static_cast<float>(p.lon);
        r.y = static_cast<float>(p.lat);
        r.level = i % 10 == 0 ? 5 : 6;
        r.shown = 1;
    }
    std::sort(records.begin(), records.end(),
              [](const ContactBaseRecord& a, const ContactBaseRecord& b) { return std::strcmp(a.name, b.name) < 0; });
    return records;
}

// True, with the reason given to state, without the Paris address points.
bool SkippedWithoutAddresses(benchmark::State& state, const std::vector<francemap::AddressPoint>& points)
{
    if (points.empty())
        state.SkipWithError("no address points: ../shared/data/addresses/ban-75-paris.csv.gz is missing");
    return points.empty();
}

double PaintMs(tvtest::MapFolderEngine& v, const tvtest::MapView& view)
{
    const auto start = std::chrono::steady_clock::now();
    v.Paint(view);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Range 0: the width of 100 pixels in metres; range 1: the companies.
void BM_ParisBaseWithAndWithout(benchmark::State& state)
{
    if (benchmap::SkippedWithoutDemoMap(state))
        return;
    const std::vector<francemap::AddressPoint>& points = benchmap::ParisAddresses();
    if (SkippedWithoutAddresses(state, points))
        return;
    const tvtest::MapView view = {"Generale", 0, 2.345f, 48.86f, static_cast<float>(state.range(0)) / 100};
    tvtest::MapFolderEngine v(benchmap::MapFolder(), view.sheet, benchmap::kWidth, benchmap::kHeight);
    if (!v.Ok()) {
        state.SkipWithError("the view does not open");
        return;
    }
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(Companies(points, static_cast<int>(state.range(1))));
    CContactBaseMarkers markers;
    markers.SetBase(&base);
    // As the program hands a base on: sorted into cells ahead of the paint.
    CMarkerGrid grid;
    grid.Update(markers, markers.GetMarkerCount());
    v.Engine().TakeContactGrid(std::move(grid));
    v.Engine().SetContactBaseMarkers(&markers);
    // Warm: cells loaded, surfaces triangulated, marker texture made, both ways.
    v.Paint(view);
    v.Engine().WaitForSurfaceTriangles();
    base.displayEnabled = false;
    v.Paint(view);
    // 200 pixels east, in degrees of longitude at Paris (73.3 km a degree).
    tvtest::MapView moved = view;
    moved.x += 200 * view.scale / 73300;
    v.Paint(moved);
    std::vector<double> plain, marked, again;
    for (auto _ : state) {
        const bool markersFirst = plain.size() % 2 == 1;
        const tvtest::MapView& at = plain.size() % 2 == 1 ? moved : view;
        for (const bool shown : {markersFirst, !markersFirst}) {
            base.displayEnabled = shown;
            (shown ? marked : plain).push_back(PaintMs(v, at));
        }
        base.displayEnabled = true;
        if (!markersFirst)
            again.push_back(PaintMs(v, at));
    }
    const double median = benchstats::Median(marked), plainMedian = benchstats::Median(plain);
    state.counters["plain_ms"] = plainMedian;
    state.counters["markers_ms"] = median;
    state.counters["ratio"] = median / plainMedian;
    state.counters["again_ms"] = benchstats::Median(again);
    state.counters["again_ratio"] = benchstats::Median(again) / plainMedian;
}
BENCHMARK(BM_ParisBaseWithAndWithout)
    ->ArgNames({"width_m", "companies"})
    ->ArgsProduct({{500, 1000, 2000, 5000}, {1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// What a hand-over of the base costs the map, on its worker: the companies
// sorted into cells, the companies of each place linked, their looks read
// (range 0: the companies).
void BM_ParisBaseIntoTheMapsCells(benchmark::State& state)
{
    const std::vector<francemap::AddressPoint>& points = benchmap::ParisAddresses();
    if (SkippedWithoutAddresses(state, points))
        return;
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(Companies(points, static_cast<int>(state.range(0))));
    CContactBaseMarkers markers;
    markers.SetBase(&base);
    for (auto _ : state) {
        CMarkerGrid grid;
        grid.Update(markers, markers.GetMarkerCount());
        benchmark::DoNotOptimize(grid.Entries().data());
    }
}
BENCHMARK(BM_ParisBaseIntoTheMapsCells)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
