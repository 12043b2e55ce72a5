// Reading every row of a result list by position: plain list against the
// sampled index, in row order and in random order.
#include "mapengine/foundation/PointerList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

namespace {

template <class List>
void Fill(List& list, int count)
{
    // Static so the single address handed to every entry stays valid for the whole run; the
    // benchmarks time positioning only, so every entry holds the same pointer.
    static char pool;
    for (int i = 0; i < count; ++i)
        list.AddTail(&pool);
}

// Positions 0 to count-1, shuffled with the fixed seed 42 so every run and both list kinds read
// the same random order.
std::vector<int> Rows(int count, bool shuffled)
{
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
    if (shuffled)
        std::shuffle(rows.begin(), rows.end(), std::mt19937(42));
    return rows;
}

template <class List>
void ReadAllRows(benchmark::State& state, bool indexed, bool shuffled)
{
    const int count = static_cast<int>(state.range(0));
    List list;
    Fill(list, count);
    // BuildIndex exists only on the indexed list; the constexpr branch keeps the plain-list
    // instantiation compiling.
    if constexpr (std::is_same_v<List, CIndexedPointerList>) {
        if (indexed)
            list.BuildIndex();
    }
    const std::vector<int> rows = Rows(count, shuffled);
    // One cursor is passed to every GetAt and kept across all reads and iterations rather than
    // reset per pass.
    PointerListNode* cursor = nullptr;
    for (auto _ : state) {
        for (int row : rows)
            benchmark::DoNotOptimize(list.GetAt(cursor, row));
    }
    // Items are rows read: for the 10000 argument, 10000 per iteration.
    state.SetItemsProcessed(state.iterations() * count);
}

void PlainInOrder(benchmark::State& s) { ReadAllRows<CPointerList>(s, false, false); }
void PlainRandom(benchmark::State& s) { ReadAllRows<CPointerList>(s, false, true); }
void IndexedInOrder(benchmark::State& s) { ReadAllRows<CIndexedPointerList>(s, true, false); }
void IndexedRandom(benchmark::State& s) { ReadAllRows<CIndexedPointerList>(s, true, true); }

} // namespace

BENCHMARK(PlainInOrder)->Arg(1000)->Arg(10000);
BENCHMARK(PlainRandom)->Arg(1000)->Arg(10000);
BENCHMARK(IndexedInOrder)->Arg(1000)->Arg(10000);
BENCHMARK(IndexedRandom)->Arg(1000)->Arg(10000);
