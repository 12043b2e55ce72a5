#include "platform/memory/HeapOnLargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tvplatform {

// "[madvise]": huge pages only for memory that asks for them. With
// "[always]" the heap has them already, with "[never]" asking changes
// nothing.
std::size_t HugePageSizeOnRequest(const char* enabled, const char* pageSize)
{
    if (!enabled || !pageSize || !std::strstr(enabled, "[madvise]"))
        return 0;
    char* end = nullptr;
    const unsigned long long size = std::strtoull(pageSize, &end, 10);
    // A power of two of at least a base page, or nothing usable.
    if (end == pageSize || size < 4096 || (size & (size - 1)) != 0)
        return 0;
    return static_cast<std::size_t>(size);
}

namespace {

constexpr const char* kModes = "/sys/kernel/mm/transparent_hugepage/enabled";
constexpr const char* kPageSize = "/sys/kernel/mm/transparent_hugepage/hpage_pmd_size";

// glibc's own sliding threshold stops at this size on 64-bit systems; fixing
// the top pad stops the sliding, so the threshold is set where it ends.
constexpr int kLargestHeapBlock = 32 << 20;
// Blocks below the mapping threshold taken to make the heap grow; a heap
// whose top holds more than this much free room is left as it is.
constexpr std::size_t kNudgeBlock = 64 << 10;
constexpr std::size_t kMostNudges = 64;

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::size_t PageSizeOnRequest()
{
    return HugePageSizeOnRequest(FirstLine(kModes).c_str(), FirstLine(kPageSize).c_str());
}

} // namespace

bool GrowHeapOnLargePages(std::size_t reserve)
{
    const std::size_t huge = PageSizeOnRequest();
    if (huge == 0 || reserve < huge)
        return false;
    mallopt(M_TOP_PAD, static_cast<int>(reserve));
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // The next growth of the heap takes the whole pad: small blocks are taken
    // until it happens, then given back (they stay in the heap as free room).
    std::vector<void*> blocks;
    blocks.reserve(kMostNudges);
    auto* const before = static_cast<char*>(sbrk(0));
    while (static_cast<char*>(sbrk(0)) == before && blocks.size() < kMostNudges) {
        void* block = std::malloc(kNudgeBlock);
        if (!block)
            break;
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
    auto* const after = static_cast<char*>(sbrk(0));
    const auto from = reinterpret_cast<std::uintptr_t>(before);
    const std::uintptr_t start = (from + huge - 1) / huge * huge;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) / huge * huge;
    if (before == reinterpret_cast<char*>(-1) || end <= start)
        return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
}

void ShareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

} // namespace tvplatform
