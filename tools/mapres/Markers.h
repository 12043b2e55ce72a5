#pragma once
// The marker bitmaps and marker textures of a map format's Res folder,
// drawn by program: 16 x 16 pixels on pure white (the engine makes pure white
// transparent). One colour per precision level, from red (not located) to
// green (house number); one shape per source: circles for address-book
// contacts, squares for the contact base, diamonds for sales clients; search
// results carry a dark ring.
#include <string>
#include <utility>
#include <vector>

#include "tools/mapres/RasterImage.h"

namespace mapres {

// Every generated file of the Res folder but the font: (file name, bytes).
std::vector<std::pair<std::string, std::string>> BuildMarkerFiles();

// The colour of a precision level 0-7.
Rgb LevelColour(int level);

// Writes the markers and "Arial12.bmp" into folder (created when missing).
// False with a message when a file cannot be written or no font is found.
bool WriteResFolder(const std::string& folder, std::string* error = nullptr);

} // namespace mapres
