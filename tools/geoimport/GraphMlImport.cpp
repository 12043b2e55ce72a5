/*
 * Reads a GraphML road graph of the kind OSMnx saves into RoadEdges. Key declarations map data ids
 * to attribute names, nodes get fresh sequential ids, and each edge takes its geometry, length and
 * list-valued attributes through the small list parsers here. Two-way edges listed in both
 * directions are kept once, a geometry decides an edge's direction, and once every edge is read,
 * one-way edges of an undirected graph without a geometry are oriented from their same-named
 * neighbours.
 */
#include "tools/geoimport/RoadImport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include <pugixml.hpp>

#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/ImportFailure.h"

namespace geoimport {

namespace {

bool IsTrue(const std::string& v)
{
    // Attributes may be lists such as "[True, False]"; only the first item decides.
    std::string s = FirstListItem(v);
    return s == "True" || s == "true" || s == "yes" || s == "1";
}

double Distance2(const Point& a, const Point& b)
{
    // Squared planar distance in degrees, used only to compare which end is nearer.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The way ids of an edge in one order: OSMnx lists the ways of a merged
// edge in travel order, so the two directions of a two-way street list
// them reversed ("[1, 2]" and "[2, 1]").
std::string WayIdSet(const std::string& osmid)
{
    std::vector<std::string> ids = ListItems(osmid);
    // Sorting makes both orders agree: "[2, 1]" and "[1, 2]" both give "1,2,".
    std::sort(ids.begin(), ids.end());
    std::string set;
    for (const std::string& id : ids)
        set += id + ",";
    return set;
}

} // namespace

std::string FirstListItem(const std::string& text)
{
    // Text that is not a bracketed list is returned as it is. Example: "['Rue A', 'Rue B']" gives
    // Rue A, "[12, 13]" gives 12, and an unclosed quote gives an empty string.
    if (text.size() < 2 || text.front() != '[')
        return text;
    size_t i = 1;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '\'' || text[i] == '"')) {
        char quote = text[i];
        size_t end = text.find(quote, i + 1);
        return end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
    }
    size_t end = text.find_first_of(",]", i);
    return text.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

std::vector<std::string> ListItems(const std::string& text)
{
    // Plain text is a one-item list, so an empty text gives one empty item, which the name loop
    // below filters out.
    if (text.size() < 2 || text.front() != '[')
        return {text};
    std::vector<std::string> items;
    size_t i = 1;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        if (i >= text.size() || text[i] == ']')
            break;
        if (text[i] == '\'' || text[i] == '"') {
            const size_t end = text.find(text[i], i + 1);
            // An unclosed quote ends the scan, keeping the items read before it.
            if (end == std::string::npos)
                break;
            items.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const size_t end = std::min(text.find_first_of(",]", i), text.size());
            items.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return items;
}

bool ParseWktLineString(const std::string& text, Path& out)
{
    out.clear();
    size_t open = text.find('(');
    size_t close = text.rfind(')');
    // The text must start with LINESTRING; coordinates are read between the first '(' and the last
    // ')'.
    if (text.rfind("LINESTRING", 0) != 0 || open == std::string::npos || close == std::string::npos ||
        close < open)
        return false;
    const char* p = text.c_str() + open + 1;
    const char* end = text.c_str() + close;
    while (p < end) {
        char* next = nullptr;
        // strtod skips leading spaces itself, and separators are skipped after each pair. Example:
        // "LINESTRING (2.35 48.85, 2.36 48.86)" gives two points.
        double x = std::strtod(p, &next);
        if (next == p)
            return false;
        p = next;
        double y = std::strtod(p, &next);
        if (next == p || !std::isfinite(x) || !std::isfinite(y))
            return false;
        out.push_back(Point{x, y});
        p = next;
        while (p < end && (*p == ' ' || *p == ','))
            ++p;
    }
    // With fewer than two points this fails, and out may then hold a partial path, which the
    // caller replaces.
    return out.size() >= 2;
}

bool IsDrivableHighway(const std::string& highway)
{
    static const std::set<std::string> kRoads = {
        "motorway", "motorway_link", "trunk", "trunk_link", "primary", "primary_link",
        "secondary", "secondary_link", "tertiary", "tertiary_link", "unclassified",
        "residential", "living_street", "service", "road"};
    return kRoads.count(highway) != 0;
}

std::string MostDrivableClass(const std::string& highwayText)
{
    // From the most drivable down; a pedestrian street still carries addresses.
    static const char* const kRank[] = {
        "motorway", "trunk", "primary", "secondary", "tertiary", "motorway_link", "trunk_link",
        "primary_link", "secondary_link", "tertiary_link", "unclassified", "residential", "living_street",
        "road", "service", "pedestrian"};
    // Example: "['residential', 'primary']" gives primary; links rank below every main class, and
    // with no ranked class, as for "['footway']", the first item is returned.
    const std::vector<std::string> items = ListItems(highwayText);
    for (const char* highway : kRank)
        if (std::find(items.begin(), items.end(), highway) != items.end())
            return highway;
    return items.empty() ? std::string() : items.front();
}

namespace {

// A graph saved undirected lists each edge once with its ends in any order:
// only a geometry gives a one-way street's direction. A one-way edge without
// one takes the direction of the same street's one-way edges it runs on from
// or on to (head to tail), repeatedly; one that no such edge settles, or that
// they contradict, is left open both ways, since a wrong guess can seal a
// block of streets off (every way out of it one-way inwards).
// Only the edges from `first` on are this graph's (node ids are per graph).
void OrientUnplacedOneWays(std::vector<RoadEdge>& edges, size_t first, std::vector<size_t> unplaced)
{
    std::unordered_map<int64_t, std::vector<size_t>> atNode; // placed one-way edges by end node
    // unplaced is taken by value because settled entries are overwritten with SIZE_MAX; every
    // other edge counts as placed.
    std::vector<bool> placed(edges.size(), true);
    for (size_t i : unplaced)
        placed[i] = false;
    auto add = [&](size_t i) {
        atNode[edges[i].from].push_back(i);
        atNode[edges[i].to].push_back(i);
    };
    // Only this graph's placed one-way edges seed the index; settled edges join it later so that
    // they can settle their own neighbours.
    for (size_t i = first; i < edges.size(); ++i)
        if (edges[i].oneway && placed[i])
            add(i);
    // Passes repeat until one settles nothing, so a direction spreads along a street edge by edge
    // whatever the file order.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t& i : unplaced) {
            if (i == SIZE_MAX)
                continue;
            RoadEdge& e = edges[i];
            bool along = false, against = false;
            for (int64_t node : {e.from, e.to})
                for (size_t j : atNode[node]) {
                    const RoadEdge& f = edges[j];
                    if (f.name != e.name)
                        continue;
                    // Along: a same-named one-way edge ends where e starts or starts where e ends,
                    // so e already runs its way. Against: they share a start or an end, so e is
                    // reversed. Example: f 1→2 and e stored 3→2 share end 2, so e becomes 2→3.
                    along = along || f.to == e.from || f.from == e.to;
                    against = against || f.from == e.from || f.to == e.to;
                }
            // No evidence, or conflicting evidence: the edge is retried on the next pass, where a
            // newly settled neighbour may decide it.
            if (along == against)
                continue;
            if (against) {
                std::swap(e.from, e.to);
                // The points are reversed too, so the geometry keeps running from `from` to `to`.
                std::reverse(e.points.begin(), e.points.end());
            }
            add(i);
            i = SIZE_MAX;
            changed = true;
        }
    }
    // Edges that no pass could settle become two-way.
    for (size_t i : unplaced)
        if (i != SIZE_MAX)
            edges[i].oneway = false;
}

} // namespace

bool ParseGraphMl(const std::string& text, RoadNetwork& out, std::string* error)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        return Fail(error, "Fichier GraphML illisible.");
    pugi::xml_node root = doc.child("graphml");
    pugi::xml_node graph = root.child("graph");
    if (!root || !graph)
        return Fail(error, "Fichier GraphML sans graphe.");

    std::map<std::string, std::string> keyNames; // key id -> attribute name
    // Data elements refer to keys by id; values are stored by attribute name, and data with an
    // undeclared key is dropped.
    for (pugi::xml_node key : root.children("key"))
        keyNames[key.attribute("id").value()] = key.attribute("attr.name").value();
    auto readData = [&](pugi::xml_node n) {
        std::map<std::string, std::string> data;
        for (pugi::xml_node d : n.children("data")) {
            auto it = keyNames.find(d.attribute("key").value());
            if (it != keyNames.end())
                data[it->second] = d.text().get();
        }
        return data;
    };

    std::unordered_map<std::string, std::pair<int64_t, Point>> nodes;
    // Node ids are given in document order from 0, so they are unique only within this graph.
    int64_t nextId = 0;
    for (pugi::xml_node n : graph.children("node")) {
        auto data = readData(n);
        char* endX = nullptr;
        char* endY = nullptr;
        double x = std::strtod(data["x"].c_str(), &endX);
        double y = std::strtod(data["y"].c_str(), &endY);
        // Nodes without finite coordinates are skipped, and edges that touch them are skipped
        // below.
        if (data["x"].empty() || data["y"].empty() || !std::isfinite(x) || !std::isfinite(y))
            continue;
        nodes[n.attribute("id").value()] = {nextId++, Point{x, y}};
    }

    const bool undirected = std::string(graph.attribute("edgedefault").value()) == "undirected";
    const size_t first = out.edges.size();
    std::vector<size_t> unplaced; // one-way edges of an undirected graph without a geometry
    std::set<std::tuple<int64_t, int64_t, std::string, long long>> seen;
    for (pugi::xml_node e : graph.children("edge")) {
        auto from = nodes.find(e.attribute("source").value());
        auto to = nodes.find(e.attribute("target").value());
        if (from == nodes.end() || to == nodes.end())
            continue;
        auto data = readData(e);
        RoadEdge edge;
        edge.from = from->second.first;
        edge.to = to->second.first;
        edge.oneway = IsTrue(data["oneway"]);
        // An absent or unreadable length reads as 0 and is measured from the geometry further
        // down.
        edge.lengthMetres = std::strtod(data["length"].c_str(), nullptr);
        if (!std::isfinite(edge.lengthMetres) || edge.lengthMetres < 0)
            edge.lengthMetres = 0;
        if (!edge.oneway) {
            // The reverse direction of a two-way street is the same road.
            auto key = std::make_tuple(std::min(edge.from, edge.to), std::max(edge.from, edge.to),
                                       WayIdSet(data["osmid"]), std::llround(edge.lengthMetres * 10));
            // Example: 5→9 and 9→5 with osmid "[1, 2]" and "[2, 1]" and length 123.44 both give
            // the key (5, 9, "1,2,", 1234), so the second is skipped; one-way edges skip this
            // check.
            if (!seen.insert(key).second)
                continue;
        }
        if (!ParseWktLineString(data["geometry"], edge.points)) {
            // Without a geometry the edge is a straight segment between its nodes; in an
            // undirected graph such a one-way edge has no known direction, so its index is queued
            // for orientation.
            edge.points = {from->second.second, to->second.second};
            if (undirected && edge.oneway)
                unplaced.push_back(out.edges.size());
        } else if (Distance2(edge.points.front(), to->second.second) <
                   Distance2(edge.points.front(), from->second.second)) {
            // Graphs saved undirected may list an edge against its geometry,
            // which runs the way traffic does on one-way streets.
            std::swap(edge.from, edge.to);
        }
        if (edge.lengthMetres <= 0)
            edge.lengthMetres = PathLengthMetres(edge.points);
        // The first name is the edge's name; the remaining distinct non-empty names go to
        // otherNames.
        edge.name = FirstListItem(data["name"]);
        for (const std::string& other : ListItems(data["name"]))
            if (!other.empty() && other != edge.name &&
                std::find(edge.otherNames.begin(), edge.otherNames.end(), other) == edge.otherNames.end())
                edge.otherNames.push_back(other);
        edge.highway = MostDrivableClass(data["highway"]);
        edge.ref = FirstListItem(data["ref"]);
        edge.roundabout = FirstListItem(data["junction"]) == "roundabout";
        // atoi reads the leading digits of the first item: "50" gives 50, and a text such as
        // "none" gives 0, meaning unknown.
        edge.maxspeed = std::atoi(FirstListItem(data["maxspeed"]).c_str());
        out.edges.push_back(std::move(edge));
    }
    // Run after every edge is read, so a one-way edge later in the file can orient an earlier one.
    OrientUnplacedOneWays(out.edges, first, std::move(unplaced));
    return true;
}

bool ReadGraphMlFile(const std::string& path, RoadNetwork& out, std::string* error)
{
    std::string text;
    // Reads the whole file, then parses it; a read failure names the path.
    if (!ReadWholeFile(path, text))
        return Fail(error, "Impossible de lire le fichier " + path + ".");
    return ParseGraphMl(text, out, error);
}

} // namespace geoimport
