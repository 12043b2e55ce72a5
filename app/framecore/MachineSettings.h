#pragma once
// The machine settings that every start writes: the program folder
// (CheminExe), the map folder (DossierCarto, the program folder's Mirelune
// sub-folder when empty) and the edition's version (Version).
#include <string>

#include "mapengine/foundation/RegistrySettings.h"

struct EditionSettings;

// Returns the map folder in force after the step.
std::string PrepareMachineSettings(CRegistrySettings& machine, const EditionSettings& edition,
                                   const std::string& programFolder);
