#include "mapengine/mapdb/ShapeArena.h"

#include <new>

void* ShapeArena::Alloc(std::size_t bytes)
{
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes > kChunkSize / 4) {
        std::unique_ptr<std::byte[]> own(new (std::nothrow) std::byte[bytes]);
        if (!own)
            return nullptr;
        m_blocks.push_back(std::move(own));
        return m_blocks.back().get();
    }
    if (bytes > m_left) {
        std::unique_ptr<std::byte[]> chunk(new (std::nothrow) std::byte[kChunkSize]);
        if (!chunk)
            return nullptr;
        m_next = chunk.get();
        m_left = kChunkSize;
        m_blocks.push_back(std::move(chunk));
    }
    void* out = m_next;
    m_next += bytes;
    m_left -= bytes;
    return out;
}

void ShapeArena::Clear()
{
    m_blocks.clear();
    m_next = nullptr;
    m_left = 0;
}
