#pragma once
// A command that builds a large graph spends a fifth or more of its time in
// page faults on fresh memory (a road selection and its graph take hundreds
// of megabytes). Where the kernel gives transparent huge pages on request
// only, glibc's allocator asks for them when its tunable says so at
// start-up: the process then restarts itself once with that tunable.
namespace tvplatform {

// Call first thing in main. Restarts the program with the same arguments
// and glibc.malloc.hugetlb=1 when huge pages are given on request and the
// tunable is not set yet; returns (nothing changed) when the restart is not
// needed or fails.
void RestartWithLargePages(char** argv);

} // namespace tvplatform
