/*
 * Picks the per-user data folder from the environment: a non-empty TV_DATA_DIR is returned as it
 * stands, otherwise a fixed folder and the product key go under an absolute XDG_DATA_HOME or under
 * HOME/.local/share.
 */
#include "platform/settings/UserDataFolder.h"

#include <cstdlib>

namespace tvsettings {

namespace fs = std::filesystem;

namespace {

const char* EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return (value && *value) ? value : nullptr;
}

} // namespace

fs::path UserDataFolder(const std::string& productKey)
{
    if (const char* dir = EnvValue("TV_DATA_DIR"))
        return dir;
    fs::path base;
    if (const char* xdg = EnvValue("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = EnvValue("HOME"))
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    return base / "Dravelin" / productKey;
}

} // namespace tvsettings
