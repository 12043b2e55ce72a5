#pragma once
// Reads files that may be named by the user or lie in a folder the user
// chose: a named pipe or a device in a file's place never blocks the program.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tvsettings {

// A read-only descriptor of a regular file, or -1 (errno set) for a missing
// or unreadable file, a folder, a pipe or anything else. The open itself
// never waits for a writer.
int OpenRegularFile(const std::filesystem::path& path);

// Reads a whole regular file (its first `limit` bytes) into memory. False for
// anything OpenRegularFile refuses or a read error.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit = SIZE_MAX);

// Whether a and b name one existing file, through links (symbolic or hard)
// and folder spellings alike.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace tvsettings
