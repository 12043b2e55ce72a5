/*
 * Checks the private temporary folder. Under a runtime folder of mode 0700, the code uses a fixed,
 * named sub-folder and returns it again on later calls. When that runtime folder is shared, or the
 * sub-folder is a planted link, it makes a fresh 0700 folder with an unguessable name under
 * TMPDIR. EnvVar sets an environment variable for one test and restores it afterwards.
 */
#include "shell/viewcore/PrivateTempFolder.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Sets an environment variable for the scope of a test.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name)
    {
        // The prior value is kept so the destructor can put it back, and m_had tells an unset
        // variable apart from an empty one.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    // lstat reads a link's own mode, not its target's.
    lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(PrivateTempFolder, UsesAPrivateRuntimeFolder)
{
    tvtest::TempDir runtime;
    // Mode 0700 makes the runtime folder count as private.
    chmod(runtime.str().c_str(), 0700);
    EnvVar xdg("XDG_RUNTIME_DIR", runtime.str().c_str());
    const std::string folder = PrivateTempFolder("Trevolunde");
    EXPECT_EQ(folder, runtime.file("Trevolunde"));
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A second call reuses the same folder.
    EXPECT_EQ(PrivateTempFolder("Trevolunde"), folder);
}

TEST(PrivateTempFolder, FallsBackToAFreshFolderWhenTheRuntimeFolderIsShared)
{
    tvtest::TempDir shared, tmp;
    // Mode 0777 makes the runtime folder shared, which forces the fallback under TMPDIR.
    chmod(shared.str().c_str(), 0777);
    EnvVar xdg("XDG_RUNTIME_DIR", shared.str().c_str());
    EnvVar tmpdir("TMPDIR", tmp.str().c_str());
    const std::string folder = PrivateTempFolder("Trevolunde");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind(tmp.str() + "/Trevolunde-", 0), 0u) << folder;
    EXPECT_NE(folder, tmp.file("Trevolunde"));  // never a name others can guess
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(IsPrivateFolder(folder));
    EXPECT_FALSE(IsPrivateFolder(shared.str()));
    // A link planted in place of the runtime sub-folder is not taken.
    tvtest::TempDir runtime;
    chmod(runtime.str().c_str(), 0700);
    // The sub-folder's name is taken by a link to the shared folder, so it must be refused.
    std::filesystem::create_directory_symlink(shared.path(), runtime.path() / "Qoz");
    EnvVar xdg2("XDG_RUNTIME_DIR", runtime.str().c_str());
    const std::string other = PrivateTempFolder("Qoz");
    EXPECT_NE(other, runtime.file("Qoz"));
    EXPECT_TRUE(IsPrivateFolder(other));
}
