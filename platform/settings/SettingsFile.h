#pragma once
// The text form of one root of the settings store (see DESIGN-NOTES.md,
// "Settings files"): key lines "[path]", value lines "name"="text" or
// "name"=dword:XXXXXXXX, every byte outside printable ASCII escaped.
#include "platform/settings/SettingsStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace tvsettings {

// The lines a reader could not make sense of, carried along so that a save
// never silently drops them.
using KeptLines = std::vector<std::string>;

std::string FormatSettingsText(const Key& root, const KeptLines& kept);

// Reads every sound line into root (later lines win); the others go to kept.
void ParseSettingsText(std::string_view text, Key& root, KeptLines& kept);

} // namespace tvsettings
