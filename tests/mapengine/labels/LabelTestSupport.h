#pragma once
// Road segments over local point arrays, for the placer and chaining tests.
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"

// Owns the points; segment() views them, as a cell's segment views its pool.
class TestRoad {
public:
    TestRoad(std::vector<float> xs, std::vector<float> ys, float metres) : m_points(std::move(xs))
    {
        m_points.insert(m_points.end(), ys.begin(), ys.end());
        m_segment.points = m_points.data();
        m_segment.pointCount = static_cast<uint16_t>(m_points.size() / 2);
        m_segment.length = metres;
    }
    TestRoad(const TestRoad&) = delete;
    RoadSegment& segment() { return m_segment; }
    // Scribbles over the points, as an unloaded cell's memory would be.
    void Scribble() { std::fill(m_points.begin(), m_points.end(), -999.f); }

private:
    std::vector<float> m_points;
    RoadSegment m_segment;
};
