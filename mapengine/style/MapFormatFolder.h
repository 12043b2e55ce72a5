#pragma once
// The style sheets of a map folder: every file of its "Format" folder, in
// name order, each loaded with its index in that order as its format id.
#include <memory>
#include <string>
#include <vector>

#include "mapengine/style/MapFormat.h"

// Full paths of the files of <map folder>/Format, sorted by their bytes;
// empty when the folder cannot be listed.
std::vector<std::string> ListFormatFiles(const std::string& mapFolder);

// Loads each file; a file that is no style sheet yields no format, and its
// index stays without one.
std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const std::vector<std::string>& files);
