#pragma once
// A small text description of a country's map, turned into the builder's
// specs: the country's description, then layers of blocks, then objects that
// are put into the cells of the current block by their first point.
//
//   country France              folder name under Pays (and the name field)
//   title France                version 2026.1          datum WGS84
//   home 2.35 46.5 2000         mode 0                  alias FRANCE
//   layer 300 Communes          (the rest of the line is the layer's name)
//   block <min scale> <max scale> <load-all 0|1> <xmin> <ymin> <xmax> <ymax> <cols> <rows> <margin>
//   point <class> <label|-> <x> <y>
//   line  <class> <label|-> <x> <y> <x> <y> ...
//   area  <class> <label|-> <x> <y> <x> <y> <x> <y> ...
//
// Blank lines and lines starting with # are ignored. Texts are taken as the
// bytes of the file (Windows-1252). Each cell of objects gets a shape column,
// a class column (type 1) and a label column of 64-byte texts.
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"

#include <istream>
#include <string>
#include <vector>

namespace mapbuilder {

struct CountrySpec {
    std::string folder;
    CountryInfo info;
    std::vector<LayerSpec> layers;
};

// False with a message naming the line when the description is not understood.
bool ParseDescription(std::istream& in, CountrySpec& out, std::string& error);
// Writes <mapFolder>/Pays/<folder>/Info.mln and Info.fcp.
bool WriteMapDatabase(const std::string& mapFolder, const CountrySpec& spec, std::string& error);

} // namespace mapbuilder
