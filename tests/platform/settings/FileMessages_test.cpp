// The messages that a file could not be written or read: the file named in
// the program's encoding, the reason when the user can act on it.
#include "platform/settings/FileMessages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/settings/AtomicFile.h"

namespace {

// Each errno maps to one reason text. EDQUOT shares ENOSPC's text, and EIO, which the user cannot
// act on, gives the sentence with no reason, only a period.
TEST(FileMessages, NamesTheFileAndTheReason)
{
    const struct {
        const char* name;
        const char* path;
        int error;
        const char* text;
    } cases[] = {
        {"full disk", "/home/u/export.csv", ENOSPC,
         "Le fichier /home/u/export.csv n'a pas pu \xEAtre \xE9" "crit : le disque est plein."},
        {"quota", "/home/u/export.csv", EDQUOT,
         "Le fichier /home/u/export.csv n'a pas pu \xEAtre \xE9" "crit : le disque est plein."},
        {"read-only", "/media/cd/a.bmp", EROFS,
         "Le fichier /media/cd/a.bmp n'a pas pu \xEAtre \xE9" "crit : l'\xE9" "criture n'est pas permise."},
        {"missing folder", "/home/u/absent/a.csv", ENOENT,
         "Le fichier /home/u/absent/a.csv n'a pas pu \xEAtre \xE9" "crit : son dossier n'existe pas."},
        {"a folder in its place", "/home/u/a.csv", EISDIR,
         "Le fichier /home/u/a.csv n'a pas pu \xEAtre \xE9" "crit : c'est un dossier."},
        {"a pipe in its place", "/home/u/a.csv", EINVAL,
         "Le fichier /home/u/a.csv n'a pas pu \xEAtre \xE9" "crit : ce n'est pas un fichier ordinaire."},
        {"an accented name", "/home/u/R\xC3\xA9sultats \xE2\x82\xAC.csv", EIO,
         "Le fichier /home/u/R\xE9sultats \x80.csv n'a pas pu \xEAtre \xE9" "crit."},
    };
    // The path goes in as UTF-8, while the expected text holds each multi-byte sequence as a
    // single byte. So the call converts the name as well as building the sentence.
    for (const auto& c : cases)
        EXPECT_EQ(FileWriteFailedText(c.path, c.error), c.text) << c.name;
}

// An export keeps its own short text for a file that cannot be created,
// unless the reason is one the user can act on.
TEST(FileMessages, ExportsNameTheFileWhenTheUserCanActOnTheReason)
{
    using Stage = tvsettings::WriteFailure::Stage;
    // The shared prefix for cases that name the file. Each is completed by " : " and a reason, or
    // by a bare period.
    const std::string named = "Le fichier /d/s.txt n'a pas pu \xEAtre \xE9" "crit";
    const struct {
        const char* name;
        Stage stage;
        int error;
        std::string text;
    } cases[] = {
        {"folder without the right to write", Stage::Open, EACCES, named + " : l'\xE9" "criture n'est pas permise."},
        {"read-only file system", Stage::Open, EROFS, named + " : l'\xE9" "criture n'est pas permise."},
        {"no room to create it", Stage::Open, ENOSPC, named + " : le disque est plein."},
        {"missing folder", Stage::Open, ENOENT, "Echec ouverture fichier."},
        {"a folder in the file's place", Stage::Open, EISDIR, "Echec ouverture fichier."},
        {"full disk while writing", Stage::Write, ENOSPC, named + " : le disque est plein."},
        {"an I/O error while writing", Stage::Write, EIO, named + "."},
    };
    // At the Open stage only EACCES, EROFS and ENOSPC name the file; ENOENT and EISDIR return the
    // caller's third argument unchanged. At the Write stage every error names the file, EIO
    // without a reason.
    for (const auto& c : cases)
        EXPECT_EQ(ExportFailedText("/d/s.txt", {c.stage, c.error}, "Echec ouverture fichier."), c.text) << c.name;
}

// Read messages follow the same pattern with their own verb. EINVAL again stands for something
// that is not a regular file, and EIO again has no reason.
TEST(FileMessages, ReadingNamesTheFileAndTheReason)
{
    const struct {
        const char* name;
        int error;
        const char* text;
    } cases[] = {
        {"missing", ENOENT, "Le fichier /d/b\xE9.qvt n'a pas pu \xEAtre lu : il n'existe pas."},
        {"no right", EACCES, "Le fichier /d/b\xE9.qvt n'a pas pu \xEAtre lu : la lecture n'est pas permise."},
        {"a folder", EISDIR, "Le fichier /d/b\xE9.qvt n'a pas pu \xEAtre lu : c'est un dossier."},
        {"a pipe", EINVAL, "Le fichier /d/b\xE9.qvt n'a pas pu \xEAtre lu : ce n'est pas un fichier ordinaire."},
        {"an I/O error", EIO, "Le fichier /d/b\xE9.qvt n'a pas pu \xEAtre lu."},
    };
    // The UTF-8 path is converted here too, so the expected text holds a single byte where the
    // input has two.
    for (const auto& c : cases)
        EXPECT_EQ(FileReadFailedText("/d/b\xC3\xA9.qvt", c.error), c.text) << c.name;
    // This overload takes the reason as text: it is placed after " : " and a period is added.
    EXPECT_EQ(FileReadFailedText("/d/b.qvt", std::string("il est tronqu\xE9")),
              "Le fichier /d/b.qvt n'a pas pu \xEAtre lu : il est tronqu\xE9.");
}

} // namespace
