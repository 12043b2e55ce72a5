#pragma once
// The messages that tell the user a file could not be written or loaded,
// naming it.
#include <string>

namespace tvsettings {
struct WriteFailure;
}

// "Le fichier <path> n'a pas pu être écrit.", with the reason when it is one
// the user can act on (a full disk, no right to write). path is in the file
// system's encoding (UTF-8); the text is Windows-1252.
std::string FileWriteFailedText(const std::string& path, int error);
std::string FileWriteFailedText(const std::string& path, const tvsettings::WriteFailure& failure);

// "Le fichier <path> n'a pas pu être chargé : <reason>." reason is
// Windows-1252, without its final full stop.
std::string FileLoadFailedText(const std::string& path, const std::string& reason);
