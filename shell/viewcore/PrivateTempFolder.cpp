/*
 * Finds a folder for temporary files that only the effective user can enter. The runtime folder's
 * program sub-folder is tried on every call and made with mode 0700 when missing. Otherwise one
 * mkdtemp folder under TMPDIR or /tmp is kept in a static guarded by a mutex, and it is made again
 * only when it no longer passes IsPrivateFolder.
 */
#include "shell/viewcore/PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string TrimSlashes(std::string s)
{
    // Keeps a lone "/" so the root is never emptied: "/a/b//" becomes "/a/b".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string RuntimeSubfolder(const std::string& programName)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || !IsPrivateFolder(runtime))
        return {};
    const std::string folder = TrimSlashes(runtime) + "/" + programName;
    // EEXIST is accepted, but the existing entry must still pass the check below, so a link or
    // another user's folder is refused.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string MakeTempFolder(const std::string& programName)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && tmp[0] == '/' ? TrimSlashes(tmp) : std::string("/tmp");
    std::string pattern = base + "/" + programName + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return {};
    return std::string(buf.data());
}

} // namespace

bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string PrivateTempFolder(const std::string& programName)
{
    std::string folder = RuntimeSubfolder(programName);
    if (!folder.empty())
        return folder;
    static std::mutex lock;
    static std::string made;
    std::lock_guard<std::mutex> guard(lock);
    if (made.empty() || !IsPrivateFolder(made))
        made = MakeTempFolder(programName);
    return made;
}
