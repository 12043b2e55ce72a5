#pragma once
// The per-user folder of the files the program writes (geocoding caches,
// flag file, send log): $TV_DATA_DIR when set (tests), else
// $XDG_DATA_HOME/Dravelin/<product key>, ~/.local/share when XDG_DATA_HOME is
// unset or not absolute. Empty when neither variable nor HOME is set.
#include <filesystem>
#include <string>

namespace tvsettings {

std::filesystem::path UserDataFolder(const std::string& productKey);

} // namespace tvsettings
