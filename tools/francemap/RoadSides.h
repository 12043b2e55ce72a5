#pragma once
// The administrative units on the two sides of a road segment.
#include <cstdint>
#include <functional>

#include "tools/geoimport/Features.h"

namespace francemap {

// The unit at a point, 0 when none.
using UnitAt = std::function<int32_t(const geoimport::Point&)>;

// The points a few metres to the left and right of the middle of a line (by
// length), seen along its digitised direction; the middle itself for both
// when the line has no length.
void SidePoints(const geoimport::Path& line, geoimport::Point& left, geoimport::Point& right,
                geoimport::Point& middle);

// The units on the left and right of a line: the units at its side points;
// a side point in no unit (a bank, the edge of the data) takes the unit at
// the middle, so a street along a boundary gets a town on each side.
void SideUnits(const geoimport::Path& line, const UnitAt& unitAt, int32_t& left, int32_t& right);

} // namespace francemap
