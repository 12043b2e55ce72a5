#pragma once
// The messages that tell the user a file could not be written or read,
// naming it.
#include <string>

namespace tvsettings {
struct WriteFailure;
}

// "Le fichier <path> n'a pas pu être écrit.", with the reason when it is one
// the user can act on (a full disk, no right to write, a folder or a pipe in
// the file's place). path is in the file system's encoding (UTF-8); the text
// is Windows-1252.
std::string FileWriteFailedText(const std::string& path, int error);
std::string FileWriteFailedText(const std::string& path, const tvsettings::WriteFailure& failure);

// "Le fichier <path> n'a pas pu être lu.", with the reason in the same way
// (missing, no right to read, a folder or a pipe: tvsettings::OpenRegularFile
// tells EISDIR and EINVAL).
std::string FileReadFailedText(const std::string& path, int error);
// The same with a reason of the caller's (Windows-1252), such as what is
// wrong inside a file that was read.
std::string FileReadFailedText(const std::string& path, const std::string& reason);
