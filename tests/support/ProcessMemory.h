#pragma once
// The test process's own memory: its anonymous resident memory (RssAnon of
// /proc/self/status, in kB; -1 when it cannot be read), what the heap holds
// and the files mapped leave aside.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tvtest {

inline long AnonymousKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

// How many of the whole pages of [block, block + bytes) are in memory.
inline std::size_t ResidentPages(void* block, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    std::vector<unsigned char> in(end > start ? (end - start) / page : 0);
    if (in.empty() || mincore(reinterpret_cast<void*>(start), end - start, in.data()) != 0)
        return 0;
    std::size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

// Free room inside the heap, as others (the map's paints) take and let go
// of it: 8 MB in blocks of 64 kB, written, then freed below a block still
// held, so that it stays inside the heap; Resident() says how many of its
// pages are in memory.
class FreeHeapRoom {
public:
    FreeHeapRoom()
    {
        for (std::size_t i = 0; i < kBlocks; ++i) {
            m_blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
            if (m_blocks.back())
                std::memset(m_blocks.back(), 1, kBlock);
        }
        m_above = std::malloc(kBlock);
        for (char* block : m_blocks)
            std::free(block);
    }
    ~FreeHeapRoom() { std::free(m_above); }
    FreeHeapRoom(const FreeHeapRoom&) = delete;
    FreeHeapRoom& operator=(const FreeHeapRoom&) = delete;

    // Past the first block's header, up to the last block.
    std::size_t Resident() const
    {
        return m_blocks.front() ? ResidentPages(m_blocks.front() + 64, kBlock * (kBlocks - 1)) : 0;
    }

private:
    static constexpr std::size_t kBlock = 64 << 10, kBlocks = 128;
    std::vector<char*> m_blocks;
    void* m_above = nullptr;
};

} // namespace tvtest
