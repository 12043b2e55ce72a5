#pragma once
// Lists a folder: its files of one extension, or its sub-folders, as full
// paths (folder path ending with '/', then the entry's name), in the order
// the file system gives them. The process's current folder is left alone.
#include <string>
#include <string_view>
#include <vector>

class CFileList {
public:
    // Files whose name matches "*." + extension (every file when extension is
    // null); the extension may hold the wildcards '*' and '?', and matches
    // without regard to ASCII case. False when the folder cannot be read or
    // nothing at all matches.
    bool ListFiles(const char* folder, const char* extension);
    // The sub-folders; false when the folder cannot be read.
    bool ListFolders(const char* folder);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Entry i, or null when i is out of range.
    const char* GetAt(int i) const;
    void Clear();

    // The folder of the last listing, with '/' separators and a final '/'.
    const std::string& GetFolder() const { return m_folder; }
    bool IsFilled() const { return m_filled; }

private:
    bool List(const char* folder, const std::string& pattern, bool folders);

    std::string m_folder;
    std::vector<std::string> m_entries;
    bool m_filled = false;
};

// A folder path as the program builds them: backslashes turned into '/', runs of '/'
// made one, a final '/' added; empty stays empty.
std::string MakeFolderPath(std::string_view folder);

// Windows-style wildcard match ('*' any run, '?' one byte), ASCII case folded.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// The extension, dot included, of entry `index` of a save dialog's filter
// ("text|*.ext|text|*.ext"); empty when the entry has none or is missing.
std::string FilterExtension(const std::string& filter, int index);
// The name chosen in a save dialog as it is written: a name without an
// extension takes the chosen filter entry's (a leading dot names a hidden
// file, not an extension); any other name stays as it is.
std::string WithFilterExtension(const std::string& chosen, const std::string& filter, int index);
