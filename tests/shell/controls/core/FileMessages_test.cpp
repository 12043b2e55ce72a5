// The message that a file could not be written: the file named in the
// program's encoding, the reason when the user can act on it.
#include "shell/controls/core/FileMessages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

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
        {"an accented name", "/home/u/R\xC3\xA9sultats \xE2\x82\xAC.csv", EIO,
         "Le fichier /home/u/R\xE9sultats \x80.csv n'a pas pu \xEAtre \xE9" "crit."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileWriteFailedText(c.path, c.error), c.text) << c.name;
}

} // namespace
