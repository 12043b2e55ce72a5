// The map of Paris (1280 x 1024, the real demo map) painted with 20,000
// companies of a contact base and 100,000 clients of a sales folder over it,
// at real Paris addresses, against the same view without them, in one run:
// each iteration paints both and the counters give their times and ratio.
// The scales are those of the toolbar's list, from 25 m to 500 km across
// 100 pixels: from a street where a few markers show to the whole country
// where all of them fall in a few pixels.
#include "bench/engine/RealDemoMap.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/style/MapFormat.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/AddressPoints.h"

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Markers at real addresses taken at random (a fixed seed), of the levels a
// located base has: mostly the number, some the street, a few the town.
class AddressMarkers : public IMapMarkerSource {
public:
    AddressMarkers(int count, unsigned seed)
    {
        const auto& points = benchmap::ParisAddresses();
        if (points.empty())
            return;
        std::mt19937 random(seed);
        std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
        std::discrete_distribution<int> level({0, 0, 0, 0, 4, 20, 76});
        m_markers.resize(static_cast<size_t>(count));
        for (Marker& m : m_markers) {
            const auto& p = points[pick(random)];
            m.x = static_cast<float>(p.lon);
            m.y = static_cast<float>(p.lat);
            m.level = level(random);
            m.name = "Soci\xE9t\xE9";
            m.value = 1000;
        }
    }
    bool IsShown() const override { return shown; }
    int GetMarkerCount() const override { return static_cast<int>(m_markers.size()); }
    bool GetMarker(int index, Marker& out) const override
    {
        out = m_markers[static_cast<size_t>(index)];
        return true;
    }
    // As the program's sources: the folder's clients have a stamp, the
    // contact base's companies none.
    uint64_t GetGeneration() const override { return generation; }
    bool shown = true;
    uint64_t generation = 0;

private:
    std::vector<Marker> m_markers;
};

constexpr tvtest::MapView kParis = {"Generale", 0, 2.335f, 48.857f, 10};

double PaintSeconds(tvtest::MapFolderEngine& v, const tvtest::MapView& view)
{
    const auto start = std::chrono::steady_clock::now();
    v.Paint(view);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Range 0: the width of 100 pixels in metres.
void BM_ParisWithAndWithoutMarkers(benchmark::State& state)
{
    tvtest::MapView view = kParis;
    view.scale = static_cast<float>(state.range(0)) / 100;
    state.SetLabel("20,000 companies + 100,000 clients over Paris, 100 px = " + std::to_string(state.range(0)) +
                   " m");
    if (benchmap::SkippedWithoutDemoMap(state))
        return;
    tvtest::MapFolderEngine v(benchmap::MapFolder(), kParis.sheet, benchmap::kWidth, benchmap::kHeight);
    CMapFormat* format = v.Ok() ? v.Engine().FindFormat(v.Engine().GetFormatId()) : nullptr;
    if (!format) {
        state.SkipWithError("the view does not open");
        return;
    }
    format->showClients = 1;
    AddressMarkers companies(20000, 1), clients(100000, 2);
    clients.generation = 1;
    if (companies.GetMarkerCount() == 0) {
        state.SkipWithError("no address points: ../shared/data/addresses/ban-75-paris.csv.gz is missing");
        return;
    }
    v.Engine().SetContactBaseMarkers(&companies);
    v.Engine().SetClientMarkers(&clients);
    auto show = [&](bool on) { companies.shown = clients.shown = on; };
    // Warm: cells loaded, surfaces triangulated, marker texture made.
    show(true);
    v.Paint(view);
    v.Engine().WaitForSurfaceTriangles();
    double plain = 0, marked = 0;
    for (auto _ : state) {
        show(false);
        plain += PaintSeconds(v, view);
        show(true);
        marked += PaintSeconds(v, view);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n * 1000;
    state.counters["markers_ms"] = marked / n * 1000;
    state.counters["ratio"] = plain > 0 ? marked / plain : 0;
    state.counters["marker_draws"] = v.Engine().GetMarkerDrawCount();
}

BENCHMARK(BM_ParisWithAndWithoutMarkers)
    ->ArgName("width_m")
    ->Arg(25)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(2);

} // namespace
