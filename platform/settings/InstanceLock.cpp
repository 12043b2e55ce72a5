/*
 * Takes an exclusive flock on a lock file, creating the folder first, and sorts the outcome into
 * three results. When the file cannot be opened for writing it is opened read-only, since flock
 * needs no write right. A non-blocking lock already held by another process yields kHeldElsewhere.
 */
#include "platform/settings/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/settings/AtomicFile.h"
#include "platform/settings/FolderPaths.h"

namespace tvsettings {

InstanceLock::~InstanceLock()
{
    Release();
}

void InstanceLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& folder, const std::string& name)
{
    // A second call while the lock is held returns at once, without checking the folder again.
    if (m_fd >= 0)
        return Result::kAcquired;
    int error = 0;
    if (!CreateFolders(folder, &error)) {
        m_error = error;
        return Result::kFolderNotWritable;
    }
    const std::filesystem::path path = folder / name;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file left by an earlier run in a folder now read-only still
    // tells whether a copy runs: a lock needs no right to write.
    const bool writable = m_fd >= 0 && !WritesRefusedInForTesting(folder);
    m_error = m_fd >= 0 ? (writable ? 0 : EACCES) : errno;
    if (m_fd < 0)
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) {
        int r;
        while ((r = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (r != 0 && errno == EWOULDBLOCK) {
            ::close(m_fd);
            m_fd = -1;
            return Result::kHeldElsewhere;
        }
    }
    // A lock taken in a folder that cannot be written still returns kFolderNotWritable, and m_fd
    // keeps the lock until Release.
    if (m_error == 0 && ::access(folder.c_str(), W_OK) != 0)
        m_error = errno;
    return m_error == 0 ? Result::kAcquired : Result::kFolderNotWritable;
}

std::string SettingsFolderNotWritableText(const std::filesystem::path& folder)
{
    return "Le dossier des r\xE9glages " + tvc::Utf8ToCp1252(folder.string()) +
           " n'est pas accessible en \xE9" "criture : les r\xE9glages de cette session ne seront pas enregistr\xE9s.";
}

} // namespace tvsettings
