#pragma once
// Puts the items of an array in a given order without a second array: large
// records sorted through an index are then moved once each (following the
// permutation's cycles) instead of copied into a new array.
#include <cstdint>
#include <utility>
#include <vector>

// order[i] is the index, in items, of the item that goes to place i; it must
// be a permutation of 0 .. items.size() - 1.
template <class T>
void ApplyOrder(std::vector<T>& items, const std::vector<uint32_t>& order)
{
    std::vector<bool> placed(items.size(), false);
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (placed[start])
            continue;
        T held = std::move(items[start]);
        std::size_t to = start;
        for (;;) {
            placed[to] = true;
            const std::size_t from = order[to];
            if (from == start) {
                items[to] = std::move(held);
                break;
            }
            items[to] = std::move(items[from]);
            to = from;
        }
    }
}
