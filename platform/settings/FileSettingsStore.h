#pragma once
// The settings store kept in two text files of one folder: user.reg for the
// user's root, machine.reg for the machine's. Each save rewrites its file
// atomically (temporary file in the same folder, fsync, rename). Several
// programs may share the folder (both editions under one TV_SETTINGS_DIR):
// a save reads the file again under a lock of the folder and lays only this
// program's changes over it, so that another program's changes are kept.
#include "platform/settings/AtomicFile.h"
#include "platform/settings/SettingsFile.h"
#include "platform/settings/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tvsettings {

class FileSettingsStore : public SettingsStore {
public:
    // Reads the two files of folder when they exist.
    explicit FileSettingsStore(std::filesystem::path folder);

    // The store of a product: $TV_SETTINGS_DIR when set, else
    // $XDG_CONFIG_HOME/Dravelin/<productKey> (~/.config when unset).
    static std::unique_ptr<FileSettingsStore> OpenForProduct(const std::string& productKey);
    static std::filesystem::path FolderForProduct(const std::string& productKey);

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path FilePath(Root root) const;
    // Lines of a root's file that could not be read; written back at the end of the file.
    const KeptLines& Kept(Root root) const { return m_kept[Index(root)]; }
    // A root's file that exists but could not be read when the store opened
    // (it is never overwritten, so its root's changes cannot be saved).
    bool IsUnreadable(Root root) const { return m_unreadable[Index(root)]; }
    // Why the root's file was not read, or its last save failed: the file
    // named with the reason (Windows-1252); empty when neither happened.
    std::string ProblemText(Root root) const;

    // The lock file that orders the saves of the programs sharing the folder.
    static constexpr const char* kSaveLockName = "reglages.lock";

    // From now on nothing is written (a folder the user cannot write, told
    // once at start): changes stay in memory, and no save is tried or asked
    // about.
    void KeepInMemoryOnly() { m_inMemoryOnly = true; }

protected:
    bool Persist(Root root) override;

private:
    // What tells one state of a file from another: a save replaces the file
    // (a new inode), an editor may write it in place (size, time).
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::filesystem::path& path);

    void LoadFile(Root root);

    std::filesystem::path m_folder;
    KeptLines m_kept[kRootCount];
    // A file that exists but could not be read is never overwritten.
    bool m_unreadable[kRootCount] = {false, false};
    int m_readError[kRootCount] = {0, 0};
    FileStamp m_stamp[kRootCount]; // the file as this store last read or wrote it
    WriteFailure m_writeFailure[kRootCount];
    bool m_inMemoryOnly = false;
};

} // namespace tvsettings
