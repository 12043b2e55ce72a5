#pragma once
// ESRI shapefiles (.shp with its .dbf attributes), as Natural Earth ships them:
// points, polylines and polygons (the Z and M variants read in 2D).
#include <string>

#include "tools/geoimport/Features.h"

namespace geoimport {

// path is the .shp file; the .dbf beside it, when present, gives the
// properties (field names as written, texts with trailing blanks cut).
bool ReadShapefile(const std::string& path, FeatureCollection& out, std::string* error = nullptr);

bool ParseShapefile(const std::string& shp, const std::string& dbf, FeatureCollection& out,
                    std::string* error = nullptr);

} // namespace geoimport
