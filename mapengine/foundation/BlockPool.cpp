#include "mapengine/foundation/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// A block, aligned for any fundamental type (as new[] of a char array is);
// null when the memory cannot be obtained.
std::unique_ptr<unsigned char[]> NewBlock(int size)
{
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[std::max(size, 1)]);
}

int64_t AlignUp(int64_t offset)
{
    const auto a = static_cast<int64_t>(CBlockPool::kAlignment);
    return (offset + a - 1) / a * a;
}

} // namespace

bool CBlockPool::Init(int firstBlockSize, int nextBlockSize)
{
    FreeAll();
    m_firstSize = std::max(firstBlockSize, 0);
    m_nextSize = std::max(nextBlockSize, 0);
    m_blocks[0] = NewBlock(m_firstSize);
    return m_blocks[0] != nullptr;
}

void* CBlockPool::TakeFromCurrent(int n)
{
    if (!m_blocks[m_current])
        return nullptr;
    const int64_t start = AlignUp(m_used[m_current]);
    if (start + n > BlockSize(m_current))
        return nullptr;
    m_used[m_current] = static_cast<int>(start + n);
    return m_blocks[m_current].get() + start;
}

void* CBlockPool::Alloc(int n)
{
    if (n < 0)
        return nullptr;
    if (void* p = TakeFromCurrent(n))
        return p;
    if (m_current >= kMaxBlocks - 1 || !m_blocks[m_current])
        return nullptr;
    // The rest of the current block stays unused. A block that cannot be
    // obtained leaves the pool as it was, so a later, smaller request may
    // still succeed.
    auto block = NewBlock(m_nextSize);
    if (!block)
        return nullptr;
    ++m_current;
    m_blocks[m_current] = std::move(block);
    m_used[m_current] = 0;
    return TakeFromCurrent(n);
}

void* CBlockPool::AllocCopy(const void* src, int n)
{
    void* p = Alloc(n);
    if (p && n > 0)
        std::memcpy(p, src, static_cast<std::size_t>(n));
    return p;
}

void CBlockPool::FreeAll()
{
    for (int i = 0; i < kMaxBlocks; ++i) {
        m_blocks[i].reset();
        m_used[i] = 0;
    }
    m_firstSize = 0;
    m_nextSize = 0;
    m_current = 0;
}
