/*
 * Collects the coastline ways of an OpenStreetMap file as longitude/latitude paths. A handler
 * keeps each way tagged natural=coastline, and ReadOsmCoastline appends the kept paths to the
 * caller's list only after the read succeeds.
 */
#include "tools/geoimport/CoastImport.h"

#include <cstring>

#include "tools/geoimport/OsmRead.h"

namespace geoimport {

namespace {

class CoastCollector : public osmium::handler::Handler {
public:
    std::vector<Path> ways;

    void way(const osmium::Way& way)
    {
        const char* natural = way.tags()["natural"];
        if (!natural || std::strcmp(natural, "coastline") != 0)
            return;
        Path path;
        // Nodes without a valid location are skipped, so a way cut by the extract shrinks, and one
        // left with fewer than two points is dropped.
        for (const osmium::NodeRef& n : way.nodes())
            if (n.location().valid())
                path.push_back(Point{n.location().lon(), n.location().lat()});
        if (path.size() >= 2)
            ways.push_back(std::move(path));
    }
};

} // namespace

bool ReadOsmCoastline(const std::string& path, std::vector<Path>& ways, std::string* error)
{
    CoastCollector collector;
    if (!ReadOsmWays(path, collector, error))
        return false;
    for (Path& w : collector.ways)
        ways.push_back(std::move(w));
    return true;
}

} // namespace geoimport
