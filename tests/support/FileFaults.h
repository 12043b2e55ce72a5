#pragma once
// Faults of the file system for the readers' and writers' tests: a disk
// without room, and a named pipe where a file is expected.
#include <cstdint>
#include <functional>
#include <string>

namespace tvtest {

// While it lives, the program's file writer has `room` bytes left in all: a
// write beyond fails with ENOSPC as on a full disk.
class FullDisk {
public:
    explicit FullDisk(int64_t room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// Makes a named pipe at path; throws when it cannot.
void MakeFifo(const std::string& path);

// Runs read, which may open the named pipe fifo, and tells whether it came
// back on its own. A reader still waiting for a writer after a long grace is
// released (a writer opens the pipe and closes it, giving end of file), so a
// blocking reader fails the test instead of hanging it.
bool ReturnsWithoutWriter(const std::string& fifo, const std::function<void()>& read);

} // namespace tvtest
