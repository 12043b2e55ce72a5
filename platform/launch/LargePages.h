#pragma once
// A command that builds a large graph spends a fifth or more of its time in
// page faults on fresh memory (a road selection and its graph take hundreds
// of megabytes). Where the kernel gives transparent huge pages on request
// only, glibc's allocator asks for them when its tunable says so at
// start-up: the process then restarts itself once with that tunable.
#include <cstddef>

namespace tvplatform {

// The huge page size when the kernel gives huge pages on request only, else
// 0: `enabled` and `pageSize` are the texts of
// /sys/kernel/mm/transparent_hugepage/enabled and hpage_pmd_size.
std::size_t HugePageSizeOnRequest(const char* enabled, const char* pageSize);

// Call first thing in main. Restarts the program with the same arguments
// and glibc.malloc.hugetlb=1 when huge pages are given on request and the
// tunable is not set yet; returns (nothing changed) when the restart is not
// needed or fails.
void RestartWithLargePages(char** argv);

// The same for a program whose restart would cost more than it saves (one
// that loads a hundred libraries): once, early, on the main thread, the heap
// grows ahead by `reserve` bytes (a multiple of the huge page size) and that
// range is asked for huge pages. Blocks up to 32 MB come from this heap, as
// glibc's own sliding threshold would have them. False when huge pages are
// not given on request or the heap could not grow.
bool GrowHeapOnLargePages(std::size_t reserve = std::size_t(256) << 20);

} // namespace tvplatform
