/*
 * Builds the Windows-1252 messages for files that could not be written or loaded. It converts the
 * UTF-8 path and adds a reason only for the errno values the user can act on.
 */
#include "shell/controls/core/FileMessages.h"

#include "platform/settings/AtomicFile.h"
#include "shell/controls/core/FolderPaths.h"

#include <cerrno>

std::string FileWriteFailedText(const std::string& path, int error)
{
    // The literal is split after the escape because 'c' is a hex digit and would otherwise join
    // it.
    std::string text = "Le fichier " + tvc::Utf8ToCp1252(path) + " n'a pas pu \xEAtre \xE9" "crit";
    switch (error) {
    case ENOSPC:
    case EDQUOT: text += " : le disque est plein"; break;
    case EACCES:
    case EPERM:
    case EROFS: text += " : l'\xE9" "criture n'est pas permise"; break;
    default: break;
    }
    return text + ".";
}

std::string FileWriteFailedText(const std::string& path, const tvsettings::WriteFailure& failure)
{
    return FileWriteFailedText(path, failure.error);
}

std::string FileLoadFailedText(const std::string& path, const std::string& reason)
{
    return "Le fichier " + tvc::Utf8ToCp1252(path) + " n'a pas pu \xEAtre charg\xE9 : " + reason + ".";
}
