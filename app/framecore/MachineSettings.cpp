#include "app/framecore/MachineSettings.h"

#include "editions/EditionSettings.h"

std::string PrepareMachineSettings(CRegistrySettings& reg, const EditionSettings& edition,
                                   const std::string& programFolder)
{
    const std::string productKey = std::string("SOFTWARE\\") + kMakerKey + "\\" + edition.productKey;
    reg.SetKey(HKEY_LOCAL_MACHINE, productKey.c_str());
    reg.SetString("Settings", "CheminExe", programFolder.c_str());

    const std::string engineSettings = std::string(kEngineKey) + "\\Settings";
    std::string mapFolder = reg.GetString(engineSettings.c_str(), "DossierCarto", "");
    if (mapFolder.empty()) {
        mapFolder = programFolder + "/" + kEngineKey;
        reg.SetString(engineSettings.c_str(), "DossierCarto", mapFolder.c_str());
    }

    reg.GetString(nullptr, "Version", edition.versionText);
    reg.SetString(nullptr, "Version", edition.versionText);
    return mapFolder;
}
