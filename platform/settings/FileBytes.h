#pragma once
// Reads a whole regular file into memory. False for a missing or unreadable
// file, a folder or anything else that is not a regular file.
#include <filesystem>
#include <string>

namespace tvsettings {

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

} // namespace tvsettings
