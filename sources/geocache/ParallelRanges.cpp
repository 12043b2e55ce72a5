#include "sources/geocache/ParallelRanges.h"

#include <atomic>
#include <system_error>
#include <thread>

std::size_t ParallelRangeCount(std::size_t count, std::size_t minPerRange)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t byWork = count / std::max<std::size_t>(minPerRange, 1);
    return std::max<std::size_t>(1, std::min(cores, byWork));
}

// The threads take blocks of a quarter of minPerRange items in turn rather
// than a fixed share each: on a busy machine a thread that loses its core
// then holds back only the block it has, not a whole share.
void RunInParallel(std::size_t count, std::size_t minPerRange,
                   const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    if (count == 0)
        return;
    const std::size_t threadCount = ParallelRangeCount(count, minPerRange);
    if (threadCount == 1) {
        work(0, count);
        return;
    }
    const std::size_t block = std::max<std::size_t>(1, minPerRange / 4);
    std::atomic<std::size_t> next{0};
    const auto takeBlocks = [&] {
        for (;;) {
            const std::size_t begin = next.fetch_add(block);
            if (begin >= count)
                return;
            work(begin, std::min(count, begin + block));
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(threadCount - 1);
    for (std::size_t t = 1; t < threadCount; ++t) {
        try {
            threads.emplace_back(takeBlocks);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those started and this one share the work
        }
    }
    takeBlocks();
    for (std::thread& t : threads)
        t.join();
}
