#pragma once
// Geometry simplification per block scale range, and the grid of a block.
#include <cstddef>

#include "tools/geoimport/Features.h"

namespace geoimport {

// Metres in one degree of latitude (and of longitude at the equator).
constexpr double kMetresPerDegree = 111320.0;

// The tolerance in degrees for a block whose most detailed scale is
// metresPerPixel: `pixels` screen pixels there. 0 for scale 0 (full detail).
double ToleranceForScale(double metresPerPixel, double pixels = 0.5);

// Douglas-Peucker; the end points are always kept.
Path SimplifyLine(const Path& line, double tolerance);

// A ring simplified, still closed; false when the ring collapses (its box is
// within the tolerance, or fewer than three distinct points remain).
bool SimplifyRing(const Path& ring, double tolerance, Path& out);

// Every part of a feature simplified; parts that collapse are dropped (an
// area's holes go with its outer ring). Properties are copied.
Feature SimplifyFeature(const Feature& feature, double tolerance);

struct GridSize {
    int cols = 1;
    int rows = 1;
};

// The grid of a block over extent: cells about `cellPixels` screen pixels
// wide at the middle of the scale range (geometric mean of its bounds), at
// most maxSide cells along a side. A block small enough to load whole gets 1 x 1.
GridSize ChooseGrid(const Box& extent, double minScale, double maxScale, double cellPixels = 768,
                    int maxSide = 128);

} // namespace geoimport
