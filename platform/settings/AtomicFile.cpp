#include "platform/settings/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvsettings {

namespace fs = std::filesystem;

namespace {

std::atomic<int64_t> g_room{kNoWriteLimit};

std::mutex g_refusedMutex;
fs::path g_refusedFolder; // see RefuseWritesInForTesting

bool WritesRefusedIn(const fs::path& folder)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    return !g_refusedFolder.empty() && folder.lexically_normal() == g_refusedFolder;
}

// The temporary files of the writes under way, as the signal handler reads
// them: a fixed table, neither locked nor allocated.
struct TrackedTemporary {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 a live path
    char path[PATH_MAX];
};
constexpr int kTrackedTemporaries = 64;
TrackedTemporary g_tracked[kTrackedTemporaries];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The slot that now names path, -1 when none is free.
int Track(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kTrackedTemporaries; ++i) {
        int expected = 0;
        if (g_tracked[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_tracked[i].path, path.c_str(), path.size() + 1);
            g_tracked[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void Untrack(int& slot)
{
    if (slot >= 0)
        g_tracked[slot].state.store(0);
    slot = -1;
}

void RemoveTemporariesAndEnd(int signal)
{
    for (TrackedTemporary& t : g_tracked)
        if (t.state.load() == 2)
            ::unlink(t.path);
    // SA_RESETHAND has put the default action back: the signal raised again
    // ends the process as soon as this handler returns.
    ::raise(signal);
}

// Blocks the cleaned signals in this thread while it lives: one that comes
// meanwhile is handled afterwards.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kCleanedSignals)
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_old;
};

// The bytes of a write that the (test-limited) room lets through.
std::size_t RoomFor(std::size_t size)
{
    const int64_t room = g_room.load();
    if (room < 0)
        return size;
    return static_cast<std::size_t>(std::min<int64_t>(room, static_cast<int64_t>(size)));
}

void TakeRoom(std::size_t used)
{
    if (g_room.load() >= 0)
        g_room.fetch_sub(static_cast<int64_t>(used));
}

// 0 or the errno of the failing call.
int WriteAllAt(int fd, const char* data, std::size_t size, uint64_t offset)
{
    while (size > 0) {
        const std::size_t allowed = RoomFor(size);
        if (allowed == 0)
            return ENOSPC;
        const ssize_t n = ::pwrite(fd, data, allowed, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        TakeRoom(static_cast<std::size_t>(n));
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return 0;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A link is followed, so that the file it points at is replaced, not the link.
fs::path ResolveTarget(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_symlink(path, ec))
        return path;
    fs::path real = fs::weakly_canonical(path, ec);
    return ec ? path : real;
}

constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
constexpr std::size_t kTempStemLength = 200;

std::string RandomSuffix()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string suffix = ".";
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix += kSuffixLetters[random() % (sizeof kSuffixLetters - 1)];
    return suffix;
}

// Beside the target, under its name cut short enough that the suffix fits
// in a file name.
std::string TempNameFor(const fs::path& target)
{
    std::string name = target.filename().string().substr(0, kTempStemLength);
    return (target.parent_path() / name).string() + RandomSuffix();
}

// Whether name is one TempNameFor gives for a target named targetName.
bool IsTempNameOf(const std::string& name, const std::string& targetName)
{
    const std::string stem = targetName.substr(0, kTempStemLength) + ".";
    if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0)
        return false;
    return name.find_first_not_of(kSuffixLetters, stem.size()) == std::string::npos;
}

// A temporary file younger than this may belong to a writer that has created
// it but not locked it yet.
constexpr int kLeftoverMinimumAgeSeconds = 5;

// Removes one leftover when no writer holds it. The lock is taken first and
// kept while the file is removed, so a writer cannot take it meanwhile.
bool RemoveIfLeftOver(const fs::path& temp)
{
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat info {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid() && ::time(nullptr) - info.st_mtime >= kLeftoverMinimumAgeSeconds)
        removed = ::unlink(temp.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

void LimitWriteRoomForTesting(int64_t bytes)
{
    g_room.store(bytes < 0 ? kNoWriteLimit : bytes);
}

bool WritesRefusedInForTesting(const fs::path& folder)
{
    return WritesRefusedIn(folder);
}

void RefuseWritesInForTesting(const fs::path& folder)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_refusedFolder = folder.lexically_normal();
}

AtomicFile::AtomicFile(const fs::path& path, FileAccess access) : m_target(ResolveTarget(path))
{
    // Never replaces what is not a plain file (a device, a pipe, a folder),
    // nor a file the user may not write: opening it in place would fail too.
    mode_t keptMode = 0;
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            Fail(WriteFailure::Open, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
            return;
        }
        if (::access(m_target.c_str(), W_OK) != 0) {
            Fail(WriteFailure::Open, errno);
            return;
        }
        keptMode = old.st_mode & 07777;
    }
    if (WritesRefusedIn(m_target.parent_path())) {
        Fail(WriteFailure::Open, EACCES);
        return;
    }
    const mode_t mode = access == FileAccess::Private ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = TempNameFor(m_target);
        // Known to the signal handler before it exists: a Ctrl+C right after
        // the creation still finds it.
        m_tracked = Track(m_temp);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0) {
            const int error = errno;
            Untrack(m_tracked);
            errno = error;
            if (error != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        const int error = errno;
        m_temp.clear();
        Fail(WriteFailure::Open, error);
        return;
    }
    // Locked while it lives, so that a later start that clears leftovers of a
    // killed writer leaves a live one alone. A second descriptor keeps the
    // lock across the close that Finish checks, up to the rename.
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    if (access == FileAccess::Shared && keptMode != 0)
        ::fchmod(m_fd, keptMode);
}

AtomicFile::~AtomicFile()
{
    Discard();
}

void AtomicFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_committed && !m_temp.empty())
        ::unlink(m_temp.c_str());
    Untrack(m_tracked);
    m_temp.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

bool AtomicFile::Fail(WriteFailure::Stage stage, int error)
{
    if (!Failed())
        m_failure = {stage, error};
    Discard();
    return false;
}

bool AtomicFile::WriteAt(uint64_t offset, const void* data, std::size_t size)
{
    if (Failed() || m_finished)
        return false;
    if (const int error = WriteAllAt(m_fd, static_cast<const char*>(data), size, offset))
        return Fail(WriteFailure::Write, error);
    m_end = std::max(m_end, offset + size);
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    return WriteAt(m_end, data, size);
}

bool AtomicFile::Finish()
{
    if (Failed())
        return false;
    if (m_finished)
        return true;
    // A full disk may show only here: the data reaches it at the sync.
    if (::fsync(m_fd) != 0)
        return Fail(WriteFailure::Write, errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return Fail(WriteFailure::Write, errno);
    m_finished = true;
    return true;
}

bool AtomicFile::Commit()
{
    if (m_committed)
        return true;
    if (!Finish())
        return false;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail(WriteFailure::Write, errno);
    m_committed = true;
    Untrack(m_tracked);
    m_temp.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
    SyncFolder(m_target.parent_path());
    return true;
}

namespace {

bool WriteWhole(const fs::path& path, const std::string& bytes, FileAccess access, WriteFailure* failure)
{
    AtomicFile file(path, access);
    const bool ok = file.Write(bytes) && file.Commit();
    if (failure)
        *failure = file.Failure();
    return ok;
}

// The folder of path made when missing; false with the failure to open.
bool MakeFolderOf(const fs::path& path, WriteFailure* failure)
{
    int error = 0;
    if (CreateFolders(path.parent_path(), &error))
        return true;
    if (failure)
        *failure = {WriteFailure::Open, error};
    return false;
}

} // namespace

bool CreateFolders(const fs::path& folder, int* error)
{
    auto fail = [error](int e) {
        if (error)
            *error = e;
        return false;
    };
    if (folder.empty())
        return true;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) || fail(ENOTDIR);
    if (errno != ENOENT)
        return fail(errno);
    const fs::path parent = folder.parent_path();
    if (parent != folder && !CreateFolders(parent, error))
        return false;
    if (WritesRefusedIn(parent))
        return fail(EACCES);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return fail(errno);
    return true;
}

void RemoveTemporariesOnSignals()
{
    for (int signal : kCleanedSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

bool WriteFileAtomically(const fs::path& path, const std::string& bytes, FileAccess access, WriteFailure* failure)
{
    return MakeFolderOf(path, failure) && WriteWhole(path, bytes, access, failure);
}

std::size_t RemoveLeftoverTemporaries(const fs::path& target)
{
    const fs::path real = ResolveTarget(target);
    const std::string name = real.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsTempNameOf(it->path().filename().string(), name) && RemoveIfLeftOver(it->path()))
            ++removed;
    return removed;
}

bool WriteUserFile(const fs::path& path, const std::string& bytes, WriteFailure* failure)
{
    return WriteWhole(path, bytes, FileAccess::Shared, failure);
}

bool WriteFilesAtomically(const std::vector<FileToWrite>& files, FileAccess access, WriteFailure* failure,
                          fs::path* failedFile)
{
    std::vector<std::unique_ptr<AtomicFile>> written;
    auto failed = [&](const AtomicFile& file, const fs::path& path) {
        if (failure)
            *failure = file.Failure();
        if (failedFile)
            *failedFile = path;
        return false;
    };
    for (const FileToWrite& f : files) {
        if (WriteFailure made; !MakeFolderOf(f.path, &made)) {
            if (failure)
                *failure = made;
            if (failedFile)
                *failedFile = f.path;
            return false;
        }
        auto file = std::make_unique<AtomicFile>(f.path, access);
        if (!file->Write(f.bytes) || !file->Finish())
            return failed(*file, f.path); // the temporary files go with `written`
        written.push_back(std::move(file));
    }
    const SignalsHeld held;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (!written[i]->Commit())
            return failed(*written[i], files[i].path);
    return true;
}

} // namespace tvsettings
