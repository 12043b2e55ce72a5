#include "sources/geocache/ParallelRanges.h"

#include <system_error>
#include <thread>

std::size_t ParallelRangeCount(std::size_t count, std::size_t minPerRange)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t byWork = count / std::max<std::size_t>(minPerRange, 1);
    return std::max<std::size_t>(1, std::min(cores, byWork));
}

void RunInParallel(std::size_t count, std::size_t minPerRange,
                   const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    if (count == 0)
        return;
    const std::size_t ranges = ParallelRangeCount(count, minPerRange);
    std::vector<std::thread> threads;
    threads.reserve(ranges - 1);
    for (std::size_t r = 1; r < ranges; ++r) {
        const std::size_t begin = count * r / ranges, end = count * (r + 1) / ranges;
        try {
            threads.emplace_back(work, begin, end);
        } catch (const std::system_error&) {
            work(begin, end); // no thread to be had: this one does it
        }
    }
    work(0, count / ranges);
    for (std::thread& t : threads)
        t.join();
}
