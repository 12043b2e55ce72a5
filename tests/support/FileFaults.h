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

// While it lives, folder may not be written: its mode is made read-only
// (r-x), and when the test runs with the right to write anywhere (root) the
// program's file writer is told to refuse it as the system would refuse a
// user (EACCES).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string m_folder;
};

// Makes a named pipe at path; throws when it cannot.
void MakeFifo(const std::string& path);

// Runs read, which may open the named pipe fifo, and tells whether it came
// back on its own. A reader still waiting for a writer after a long grace is
// released (a writer opens the pipe and closes it, giving end of file), so a
// blocking reader fails the test instead of hanging it.
bool ReturnsWithoutWriter(const std::string& fifo, const std::function<void()>& read);

} // namespace tvtest
