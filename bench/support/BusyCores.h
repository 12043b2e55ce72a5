#pragma once
// A repeatable load for the benchmarks that run the program: the process
// (every thread it has, and so those it starts later) pinned to two cores,
// a busy loop beside it on each of them, as on a shared machine whose other
// work takes its share of the same cores. Made once the program runs: the
// X server and the window manager it started stay where they were.
// $TV_BENCH_LOADED="A,B" names the two cores; unset, nothing is changed.
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchx {

class BusyCores {
public:
    BusyCores()
    {
        const char* cores = std::getenv("TV_BENCH_LOADED");
        int a = -1, b = -1;
        if (!cores || std::sscanf(cores, "%d,%d", &a, &b) != 2 || a < 0 || b < 0)
            return;
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(a, &set);
        CPU_SET(b, &set);
        bool pinned = true;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            pinned = sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof set, &set) == 0 && pinned;
        if (!pinned)
            return;
        // Each loop is a shell of its own, not a fork of this process: a fork
        // shares the benchmark's pages until they are written, and every
        // first write to one afterwards (gigabytes of them, with a base
        // loaded) is a copy-on-write fault and a TLB shootdown across the
        // cores, which held the window's thread for seconds at a time. The
        // loop ends once this process is gone, however it ends.
        const std::string loop = "while :; do i=0; while [ $i -lt 100000 ]; do i=$((i+1)); done; kill -0 " +
                                 std::to_string(getpid()) + " 2>/dev/null || exit; done";
        std::vector<std::string> args = {"/bin/sh", "-c", loop};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
        for (const int core : {a, b}) {
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
                continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            sched_setaffinity(pid, sizeof one, &one);
            m_loops.push_back(pid);
        }
        m_label = "loaded: 2 cores (" + std::to_string(a) + "," + std::to_string(b) + ") beside 2 busy loops";
    }
    ~BusyCores()
    {
        for (const pid_t pid : m_loops) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    bool Loaded() const { return !m_loops.empty(); }
    // What the run is measured under ("quiet" when nothing was changed).
    const std::string& Label() const { return m_label; }

private:
    std::vector<pid_t> m_loops;
    std::string m_label = "quiet";
};

} // namespace benchx
