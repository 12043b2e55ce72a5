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

// Names the map folder (DossierCarto) chosen by the user.
void SetMapFolder(CRegistrySettings& machine, const EditionSettings& edition, const std::string& folder);

// True when the folder holds a map: a "Pays" folder with at least one
// country folder in it, as the engine settings list them.
bool FolderHoldsMap(const std::string& folder);

// What a start without a map says (Windows-1252; the folder as shown to the
// user): where the program looked, how to get the demonstration map, and
// whether the user wants to choose the map folder now.
std::string NoMapQuestion(const std::string& shownFolder, bool folderExists);
// A folder the user chose that holds no map.
std::string NotAMapFolderMessage(const std::string& shownFolder);
// A contact base loaded while no map is (the user declined to choose one at
// start-up): its companies stay unplaced until a map is chosen.
std::string BaseWithoutMapMessage(const std::string& shownFileName);
