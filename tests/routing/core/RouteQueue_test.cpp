/*
 * Checks RouteQueue, the search's priority queue of edges, against a sorted-list model. The run
 * mixes random inserts, removals and pops with many tied keys, and each pop must return the same
 * edge as the model. It also checks that inserts past the allocated capacity are refused. Each
 * edge records its queue cell, -1 when it is not queued, and the test reads that field to pick
 * edges to requeue.
 */
#include "routing/core/RouteQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <random>

#include "routing/core/RouteGraph.h"

namespace {

// The queue as a sorted list walked from its tail: the order the search's
// ties depend on.
struct ListQueue {
    std::list<std::pair<float, RouteGraphEdge*>> cells;

    // A key not below the last goes last. Otherwise a key not above the first goes first, ahead of
    // its equals. Any other key goes just after the last entry not greater than it.
    void Insert(RouteGraphEdge* e, float k)
    {
        if (cells.empty() || k >= cells.back().first) {
            cells.emplace_back(k, e);
        } else if (k <= cells.front().first) {
            cells.emplace_front(k, e);
        } else {
            auto it = std::prev(cells.end());
            while (it->first > k)
                --it;
            cells.emplace(std::next(it), k, e);
        }
    }
    void Remove(RouteGraphEdge* e)
    {
        cells.remove_if([&](const auto& c) { return c.second == e; });
    }
    // Callers pop only when the heap reports a nonzero count, so the list is never empty here.
    RouteGraphEdge* Pop()
    {
        RouteGraphEdge* e = cells.front().second;
        cells.pop_front();
        return e;
    }
};

} // namespace

TEST(RouteQueue, PopsInTheSortedListsOrderTiesIncluded)
{
    std::mt19937 random(26);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // A deque keeps the edges at fixed addresses while the queue holds pointers to them.
        std::deque<RouteGraphEdge> edges;
        for (int i = 0; i < 200; ++i)
            edges.emplace_back(i + 1, nullptr, nullptr, 0.0f, nullptr, nullptr);
        RouteQueue heap;
        heap.Allocate(1000);
        ListQueue list;
        std::vector<RouteGraphEdge*> queued;
        // floor is the last popped key. New keys lie 0 to 3 above it, so nothing queued is ever
        // cheaper than what was already popped.
        float floor = 0;
        for (int step = 0; step < 2000; ++step) {
            const int what = static_cast<int>(random() % 10);
            if (what < 5) { // insert a free edge, costs from a few values so that ties abound
                RouteGraphEdge* e = &edges[random() % edges.size()];
                // An edge already queued is skipped. Inserting it twice would break the match with
                // the model.
                if (e->cell >= 0) continue;
                const float k = floor + static_cast<float>(random() % 4);
                ASSERT_TRUE(heap.Insert(e, k));
                list.Insert(e, k);
                queued.push_back(e);
            } else if (what < 7 && !queued.empty()) { // a cheaper cost found: out, then in again
                RouteGraphEdge* e = queued[random() % queued.size()];
                // queued still lists popped edges; their cell of -1 marks them as no longer in the
                // queue.
                if (e->cell < 0) continue;
                heap.Remove(e);
                list.Remove(e);
                const float k = floor + static_cast<float>(random() % 2);
                ASSERT_TRUE(heap.Insert(e, k));
                list.Insert(e, k);
            } else if (heap.Count() > 0) {
                float k = 0;
                RouteGraphEdge* popped = heap.Pop(k);
                ASSERT_EQ(popped, list.Pop());
                EXPECT_EQ(popped->cell, -1);
                floor = k;
            }
            // After every step both structures must hold the same number of edges.
            ASSERT_EQ(heap.Count(), static_cast<int>(list.cells.size()));
        }
    }
}

TEST(RouteQueue, RefusesPastItsCapacity)
{
    std::deque<RouteGraphEdge> edges;
    for (int i = 0; i < 4; ++i)
        edges.emplace_back(i + 1, nullptr, nullptr, 0.0f, nullptr, nullptr);
    RouteQueue queue;
    queue.Allocate(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(queue.Insert(&edges[i], 1.0f));
    // The fourth insert is refused even with the lowest key, and its cell stays -1.
    EXPECT_FALSE(queue.Insert(&edges[3], 0.5f));
    EXPECT_EQ(edges[3].cell, -1);
    float k = 0;
    // Among three equal keys the first inserted comes out first. The pop frees a cell for edge 3.
    EXPECT_EQ(queue.Pop(k), &edges[0]);
    EXPECT_TRUE(queue.Insert(&edges[3], 0.5f));
}
