#include "platform/settings/InstanceLock.h"

#include <gtest/gtest.h>

#include "platform/settings/AtomicFile.h"
#include "tests/support/TestSupport.h"

namespace {

using tvsettings::InstanceLock;
using Result = InstanceLock::Result;

constexpr char kName[] = "#Trevolunde#";

// One copy per folder; a folder the user cannot write (a read-only mount, a
// path through a file) is told apart from a copy already running, and still
// keeps a second copy out when an earlier run left the lock file there.
TEST(InstanceLock, OneCopyPerFolderAndAFolderThatCannotBeWrittenIsToldApart)
{
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("fichier"), "");
    struct Case {
        const char* label;
        std::string folder;
        bool refused; // writes refused in the folder, as on a read-only mount
        Result first, second;
    } cases[] = {
        {"a folder to make", dir.file("a/b"), false, Result::kAcquired, Result::kHeldElsewhere},
        {"a path through a file", dir.file("fichier/sub"), false, Result::kFolderNotWritable,
         Result::kFolderNotWritable},
        {"a read-only folder", dir.file("a/b"), true, Result::kFolderNotWritable, Result::kHeldElsewhere},
    };
    for (const Case& c : cases) {
        tvsettings::RefuseWritesInForTesting(c.refused ? c.folder : std::string());
        InstanceLock first, second;
        EXPECT_EQ(first.Acquire(c.folder, kName), c.first) << c.label;
        EXPECT_EQ(second.Acquire(c.folder, kName), c.second) << c.label;
        EXPECT_EQ(first.Error() != 0, c.first == Result::kFolderNotWritable) << c.label;
    }
    tvsettings::RefuseWritesInForTesting({});
    // The lock goes with its holder.
    {
        InstanceLock held;
        ASSERT_EQ(held.Acquire(dir.path(), kName), Result::kAcquired);
    }
    InstanceLock next;
    EXPECT_EQ(next.Acquire(dir.path(), kName), Result::kAcquired);
    EXPECT_EQ(tvsettings::SettingsFolderNotWritableText("/mnt/r\xC3\xA9glages"),
              "Le dossier des r\xE9glages /mnt/r\xE9glages n'est pas accessible en \xE9" "criture : les r\xE9glages de "
              "cette session ne seront pas enregistr\xE9s.");
}

} // namespace
