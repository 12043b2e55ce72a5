// The search on the main roads of France (motorway to secondary, OSM 2021),
// read from the open data into one graph, warm, one core: Lille to
// Marseille and Paris to Lyon, fastest and shortest, with the reference
// Dijkstra's time on the same graph, the edges settled, equal costs and the
// peak memory. The data file is TV_ROUTE_ROADS, else ../shared/data.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "routing/core/RouteGraph.h"
#include "routing/reference/ReferenceDijkstra.h"
#include "tests/support/RouteTestMap.h"
#include "tools/geoimport/RoadImport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the peak resident size of the whole process so far, so a later benchmark also counts
// memory taken by earlier ones and by the shared load; on Linux ru_maxrss is in kilobytes, so
// dividing by 1024 gives megabytes.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Speed class and flags by road class, as the demo map files them.
void Classify(const geoimport::RoadEdge& e, mapbuilder::RoadSpec& r)
{
    const std::string& h = e.highway;
    const bool motorway = h.rfind("motorway", 0) == 0;
    const bool link = h.find("_link") != std::string::npos;
    // The link test comes first, so "motorway_link" gets the link byte 0x40 yet still takes the
    // Motorway flag below, because motorway matches any highway value that starts with "motorway";
    // any class not named here falls to 0x30.
    r.classByte = link ? 0x40 : motorway ? 0x70 : h == "trunk" ? 0x60 : h == "primary" ? 0x50
                  : h == "secondary" ? 0x40 : 0x30;
    if (motorway) r.flags |= RoadFlag::Motorway;
}

// Holds the one loaded network, the seconds its read took, and the reason it could not be loaded.
struct National {
    RoadSegmentArrays arrays;
    double readSeconds = 0;
    std::string why; // empty when loaded
};

National& Load()
{
    // The static lambda runs only once, on the first call, so every benchmark shares one read; a
    // failure is kept too, and each later benchmark skips with the same message.
    static National n = [] {
        National out;
        const char* env = std::getenv("TV_ROUTE_ROADS");
        const std::string path =
            env ? env : TV_SOURCE_DIR "/../shared/data/roads/france-osm-2021/fr_osm2021_main_roads.geojsonl.gz";
        if (!std::filesystem::exists(path)) {
            out.why = "donn\xC3\xA9" "es absentes : " + path;
            return out;
        }
        const auto start = Clock::now();
        geoimport::RoadNetwork network;
        std::string error;
        if (!geoimport::ReadTileRoads(path, network, &error)) {
            out.why = "lecture impossible : " + error;
            return out;
        }
        std::vector<mapbuilder::RoadSpec> specs;
        int32_t id = 1;
        for (const geoimport::RoadEdge& e : network.edges) {
            // Edges with fewer than two points or more than 65535 points are dropped, and they
            // take no id.
            if (e.points.size() < 2 || e.points.size() > 65535) continue;
            mapbuilder::RoadSpec r = routetest::Way(id++, static_cast<float>(e.points.front().x),
                                                    static_cast<float>(e.points.front().y),
                                                    static_cast<float>(e.points.back().x),
                                                    static_cast<float>(e.points.back().y),
                                                    static_cast<float>(e.lengthMetres), true, !e.oneway);
            // Whatever Way put in x and y is replaced by every point of the edge, narrowed to
            // float.
            r.x.clear();
            r.y.clear();
            for (const geoimport::Point& p : e.points) {
                r.x.push_back(static_cast<float>(p.x));
                r.y.push_back(static_cast<float>(p.y));
            }
            Classify(e, r);
            specs.push_back(std::move(r));
        }
        network.edges.clear();
        // All roads go into a single array, which is why Nearest looks only at arrays[0].
        out.arrays.push_back(routetest::MakeSegments(specs));
        out.readSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        return out;
    }();
    return n;
}

// The segment nearest a point (its first point), two-way preferred.
int32_t Nearest(const National& n, float x, float y)
{
    double best = 1e30;
    // Ids start at 1, so a result of 0 means no segment with the low bit of endByte set was found.
    int32_t id = 0;
    for (const RoadSegment& s : n.arrays[0]) {
        // The x gap is scaled by the cosine of the scaled y before squaring, and no square root is
        // taken since only the order of distances matters.
        const double dx = (s.X()[0] - x) * std::cos(y * 0.0174533), dy = s.Y()[0] - y;
        const double d = dx * dx + dy * dy;
        if (d < best && (s.endByte & 1)) {
            best = d;
            id = s.id;
        }
    }
    return id;
}

// Mode 1 is the fastest route and mode 0 the shortest, as the names of the cases below show.
void NationalRoute(benchmark::State& state, float x1, float y1, float x2, float y2, int mode)
{
    National& n = Load();
    if (!n.why.empty()) {
        state.SkipWithError(n.why.c_str());
        return;
    }
    // The graph is built and timed once outside the loop, so the measured iterations time only
    // FindRoute.
    auto start = Clock::now();
    CRouteGraph graph;
    graph.Build(n.arrays, mode, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    const double buildSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const RouteEnds ends{Nearest(n, x1, y1), true, 0.5f, true, Nearest(n, x2, y2), true, 0.5f, true, false};
    std::vector<float> polyline;
    int error = 0;
    // polyline and error are reused, so the reported error comes from the last iteration.
    for (auto _ : state) {
        int count = 0;
        graph.FindRoute(ends, count, &polyline, nullptr, error, nullptr);
    }
    // The reference search runs once on the same graph after the timed loop, and is timed on its
    // own.
    const CReferenceNetwork reference(graph);
    start = Clock::now();
    const ReferenceResult ref = reference.Run(ends);
    const double referenceSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["read_s"] = n.readSeconds;
    state.counters["build_s"] = buildSeconds;
    state.counters["reference_s"] = referenceSeconds;
    state.counters["error"] = error;
    // LastRouteCost is read as metres in mode 0 and seconds in mode 1; the counter for the other
    // mode is -1.
    state.counters["km"] = mode == 0 ? graph.LastRouteCost() / 1000 : -1;
    state.counters["minutes"] = mode == 1 ? graph.LastRouteCost() / 60 : -1;
    state.counters["edges"] = graph.EdgeCount();
    state.counters["settled"] = static_cast<double>(graph.LastPopCount());
    // Set to 1 only when the reference reached the end and its cost equals the graph's exactly.
    state.counters["same_cost"] = ref.reached && ref.cost == graph.LastRouteCost() ? 1 : 0;
    state.counters["peak_MB"] = PeakMegabytes();
}

// Coordinates are given x then y, start first; each case runs exactly three iterations.
BENCHMARK_CAPTURE(NationalRoute, LilleMarseille_rapide, 3.0573f, 50.6292f, 5.3698f, 43.2965f, 1)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NationalRoute, LilleMarseille_court, 3.0573f, 50.6292f, 5.3698f, 43.2965f, 0)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NationalRoute, ParisLyon_rapide, 2.3522f, 48.8566f, 4.8357f, 45.7640f, 1)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NationalRoute, ParisLyon_court, 2.3522f, 48.8566f, 4.8357f, 45.7640f, 0)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
