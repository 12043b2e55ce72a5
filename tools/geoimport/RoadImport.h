#pragma once
// Road graphs: OSMnx GraphML files and OpenStreetMap .osm.pbf extracts.
#include <string>

#include "tools/geoimport/Features.h"

namespace geoimport {

// An OSMnx street graph. Two-way streets, stored by OSMnx once per
// direction, become one edge; list-valued attributes ("['A', 'B']") give
// their first item.
bool ParseGraphMl(const std::string& text, RoadNetwork& out, std::string* error = nullptr);
bool ReadGraphMlFile(const std::string& path, RoadNetwork& out, std::string* error = nullptr);

// The ways of an .osm.pbf (or .osm) file that carry a highway tag of a road
// a car may use, split at the nodes shared by several ways.
bool ReadOsmRoads(const std::string& path, RoadNetwork& out, std::string* error = nullptr);

// The first item of a Python-style list text, or the text itself.
std::string FirstListItem(const std::string& text);

// "LINESTRING (x y, x y, ...)" into a path; false when malformed.
bool ParseWktLineString(const std::string& text, Path& out);

// Whether an OpenStreetMap highway class is a road for motor vehicles.
bool IsDrivableHighway(const std::string& highway);

} // namespace geoimport
