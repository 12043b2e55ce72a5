/*
 * Writes the machine-wide settings under HKEY_LOCAL_MACHINE\SOFTWARE\kMakerKey\productKey and
 * builds the texts shown when no map is found. PrepareMachineSettings runs at start: it records
 * the program folder and reads the map folder from the engine's Settings subkey. When that folder
 * is empty it defaults to one under the program folder and is written back. SetMapFolder replaces
 * it after the user chooses, and FolderHoldsMap tests a candidate folder first. The message
 * builders return Windows-1252 text.
 */
#include "app/framecore/MachineSettings.h"

#include <filesystem>

#include "editions/EditionSettings.h"

namespace {

std::string EngineSettingsKey()
{
    // Subkey of the product key, for example kEngineKey followed by "\Settings".
    return std::string(kEngineKey) + "\\Settings";
}

void SetProductKey(CRegistrySettings& reg, const EditionSettings& edition)
{
    // Each public entry re-targets the registry object, so the caller may have pointed it at any
    // key before.
    const std::string productKey = std::string("SOFTWARE\\") + kMakerKey + "\\" + edition.productKey;
    reg.SetKey(HKEY_LOCAL_MACHINE, productKey.c_str());
}

} // namespace

std::string PrepareMachineSettings(CRegistrySettings& reg, const EditionSettings& edition,
                                   const std::string& programFolder)
{
    SetProductKey(reg, edition);
    // The program folder goes under the product key's "Settings" subkey.
    reg.SetString("Settings", "CheminExe", programFolder.c_str());

    const std::string engineSettings = EngineSettingsKey();
    std::string mapFolder = reg.GetString(engineSettings.c_str(), "DossierCarto", "");
    // An empty or missing value takes the default and saves it for later starts. For example,
    // programFolder "/opt/app" gives "/opt/app/" followed by kEngineKey.
    if (mapFolder.empty()) {
        mapFolder = programFolder + "/" + kEngineKey;
        reg.SetString(engineSettings.c_str(), "DossierCarto", mapFolder.c_str());
    }

    reg.GetString(nullptr, "Version", edition.versionText);
    // A null section means the product key itself; the edition's version text is written on every
    // start.
    reg.SetString(nullptr, "Version", edition.versionText);
    return mapFolder;
}

void SetMapFolder(CRegistrySettings& reg, const EditionSettings& edition, const std::string& folder)
{
    SetProductKey(reg, edition);
    reg.SetString(EngineSettingsKey().c_str(), "DossierCarto", folder.c_str());
}

// Stops at the first directory inside folder/Pays. Plain files do not count. The error_code
// overloads make a missing or unreadable folder end the loop with false instead of throwing.
bool FolderHoldsMap(const std::string& folder)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::path(folder) / "Pays", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_directory(ec))
            return true;
    return false;
}

std::string NoMapQuestion(const std::string& folder, bool folderExists)
{
    std::string shownFolder = folder;
    // Trailing slashes are stripped but a lone "/" is kept. For example, "/data/map//" becomes
    // "/data/map".
    while (shownFolder.size() > 1 && shownFolder.back() == '/')
        shownFolder.pop_back();
    // The literals are split after \xE9 because a hex escape would otherwise swallow the following
    // "e" as another hex digit.
    std::string text = "Aucune carte n'a \xE9t\xE9 trouv\xE9" "e.\n\nLe programme a cherch\xE9 la carte dans le dossier :\n" +
                       shownFolder + "\n";
    // folderExists only chooses which reason sentence follows the folder.
    text += folderExists ? "Ce dossier ne contient pas de dossier Pays avec un pays.\n\n" : "Ce dossier n'existe pas.\n\n";
    text += "Pour construire la carte de d\xE9monstration de la France, lancez dans le dossier des sources du "
            "programme :\n    bash scripts/build-demo-map.sh\n"
            "Elle est construite dans build/demo-map (bash scripts/run.sh la construit et la choisit).\n\n"
            "Voulez-vous choisir maintenant le dossier de la carte ?";
    return text;
}

std::string NotAMapFolderMessage(const std::string& shownFolder)
{
    // The folder is inserted exactly as the caller shows it.
    return "Le dossier " + shownFolder +
           " ne contient pas de carte : une carte a un dossier Pays qui contient un dossier par pays.";
}

std::string BaseWithoutMapMessage(const std::string& shownFileName)
{
    return "Aucune carte n'est charg\xE9" "e : les entreprises de la base " + shownFileName +
           " ne pourront \xEAtre plac\xE9" "es qu'une fois la carte choisie.\n\nAu prochain d\xE9marrage, le "
           "programme proposera de choisir le dossier de la carte.";
}
