#pragma once
// Road graphs: OSMnx GraphML files and OpenStreetMap .osm.pbf extracts.
#include <functional>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace geoimport {

// An OSMnx street graph. Two-way streets, stored by OSMnx once per
// direction, become one edge; list-valued attributes ("['A', 'B']") give
// their first item.
bool ParseGraphMl(const std::string& text, RoadNetwork& out, std::string* error = nullptr);
bool ReadGraphMlFile(const std::string& path, RoadNetwork& out, std::string* error = nullptr);

// The ways of an .osm.pbf (or .osm) file that carry a highway tag of a road
// a car may use, or of a named pedestrian street, split at the nodes shared
// by several ways.
bool ReadOsmRoads(const std::string& path, RoadNetwork& out, std::string* error = nullptr);

// The road lines of an OpenStreetMap tile extract in GeoJSON text sequences
// (gzip or plain): properties class (motorway ... tertiary, minor, service),
// ramp (1 = link), oneway (1 = one-way in the line's direction), ref, name.
// Lines are split at every vertex that another line (or the same line
// elsewhere) shares, so that junctions are segment ends.
bool ReadTileRoads(const std::string& path, RoadNetwork& out, std::string* error = nullptr);

// The same lines unsplit, read one at a time (the national files are large);
// keep, when given, says which lines to keep; words, when given, leaves
// unread the text lines that hold none of them (a quick first sort of a
// large file). A damaged file gives false, like a file without a road.
using ReadFilter = std::function<bool(const RoadEdge&)>;
bool ReadTileRoadLines(const std::string& path, RoadNetwork& out, const ReadFilter& keep,
                       std::string* error = nullptr, const std::vector<std::string>& words = {});

// Calls line for each line of a file, gunzipped when it is gzip data,
// without holding the whole text; false when it cannot be read or its
// compressed data is damaged or cut (the lines before the damage were given).
bool ForEachGzipLine(const std::string& path, const std::function<void(const std::string&)>& line,
                     std::string* error = nullptr);

// The OpenStreetMap highway class of a tile extract's class and ramp flag;
// empty for a class that is no road.
std::string TileRoadHighway(const std::string& tileClass, bool ramp);

// Lines split at the vertices they share (exact coordinates), each edge
// keeping the attributes of its line.
void SplitAtSharedVertices(RoadNetwork& network);

// The first item of a Python-style list text, or the text itself.
std::string FirstListItem(const std::string& text);

// Every item of a Python-style list text ("['A', 'B']", "[1, 2]"), or the
// text itself; an unterminated quoted item ends the list.
std::vector<std::string> ListItems(const std::string& text);

// "LINESTRING (x y, x y, ...)" into a path; false when malformed.
bool ParseWktLineString(const std::string& text, Path& out);

// Whether an OpenStreetMap highway class is a road for motor vehicles.
bool IsDrivableHighway(const std::string& highway);

// The most drivable class of a class or a list of classes ("['pedestrian',
// 'residential']" is residential): a merged way of a graph is as much a road
// as its best part. A list of no road class gives a pedestrian street when it
// holds one, else its first item.
std::string MostDrivableClass(const std::string& highwayText);

} // namespace geoimport
