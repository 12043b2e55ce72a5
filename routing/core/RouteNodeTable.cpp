/*
 * Implements the two open-addressed tables of a graph build with linear probing. Each keeps a
 * power-of-two slot array, takes a key's home slot from the top bits of a mixed 64-bit value and
 * probes forward with wrap-around. It doubles when more than 70 % full, placing every entry again.
 * A node is stored in two steps: Find returns the free slot where it stopped and Insert fills it,
 * so nothing may change the table between the two calls. Neither table removes entries, which
 * keeps probe chains unbroken.
 */
#include "routing/core/RouteNodeTable.h"

#include "routing/core/RouteGraph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kNotStored = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSmallest = 1024;
constexpr int32_t kFree = std::numeric_limits<int32_t>::min();

// Slots for n items at a load of at most 70 %.
std::size_t SlotsFor(std::size_t n)
{
    // Example: n = 1000 gives 1501, raised to 1024 at least, and bit_ceil gives 2048, about 49 %
    // loaded.
    return std::bit_ceil(std::max(kSmallest, n + n / 2 + 1));
}

bool Overloaded(std::size_t count, std::size_t slots)
{
    // Integer form of count/slots > 0.7: with 1024 slots, the 717th entry gives 7170 > 7168 and
    // the table grows.
    return count * 10 > slots * 7;
}

// Keys are compared as bit patterns, so only equal floats match; -0 is folded into 0 first, and
// NaN is turned away in Find.
uint32_t Bits(float v)
{
    if (v == 0.0f)
        v = 0.0f; // -0 is the same position as 0
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Scrambles the whole key so that the top bits Home keeps depend on every key bit.
uint64_t Mix(uint64_t k)
{
    k ^= k >> 31;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 29;
    return k * 0x94D049BB133111EBull;
}

} // namespace

void RouteNodeTable::Reserve(std::size_t n)
{
    if (SlotsFor(n) > m_slots.size())
        Grow(SlotsFor(n));
}

void RouteNodeTable::Clear()
{
    // Frees the storage; the next Find or Insert grows the table back to kSmallest before hashing.
    m_slots = {};
    m_count = 0;
    m_shift = 64;
}

std::size_t RouteNodeTable::Home(uint32_t x, uint32_t y, uint32_t level) const
{
    // Called only once slots exist, so the shift leaves log2(slots) top bits as the index.
    return static_cast<std::size_t>(Mix((uint64_t{x} << 32 | y) + uint64_t{level} * 0x9E3779B97F4A7C15ull) >> m_shift);
}

RouteGraphNode* RouteNodeTable::Find(float x, float y, uint32_t level, std::size_t& slot)
{
    slot = kNotStored;
    // The slot stays kNotStored, so the following Insert stores nothing.
    if (std::isnan(x) || std::isnan(y))
        return nullptr;
    if (m_slots.empty())
        Grow(kSmallest);
    const uint32_t bx = Bits(x), by = Bits(y);
    const std::size_t mask = m_slots.size() - 1;
    // The load stays below 70 %, so a free slot always ends the probe.
    for (std::size_t i = Home(bx, by, level);; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (!s.node) {
            slot = i;
            return nullptr;
        }
        if (s.x == bx && s.y == by && s.level == level)
            return s.node;
    }
}

void RouteNodeTable::Insert(RouteGraphNode* node, std::size_t slot)
{
    if (slot == kNotStored)
        return;
    m_slots[slot] = {Bits(node->x), Bits(node->y), node->level, node};
    // The table grows only after the store, so the slot from Find is still valid when it is
    // written.
    if (Overloaded(++m_count, m_slots.size()))
        Grow(2 * m_slots.size());
}

void RouteNodeTable::Grow(std::size_t capacity)
{
    auto old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    // Example: 2048 slots have 11 trailing zeros, so the shift is 53 and Home keeps 11 bits.
    m_shift = 64 - std::countr_zero(capacity);
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
        if (!s.node)
            continue;
        std::size_t i = Home(s.x, s.y, s.level);
        while (m_slots[i].node)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void RouteIdSet::Reserve(std::size_t n)
{
    if (SlotsFor(n) > m_slots.size())
        Grow(SlotsFor(n));
}

void RouteIdSet::Clear()
{
    m_slots = {};
    m_count = 0;
    m_shift = 64;
    m_hasFreeMarker = false;
}

std::size_t RouteIdSet::Home(int32_t id) const
{
    return static_cast<std::size_t>(Mix(static_cast<uint32_t>(id)) >> m_shift);
}

bool RouteIdSet::Insert(int32_t id)
{
    // kFree marks empty slots, so that one id is kept in a flag instead.
    if (id == kFree) {
        const bool added = !m_hasFreeMarker;
        m_hasFreeMarker = true;
        return added;
    }
    if (m_slots.empty())
        Grow(kSmallest);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(id);
    // Probing stops at the first free slot; meeting the id on the way means it is already present.
    for (; m_slots[i] != kFree; i = (i + 1) & mask)
        if (m_slots[i] == id)
            return false;
    m_slots[i] = id;
    if (Overloaded(++m_count, m_slots.size()))
        Grow(2 * m_slots.size());
    return true;
}

bool RouteIdSet::Contains(int32_t id) const
{
    if (id == kFree)
        return m_hasFreeMarker;
    if (m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(id); m_slots[i] != kFree; i = (i + 1) & mask)
        if (m_slots[i] == id)
            return true;
    return false;
}

void RouteIdSet::Grow(std::size_t capacity)
{
    auto old = std::move(m_slots);
    m_slots.assign(capacity, kFree);
    m_shift = 64 - std::countr_zero(capacity);
    const std::size_t mask = capacity - 1;
    for (int32_t id : old) {
        if (id == kFree)
            continue;
        std::size_t i = Home(id);
        while (m_slots[i] != kFree)
            i = (i + 1) & mask;
        m_slots[i] = id;
    }
}
