#pragma once
// Work split over the machine's cores for the large, independent steps of a
// locating pass (decoding a base, building sort keys, cache look-ups,
// sorting). Small jobs stay on the calling thread: starting threads costs
// more than they save below a few thousand items.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// Calls work(begin, end) over ranges covering 0 .. count - 1 once each, on
// as many threads as the machine has cores but at least minPerRange items a
// thread, the calling thread among them; returns when all are done. The
// ranges are blocks of minPerRange / 4 items (one when minPerRange < 4),
// the last shorter.
void RunInParallel(std::size_t count, std::size_t minPerRange,
                   const std::function<void(std::size_t begin, std::size_t end)>& work);

// How many threads RunInParallel would run count items on.
std::size_t ParallelRangeCount(std::size_t count, std::size_t minPerRange);

// Sorts items by less (a strict total order, so the result is the same as
// std::sort's) in chunks on several threads merged pairwise.
template <class T, class Less>
void ParallelSort(std::vector<T>& items, Less less)
{
    constexpr std::size_t kMinPerChunk = 8192;
    const std::size_t chunks = ParallelRangeCount(items.size(), kMinPerChunk);
    if (chunks <= 1) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(chunks + 1);
    for (std::size_t c = 0; c <= chunks; ++c)
        bounds[c] = items.size() * c / chunks;
    RunInParallel(chunks, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t c = first; c < last; ++c)
            std::sort(items.begin() + static_cast<std::ptrdiff_t>(bounds[c]),
                      items.begin() + static_cast<std::ptrdiff_t>(bounds[c + 1]), less);
    });
    std::vector<T> other(items.size());
    std::vector<T>* from = &items;
    std::vector<T>* to = &other;
    for (std::size_t width = 1; width < chunks; width *= 2) {
        const std::size_t pairs = (chunks + 2 * width - 1) / (2 * width);
        RunInParallel(pairs, 1, [&](std::size_t firstPair, std::size_t lastPair) {
            for (std::size_t p = firstPair; p < lastPair; ++p) {
                const std::size_t lo = bounds[p * 2 * width];
                const std::size_t mid = bounds[std::min(chunks, p * 2 * width + width)];
                const std::size_t hi = bounds[std::min(chunks, p * 2 * width + 2 * width)];
                const auto src = from->begin();
                std::merge(src + static_cast<std::ptrdiff_t>(lo), src + static_cast<std::ptrdiff_t>(mid),
                           src + static_cast<std::ptrdiff_t>(mid), src + static_cast<std::ptrdiff_t>(hi),
                           to->begin() + static_cast<std::ptrdiff_t>(lo), less);
            }
        });
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(*from);
}
