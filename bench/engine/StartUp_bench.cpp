// Start-up to the first frame with the real demo map, France at 1280 x 1024
// as the program opens it. In process: the offscreen surface and context, the
// countries, sheets and layers of the map folder, the first full paint. As a
// new process: maprender doing the same and writing the frame, so that the
// one-time costs of a process (the GL driver, fontconfig, the first shader
// compilations) are counted as a start-up pays them.
#include "bench/engine/RealDemoMap.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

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
    std::vector<std::string> args = {TV_MAPRENDER_PATH, "--map", MapFolder(), "--format",
                                     "Format1-Generale.txt", "--center", "2.6,46.5", "--scale", "1400",
                                     "--size", "1280x1024", "--out", out};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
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
