#pragma once
// Work split over the machine's cores for the large, independent steps of a
// locating pass (decoding a base, building sort keys, cache look-ups,
// sorting). Small jobs stay on the calling thread: starting threads costs
// more than they save below a few thousand items.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "mapengine/foundation/LargePages.h"

// Calls work(begin, end) over ranges covering 0 .. count - 1 once each, on
// as many threads as the machine has cores but at least minPerRange items a
// thread, the calling thread among them; returns when all are done. The
// ranges are blocks of minPerRange / 4 items (one when minPerRange < 4),
// the last shorter.
void RunInParallel(std::size_t count, std::size_t minPerRange,
                   const std::function<void(std::size_t begin, std::size_t end)>& work);

// How many threads RunInParallel would run count items on.
std::size_t ParallelRangeCount(std::size_t count, std::size_t minPerRange);

// Sorts count items by less (a strict total order, so the result is the
// same as std::sort's) in chunks on several threads merged pairwise. T is
// a plain record: the merge buffer is left unset, its pages faulted in by
// the merging threads rather than by one thread zeroing it first.
template <class T, class Less>
void ParallelSort(T* items, std::size_t count, Less less)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    constexpr std::size_t kMinPerChunk = 8192;
    const std::size_t chunks = ParallelRangeCount(count, kMinPerChunk);
    if (chunks <= 1) {
        std::sort(items, items + count, less);
        return;
    }
    std::vector<std::size_t> bounds(chunks + 1);
    for (std::size_t c = 0; c <= chunks; ++c)
        bounds[c] = count * c / chunks;
    RunInParallel(chunks, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t c = first; c < last; ++c)
            std::sort(items + bounds[c], items + bounds[c + 1], less);
    });
    const std::unique_ptr<T[]> other(new T[count]);
    largepages::Advise(other.get(), count * sizeof(T));
    T* from = items;
    T* to = other.get();
    for (std::size_t width = 1; width < chunks; width *= 2) {
        const std::size_t pairs = (chunks + 2 * width - 1) / (2 * width);
        RunInParallel(pairs, 1, [&](std::size_t firstPair, std::size_t lastPair) {
            for (std::size_t p = firstPair; p < lastPair; ++p) {
                const std::size_t lo = bounds[p * 2 * width];
                const std::size_t mid = bounds[std::min(chunks, p * 2 * width + width)];
                const std::size_t hi = bounds[std::min(chunks, p * 2 * width + 2 * width)];
                std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
            }
        });
        std::swap(from, to);
    }
    if (from != items)
        RunInParallel(chunks, 1, [&](std::size_t first, std::size_t last) {
            std::copy(from + bounds[first], from + bounds[last], items + bounds[first]);
        });
}

template <class T, class Less>
void ParallelSort(std::vector<T>& items, Less less)
{
    ParallelSort(items.data(), items.size(), less);
}
