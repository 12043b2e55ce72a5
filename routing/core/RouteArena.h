#pragma once
// Storage for the graph's nodes, edges and forbidden turns: items never move
// once made (the graph links them by pointer), are made a block at a time
// (a block holds as many items as all the blocks before it, or what the
// caller said it would add) and are walked in the order they were made.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "mapengine/foundation/LargePages.h"

template <class T>
class RouteArena {
    using Block = std::vector<T, largepages::Allocator<T>>;

public:
    static constexpr std::size_t kFirstBlock = 1024;

    // The next block holds at least the n items the caller is about to add.
    // Memory of a block is only reserved: the pages of items never made are
    // never touched.
    void ExpectMore(std::size_t n) { m_expected = n; }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
            std::size_t n = std::max(kFirstBlock, std::max(m_size, m_expected));
            m_blocks.emplace_back().reserve(n);
            m_expected = 0;
        }
        ++m_size;
        return m_blocks.back().emplace_back(std::forward<Args>(args)...);
    }

    std::size_t size() const { return m_size; }
    // The place of an item of this arena in the walk order (a block or two
    // to look through); size() for one it did not make.
    std::size_t IndexOf(const T* item) const
    {
        std::size_t base = 0;
        const std::less<const T*> before;
        for (const Block& block : m_blocks) {
            if (!block.empty() && !before(item, block.data()) && before(item, block.data() + block.size()))
                return base + static_cast<std::size_t>(item - block.data());
            base += block.size();
        }
        return m_size;
    }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
        m_expected = 0;
    }

    template <class Item, class Blocks>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;

        Iterator() = default;
        Iterator(Blocks* blocks, std::size_t block) : m_blocks(blocks), m_block(block) { Settle(); }
        reference operator*() const { return (*m_blocks)[m_block][m_item]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++m_item;
            Settle();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& o) const { return m_block == o.m_block && m_item == o.m_item; }

    private:
        // Past an empty or finished block to the next item, or to the end.
        void Settle()
        {
            while (m_block < m_blocks->size() && m_item == (*m_blocks)[m_block].size()) {
                ++m_block;
                m_item = 0;
            }
        }
        Blocks* m_blocks = nullptr;
        std::size_t m_block = 0, m_item = 0;
    };
    using iterator = Iterator<T, std::vector<Block>>;
    using const_iterator = Iterator<const T, const std::vector<Block>>;

    iterator begin() { return {&m_blocks, 0}; }
    iterator end() { return {&m_blocks, m_blocks.size()}; }
    const_iterator begin() const { return {&m_blocks, 0}; }
    const_iterator end() const { return {&m_blocks, m_blocks.size()}; }

private:
    std::vector<Block> m_blocks; // each filled up to its reserved capacity, never beyond
    std::size_t m_size = 0;
    std::size_t m_expected = 0;
};
