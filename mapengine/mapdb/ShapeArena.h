#pragma once
// Memory for the shape sets of one column, handed out from 64 KiB chunks: a
// column of many small objects makes a few allocations instead of one per
// object, and gives them all back at once when the column is freed. An arena
// for one large use (a route's road copies, tens of megabytes) lets its
// chunks double up to a larger size; chunks of megabytes come on huge pages.
#include <cstddef>
#include <vector>

class ShapeArena {
public:
    static constexpr std::size_t kChunkSize = 64 * 1024;
    static constexpr std::size_t kAlignment = alignof(void*);

    explicit ShapeArena(std::size_t largestChunk = kChunkSize) : m_largestChunk(largestChunk) {}
    ~ShapeArena() { Clear(); }
    ShapeArena(const ShapeArena&) = delete;
    ShapeArena& operator=(const ShapeArena&) = delete;
    ShapeArena(ShapeArena&& other) noexcept;
    ShapeArena& operator=(ShapeArena&& other) noexcept;

    // bytes of uninitialised memory on a kAlignment boundary, kept until
    // Clear; null when it cannot be had. Requests of more than a quarter
    // chunk get a block of their own.
    void* Alloc(std::size_t bytes);
    void Clear();

private:
    struct Block {
        std::byte* data;
        std::size_t size;
    };
    // A block of bytes, or null.
    static std::byte* NewBlock(std::size_t bytes);
    static void FreeBlock(const Block& block);

    std::vector<Block> m_blocks;
    std::byte* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_chunk = kChunkSize; // the size of the next chunk
    std::size_t m_largestChunk;
};
