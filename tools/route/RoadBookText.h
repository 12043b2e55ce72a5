#pragma once
// The road book of a computed leg as console text (Windows-1252): one line
// per instruction with its code, road number, text, distance and time, the
// running totals, then the leg's totals.
#include <string>

class CRouteResult;

namespace routetool {

std::string FormatDuration(float seconds); // "1 h 05 min", "12 min"
std::string RoadBookText(const CRouteResult& result);

} // namespace routetool
