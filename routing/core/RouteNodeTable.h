#pragma once
// The look-ups of a graph build, in open-addressed tables that keep their
// keys in the slots: a road end's node by its position and level, and the
// segment ids already given edges. A build makes two node look-ups and one id
// look-up per segment, so each is about one memory access.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapengine/foundation/LargePages.h"

struct RouteGraphNode;

class RouteNodeTable {
public:
    // Room for about n nodes before the table grows.
    void Reserve(std::size_t n);
    void Clear();

    // The node at exactly (x, y) on that level (float equality: 0 and -0
    // are one position; a position that is not a number matches nothing),
    // or null; slot receives where it goes, for Insert.
    RouteGraphNode* Find(float x, float y, uint32_t level, std::size_t& slot);
    // Stores node, whose key Find missed, in the slot Find gave (nowhere for
    // a position that is not a number: no later look-up would match it).
    void Insert(RouteGraphNode* node, std::size_t slot);
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        uint32_t x = 0, y = 0; // bit patterns, -0 stored as 0
        uint32_t level = 0;
        RouteGraphNode* node = nullptr; // null: free
    };
    void Grow(std::size_t capacity);
    std::size_t Home(uint32_t x, uint32_t y, uint32_t level) const;

    std::vector<Slot, largepages::Allocator<Slot>> m_slots; // a power of two, or empty
    std::size_t m_count = 0;
    int m_shift = 64; // 64 - log2 of the slot count
};

// A set of segment ids: those given edges, the signed ids of the main network.
class RouteIdSet {
public:
    void Reserve(std::size_t n);
    void Clear();
    // True when id was not in the set (it is now).
    bool Insert(int32_t id);
    bool Contains(int32_t id) const;
    std::size_t Count() const { return m_count + (m_hasFreeMarker ? 1 : 0); }

private:
    void Grow(std::size_t capacity);
    std::size_t Home(int32_t id) const;

    std::vector<int32_t, largepages::Allocator<int32_t>> m_slots; // a power of two, or empty; kFree marks a free slot
    std::size_t m_count = 0;
    int m_shift = 64;
    bool m_hasFreeMarker = false; // the id equal to kFree, which no slot can hold
};
