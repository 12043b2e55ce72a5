#pragma once
// The style sheets of a map folder: the files of its "Format" folder as the
// engine settings list them (in name order), each loaded with its index in
// that list as its format id.
#include <memory>
#include <string>
#include <vector>

#include "mapengine/style/MapFormat.h"

class CMapSettings;

// Loads each file; a file that is no style sheet yields no format, and its
// index stays without one.
std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const std::vector<std::string>& files);
std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const CMapSettings& settings);
