#pragma once
// Areas (each a list of polygons with holes, filled even-odd) indexed for
// point queries over the whole of France: which areas hold a point, and
// whether a point lies near an area's outline. The water areas run to
// 100,000 points (the sea west of Brittany), and every road of their extent
// is asked about: each area's edges are kept in horizontal bands, so that a
// point is tested against the edges of its band only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

class AreaIndex {
public:
    // The areas, by their index in the list; the polygons must outlive the
    // index.
    explicit AreaIndex(const std::vector<const std::vector<geoimport::Polygon>*>& areas);

    size_t Size() const { return m_areas.size(); }
    const geoimport::Box& Extent(size_t area) const { return m_areas[area].box; }
    // Whether the point lies inside the area (even-odd over its rings).
    bool Contains(size_t area, const geoimport::Point& p) const;
    // Whether an edge of the area's rings passes within `degrees` of the point.
    bool NearOutline(size_t area, const geoimport::Point& p, double degrees) const;
    // Calls `found` with each area that holds the point.
    void ForEachAt(const geoimport::Point& p, const std::function<void(size_t)>& found) const;
    // The areas whose extent meets the box, each once.
    std::vector<size_t> Meeting(const geoimport::Box& box) const;

private:
    struct Edge {
        geoimport::Point a, b;
    };
    struct Area {
        geoimport::Box box;
        std::vector<Edge> edges;
        double bandHeight = 0;
        size_t bands = 0;
        std::vector<uint32_t> bandStart; // CSR: edges of band i are bandEdges[bandStart[i]..bandStart[i+1])
        std::vector<uint32_t> bandEdges;
        size_t Band(double y) const;
    };
    std::vector<Area> m_areas;
    struct CellHash {
        size_t operator()(const std::pair<int64_t, int64_t>& c) const
        {
            return std::hash<int64_t>()(c.first * 1000003 + c.second);
        }
    };
    // The areas by the cells their extent meets.
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<uint32_t>, CellHash> m_cells;
    static constexpr double kCell = 0.05;
    static int64_t CellOf(double v);
};

} // namespace francemap
