#pragma once
// The road book of a computed leg as console text (Windows-1252): one line
// per instruction with its manoeuvre in words, road number, text, distance
// and time, the running totals, then the leg's totals; its times read as
// the route panel's.
#include <string>

class CRouteResult;

namespace routetool {

std::string RoadBookText(const CRouteResult& result);

} // namespace routetool
