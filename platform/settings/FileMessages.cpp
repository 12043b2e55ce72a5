/*
 * Builds the Windows-1252 messages about failed file reads and writes. Each public function picks
 * a verb and a reason. FailedText joins the kind, the path converted from UTF-8, and the reason
 * after a colon, or ends with a lone full stop. Reason maps errno values to short French text and
 * gives empty for the rest. UserCanActOn picks the errno values for which an export names the file
 * instead of its own text.
 */
#include "platform/settings/FileMessages.h"

#include "platform/settings/AtomicFile.h"
#include "platform/settings/FolderPaths.h"

#include <cerrno>
#include <filesystem>

namespace {

// A full disk or no right to write: what the user can mend.
bool UserCanActOn(int error)
{
    // A quota overrun (EDQUOT) counts as a full disk.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS: return true;
    default: return false;
    }
}

// The reasons worth telling; empty for the others.
std::string Reason(int error, bool writing)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "le disque est plein";
    case EACCES:
    case EPERM:
    // The literal is split after each escape so that the hex letters which follow, such as the "c"
    // of "crit", are not read into it.
    case EROFS: return writing ? "l'\xE9" "criture n'est pas permise" : "la lecture n'est pas permise";
    case ENOENT: return writing ? "son dossier n'existe pas" : "il n'existe pas";
    case EISDIR: return "c'est un dossier";
    case ENOTDIR: return "un \xE9l\xE9ment de son chemin n'est pas un dossier";
    case ENAMETOOLONG: return "son chemin est trop long";
    case ELOOP: return "son chemin boucle sur des liens";
    // The file readers and writers refuse a pipe or a device with EINVAL.
    case EINVAL: return "ce n'est pas un fichier ordinaire";
    // With an empty reason, FailedText ends the sentence at the verb.
    default: return {};
    }
}

std::string FailedText(const std::string& path, const char* what, const std::string& reason,
                       const char* kind = "Le fichier ")
{
    std::string text = kind + tvc::Utf8ToCp1252(path) + " n'a pas pu \xEAtre " + what;
    // An empty reason gives "Le fichier a.txt n'a pas pu être lu."; "il n'existe pas" gives "...
    // lu : il n'existe pas."
    return text + (reason.empty() ? "." : " : " + reason + ".");
}

} // namespace

std::string FileWriteFailedText(const std::string& path, int error)
{
    // A folder that exists but makes no new file (/proc, a mount of some
    // file systems) says "no such file" too: its folder is there.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "out.csv" has an empty parent, so the current folder is the one checked.
    if (error == ENOENT && std::filesystem::is_directory(folder.empty() ? "." : folder, ec))
        return FailedText(path, "\xE9" "crit", "son dossier n'accepte pas de nouveau fichier");
    return FailedText(path, "\xE9" "crit", Reason(error, true));
}

std::string FileWriteFailedText(const std::string& path, const tvsettings::WriteFailure& failure)
{
    // Only the errno is used; the stage does not change the text.
    return FileWriteFailedText(path, failure.error);
}

std::string FileReadFailedText(const std::string& path, int error)
{
    return FailedText(path, "lu", Reason(error, false));
}

std::string FileReadFailedText(const std::string& path, const std::string& reason)
{
    return FailedText(path, "lu", reason);
}

std::string FolderReadFailedText(const std::string& path, int error)
{
    return FailedText(path, "lu", Reason(error, false), "Le dossier ");
}

std::string FolderReadFailedText(const std::string& path, const std::string& reason)
{
    return FailedText(path, "lu", reason, "Le dossier ");
}

std::string FileLoadFailedText(const std::string& path, const std::string& reason)
{
    return FailedText(path, "charg\xE9", reason);
}

std::string OutputIsInputText(const std::string& path)
{
    return "Le fichier de sortie doit diff\xE9rer du fichier d'entr\xE9" "e (" + tvc::Utf8ToCp1252(path) + ").";
}

std::string ExportFailedText(const std::string& path, const tvsettings::WriteFailure& failure, const char* openText)
{
    // Open with EACCES names the file and its reason. Open with ENOENT falls back to openText. A
    // Write-stage failure always gives the full message.
    if (failure.stage == tvsettings::WriteFailure::Open && !UserCanActOn(failure.error))
        return openText;
    return FileWriteFailedText(path, failure);
}
