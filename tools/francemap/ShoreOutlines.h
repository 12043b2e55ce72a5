#pragma once
// The outlines of the administrative areas without their shores. The areas'
// coasts (IGN's) and the coasts the water is drawn to (OpenStreetMap's land
// polygons and water areas) are not one line: where IGN's runs inland, a
// région's outline edged the coast on land (Cap-d'Ail, Belle-Île, the
// jetties of Marseille). An area is therefore filled without an outline and
// outlined by the lines of its boundaries: the edges it shares with another
// area of its level, and the edges of its own on the land border.
#include <functional>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

// Whether water lies at a point.
using WaterAt = std::function<bool(const geoimport::Point&)>;

// How far from an edge's middle water makes it a shore (the two coasts are
// mostly within 150 m of each other).
constexpr double kShoreMetres = 300;

// Whether water lies within kShoreMetres of the point: at it, or at 100, 200
// and 300 m along eight bearings.
bool NearWater(const geoimport::Point& p, const WaterAt& waterAt);

// The outline of an area without its shore.
struct ShoreOutline {
    bool shore = false;               // some edge of its rings is shore
    std::vector<geoimport::Path> lines; // the rest, in runs
};

// For each feature, the runs of its rings' edges that are boundaries, in
// ring order: an edge another ring of the set shares (the areas of one level
// share their vertices along their common boundaries), or an edge of its own
// with no water near its middle (a land border). The shore is left out.
std::vector<ShoreOutline> OutlinesOffShore(const geoimport::FeatureCollection& areas, const WaterAt& waterAt);

} // namespace francemap
