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

} // namespace francemap
