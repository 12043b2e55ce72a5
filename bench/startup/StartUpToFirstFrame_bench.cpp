// Start-up to the first frame presented: the real program started as a new
// process on the real demo map, on an Xvfb server of 1280 x 1024 started
// once for all runs. The program writes the monotonic time of its first map
// frame (TV_FIRST_FRAME_PROBE) and ends there; the time counted runs from
// the spawn to that frame. Settings and address book live in a fresh folder.
// With TV_STARTUP_BASELINE naming another build of the program (with the
// same probe), each run starts that one too, just before, so that both
// figures come from the same moments of a loaded machine.
#include "bench/support/BenchStatistics.h"
#include "bench/support/XServer.h"
#include "shell/viewcore/FirstFrameProbe.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using benchx::Pointers;
using benchx::XServer;

std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A settings folder naming the demo map as the map folder.
void WriteSettings(const std::string& dir, const std::string& map)
{
    std::ofstream machine(dir + "/machine.reg", std::ios::binary | std::ios::trunc);
    machine << "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" << map << "\"\n";
}

// Starts the program and waits for its probe line: the nanoseconds from the
// spawn to the first frame, or -1.
std::int64_t StartToFirstFrame(const std::string& program, const std::string& display, const std::string& home)
{
    std::vector<std::string> env = {"DISPLAY=" + display, "GDK_BACKEND=x11", "HOME=" + home,
                                    "TV_SETTINGS_DIR=" + home, "XDG_DATA_HOME=" + home + "/data",
                                    "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
                                    "NO_AT_BRIDGE=1", std::string(firstframe::kVariable) + "=1"};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<std::string> args = {program};
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const std::int64_t start = MonotonicNs();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; rc == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(fds[0]);
    if (rc != 0)
        return -1;
    waitpid(pid, nullptr, 0);
    const std::size_t at = out.find("first-frame ");
    const std::int64_t frame = at == std::string::npos ? -1 : firstframe::ParseProbeLine(out.substr(at));
    return frame < 0 ? -1 : frame - start;
}

// The same after a pause that lets the X server finish with the previous
// client, so that every start finds the same quiet server.
std::int64_t StartAfterPause(const std::string& program, const std::string& display, const std::string& home)
{
    usleep(300000);
    return StartToFirstFrame(program, display, home);
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    const std::string map = tvtest::DemoMapFolder(TV_SOURCE_DIR_DEFAULT "/build/demo-map");
    if (map.empty()) {
        state.SkipWithError("no demo map: run scripts/build-demo-map.sh");
        return;
    }
    if (!std::filesystem::exists("/usr/bin/Xvfb")) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    // One server and one settings folder for every repetition: on a desktop
    // the X server is up long before the program starts. Its first client
    // pays for the server's own first GLX set-up, so a first start is not
    // counted.
    static XServer server;
    static tvtest::TempDir home;
    static bool warmedUp = false;
    if (server.Display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    if (!warmedUp) {
        WriteSettings(home.str(), map);
        StartToFirstFrame(TV_PROGRAM_PATH, server.Display(), home.str());
        warmedUp = true;
    }
    const char* baseline = std::getenv("TV_STARTUP_BASELINE");
    double baselineMs = 0;
    static bool baselineFirst = true;
    for (auto _ : state) {
        std::int64_t ns = 0, before = 0;
        // The order alternates: a start right after another pays for the X
        // server's clean-up of the one before.
        if (baseline && baselineFirst)
            before = StartAfterPause(baseline, server.Display(), home.str());
        ns = StartAfterPause(TV_PROGRAM_PATH, server.Display(), home.str());
        if (baseline && !baselineFirst)
            before = StartAfterPause(baseline, server.Display(), home.str());
        baselineFirst = !baselineFirst;
        if (ns < 0 || before < 0) {
            state.SkipWithError("the program presented no map frame");
            break;
        }
        baselineMs += double(before) / 1e6;
        state.SetIterationTime(double(ns) / 1e9);
    }
    if (baseline)
        state.counters["baseline_ms"] = benchmark::Counter(baselineMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply([](benchmark::internal::Benchmark* b) { benchstats::MinAndMedian(b, 10); });

} // namespace
