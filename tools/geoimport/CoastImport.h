#pragma once
// Coastlines of an OpenStreetMap extract.
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace geoimport {

// The ways tagged natural=coastline of an .osm.pbf (or .osm) file, in their
// own direction (land on the left), nodes outside the extract left out.
bool ReadOsmCoastline(const std::string& path, std::vector<Path>& ways, std::string* error = nullptr);

} // namespace geoimport
