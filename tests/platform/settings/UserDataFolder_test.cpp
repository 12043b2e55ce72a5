/*
 * Checks the order in which UserDataFolder picks its folder. A non-empty TV_DATA_DIR comes first.
 * Next is an absolute XDG_DATA_HOME with Dravelin and the given name appended, then HOME's
 * .local/share, and an empty path when none applies. EnvValue sets each variable for one table row
 * and restores it at scope end, so rows do not leak into each other or into later tests.
 */
#include "platform/settings/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the scope, then puts it back.
class EnvValue {
public:
    EnvValue(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied now, because the pointer getenv returns may not stay valid once
        // the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old;
        // A null value means the variable is to be absent for the scope.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvValue()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserDataFolder, OverrideThenXdgThenHome)
{
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/tmp/essai", "/xdg", "/home/u", "/tmp/essai"},
        {nullptr, "/xdg", "/home/u", "/xdg/Dravelin/Trevolunde"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/Dravelin/Trevolunde"},
        {"", "", "/home/u", "/home/u/.local/share/Dravelin/Trevolunde"},
        {nullptr, nullptr, nullptr, ""},
    };
    // The three EnvValue objects are destroyed in reverse order at the end of each pass, so every
    // variable is restored before the next row sets it.
    for (const Case& c : cases) {
        EnvValue dataDir("TV_DATA_DIR", c.dataDir);
        EnvValue xdg("XDG_DATA_HOME", c.xdg);
        EnvValue home("HOME", c.home);
        // The expected folder is streamed so a failure names its row.
        EXPECT_EQ(tvsettings::UserDataFolder("Trevolunde").string(), c.folder) << c.folder;
    }
}

} // namespace
