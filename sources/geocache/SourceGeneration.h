#pragma once
// A stamp that a data source takes whenever its records are replaced,
// reloaded or located again. Stamps are unique across all sources of the
// process, so a holder of record pointers that kept (source, stamp) knows
// the records are still the ones it saw, even when a new source object
// happens to reuse the old one's address.
#include <atomic>
#include <cstdint>

inline uint64_t NextSourceGeneration()
{
    // A source may take its stamp on a worker (a sales folder's reading, a
    // contact base's load) while the window thread runs.
    static std::atomic<uint64_t> last{0};
    return ++last;
}
