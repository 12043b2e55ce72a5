// The window's thread's longest wait for the heap while triangulation
// workers run. Every thread shares glibc's one arena (and its lock); the
// workers allocate and free in the tessellator all the time. Each case runs
// the workers at one priority while this thread does frames of allocations
// and frees (as a paint does), a short pause between them, and takes the
// longest frame. Cases alternate round by round after a warm round.
// The price, on the real demo map: a first visit of France by a new engine,
// painted frame after frame until its areas' triangles are all in, with the
// engine's workers at their priority and moved to the others.
// $TV_BENCH_LOADED="A,B": this process on cores A and B, a busy loop (a shell
// of its own, not a fork sharing our pages) on each.
#include "bench/engine/RealDemoMap.h"
#include "bench/support/BusyCores.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/SurfaceTessellator.h"
#include "mapengine/engine/TriangulationWorkers.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Policy {
    const char* name;
    int policy;
    int nice;
};

const Policy kPolicies[] = {
    {"idle_class", SCHED_IDLE, 0},
    {"nice10", SCHED_OTHER, 10},
    {"workers_nice", SCHED_OTHER, CTriangulationWorkers::kNice},
};

// A coastline-like ring of many vertices with small square holes.
SurfaceRings Area()
{
    SurfaceRings r;
    constexpr int kOuter = 4000;
    for (int i = 0; i < kOuter; ++i) {
        const double a = 2 * M_PI * i / kOuter;
        const double radius = 1000 + 120 * std::sin(7 * a) + 30 * std::sin(53 * a);
        r.x.push_back(static_cast<float>(radius * std::cos(a)));
        r.y.push_back(static_cast<float>(radius * std::sin(a)));
    }
    r.counts.push_back(kOuter);
    for (int gx = -5; gx < 5; ++gx)
        for (int gy = -5; gy < 5; ++gy) {
            const float x = gx * 100.f + 10, y = gy * 100.f + 10;
            r.x.insert(r.x.end(), {x, x + 40, x + 40, x});
            r.y.insert(r.y.end(), {y, y, y + 40, y + 40});
            r.counts.push_back(4);
        }
    r.first = 0;
    return r;
}

// Triangulates the area over and over at the policy until stopped, the
// job's input copied and freed each time as a worker's is.
void Worker(const Policy& p, const SurfaceRings& area, const std::atomic<bool>& stop, std::atomic<int>& done)
{
    sched_param param{};
    pthread_setschedparam(pthread_self(), p.policy, &param);
    if (p.policy == SCHED_OTHER)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), p.nice);
    while (!stop.load(std::memory_order_relaxed)) {
        const SurfaceRings job = area;
        benchmark::DoNotOptimize(TessellateRings(job));
        done.fetch_add(1, std::memory_order_relaxed);
    }
}

// The rounds measured after the warm one: $TV_HEAPWAIT_ROUNDS, else the
// benchmark's own.
int Rounds(std::int64_t registered)
{
    const char* rounds = std::getenv("TV_HEAPWAIT_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : static_cast<int>(registered);
}

constexpr int kCases = std::size(kPolicies);

// Every policy measured once a round, each first in turn; round 0 warms
// every side and is not kept.
template <class Measure>
auto Alternated(int rounds, Measure measure)
{
    std::vector<std::vector<decltype(measure(kPolicies[0]))>> runs(kCases);
    for (int round = 0; round <= rounds; ++round)
        for (int k = 0; k < kCases; ++k) {
            const int c = (k + round) % kCases;
            auto figures = measure(kPolicies[c]);
            if (round > 0)
                runs[c].push_back(figures);
        }
    return runs;
}

template <class Figure>
double MedianOf(const std::vector<Figure>& runs, double Figure::*field)
{
    std::vector<double> v;
    for (const Figure& f : runs)
        v.push_back(f.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double longestFrameMs = 0, medianFrameMs = 0, jobsPerSecond = 0;
};

// Frames of allocations past the thread's own cache (many sizes, many
// blocks), each freed before the next pause: the longest and the median.
Figures Frames(double seconds)
{
    std::vector<void*> blocks(3000);
    std::vector<double> frames;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = std::malloc(24 + (i * 37) % 2000);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        for (void* b : blocks)
            std::free(b);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    std::sort(frames.begin(), frames.end());
    return {frames.back(), frames[frames.size() / 2], 0};
}

// The frames beside four workers at the policy, and the areas they
// triangulated meanwhile (the price of a lower priority).
Figures Case(const Policy& p, const SurfaceRings& area, double seconds)
{
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back(Worker, std::cref(p), std::cref(area), std::cref(stop), std::ref(done));
    Figures f = Frames(seconds);
    stop = true;
    f.jobsPerSecond = done.load() / seconds;
    for (std::thread& t : workers)
        t.join();
    return f;
}

void BM_HeapWaitBesideWorkers(benchmark::State& state)
{
    const SurfaceRings area = Area();
    const double seconds = std::getenv("TV_HEAPWAIT_SECONDS") ? std::atof(std::getenv("TV_HEAPWAIT_SECONDS")) : 3;
    const int rounds = Rounds(state.range(0));
    benchx::BusyCores load;
    for (auto _ : state) {
        const auto runs = Alternated(rounds, [&](const Policy& p) { return Case(p, area, seconds); });
        for (int c = 0; c < kCases; ++c) {
            const std::string n = kPolicies[c].name;
            auto median = [&](double Figures::*field) { return MedianOf(runs[c], field); };
            double worst = 0;
            for (const Figures& f : runs[c])
                worst = std::max(worst, f.longestFrameMs);
            state.counters[n + "_longest_ms_worst"] = worst;
            state.counters[n + "_longest_ms_median"] = median(&Figures::longestFrameMs);
            state.counters[n + "_frame_ms_median"] = median(&Figures::medianFrameMs);
            state.counters[n + "_areas_per_s"] = median(&Figures::jobsPerSecond);
        }
    }
    state.SetLabel(load.Label() + ", 4 workers, rounds " + std::to_string(rounds));
}
BENCHMARK(BM_HeapWaitBesideWorkers)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

struct WorkerThread {
    pid_t tid;
    char state;
    long long runNs; // time on a processor (schedstat)
};

// The engine's workers as the kernel reports them.
std::vector<WorkerThread> EngineWorkers()
{
    std::vector<WorkerThread> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != CTriangulationWorkers::kThreadName)
            continue;
        std::ifstream statFile(task.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        std::ifstream schedstat(task.path() / "schedstat");
        long long runNs = 0;
        schedstat >> runNs;
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size())
            found.push_back({std::atoi(task.path().filename().c_str()), stat[close + 2], runNs});
    }
    return found;
}

// Done: every worker asleep, and no processor time taken since the last look.
bool WorkersDone(long long& lastTicks)
{
    long long ticks = 0;
    bool asleep = true;
    for (const WorkerThread& w : EngineWorkers()) {
        ticks += w.runNs;
        asleep = asleep && w.state == 'S';
    }
    const bool done = asleep && ticks == lastTicks;
    lastTicks = ticks;
    return done;
}

// A visit whose workers are not done by then is counted as this long.
constexpr auto kLongestVisit = std::chrono::seconds(60);

struct Visit {
    double readySeconds = 0, frameMsMedian = 0, frameMsLongest = 0;
    double leftMs = 0; // the wait for the triangles once judged ready: ~0, or the judgement was wrong
};

// Moves a running thread to the policy (any thread may lower another's).
void MoveToPolicy(pid_t tid, const Policy& p)
{
    const sched_param param{};
    sched_setscheduler(tid, p.policy, &param);
    if (p.policy == SCHED_OTHER)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), p.nice);
}

// A new engine's first visit; its workers moved to the policy once started
// (a few milliseconds of work run before at their own).
Visit FirstVisit(const tvtest::MapView& view, const Policy& policy)
{
    auto v = std::make_unique<tvtest::MapFolderEngine>(benchmap::MapFolder(), view.sheet, benchmap::kWidth,
                                                        benchmap::kHeight);
    const auto start = Clock::now();
    v->Paint(view);
    std::vector<WorkerThread> workers;
    while (workers.empty()) // named once their own priority is set
        workers = EngineWorkers();
    for (const WorkerThread& w : workers)
        MoveToPolicy(w.tid, policy);
    std::vector<double> frames;
    long long ticks = -1;
    int doneLooks = 0;
    while (doneLooks < 2 && Clock::now() - start < kLongestVisit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto paint = Clock::now();
        v->Paint(view);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - paint).count());
        doneLooks = WorkersDone(ticks) ? doneLooks + 1 : 0;
    }
    Visit visit;
    visit.readySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto left = Clock::now();
    v->Engine().WaitForSurfaceTriangles();
    visit.leftMs = std::chrono::duration<double, std::milli>(Clock::now() - left).count();
    std::sort(frames.begin(), frames.end());
    visit.frameMsMedian = frames[frames.size() / 2];
    visit.frameMsLongest = frames.back();
    return visit;
}

void BM_FirstVisitTriangulated(benchmark::State& state)
{
    if (benchmap::SkippedWithoutDemoMap(state))
        return;
    const tvtest::MapView& view = benchmap::kViews[state.range(0)].view;
    const int rounds = Rounds(state.range(1));
    benchx::BusyCores load;
    for (auto _ : state) {
        const auto visits = Alternated(rounds, [&](const Policy& p) { return FirstVisit(view, p); });
        for (int c = 0; c < kCases; ++c) {
            const std::string n = kPolicies[c].name;
            auto median = [&](double Visit::*field) { return MedianOf(visits[c], field); };
            state.counters[n + "_ready_s"] = median(&Visit::readySeconds);
            state.counters[n + "_frame_ms_median"] = median(&Visit::frameMsMedian);
            state.counters[n + "_frame_ms_longest"] = median(&Visit::frameMsLongest);
            state.counters[n + "_left_ms"] = median(&Visit::leftMs);
        }
    }
    state.SetLabel(std::string(benchmap::kViews[state.range(0)].name) + ", " + load.Label() + ", rounds " +
                   std::to_string(rounds));
}
BENCHMARK(BM_FirstVisitTriangulated)->Args({0, 5})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
