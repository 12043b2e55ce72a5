#pragma once
// The user's settings file when it cannot be read at start or written at the
// end. Everything the program writes as it ends (placements, pages, view,
// engine settings) is saved in one write of each file, and settings that
// could not be saved are never lost without a word.
#include <string>

#include "platform/settings/SettingsStore.h"

class CMessageSink;

// What the start says when a settings file exists but could not be read:
// the file, the reason, and that the changes cannot be saved there; empty
// when both files were read (or the store keeps no files).
std::string UnreadableSettingsText(const tvsettings::SettingsStore& store);

// From the first save of the end on, the changes wait for EndSettingsExit.
void BeginSettingsExit(tvsettings::SettingsStore& store);
// Writes what the end changed, once. A file that cannot be written is named
// with the reason and the user is asked whether to try again (after freeing
// room, say); a file that could not be read at start is named once more.
// True when nothing is left unsaved.
bool EndSettingsExit(tvsettings::SettingsStore& store, CMessageSink& sink);
