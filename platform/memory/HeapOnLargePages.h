#pragma once
// A new process spends much of its first work in page faults on fresh heap
// (the program's first map frame, a road selection and its graph of hundreds
// of megabytes). Where the kernel gives transparent huge pages on request
// only, the heap is grown ahead once and that range asked for huge pages.
#include <cstddef>

namespace tvplatform {

// The huge page size when the kernel gives huge pages on request only, else
// 0: `enabled` and `pageSize` are the texts of
// /sys/kernel/mm/transparent_hugepage/enabled and hpage_pmd_size.
std::size_t HugePageSizeOnRequest(const char* enabled, const char* pageSize);

// Once, early, on the main thread (before other threads allocate): the heap
// grows ahead by `reserve` bytes (a multiple of the huge page size) and that
// range is asked for huge pages. Blocks up to 32 MB come from this heap, as
// glibc's own sliding threshold would have them. False when huge pages are
// not given on request or the heap could not grow.
bool GrowHeapOnLargePages(std::size_t reserve = std::size_t(256) << 20);

// Once, early, before other threads start: every thread allocates from the
// one heap. glibc gives a thread that finds the heap busy a heap of its own,
// whose freed top it keeps for good (a trim gives back only the main heap's
// top): a base loaded and closed, a sales folder read, all on workers, left
// their memory with the program. Small blocks still come from each thread's
// own cache, without waiting; and the workers' blocks now come from the
// heap grown ahead on huge pages.
void ShareOneHeap();

} // namespace tvplatform
