/*
 * A bounded binary min-heap of graph edges ordered by cost. Each edge records its own heap index
 * in edge->cell, so it can be removed in place. Place is the one write into the array and keeps
 * cell in step with it. Insert also gives each cell a rank from one of two counters: a decreasing
 * one for a cell going ahead of the current lowest cost, an increasing one otherwise. Allocate
 * fixes the capacity, and ClearCells resets the edges' indices between searches.
 */
#include "routing/core/RouteQueue.h"

#include "routing/core/RouteGraph.h"

void RouteQueue::Allocate(int n)
{
    Free();
    // A size of zero or below leaves the capacity at 0, so every later Insert fails.
    if (n <= 0) return;
    m_capacity = n;
    m_heap.reserve(static_cast<size_t>(n));
}

void RouteQueue::Free()
{
    m_heap.clear();
    m_heap.shrink_to_fit();
    m_capacity = 0;
    m_front = m_back = 0;
}

void RouteQueue::ClearCells()
{
    // Each edge still queued is reset to -1, so a later Remove of it does nothing.
    for (RouteQueueCell& c : m_heap)
        if (c.edge) c.edge->cell = -1;
    m_heap.clear();
    m_front = m_back = 0;
}

bool RouteQueue::AnyAbove(float k) const
{
    // The cells of cost k form a subtree at the root: search it for a child
    // of higher cost.
    std::vector<int> stack{0};
    const int n = Count();
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for (int c = 2 * i + 1; c <= 2 * i + 2 && c < n; ++c) {
            if (m_heap[c].cost > k) return true;
            stack.push_back(c);
        }
    }
    return false;
}

bool RouteQueue::Insert(RouteGraphEdge* edge, float cost)
{
    // When full, the edge is not queued and its cell is unchanged; the caller must handle the
    // false.
    if (Count() >= m_capacity) return false;
    RouteQueueCell cell{cost, 0, edge};
    bool front = false;
    if (m_heap.empty()) {
        // m_maxBound is the highest cost inserted; removals never lower it, only an AnyAbove that
        // finds nothing higher does.
        m_maxBound = cost;
    } else if (cost < m_heap[0].cost) {
        front = true;
    } else if (cost == m_heap[0].cost && m_maxBound > cost) {
        // The bound may be stale (higher cells removed): look, and tighten
        // it when every queued cost equals the lowest.
        front = AnyAbove(cost);
        if (!front) m_maxBound = cost;
    }
    if (cost > m_maxBound) m_maxBound = cost;
    // A cell below the root's cost, or equal to it while something costlier is queued, takes a
    // rank from the decreasing counter; any other takes one from the increasing counter.
    cell.rank = front ? --m_front : ++m_back;
    m_heap.push_back(cell);
    const int i = Count() - 1;
    edge->cell = i;
    SiftUp(i);
    return true;
}

void RouteQueue::Remove(RouteGraphEdge* edge)
{
    const int i = edge->cell;
    // An edge that is not queued is ignored.
    if (i < 0 || i >= Count()) return;
    edge->cell = -1;
    const RouteQueueCell last = m_heap.back();
    m_heap.pop_back();
    // The removed cell was the last one, so nothing has to move.
    if (i == Count()) return;
    Place(i, last);
    SiftUp(i);
    // The moved cell may have to go up or down; after SiftUp, its index is read back from its
    // edge.
    SiftDown(last.edge->cell);
}

RouteGraphEdge* RouteQueue::Pop(float& cost)
{
    if (m_heap.empty()) return nullptr;
    RouteGraphEdge* edge = m_heap[0].edge;
    cost = m_heap[0].cost;
    edge->cell = -1;
    const RouteQueueCell last = m_heap.back();
    m_heap.pop_back();
    if (!m_heap.empty()) {
        Place(0, last);
        SiftDown(0);
    }
    return edge;
}

void RouteQueue::Place(int i, const RouteQueueCell& cell)
{
    m_heap[i] = cell;
    cell.edge->cell = i;
}

void RouteQueue::SiftUp(int i)
{
    const RouteQueueCell cell = m_heap[i];
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (!Before(cell, m_heap[parent])) break;
        Place(i, m_heap[parent]);
        i = parent;
    }
    Place(i, cell);
}

void RouteQueue::SiftDown(int i)
{
    const int n = Count();
    const RouteQueueCell cell = m_heap[i];
    for (;;) {
        int child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && Before(m_heap[child + 1], m_heap[child])) ++child;
        if (!Before(m_heap[child], cell)) break;
        Place(i, m_heap[child]);
        i = child;
    }
    Place(i, cell);
}
