#pragma once
// The lakes between two countries (Lake Geneva between France and
// Switzerland): the land polygons leave them as a gap between the countries'
// land, with their shores to within metres, where Natural Earth's outline of
// them is kilometres off and the water areas of France hold the French part
// only (Le Léman's area runs from Hermance to Saint-Gingolph along the shore
// and is closed back across the land, over Thonon and Évian).
#include <cstddef>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

// The property, "1", of a water area redrawn on a lake between countries.
inline constexpr const char* kAlongBorderLake = "along_border_lake";

// Whether a gap between the countries' land is a lake: it covers 1 km² or
// more and at least half of it lies inside one of the lakes' outer rings
// (a grid of points over its extent).
bool GapIsLake(const geoimport::Path& gap, const std::vector<geoimport::Polygon>& lakes);

// The water areas (other than the sea) within one of the lakes' extent that
// cover a tenth of it or more and lie along it (a quarter of their points
// inside it or within 150 m of its shore) take the lake's outline, their
// names kept: they are that lake's part, drawn from the shore and closed
// over the land. They take the lake within 2.5 km of their own outline
// joined to the outlines (Natural Earth's lakes) that meet it: the far
// shore's land polygons run in steps (water rectangles over Coppet's shore),
// where Natural Earth's lake stays drawn as before.
// They are marked with kAlongBorderLake: they do not stand for the lake of
// Natural Earth that they cover, which stays drawn above.
// Returns how many were redrawn.
size_t RedrawAlongLakes(geoimport::FeatureCollection& water, const std::vector<geoimport::Path>& lakes,
                        const std::vector<geoimport::Polygon>& outlines);

} // namespace francemap
