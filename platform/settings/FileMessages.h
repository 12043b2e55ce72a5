#pragma once
// The messages that tell the user a file could not be written, read or
// loaded, naming it.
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

// "Le dossier <path> n'a pas pu être lu.", with the reason as above.
std::string FolderReadFailedText(const std::string& path, int error);
std::string FolderReadFailedText(const std::string& path, const std::string& reason);

// "Le fichier <path> n'a pas pu être chargé : <reason>." reason is
// Windows-1252, without its final full stop.
std::string FileLoadFailedText(const std::string& path, const std::string& reason);

// "Le fichier de sortie doit différer du fichier d'entrée (<path>).": what a
// tool says when asked to write over the file it reads.
std::string OutputIsInputText(const std::string& path);

// What an export says when its file could not be written. A file that could
// not even be created keeps the export's own short text (openText), unless
// the reason is one the user can act on (a folder without the right to write,
// a full disk): then, as for a failed write, the file and the reason are named.
std::string ExportFailedText(const std::string& path, const tvsettings::WriteFailure& failure, const char* openText);
