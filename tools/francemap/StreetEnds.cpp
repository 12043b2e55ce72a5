#include "tools/francemap/StreetEnds.h"

#include <algorithm>
#include <cmath>

#include "tools/francemap/RoadLayers.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

// The width of a pavement and half a street: the cells' size too.
constexpr double kJoinMetres = 30;
constexpr double kJoinCosine = 0.5; // 60 degrees
constexpr double kEndHeadingMetres = 20;
// An end this near a road lies on it.
constexpr double kOnRoadMetres = 0.5;


int64_t Cell(double metres) { return static_cast<int64_t>(std::floor(metres / kJoinMetres)); }
int64_t Key(int64_t x, int64_t y) { return static_cast<int64_t>(static_cast<uint64_t>(x) << 32) ^ (y & 0xFFFFFFFF); }

Point NearestOn(const Point& a, const Point& b, const Point& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}

bool InBox(const Path& line, const geoimport::Box& area)
{
    geoimport::Box box;
    for (const Point& p : line)
        box.Add(p);
    return box.Intersects(area);
}

} // namespace

RoadsAhead::RoadsAhead(const geoimport::RoadNetwork& network, const geoimport::Box& area)
    : m_frame(Point{(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2})
{
    if (!area.Valid())
        return;
    for (size_t e = 0; e < network.edges.size(); ++e) {
        const Path& line = network.edges[e].points;
        if (RoadLayerOf(network.edges[e].highway) == 0 || !InBox(line, area))
            continue;
        for (size_t i = 0; i + 1 < line.size(); ++i)
            Add(m_frame.ToMetres(line[i]), m_frame.ToMetres(line[i + 1]), e);
    }
}

void RoadsAhead::Add(const Point& a, const Point& b, size_t edge)
{
    const size_t index = m_segments.size();
    m_segments.push_back({a, b, edge});
    for (int64_t x = Cell(std::min(a.x, b.x)); x <= Cell(std::max(a.x, b.x)); ++x)
        for (int64_t y = Cell(std::min(a.y, b.y)); y <= Cell(std::max(a.y, b.y)); ++y)
            m_cells[Key(x, y)].push_back(index);
}

bool RoadsAhead::Join(Path& line, bool atFront, size_t edge) const
{
    if (line.size() < 2)
        return false;
    const Point end = m_frame.ToMetres(atFront ? line.front() : line.back());
    Point before = end;
    for (size_t i = 1; i < line.size() && LocalFrame::Distance(end, before) < kEndHeadingMetres; ++i)
        before = m_frame.ToMetres(atFront ? line[i] : line[line.size() - 1 - i]);
    const double run = LocalFrame::Distance(end, before);
    if (run == 0)
        return false;
    const Point heading{(end.x - before.x) / run, (end.y - before.y) / run};
    double best = kJoinMetres;
    Point to{};
    bool found = false;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
            auto it = m_cells.find(Key(Cell(end.x) + dx, Cell(end.y) + dy));
            if (it == m_cells.end())
                continue;
            for (size_t s : it->second) {
                if (m_segments[s].edge == edge)
                    continue;
                const Point q = NearestOn(m_segments[s].a, m_segments[s].b, end);
                const double d = LocalFrame::Distance(end, q);
                if (d < kOnRoadMetres)
                    return false;
                if (d < best && (q.x - end.x) * heading.x + (q.y - end.y) * heading.y >= kJoinCosine * d) {
                    best = d;
                    to = q;
                    found = true;
                }
            }
        }
    if (!found)
        return false;
    const Point joint = m_frame.ToDegrees(to);
    if (atFront)
        line.insert(line.begin(), joint);
    else
        line.push_back(joint);
    return true;
}

size_t RoadsAhead::JoinEnds(RoadEdge& road, size_t edge) const
{
    size_t joined = 0;
    for (bool atFront : {true, false})
        joined += Join(road.points, atFront, edge);
    if (joined && road.lengthMetres > 0)
        road.lengthMetres = geoimport::PathLengthMetres(road.points);
    return joined;
}

size_t JoinDeadEnds(geoimport::RoadNetwork& network, const geoimport::Box& area)
{
    const RoadsAhead roads(network, area);
    size_t joined = 0;
    for (size_t e = 0; e < network.edges.size(); ++e) {
        RoadEdge& edge = network.edges[e];
        if ((edge.highway == "service" || IsClosedToCars(edge.highway)) && InBox(edge.points, area))
            joined += roads.JoinEnds(edge, e);
    }
    return joined;
}

} // namespace francemap
