/*
 * Opens and reads files without ever waiting on a pipe or device. OpenRegularFile opens without
 * blocking and checks the descriptor itself with fstat. It then clears O_NONBLOCK, so later reads
 * block as usual. ReadRegularFile builds on it and reads in 64 KiB pieces up to a limit.
 */
#include "platform/settings/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvsettings {

int OpenRegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a pipe for reading otherwise waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    // Checking the open descriptor rather than the path means the file checked is the file read.
    // If fstat fails, info stays zeroed and the error becomes EINVAL.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // errno is set after close, so close cannot overwrite it.
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit)
{
    bytes.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    char buffer[1 << 16];
    bool ok = true;
    // With a limit of 100 and a 1000-byte file, one read of 100 ends the loop without reaching end
    // of file, and the call returns true.
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A read of 0 is end of file; a negative one is an error and empties bytes.
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    // A missing file or any other error counts as not the same.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace tvsettings
