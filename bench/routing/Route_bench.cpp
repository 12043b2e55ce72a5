// Route computation, warm, one core.
// - RandomGrid/<side>: a side x side street grid with random lengths and
//   one-way streets, corner to corner: the search against the reference
//   Dijkstra on the same graph.
// - MapRoute/<case>/<mode>: the routes of TV_ROUTE_CASES
//   ("name=lon,lat>lon,lat;..."; by default Meudon to Saint-Germain-en-Laye,
//   Paris to Lyon, Lille to Marseille, Paris to Marseille and two routes
//   inside Paris) on the map folder TV_ROUTE_MAP (default: the build's demo
//   map), fastest and shortest, warm: selection, graph build and search
//   times, the selection and build over the search (prep_over_search),
//   edges settled, the reference's time on the same graph, equal costs, and
//   the process's peak memory. Min and median of five repetitions.
// - RouteAfterOpen/<case>: the routes inside Paris in a map opened just
//   before (its road cells not read yet), the leg alone timed.
// - RouteCommand: the whole `route` command, Paris to Marseille, as a new
//   process, beside another build of it named by $TV_ROUTE_BASELINE.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "routing/core/RouteGraph.h"
#include "routing/core/RouteLeg.h"
#include "routing/reference/ReferenceDijkstra.h"
#include "sources/geocoder/AddressDatabase.h"
#include "bench/support/BenchStatistics.h"
#include "bench/support/SpawnTimer.h"
#include "tests/support/RouteTestMap.h"
#include "tools/route/RouteEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<mapbuilder::RoadSpec> Grid(int side)
{
    std::mt19937 random(side);
    std::vector<mapbuilder::RoadSpec> roads;
    int id = 1;
    auto x = [](int i) { return 2.0f + 0.001f * static_cast<float>(i); };
    auto y = [](int j) { return 46.0f + 0.001f * static_cast<float>(j); };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            for (int dir = 0; dir < 2; ++dir) {
                const int i2 = i + (dir == 0), j2 = j + (dir == 1);
                if (i2 >= side || j2 >= side) continue;
                const bool oneWay = random() % 5 == 0;
                auto r = routetest::Way(id++, x(i), y(j), x(i2), y(j2), static_cast<float>(60 + random() % 80), true,
                                        !oneWay);
                r.classByte = static_cast<uint8_t>((3 + random() % 3) << 4);
                roads.push_back(r);
            }
    return roads;
}

void RandomGrid(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    RoadSegmentArrays arrays{routetest::MakeSegments(Grid(side))};
    CRouteGraph graph;
    graph.Build(arrays, kFastest, 130, 18, 0.8f, 0.5f, 0.65f, 10, 90, 40, RoadFlag::Cars, nullptr);
    RouteEnds ends{1, true, 0.5f, true, static_cast<int32_t>(arrays[0].back().id), true, 0.5f, true, false};
    std::vector<float> polyline;
    const CReferenceNetwork reference(graph);
    double referenceSeconds = 0;
    bool same = true;
    for (auto _ : state) {
        int count = 0, error = 0;
        graph.FindRoute(ends, count, &polyline, nullptr, error, nullptr);
        state.PauseTiming();
        const auto start = Clock::now();
        const ReferenceResult ref = reference.Run(ends);
        referenceSeconds += Seconds(start);
        same = same && error == 0 && ref.reached && ref.cost == graph.LastRouteCost();
        state.ResumeTiming();
    }
    state.counters["edges"] = graph.EdgeCount();
    state.counters["settled"] = static_cast<double>(graph.LastPopCount());
    state.counters["reference_ms"] = 1000.0 * referenceSeconds / static_cast<double>(state.iterations());
    state.counters["same_cost"] = same ? 1 : 0;
}
BENCHMARK(RandomGrid)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

struct RouteCase {
    std::string name;
    float x1, y1, x2, y2;
};

std::vector<RouteCase> Cases()
{
    const char* env = std::getenv("TV_ROUTE_CASES");
    const std::string text = env ? env
                                 : "Meudon-SaintGermain=2.2378,48.8129>2.0934,48.8981;"
                                   "Paris-Lyon=2.3522,48.8566>4.8357,45.7640;"
                                   "Lille-Marseille=3.0573,50.6292>5.3698,43.2965;"
                                   "Paris-Marseille=2.3522,48.8566>5.3698,43.2965;"
                                   "Paris-Bercy=2.3470,48.8530>2.3780,48.8400;"
                                   "Paris-LaDefense=2.3690,48.8530>2.2360,48.8920";
    std::vector<RouteCase> cases;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        RouteCase c;
        char name[64] = {};
        if (std::sscanf(item.c_str(), "%63[^=]=%f,%f>%f,%f", name, &c.x1, &c.y1, &c.x2, &c.y2) == 5) {
            c.name = name;
            cases.push_back(c);
        }
    }
    return cases;
}

std::string MapFolder()
{
    const char* env = std::getenv("TV_ROUTE_MAP");
    return env ? env : TV_BUILD_DIR "/demo-map";
}

CAddressDatabase* Map()
{
    static std::unique_ptr<CAddressDatabase> db = [] {
        auto d = std::make_unique<CAddressDatabase>();
        if (!d->Open(MapFolder())) d.reset();
        return d;
    }();
    return db.get();
}

void MapRoute(benchmark::State& state, RouteCase c, int mode)
{
    CAddressDatabase* db = Map();
    if (!db) {
        state.SkipWithError("pas de carte : TV_ROUTE_MAP ou le dossier demo-map du build");
        return;
    }
    RouteOptions options;
    options.mode = mode;
    RoutePoint from, to;
    if (!routetool::PlaceRouteEnd(db->Geocoder(), c.x1, c.y1, options, from) ||
        !routetool::PlaceRouteEnd(db->Geocoder(), c.x2, c.y2, options, to)) {
        state.SkipWithError("aucune route pr\xC3\xA8s d'une extr\xC3\xA9mit\xC3\xA9 sur cette carte");
        return;
    }
    RouteLegStats stats;
    double referenceSeconds = 0;
    bool same = true;
    RouteLegHooks hooks;
    hooks.searched = [&](const CRouteGraph& graph, const RouteEnds& ends) {
        const CReferenceNetwork reference(graph); // its own arrays, not timed
        const auto start = Clock::now();
        const ReferenceResult ref = reference.Run(ends);
        referenceSeconds += Seconds(start);
        same = same && (ref.reached ? ref.cost == graph.LastRouteCost() : graph.LastRouteCost() < 0);
    };
    // Stage times are means over the iterations.
    RouteLegStats sum;
    int error = 0;
    for (auto _ : state) {
        CRouteResult result;
        std::vector<float> polyline;
        error = ComputeRouteLeg(db->Geocoder(), from, to, options, result, polyline, nullptr, hooks, &stats);
        if (error != kRouteOk) break;
        sum.selectionSeconds += stats.selectionSeconds;
        sum.buildSeconds += stats.buildSeconds;
        sum.mainNetworkSeconds += stats.mainNetworkSeconds;
        sum.searchSeconds += stats.searchSeconds;
    }
    if (error != kRouteOk) {
        state.SkipWithError(("la carte ne relie pas ces points (erreur " + std::to_string(error) + ")").c_str());
        return;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["selection_s"] = sum.selectionSeconds / runs;
    state.counters["build_s"] = sum.buildSeconds / runs;
    state.counters["main_network_s"] = sum.mainNetworkSeconds / runs;
    state.counters["search_s"] = sum.searchSeconds / runs;
    state.counters["prep_over_search"] = (sum.selectionSeconds + sum.buildSeconds) / sum.searchSeconds;
    state.counters["reference_s"] = referenceSeconds / runs;
    state.counters["segments"] = static_cast<double>(stats.segments);
    state.counters["edges"] = stats.edges;
    state.counters["settled"] = static_cast<double>(stats.pops);
    state.counters["same_cost"] = same ? 1 : 0;
    state.counters["peak_MB"] = PeakMegabytes();
}

// A leg in a map opened just before it, as the first route after the map
// opens: the road cells are read by the selection.
void RouteAfterOpen(benchmark::State& state, RouteCase c)
{
    RouteOptions options;
    RouteLegStats stats;
    int error = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CAddressDatabase>();
        RoutePoint from, to;
        const bool placed = db->Open(MapFolder()) && routetool::PlaceRouteEnd(db->Geocoder(), c.x1, c.y1, options, from) &&
                            routetool::PlaceRouteEnd(db->Geocoder(), c.x2, c.y2, options, to);
        state.ResumeTiming();
        if (!placed) {
            state.SkipWithError("pas de carte, ou aucune route pr\xC3\xA8s d'une extr\xC3\xA9mit\xC3\xA9");
            return;
        }
        CRouteResult result;
        std::vector<float> polyline;
        error = ComputeRouteLeg(db->Geocoder(), from, to, options, result, polyline, nullptr, {}, &stats);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["error"] = error;
    state.counters["selection_s"] = stats.selectionSeconds;
    state.counters["build_s"] = stats.buildSeconds;
    state.counters["main_network_s"] = stats.mainNetworkSeconds;
    state.counters["search_s"] = stats.searchSeconds;
    state.counters["segments"] = static_cast<double>(stats.segments);
}

// The whole command as a user runs it: opening, placing, the leg, the road
// book, the process's end. With $TV_ROUTE_BASELINE naming another build of
// the command, each run starts that one too, just before, so that both
// figures come from the same moments of a loaded machine.
void RouteCommand(benchmark::State& state)
{
    const char* baseline = std::getenv("TV_ROUTE_BASELINE");
    const std::vector<std::string> ends = {MapFolder(), "2.3522,48.8566", "5.3698,43.2965"};
    auto run = [&](const std::string& program) {
        std::vector<std::string> args = {program};
        args.insert(args.end(), ends.begin(), ends.end());
        return benchstats::SecondsToRun(args);
    };
    double baselineSeconds = 0, seconds = 0;
    for (auto _ : state) {
        const double before = baseline ? run(baseline) : 0;
        const double now = run(TV_ROUTE_PROGRAM);
        if (now < 0 || before < 0) {
            state.SkipWithError("la commande route a \xC3\xA9" "chou\xC3\xA9 (carte absente ?)");
            return;
        }
        state.SetIterationTime(now);
        seconds += now;
        baselineSeconds += before;
    }
    if (baseline) {
        state.counters["baseline_s"] = baselineSeconds / static_cast<double>(state.iterations());
        state.counters["x_baseline"] = seconds / baselineSeconds;
    }
}
BENCHMARK(RouteCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](auto* b) {
    benchstats::MinAndMedian(b, 5);
});

const bool registered = [] {
    for (const RouteCase& c : Cases()) {
        for (int mode : {kFastest, kShortest})
            benchstats::MinAndMedian(
                benchmark::RegisterBenchmark(
                    (std::string("MapRoute/") + c.name + (mode == kFastest ? "/rapide" : "/court")).c_str(), MapRoute,
                    c, mode)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2),
                5);
        if (c.name.rfind("Paris-", 0) == 0 && std::hypot(c.x2 - c.x1, c.y2 - c.y1) < 0.3)
            benchstats::MinAndMedian(
                benchmark::RegisterBenchmark((std::string("RouteAfterOpen/") + c.name).c_str(), RouteAfterOpen, c)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1),
                5);
    }
    return true;
}();

} // namespace
