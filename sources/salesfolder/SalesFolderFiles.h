#pragma once
// File names of the partner's folders, which are made on Windows: the fixed
// names ("clients.ech", "Titre.csv", the product-key folder) are found
// without regard to ASCII case, and paths may come with '\' or '/'.
#include <string>

// folder + '/' + name, with '\' made '/' and runs of separators made one.
std::string JoinFolderPath(const std::string& folder, const std::string& name);

// The entry of folder named name, an exact match first, else the first whose
// name equals it with ASCII case folded; folder/name when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name);

// The folder part of a path (up to its last '/' or '\'), empty without one.
std::string FolderOfPath(const std::string& path);

// The last component of a path, final separators ignored.
std::string LastComponent(const std::string& path);

bool EqualsNoCase(const std::string& a, const std::string& b);
