#include "platform/settings/FileSettingsStore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tvsettings {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const char* EnvOrNull(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

} // namespace

bool WriteFileAtomically(const fs::path& path, const std::string& bytes)
{
    fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty())
        fs::create_directories(folder, ec);
    std::string temp = path.string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        SyncFolder(folder.empty() ? fs::path(".") : folder);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

FileSettingsStore::FileSettingsStore(fs::path folder) : m_folder(std::move(folder))
{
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

void FileSettingsStore::LoadFile(Root root)
{
    fs::path path = FilePath(root);
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec))
        return;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        m_unreadable[Index(root)] = true;
        return;
    }
    ParseSettingsText(text, MutableRootKey(root), m_kept[Index(root)]);
}

bool FileSettingsStore::Persist(Root root)
{
    fs::path path = FilePath(root);
    if (path.empty() || m_unreadable[Index(root)])
        return false;
    return WriteFileAtomically(path, FormatSettingsText(RootKey(root), m_kept[Index(root)]));
}

} // namespace tvsettings
