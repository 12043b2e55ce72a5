/*
 * Lists a folder without changing the process's current folder: List normalises the path with
 * MakeFolderPath, walks the entries with a non-throwing directory iterator, and keeps those whose
 * names pass MatchesWildcard and whose directory-ness matches the request. Clear and List reset
 * m_entries and m_filled, and m_filled is set only after a whole walk succeeds. The save-dialog
 * helpers split a '|'-separated filter to find an entry's extension and add it to a chosen name
 * that has none.
 */
#include "mapengine/foundation/FileList.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

std::string MakeFolderPath(std::string_view folder)
{
    std::string path;
    for (char c : folder) {
        if (c == '\\')
            c = '/';
        // Runs of separators collapse: "maps\\\\x" becomes "maps/x/".
        if (c != '/' || path.empty() || path.back() != '/')
            path += c;
    }
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    // Iterative match with back-tracking to the last '*'.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        // On a mismatch after a '*', the star takes one more name byte and matching restarts just
        // after it. For "*.t?t" against "a.txt", '.' fails on 'a', the star takes "a", and the
        // rest matches.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string FilterExtension(const std::string& filter, int index)
{
    if (index < 0)
        return {};
    // Entry i is the text at field 2i and the pattern at field 2i + 1.
    std::size_t start = 0;
    for (int field = 0; field < 2 * index + 1; ++field) {
        start = filter.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // Stopping at ';' keeps only the first of several patterns. For "Text|*.txt|All|*.*", index 0
    // gives ".txt" and index 1 gives empty.
    const std::string pattern = filter.substr(start, filter.find_first_of("|;", start) - start);
    const std::size_t dot = pattern.rfind('.');
    if (dot == std::string::npos || pattern.find_first_of("*?", dot) != std::string::npos || dot + 1 == pattern.size())
        return {};
    return pattern.substr(dot);
}

std::string WithFilterExtension(const std::string& chosen, const std::string& filter, int index)
{
    const std::size_t slash = chosen.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = chosen.find_last_of('.');
    // A dot at nameStart starts a hidden name, so "dir/.cfg" still gets ".txt". A name ending in
    // '/' or empty stays as it is.
    if ((dot != std::string::npos && dot > nameStart) || nameStart >= chosen.size())
        return chosen;
    return chosen + FilterExtension(filter, index);
}

const char* CFileList::GetAt(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_entries[static_cast<size_t>(i)].c_str();
}

void CFileList::Clear()
{
    m_entries.clear();
    m_filled = false;
}

bool CFileList::ListFiles(const char* folder, const char* extension)
{
    // "*.*" means every file, with or without a dot in its name.
    std::string ext = extension ? extension : "*";
    return List(folder, ext == "*" ? std::string("*") : "*." + ext, false);
}

bool CFileList::ListFolders(const char* folder)
{
    return List(folder, "*", true);
}

bool CFileList::List(const char* folder, const std::string& pattern, bool folders)
{
    Clear();
    if (!folder || !*folder)
        return false;
    m_folder = MakeFolderPath(folder);
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    if (ec)
        return false;
    // A search pattern that "." matches always finds something, as the
    // folder's own entries "." and ".." count as found.
    bool found = MatchesWildcard(pattern, ".");
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!MatchesWildcard(pattern, name))
            continue;
        found = true;
        std::error_code typeEc;
        // An entry whose type cannot be read counts as not a folder.
        if (it->is_directory(typeEc) == folders)
            m_entries.push_back(m_folder + name);
    }
    // A read error partway through drops what was gathered, but m_folder keeps the new path.
    if (ec || !found) {
        m_entries.clear();
        return false;
    }
    m_filled = true;
    return true;
}
