/*
 * Finds the unit whose outline contains a point. Add stores each outline's bounding box and a
 * pointer to the outline, and lists the entry in every grid cell the box covers. UnitAt then looks
 * only at the entries listed in the point's own cell, checking the box first and then the rings.
 */
#include "tools/francemap/UnitLocator.h"

#include <cmath>

namespace francemap {

using geoimport::Point;

void UnitLocator::Add(const geoimport::Feature& outline, int32_t unit)
{
    const geoimport::Box box = outline.Extent();
    if (!box.Valid())
        return;
    const size_t index = m_entries.size();
    m_entries.push_back({box, &outline, unit});
    // For example, with cells of 0.05 a box from x 2.31 to 2.41 covers columns 46 to 48. Outlines
    // with an invalid extent are not added and can never be found.
    for (auto ix = static_cast<int64_t>(std::floor(box.xmin / m_cell)); ix <= std::floor(box.xmax / m_cell); ++ix)
        for (auto iy = static_cast<int64_t>(std::floor(box.ymin / m_cell)); iy <= std::floor(box.ymax / m_cell); ++iy)
            m_grid[Key(ix, iy)].push_back(index);
}

int32_t UnitLocator::UnitAt(const Point& p) const
{
    auto it = m_grid.find(Key(static_cast<int64_t>(std::floor(p.x / m_cell)), static_cast<int64_t>(std::floor(p.y / m_cell))));
    if (it == m_grid.end())
        return 0;
    // Entries are checked in the order they were added, and the first outline that holds the point
    // wins.
    for (size_t index : it->second) {
        const Entry& e = m_entries[index];
        if (p.x < e.box.xmin || p.x > e.box.xmax || p.y < e.box.ymin || p.y > e.box.ymax)
            continue;
        for (const geoimport::Polygon& poly : e.outline->polygons) {
            if (poly.rings.empty() || !geoimport::RingContains(poly.rings[0], p))
                continue;
            bool inHole = false;
            for (size_t r = 1; r < poly.rings.size() && !inHole; ++r)
                inHole = geoimport::RingContains(poly.rings[r], p);
            if (!inHole)
                return e.unit;
        }
    }
    return 0;
}

} // namespace francemap
