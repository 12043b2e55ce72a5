#pragma once
// Reading an .osm.pbf (or .osm) file's ways with their node locations into
// a libosmium handler; a file that cannot be read gives a French message.
#include <exception>
#include <string>

#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>

namespace geoimport {

template <class Handler>
bool ReadOsmWays(const std::string& path, Handler& handler, std::string* error)
{
    using Index = osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
    try {
        osmium::io::Reader reader{path, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way};
        Index index;
        osmium::handler::NodeLocationsForWays<Index> locations{index};
        locations.ignore_errors();
        osmium::apply(reader, locations, handler);
        reader.close();
    } catch (const std::exception& e) {
        if (error)
            *error = std::string("Extrait OpenStreetMap illisible : ") + e.what();
        return false;
    }
    return true;
}

} // namespace geoimport
