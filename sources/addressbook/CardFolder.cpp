/*
 * Resolves the card folder from the settings, passing a default built from the environment
 * variables to the settings reader.
 */
#include "sources/addressbook/CardFolder.h"

#include <cstdlib>

#include "mapengine/foundation/RegistrySettings.h"

std::filesystem::path DefaultCardFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::filesystem::path(data) / "contacts";
    const char* home = std::getenv("HOME");
    // When neither variable gives a usable folder, the default is an empty path, and that empty
    // path is what GetString receives as its default.
    return home && home[0] ? std::filesystem::path(home) / ".local/share/contacts" : std::filesystem::path();
}

std::filesystem::path CardFolderFromSettings(CRegistrySettings& settings)
{
    return settings.GetString("Settings", "DossierContacts", DefaultCardFolder().string().c_str());
}
