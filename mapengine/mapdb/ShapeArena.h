#pragma once
// Memory for the shape sets of one column, handed out from 64 KiB chunks: a
// column of many small objects makes a few allocations instead of one per
// object, and gives them all back at once when the column is freed.
#include <cstddef>
#include <memory>
#include <vector>

class ShapeArena {
public:
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::size_t kAlignment = alignof(void*);

    // bytes of uninitialised memory on a kAlignment boundary, kept until
    // Clear; null when it cannot be had. Requests of more than a quarter
    // chunk get a block of their own.
    void* Alloc(std::size_t bytes);
    void Clear();

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    std::size_t m_left = 0;
};
