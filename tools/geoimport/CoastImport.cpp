#include "tools/geoimport/CoastImport.h"

#include <cstring>
#include <exception>

#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>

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
    using Index = osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
    CoastCollector collector;
    try {
        osmium::io::Reader reader{path, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way};
        Index index;
        osmium::handler::NodeLocationsForWays<Index> locations{index};
        locations.ignore_errors();
        osmium::apply(reader, locations, collector);
        reader.close();
    } catch (const std::exception& e) {
        if (error)
            *error = std::string("Extrait OpenStreetMap illisible : ") + e.what();
        return false;
    }
    for (Path& w : collector.ways)
        ways.push_back(std::move(w));
    return true;
}

} // namespace geoimport
