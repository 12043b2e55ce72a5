// Loading a cell's road segments from a block pool against one allocation per
// array, and hash-table look-ups of route-graph nodes.
#include "mapengine/foundation/BlockPool.h"
#include "mapengine/foundation/HashTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The four arrays of a typical road segment: turn data, names, points, levels.
constexpr int kArrayBytes[4] = {24, 16, 8 * 12, 12};

// Each iteration builds a fresh pool reserving 160 bytes per segment; the four arrays need 24 + 16
// + 96 + 12 = 148 bytes per segment, so the pool's destruction at the end of the iteration is
// timed along with the allocations.
void BM_PoolCellArrays(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CBlockPool pool;
        pool.Init(segments * 160, 64 * 1024); // the whole column fits, as usual
        for (int s = 0; s < segments; ++s) {
            for (int bytes : kArrayBytes) {
                void* p = pool.Alloc(bytes);
                if (!p)
                    state.SkipWithError("pool full");
                benchmark::DoNotOptimize(p);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * segments);
}
BENCHMARK(BM_PoolCellArrays)->Arg(1000)->Arg(10000);

// Counterpart of the pool benchmark: one heap allocation per array, then every array freed, both
// inside the timed loop.
void BM_SeparateCellArrays(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    // The holder vector is sized once outside the loop, so only the array allocations and frees
    // are timed.
    std::vector<std::unique_ptr<unsigned char[]>> arrays(static_cast<std::size_t>(segments) * 4);
    for (auto _ : state) {
        std::size_t k = 0;
        for (int s = 0; s < segments; ++s) {
            for (int bytes : kArrayBytes) {
                arrays[k] = std::make_unique<unsigned char[]>(static_cast<std::size_t>(bytes));
                benchmark::DoNotOptimize(arrays[k].get());
                ++k;
            }
        }
        for (auto& a : arrays)
            a.reset();
    }
    state.SetItemsProcessed(state.iterations() * segments);
}
BENCHMARK(BM_SeparateCellArrays)->Arg(1000)->Arg(10000);

struct GraphNode {
    float x, y;
    uint8_t level;
};

int NodeHash(const void* key)
{
    const auto* n = static_cast<const GraphNode*>(key);
    return HashPositionLevel(n->x, n->y, n->level);
}

// Returns 0 when x, y and level all match and 1 otherwise, the comparator convention the table's
// Insert and Find take here.
int NodeEqual(const void* key, const void* item)
{
    const auto* a = static_cast<const GraphNode*>(key);
    const auto* b = static_cast<const GraphNode*>(item);
    return !(a->x == b->x && a->y == b->y && a->level == b->level);
}

// Nodes spread over France with a road-network spacing.
std::vector<GraphNode> MakeNodes(int count, float shift)
{
    std::vector<GraphNode> nodes;
    uint32_t r = 12345;
    for (int i = 0; i < count; ++i) {
        // Linear congruential steps from the fixed seed 12345, so every call with the same count
        // yields the same nodes.
        r = r * 1664525u + 1013904223u;
        // x spans -4.5 to about 9.5 in steps of 1e-4 (140000 steps), y spans 42.5 to about 51
        // (85000 steps); shift moves x only.
        const float x = -4.5f + (r >> 8) % 140000 * 1e-4f + shift;
        r = r * 1664525u + 1013904223u;
        const float y = 42.5f + (r >> 8) % 85000 * 1e-4f;
        // Levels cycle 0, 1, 2, so the level alone splits equal positions.
        nodes.push_back({x, y, static_cast<uint8_t>(i % 3)});
    }
    return nodes;
}

void BM_HashFindGraphNode(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool hits = state.range(1) != 0;
    std::vector<GraphNode> nodes = MakeNodes(count, 0);
    // For misses the keys are the same nodes moved half a 1e-4 step east, so no key's x equals any
    // stored x and every look-up fails.
    const std::vector<GraphNode> keys = hits ? nodes : MakeNodes(count, 0.00005f);
    CHashTable table;
    table.Init(50001);
    // The table holds pointers into nodes, which must outlive it.
    for (GraphNode& n : nodes)
        table.Insert(&n, NodeEqual, NodeHash);
    std::size_t i = 0;
    for (auto _ : state) {
        // One look-up per iteration, cycling through the keys.
        benchmark::DoNotOptimize(table.Find(&keys[i], NodeEqual, NodeHash));
        if (++i == keys.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HashFindGraphNode)->Args({20000, 1})->Args({20000, 0})->Args({200000, 1});

void BM_HashInsertGraphNodes(benchmark::State& state)
{
    std::vector<GraphNode> nodes = MakeNodes(static_cast<int>(state.range(0)), 0);
    CHashTable table;
    table.Init(50001);
    for (auto _ : state) {
        // Emptied first so each pass inserts all nodes into a cleared table; the RemoveAll is
        // timed too.
        table.RemoveAll();
        for (GraphNode& n : nodes)
            table.Insert(&n, NodeEqual, NodeHash);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
}
BENCHMARK(BM_HashInsertGraphNodes)->Arg(20000);

} // namespace
