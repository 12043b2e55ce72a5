#pragma once
// The benchmark process's own memory, read from /proc/self/status.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace benchx {

// A figure of the process's status, in kB (RssAnon, VmRSS, VmHWM).
inline long StatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

// The most anonymous resident memory while a call runs (sampled every 5 ms).
template <typename F>
long AnonymousPeakKb(F&& call)
{
    std::atomic<bool> done{false};
    std::atomic<long> peak{StatusKb("RssAnon")};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), StatusKb("RssAnon"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    call();
    done = true;
    sampler.join();
    return std::max(peak.load(), StatusKb("RssAnon"));
}

} // namespace benchx
