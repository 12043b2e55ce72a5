#pragma once
// The style sheets of the demo map, one per map format the program expects,
// in name order: general map, street map, and the statistics formats by
// commune, département and région (format ids 0 to 4).
#include <string>
#include <utility>
#include <vector>

namespace francemap {

// (file name, contents in Windows-1252).
std::vector<std::pair<std::string, std::string>> BuildStyleSheets();

// The locality classes of layer 91: 1 the capital, 2 the chefs-lieux, 3 and
// on the towns by population.
constexpr int kLocalityClassCount = 7;

// The largest scale (m/px) at which a sheet shows a locality class, by its
// point or its name; 0 for every scale.
double LocalityShownMax(int classIndex);

} // namespace francemap
