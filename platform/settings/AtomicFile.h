#pragma once
// Every file the program writes for the user goes through here: the bytes go
// to a temporary file in the target's folder, which is synced, checked after
// close and only then renamed over the target. A failure at any step leaves
// the old file as it was and no temporary file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tvsettings {

// Who may read a new file.
enum class FileAccess {
    Private, // the user alone (0600): settings, caches, cards, keys, logs
    Shared,  // as any new file of the user (0666 less the umask): exports, maps;
             // a file replaced keeps its permission bits
};

// Where a write failed: Open when the file could not be created in its
// folder (or the target is no regular file, or is read-only), Write for
// everything after that (no room, an I/O error, the rename).
struct WriteFailure {
    // Ok: nothing failed ("None" would meet the X11 macro of that name).
    enum Stage { Ok, Open, Write } stage = Ok;
    int error = 0; // errno of the failing call
};

class AtomicFile {
public:
    // Creates the temporary file; Failed() tells whether that worked.
    explicit AtomicFile(const std::filesystem::path& path, FileAccess access = FileAccess::Private);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each false once anything has failed; the first failure is kept.
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Writes at offset without moving the end that Write appends at.
    bool WriteAt(uint64_t offset, const void* data, std::size_t size);
    // Syncs and closes the temporary file: once true, only the rename is left.
    bool Finish();
    // Finish, then the rename over the target (and a sync of the folder).
    bool Commit();

    bool Failed() const { return m_failure.stage != WriteFailure::Ok; }
    const WriteFailure& Failure() const { return m_failure; }
    const std::filesystem::path& Target() const { return m_target; }

private:
    bool Fail(WriteFailure::Stage stage, int error);
    void Discard();

    std::filesystem::path m_target;
    std::string m_temp;
    int m_fd = -1;
    int m_tracked = -1; // its slot among the files a signal removes
    int m_lockFd = -1; // holds the temporary file's lock from its creation to its rename or removal
    uint64_t m_end = 0;
    bool m_finished = false;
    bool m_committed = false;
    WriteFailure m_failure;
};

// The whole of bytes written to path as above, creating its folder when
// missing (CreateFolders). False on any failure, told in *failure when given.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         FileAccess access = FileAccess::Private, WriteFailure* failure = nullptr);
// A file the user chose (an export): shared access, and a missing folder is
// a failure to open, not something to create.
bool WriteUserFile(const std::filesystem::path& path, const std::string& bytes, WriteFailure* failure = nullptr);

// Makes folder and the missing folders above it. False with the errno of
// the step that failed in *error: ENOTDIR when something that is no folder
// stands in the place of one of them.
bool CreateFolders(const std::filesystem::path& folder, int* error = nullptr);

// From now on SIGINT, SIGTERM and SIGHUP first remove the temporary files of
// the writes under way, then end the process as the signal asks; a signal
// the process ignores stays ignored. For the command-line tools, which the
// user stops with Ctrl+C in the middle of a long write.
void RemoveTemporariesOnSignals();

// Removes what writes of target stopped between their write and their rename
// (a killed process, a power cut) left beside it: temporary files of the
// writer's naming that no live writer holds locked and that are a few
// seconds old. Returns how many were removed.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& target);

// Files written as one set (the tables of a folder): each to its temporary
// file, and all renamed into place only once every one is written and
// synced, so that a full disk leaves every old file of the set as it was.
// Missing folders are made (a folder that cannot be made fails its file).
// A signal that comes during the renames ends the process only after them.
// On failure *failedFile names the file.
struct FileToWrite {
    std::filesystem::path path;
    std::string bytes;
};
bool WriteFilesAtomically(const std::vector<FileToWrite>& files, FileAccess access, WriteFailure* failure = nullptr,
                          std::filesystem::path* failedFile = nullptr);

// A file system with little room, for tests of what a full disk does: from
// now on the files written here take at most `bytes` more in all, and a write
// beyond fails with ENOSPC. kNoWriteLimit lifts the limit.
inline constexpr int64_t kNoWriteLimit = -1;
void LimitWriteRoomForTesting(int64_t bytes);

// A folder the user may not write, for tests that run with the right to
// write anywhere (as root, where a folder's mode stops nothing): from now on
// creating a file in folder fails with EACCES. An empty path lifts it.
void RefuseWritesInForTesting(const std::filesystem::path& folder);
// Whether folder is the one RefuseWritesInForTesting named.
bool WritesRefusedInForTesting(const std::filesystem::path& folder);

} // namespace tvsettings
