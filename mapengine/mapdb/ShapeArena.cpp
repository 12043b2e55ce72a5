/*
 * Alloc rounds each request up to kAlignment and serves small requests by moving a pointer through
 * the current chunk. When the chunk is short it opens a new one, leaving the old chunk's remainder
 * unused. Large requests get a block of their own. Every block goes into m_blocks, so Clear, the
 * destructor and move-assignment can free them all at once.
 */
#include "mapengine/mapdb/ShapeArena.h"

#include <algorithm>
#include <new>
#include <utility>

#include "mapengine/foundation/LargePages.h"

ShapeArena::ShapeArena(ShapeArena&& other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_next(other.m_next), m_left(other.m_left), m_chunk(other.m_chunk),
      m_largestChunk(other.m_largestChunk)
{
    other.m_blocks.clear();
    other.m_next = nullptr;
    other.m_left = 0;
    // The moved-from arena stays usable: its next chunk starts again at kChunkSize.
    other.m_chunk = kChunkSize;
}

ShapeArena& ShapeArena::operator=(ShapeArena&& other) noexcept
{
    if (this != &other) {
        Clear();
        m_blocks = std::move(other.m_blocks);
        m_next = std::exchange(other.m_next, nullptr);
        m_left = std::exchange(other.m_left, 0);
        m_chunk = std::exchange(other.m_chunk, kChunkSize);
        m_largestChunk = other.m_largestChunk;
        other.m_blocks.clear();
    }
    return *this;
}

std::byte* ShapeArena::NewBlock(std::size_t bytes)
{
    if (bytes >= largepages::kThreshold)
        return static_cast<std::byte*>(largepages::Map(bytes));
    return new (std::nothrow) std::byte[bytes];
}

void ShapeArena::FreeBlock(const Block& block)
{
    // The size recorded for the block is the one NewBlock got, so this threshold picks the same
    // path that made it.
    if (block.size >= largepages::kThreshold)
        largepages::Unmap(block.data, block.size);
    else
        delete[] block.data;
}

void* ShapeArena::Alloc(std::size_t bytes)
{
    // With kAlignment 8, a request of 13 bytes becomes 16.
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    // Above kChunkSize / 4 (16 KiB) the request gets its own block. The current chunk is left as
    // it is and keeps serving later small requests.
    if (bytes > kChunkSize / 4) {
        std::byte* own = NewBlock(bytes);
        if (!own)
            return nullptr;
        m_blocks.push_back({own, bytes});
        return own;
    }
    if (bytes > m_left) {
        std::byte* chunk = NewBlock(m_chunk);
        if (!chunk)
            return nullptr;
        m_blocks.push_back({chunk, m_chunk});
        m_next = chunk;
        m_left = m_chunk;
        // Chunks double up to m_largestChunk, never below kChunkSize. With 1 MiB the sizes run 64,
        // 128, 256, 512 KiB, then 1 MiB on. With the default they stay 64 KiB. Any request
        // reaching here fits in a fresh chunk.
        m_chunk = std::min(2 * m_chunk, std::max(m_largestChunk, kChunkSize));
    }
    void* out = m_next;
    m_next += bytes;
    m_left -= bytes;
    return out;
}

void ShapeArena::Clear()
{
    for (const Block& block : m_blocks)
        FreeBlock(block);
    m_blocks.clear();
    m_next = nullptr;
    m_left = 0;
    m_chunk = kChunkSize;
}
