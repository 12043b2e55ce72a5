#pragma once
// The constants of one edition of the program: Trevolunde, or the directory
// edition Qoz-Plorandis. Nothing at run time chooses or changes the edition.
#include <string>

struct EditionSettings {
    const char* productKey;         // settings key under Dravelin, lock name, help file
    const char* productName;        // shown in titles and messages
    const char* versionText;        // machine value Version
    const char* registrationScript; // path of the account notification request
    bool isDirectoryEdition;

    // The help of the program folder, in HTML: "aide/" + product key + ".html".
    std::string HelpFileName() const { return "aide/" + std::string(productKey) + ".html"; }
    // The name of the single-instance lock: "#" + product key + "#".
    std::string InstanceLockName() const { return "#" + std::string(productKey) + "#"; }
};

inline constexpr EditionSettings kFirstEdition{"Trevolunde", "Venturalis", "5.0",
                                               "InscriptionBrumoz/Inscription.php?", false};
inline constexpr EditionSettings kDirectoryEdition{"QOZ-PLORANDIS", "Qoz-Plorandis", "1.0",
                                                   "InscriptionQOZ/Inscription.php?", true};

// The maker key of every settings path and the engine's sub-key.
inline constexpr const char* kMakerKey = "Dravelin";
inline constexpr const char* kEngineKey = "Mirelune";

// The edition of this program; defined by program/CurrentEdition.cpp, which
// each executable compiles with its own TV_DIRECTORY_EDITION.
const EditionSettings& CurrentEdition();
