#pragma once
// A bump allocator over at most ten memory blocks. A map cell takes the arrays
// of all its road segments from one pool and releases them all at once when
// it is unloaded; nothing taken from a pool is ever freed on its own.
//
// Every allocation starts on a kAlignment boundary, so int32, float and
// pointer arrays and plain records can be placed in it directly.
//
// Alloc returns null when the pool is full, when the request exceeds the
// size of a further block, or when a block cannot be obtained: callers must
// test the result (the compiler warns when it is ignored), or use AllocCopy,
// which never writes when it returns null.
#include <cstddef>
#include <memory>

class CBlockPool {
public:
    static constexpr int kMaxBlocks = 10;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    CBlockPool() = default;
    ~CBlockPool() { FreeAll(); }
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // FreeAll, then opens the first block. False when it cannot be obtained;
    // the pool then hands out nothing.
    bool Init(int firstBlockSize, int nextBlockSize);
    [[nodiscard]] void* Alloc(int n);
    // Alloc, then copies n bytes of src into the new space; null (and nothing
    // written) when Alloc fails.
    [[nodiscard]] void* AllocCopy(const void* src, int n);
    void FreeAll();

    int CurrentBlock() const { return m_current; }
    int UsedBytes(int block) const { return block >= 0 && block < kMaxBlocks ? m_used[block] : 0; }
    // Start of a block, null when it is not open.
    const void* BlockStart(int block) const
    {
        return block >= 0 && block < kMaxBlocks ? m_blocks[block].get() : nullptr;
    }

private:
    int BlockSize(int block) const { return block == 0 ? m_firstSize : m_nextSize; }
    void* TakeFromCurrent(int n);

    std::unique_ptr<unsigned char[]> m_blocks[kMaxBlocks];
    int m_used[kMaxBlocks] = {};
    int m_firstSize = 0;
    int m_nextSize = 0;
    int m_current = 0;
};
