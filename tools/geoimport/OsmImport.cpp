/*
 * Collects the ways of an OpenStreetMap extract that are drivable roads or named pedestrian
 * streets, with their node ids and coordinates, then cuts each way into edges between junctions.
 * RoadCollector runs as the libosmium handler inside ReadOsmWays and only fills its ways vector.
 * ReadOsmRoads then counts how often each node is used over all kept ways and splits at the nodes
 * used at least twice. Node ids and points stay in step, index for index, and the splitting relies
 * on that.
 */
#include "tools/geoimport/RoadImport.h"
#include "tools/geoimport/OsmRead.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace geoimport {

namespace {

struct WayRecord {
    std::vector<int64_t> nodes;
    Path points;
    RoadEdge attributes;
};

std::string Tag(const osmium::TagList& tags, const char* key)
{
    const char* v = tags[key];
    return v ? v : "";
}

class RoadCollector : public osmium::handler::Handler {
public:
    std::vector<WayRecord> ways;

    void way(const osmium::Way& way)
    {
        const osmium::TagList& tags = way.tags();
        std::string highway = Tag(tags, "highway");
        // A named pedestrian street carries addresses: kept, closed to cars.
        const bool namedPedestrian = highway == "pedestrian" && !Tag(tags, "name").empty();
        // Ways tagged area=yes are skipped even when their highway class qualifies.
        if (!(IsDrivableHighway(highway) || namedPedestrian) || Tag(tags, "area") == "yes")
            return;
        WayRecord w;
        for (const osmium::NodeRef& n : way.nodes()) {
            if (!n.location().valid())
                continue; // a node outside the extract
            // A repeated consecutive reference is dropped from both vectors together, so nodes and
            // points keep equal length and no edge gets a zero-length step.
            if (!w.nodes.empty() && w.nodes.back() == n.ref())
                continue;
            w.nodes.push_back(n.ref());
            w.points.push_back(Point{n.location().lon(), n.location().lat()});
        }
        // Fewer than two located nodes leave no segment, so the way is dropped.
        if (w.points.size() < 2)
            return;
        RoadEdge& a = w.attributes;
        a.highway = highway;
        a.name = Tag(tags, "name");
        a.ref = Tag(tags, "ref");
        a.roundabout = Tag(tags, "junction") == "roundabout";
        a.toll = Tag(tags, "toll") == "yes";
        // atoi keeps a leading number ("50 mph" gives 50) and gives 0 for an absent or non-numeric
        // value.
        a.maxspeed = std::atoi(Tag(tags, "maxspeed").c_str());
        std::string oneway = Tag(tags, "oneway");
        // Roundabouts and motorways count as one-way by default; an explicit "no" below overrides
        // them.
        a.oneway = oneway == "yes" || oneway == "1" || oneway == "true" || a.roundabout ||
                   highway == "motorway";
        if (oneway == "-1") {
            // Open against its digitising: store it the way traffic runs.
            a.oneway = true;
            std::reverse(w.nodes.begin(), w.nodes.end());
            std::reverse(w.points.begin(), w.points.end());
        }
        if (oneway == "no")
            a.oneway = false;
        ways.push_back(std::move(w));
    }
};

} // namespace

bool ReadOsmRoads(const std::string& path, RoadNetwork& out, std::string* error)
{
    RoadCollector collector;
    if (!ReadOsmWays(path, collector, error))
        return false;

    // A node used by several ways (or twice by one) is a junction.
    std::unordered_map<int64_t, int> uses;
    for (const WayRecord& w : collector.ways)
        for (size_t i = 0; i < w.nodes.size(); ++i)
            uses[w.nodes[i]] += (i == 0 || i + 1 == w.nodes.size()) ? 2 : 1;
    for (const WayRecord& w : collector.ways) {
        size_t start = 0;
        for (size_t i = 1; i < w.nodes.size(); ++i) {
            // The last node always closes an edge, whatever its count.
            if (i + 1 != w.nodes.size() && uses[w.nodes[i]] < 2)
                continue;
            RoadEdge edge = w.attributes;
            edge.from = w.nodes[start];
            edge.to = w.nodes[i];
            // Neighbouring edges both hold the junction point, since each point range includes its
            // end.
            edge.points.assign(w.points.begin() + start, w.points.begin() + i + 1);
            edge.lengthMetres = PathLengthMetres(edge.points);
            out.edges.push_back(std::move(edge));
            start = i;
        }
    }
    return true;
}

} // namespace geoimport
