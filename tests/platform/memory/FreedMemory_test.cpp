#include "platform/memory/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory/HeapOnLargePages.h"
#include "tests/support/ProcessMemory.h"

namespace {

using tvtest::AnonymousKb;

// Many records of a closed source freed, one block kept above them (the heap
// cannot shrink past it): their memory goes back to the system.
TEST(FreedMemory, FreedBlocksInTheHeapAreGivenBack)
{
    tvplatform::GrowHeapOnLargePages(); // as the program runs (where huge pages are on request)
    constexpr std::size_t kBlock = 4096 * 4, kBlocks = 8192; // 128 MB
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        auto* block = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(block, nullptr);
        for (std::size_t at = 0; at < kBlock; at += 4096)
            block[at] = 1;
        blocks.push_back(block);
    }
    void* kept = std::malloc(kBlock);
    for (char* block : blocks)
        std::free(block);
    const long freed = AnonymousKb();
    tvplatform::GiveFreedMemoryBack();
    const long given = AnonymousKb();
    std::free(kept);
    ASSERT_GT(freed, 0);
    EXPECT_LT(given, freed - 100 * 1024) << "freed " << freed << " kB, then " << given << " kB";
}

// What a worker allocated and freed (a base read, a folder closed on a
// thread of their own) goes back too: with one heap shared by every thread,
// no heap of the worker's own keeps its freed top (less than the 64 MB such
// a heap holds at most, which glibc would keep whole).
TEST(FreedMemory, WhatAWorkerFreedIsGivenBack)
{
    tvplatform::ShareOneHeap(); // as the program starts
    tvplatform::GrowHeapOnLargePages();
    constexpr std::size_t kBlock = 4096 * 4, kBlocks = 2560; // 40 MB
    std::vector<char*> blocks;
    std::thread worker([&] {
        for (std::size_t i = 0; i < kBlocks; ++i) {
            auto* block = static_cast<char*>(std::malloc(kBlock));
            for (std::size_t at = 0; at < kBlock; at += 4096)
                block[at] = 1;
            blocks.push_back(block);
        }
    });
    worker.join();
    const long held = AnonymousKb();
    std::thread freeing([&] {
        for (char* block : blocks)
            std::free(block);
        tvplatform::GiveFreedMemoryBack();
    });
    freeing.join();
    const long given = AnonymousKb();
    ASSERT_GT(held, 36 * 1024);
    EXPECT_LT(given, held - 36 * 1024) << "held " << held << " kB, then " << given << " kB";
}

} // namespace
