#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvsettings {

namespace fs = std::filesystem;

namespace {

const char* EnvOrNull(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

// Holds the folder's save lock for a scope. Without a lock file (a folder
// that cannot be written) the save goes on unlocked and fails on its own.
class SaveLock {
public:
    explicit SaveLock(const fs::path& folder)
    {
        CreateFolders(folder);
        m_fd = ::open((folder / FileSettingsStore::kSaveLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~SaveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

FileSettingsStore::FileSettingsStore(fs::path folder) : m_folder(std::move(folder))
{
    // A save stopped between its write and its rename leaves its temporary
    // file; nothing else would ever remove it.
    for (Root root : {Root::CurrentUser, Root::LocalMachine})
        if (!m_folder.empty())
            RemoveLeftoverTemporaries(FilePath(root));
    LoadFile(Root::CurrentUser);
    LoadFile(Root::LocalMachine);
}

fs::path FileSettingsStore::FolderForProduct(const std::string& productKey)
{
    if (const char* dir = EnvOrNull("TV_SETTINGS_DIR"))
        return dir;
    fs::path base;
    if (const char* xdg = EnvOrNull("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = EnvOrNull("HOME"))
        base = fs::path(home) / ".config";
    else
        return {};
    return base / "Dravelin" / productKey;
}

std::unique_ptr<FileSettingsStore> FileSettingsStore::OpenForProduct(const std::string& productKey)
{
    return std::make_unique<FileSettingsStore>(FolderForProduct(productKey));
}

fs::path FileSettingsStore::FilePath(Root root) const
{
    if (m_folder.empty())
        return {};
    return m_folder / (root == Root::CurrentUser ? "user.reg" : "machine.reg");
}

FileSettingsStore::FileStamp FileSettingsStore::StampOf(const fs::path& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    return {true, static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
            static_cast<unsigned long long>(info.st_size),
            static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                static_cast<unsigned long long>(info.st_mtim.tv_nsec)};
}

void FileSettingsStore::LoadFile(Root root)
{
    fs::path path = FilePath(root);
    // Taken before the read: a file replaced meanwhile is read again at the save.
    m_stamp[Index(root)] = StampOf(path);
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec))
        return;
    std::string text;
    if (!ReadRegularFile(path, text)) {
        m_unreadable[Index(root)] = true;
        m_readError[Index(root)] = errno;
        return;
    }
    ParseSettingsText(text, MutableRootKey(root), m_kept[Index(root)]);
}

bool FileSettingsStore::Persist(Root root)
{
    fs::path path = FilePath(root);
    if (path.empty() || m_unreadable[Index(root)])
        return false;
    if (m_inMemoryOnly)
        return false;
    WriteFailure& failure = m_writeFailure[Index(root)];
    failure = {};
    SaveLock lock(m_folder);
    const int i = Index(root);
    if (StampOf(path) == m_stamp[i]) {
        // No other program saved since: the tree in memory is the file's.
        if (!WriteFileAtomically(path, FormatSettingsText(RootKey(root), m_kept[i]), FileAccess::Private, &failure))
            return false;
        m_stamp[i] = StampOf(path);
        return true;
    }
    // The file as it is now, with what another program saved since it was read.
    Key merged;
    KeptLines kept;
    std::string text;
    std::error_code ec;
    if (fs::exists(path, ec) && !ReadRegularFile(path, text)) {
        failure = {WriteFailure::Open, errno};
        return false;
    }
    ParseSettingsText(text, merged, kept);
    OverlayKey(merged, ChangesSinceSave(root));
    if (!WriteFileAtomically(path, FormatSettingsText(merged, kept), FileAccess::Private, &failure))
        return false;
    m_stamp[i] = StampOf(path);
    MutableRootKey(root) = std::move(merged);
    m_kept[i] = std::move(kept);
    return true;
}

std::string FileSettingsStore::ProblemText(Root root) const
{
    const int i = Index(root);
    if (m_unreadable[i])
        return FileReadFailedText(FilePath(root).string(), m_readError[i]);
    if (m_writeFailure[i].stage != WriteFailure::Ok)
        return FileWriteFailedText(FilePath(root).string(), m_writeFailure[i]);
    return {};
}

} // namespace tvsettings
