#pragma once
// GeoJSON and TopoJSON readers into the feature model. Failures give false
// and a French message; a feature whose geometry cannot be read is skipped.
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace geoimport {

bool ParseGeoJson(const std::string& text, FeatureCollection& out, std::string* error = nullptr);
bool ReadGeoJsonFile(const std::string& path, FeatureCollection& out, std::string* error = nullptr);

// The names of the objects of a topology ("countries", "land", "rivers"...).
std::vector<std::string> TopoJsonObjectNames(const std::string& text);

// One object of a topology, its arcs decoded (quantised topologies included).
bool ParseTopoJson(const std::string& text, const std::string& object, FeatureCollection& out,
                   std::string* error = nullptr);
bool ReadTopoJsonFile(const std::string& path, const std::string& object, FeatureCollection& out,
                      std::string* error = nullptr);

// A whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

} // namespace geoimport
