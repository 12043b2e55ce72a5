/*
 * Sets up file faults for tests: a cap on how much the settings layer may write, a folder that
 * refuses writes, and a named pipe whose reader must not hang. Each fault object undoes its
 * setting in its destructor, so the fault lasts for the object's scope.
 */
#include "tests/support/FileFaults.h"

#include "platform/settings/AtomicFile.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tvtest {

FullDisk::FullDisk(int64_t room)
{
    tvsettings::LimitWriteRoomForTesting(room);
}

FullDisk::~FullDisk()
{
    tvsettings::LimitWriteRoomForTesting(tvsettings::kNoWriteLimit);
}

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_folder(std::move(folder))
{
    ::chmod(m_folder.c_str(), 0555);
    const std::string probe = m_folder + "/.probe-read-only";
    // When a file can still be created after the chmod, as for a user the mode bits do not bind,
    // the settings layer is told to refuse writes in the folder instead.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        tvsettings::RefuseWritesInForTesting(m_folder);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The folder gets mode 0755 back, whatever mode it had before.
    tvsettings::RefuseWritesInForTesting({});
    ::chmod(m_folder.c_str(), 0755);
}

void MakeFifo(const std::string& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the named pipe " + path);
}

bool ReturnsWithoutWriter(const std::string& fifo, const std::function<void()>& read)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // The reader may open the pipe again after each end of file.
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    // get rethrows any exception the read threw.
    done.get();
    return false;
}

} // namespace tvtest
