#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"

#include <cerrno>
#include <cstdlib>

namespace tvsettings {

namespace fs = std::filesystem;

namespace {

const char* EnvOrNull(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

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

void FileSettingsStore::LoadFile(Root root)
{
    fs::path path = FilePath(root);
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
    WriteFailure& failure = m_writeFailure[Index(root)];
    failure = {};
    return WriteFileAtomically(path, FormatSettingsText(RootKey(root), m_kept[Index(root)]), FileAccess::Private,
                               &failure);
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
