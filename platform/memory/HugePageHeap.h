#pragma once
// A new process touches a hundred megabytes of fresh heap before its first
// map frame (the cells it parses, the GL driver's buffers). On 4 KiB pages
// every first touch is a page fault, and under a hypervisor those faults cost
// more than the parsing itself. The heap is therefore grown ahead in one
// piece and asked for transparent huge pages, which this kernel setting
// ("madvise") gives only on request: one fault then serves 2 MiB.
#include <cstddef>

namespace hugepageheap {

// What the kernel offers: the huge page size, or 0 when transparent huge
// pages are off ("never") or unknown. `enabled` and `pageSize` are the texts
// of /sys/kernel/mm/transparent_hugepage/enabled and hpage_pmd_size.
std::size_t OfferedPageSize(const char* enabled, const char* pageSize);

// Once, early, on the main thread: grows the heap by `reserve` bytes (a
// multiple of the huge page size) and advises that range. Large blocks come
// from this heap too, as glibc's own sliding threshold would have them.
// False when the kernel offers no huge pages or the heap could not grow.
bool UseHugePagesForHeap(std::size_t reserve = std::size_t(256) << 20);

} // namespace hugepageheap
