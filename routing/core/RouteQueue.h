#pragma once
// The search queue: at most `capacity` edges ordered by cost. Among equal
// costs a new edge goes behind those queued, except that one whose cost
// equals the lowest while some queued cost is higher goes in front of them
// all: the order of a sorted list walked from its tail. An indexed binary
// heap keyed by (cost, rank) keeps that order at logarithmic cost.
#include <cstdint>
#include <vector>

#include "mapengine/foundation/LargePages.h"

struct RouteGraphEdge;

struct RouteQueueCell {
    float cost = 0;
    int64_t rank = 0; // order among equal costs
    RouteGraphEdge* edge = nullptr;
};

class RouteQueue {
public:
    RouteQueue() = default;
    ~RouteQueue() { Free(); }
    RouteQueue(const RouteQueue&) = delete;
    RouteQueue& operator=(const RouteQueue&) = delete;

    void Allocate(int n);
    void Free();
    // Empties the queue (the edges' cell indexes are reset by the search).
    void ClearCells();

    // False when the queue is full.
    bool Insert(RouteGraphEdge* edge, float cost);
    void Remove(RouteGraphEdge* edge);
    // The edge of lowest cost, or null when empty.
    RouteGraphEdge* Pop(float& cost);

    // The edge Pop would give now, or null.
    RouteGraphEdge* Top() const { return m_heap.empty() ? nullptr : m_heap[0].edge; }
    int Count() const { return static_cast<int>(m_heap.size()); }
    int Capacity() const { return m_capacity; }

private:
    static bool Before(const RouteQueueCell& a, const RouteQueueCell& b)
    {
        return a.cost < b.cost || (a.cost == b.cost && a.rank < b.rank);
    }
    // Whether some queued cost is above the lowest one, k.
    bool AnyAbove(float k) const;
    void Place(int i, const RouteQueueCell& cell);
    void SiftUp(int i);
    void SiftDown(int i);

    int m_capacity = 0;
    std::vector<RouteQueueCell, largepages::Allocator<RouteQueueCell>> m_heap;
    int64_t m_front = 0, m_back = 0;
    float m_maxBound = 0; // no queued cost is above it
};
