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

// A whole file, gunzipped when it is gzip data (a plain file is read as it
// stands); false with a French message when it cannot be read or its
// compressed data is damaged or cut.
bool ReadGzipFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// GeoJSON text sequences (one Feature a line). A line that is not a
// readable feature is skipped and counted in badLines.
void ParseGeoJsonSeq(const std::string& text, FeatureCollection& out, size_t* badLines = nullptr);

} // namespace geoimport
