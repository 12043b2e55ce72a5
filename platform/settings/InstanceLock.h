#pragma once
// One running copy of a program per settings folder: a lock file in the
// folder, held (flock) while the program runs and let go by the system when
// it ends, however it ends. A folder that cannot be written is told apart,
// so that the program says so in its own words and keeps its settings in
// memory.
#include <filesystem>
#include <string>

namespace tvsettings {

class InstanceLock {
public:
    enum class Result {
        kAcquired,
        kHeldElsewhere,      // another copy runs on the folder
        kFolderNotWritable,  // no lock could be made: error() tells why; the program may run
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Makes the folder when missing and takes the lock file name in it.
    Result Acquire(const std::filesystem::path& folder, const std::string& name);
    int Error() const { return m_error; }
    // Lets the lock go before the program ends.
    void Release();

private:
    int m_fd = -1;
    int m_error = 0;
};

// "Le dossier des réglages <folder> n'est pas accessible en écriture : les
// réglages de cette session ne seront pas enregistrés." (Windows-1252.)
std::string SettingsFolderNotWritableText(const std::filesystem::path& folder);

} // namespace tvsettings
