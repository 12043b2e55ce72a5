#pragma once
// The unit (commune) under a point, through a grid of the outlines' boxes.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

class UnitLocator {
public:
    // Each outline with its unit id; the outlines must outlive the locator.
    explicit UnitLocator(double cellDegrees = 0.05) : m_cell(cellDegrees) {}
    void Add(const geoimport::Feature& outline, int32_t unit);

    // The unit whose outline holds the point (inside an outer ring and
    // outside its holes), 0 when none.
    int32_t UnitAt(const geoimport::Point& p) const;

private:
    int64_t Key(int64_t ix, int64_t iy) const { return (ix << 32) ^ (iy & 0xFFFFFFFF); }

    struct Entry {
        geoimport::Box box;
        const geoimport::Feature* outline;
        int32_t unit;
    };
    double m_cell;
    std::vector<Entry> m_entries;
    std::unordered_map<int64_t, std::vector<size_t>> m_grid;
};

} // namespace francemap
