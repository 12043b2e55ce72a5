/*
 * Helpers for file paths: comparing names while ignoring ASCII case, joining a folder and a name
 * with forward slashes, finding a folder entry whatever its case, and splitting a path into its
 * folder and last component. FindEntryNoCase tries the exact join first and only then lists the
 * folder.
 */
#include "sources/salesfolder/SalesFolderFiles.h"

#include <filesystem>
#include <system_error>

namespace {

// Only A to Z fold, so accented bytes must match exactly.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Slashes(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const char s = c == '\\' ? '/' : c;
        // Runs of separators collapse: "a\\/b//c" gives "a/b/c".
        if (s == '/' && !out.empty() && out.back() == '/')
            continue;
        out += s;
    }
    return out;
}

} // namespace

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

std::string JoinFolderPath(const std::string& folder, const std::string& name)
{
    return Slashes(folder.empty() ? name : folder + "/" + name);
}

std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    const std::string exact = JoinFolderPath(folder, name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    const std::string where = folder.empty() ? std::string(".") : Slashes(folder);
    // A folder that cannot be listed ends the scan quietly, with no throw.
    for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        if (EqualsNoCase(it->path().filename().string(), name))
            return JoinFolderPath(folder, it->path().filename().string());
    // With no match, the exact join is returned, so the caller's read reports the missing file.
    return exact;
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos)
        return std::string();
    // "/x" gives "/", not an empty folder.
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

std::string LastComponent(const std::string& path)
{
    // Trailing separators are skipped: "a/b/" gives "b".
    std::size_t end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return std::string();
    const std::size_t start = path.find_last_of("/\\", end);
    return path.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}
