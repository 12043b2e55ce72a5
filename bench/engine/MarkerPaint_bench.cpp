// The map of Paris at 10 m a pixel (1280 x 1024, the real demo map) painted
// with 20,000 companies of a contact base and 100,000 clients of a sales
// folder over it, at real Paris addresses, against the same view without
// them, in one run: each iteration paints both and the counters give their
// times and ratio.
#include "bench/engine/RealDemoMap.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/style/MapFormat.h"
#include "tools/francemap/AddressPoints.h"

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

namespace {

// The address points of Paris (Base Adresse Nationale), read once.
const std::vector<francemap::AddressPoint>& ParisAddresses()
{
    static const std::vector<francemap::AddressPoint> points = [] {
        std::vector<francemap::AddressPoint> read;
        francemap::AddressReadStats stats;
        const std::filesystem::path ban =
            std::filesystem::path(TV_SOURCE_DIR_DEFAULT) / "../shared/data/addresses/ban-75-paris.csv.gz";
        if (std::filesystem::exists(ban))
            francemap::ReadBanAddresses(ban.string(), read, stats);
        return read;
    }();
    return points;
}

// Markers at real addresses taken at random (a fixed seed), of the levels a
// located base has: mostly the number, some the street, a few the town.
class AddressMarkers : public IMapMarkerSource {
public:
    AddressMarkers(int count, unsigned seed)
    {
        const auto& points = ParisAddresses();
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
    bool shown = true;

private:
    std::vector<Marker> m_markers;
};

constexpr tvtest::MapView kParis = {"Generale", 0, 2.335f, 48.857f, 10};

double PaintSeconds(tvtest::MapFolderEngine& v)
{
    const auto start = std::chrono::steady_clock::now();
    v.Paint(kParis);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ParisWithAndWithoutMarkers(benchmark::State& state)
{
    state.SetLabel("20,000 companies + 100,000 clients over Paris at 10 m/px");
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
    if (companies.GetMarkerCount() == 0) {
        state.SkipWithError("no address points: ../shared/data/addresses/ban-75-paris.csv.gz is missing");
        return;
    }
    v.Engine().SetContactBaseMarkers(&companies);
    v.Engine().SetClientMarkers(&clients);
    auto show = [&](bool on) { companies.shown = clients.shown = on; };
    // Warm: cells loaded, surfaces triangulated, marker texture made.
    show(true);
    v.Paint(kParis);
    v.Engine().WaitForSurfaceTriangles();
    double plain = 0, marked = 0;
    for (auto _ : state) {
        show(false);
        plain += PaintSeconds(v);
        show(true);
        marked += PaintSeconds(v);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n * 1000;
    state.counters["markers_ms"] = marked / n * 1000;
    state.counters["ratio"] = plain > 0 ? marked / plain : 0;
    state.counters["marker_draws"] = v.Engine().GetMarkerDrawCount();
}

BENCHMARK(BM_ParisWithAndWithoutMarkers)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
