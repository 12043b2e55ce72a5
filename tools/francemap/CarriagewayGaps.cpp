#include "tools/francemap/CarriagewayGaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/TileNetwork.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

using geoimport::kMetresPerDegree;
// A heading is taken over the last (first) metres of a piece, not over its
// last few grid steps.
constexpr double kHeadingMetres = 50;

struct PointHash {
    size_t operator()(const Point& p) const { return std::hash<double>()(p.x) * 31 ^ std::hash<double>()(p.y); }
};

bool IsCarriageway(const RoadEdge& e)
{
    return e.oneway && (e.highway == "motorway" || e.highway == "trunk") && !e.ref.empty() && e.points.size() >= 2;
}

double Metres(const Point& a, const Point& b)
{
    const double k = std::cos((a.y + b.y) * 0.5 * M_PI / 180);
    return std::hypot((b.x - a.x) * k, b.y - a.y) * kMetresPerDegree;
}

// Compass bearing of a to b, degrees.
double Bearing(const Point& a, const Point& b)
{
    const double k = std::cos((a.y + b.y) * 0.5 * M_PI / 180);
    return std::atan2((b.x - a.x) * k, b.y - a.y) * 180 / M_PI;
}

double Turn(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// The heading of a line where it ends (atEnd) or begins, in its direction.
double HeadingAt(const Path& line, bool atEnd)
{
    const size_t n = line.size();
    if (atEnd) {
        size_t i = n - 2;
        while (i > 0 && Metres(line[i], line[n - 1]) < kHeadingMetres)
            --i;
        return Bearing(line[i], line[n - 1]);
    }
    size_t i = 1;
    while (i + 1 < n && Metres(line[0], line[i]) < kHeadingMetres)
        ++i;
    return Bearing(line[0], line[i]);
}

bool ShareNumber(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& n) { return std::count(b.begin(), b.end(), n); });
}

// The roads around some points, to drive between the two tips of a gap:
// the edges leaving each road end near them (a two-way road leaves at both
// ends), any class but those closed to cars.
class Drives {
public:
    Drives(const std::vector<RoadEdge>& edges, const std::vector<Point>& around, double radiusMetres)
        : m_edges(edges), m_cell(radiusMetres / (kMetresPerDegree * 0.5))
    {
        // A drive of at most the radius starts each of its roads within the
        // radius, so in one of the nine cells around its first point.
        std::unordered_set<int64_t> near;
        for (const Point& p : around)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    near.insert(CellKey(p.x + dx * m_cell, p.y + dy * m_cell));
        for (size_t i = 0; i < edges.size(); ++i) {
            const RoadEdge& e = edges[i];
            if (e.points.size() < 2 || IsClosedToCars(e.highway))
                continue;
            if (near.count(CellKey(e.points.front().x, e.points.front().y)))
                m_leaving[e.points.front()].push_back(Way{i, false});
            if (!e.oneway && near.count(CellKey(e.points.back().x, e.points.back().y)))
                m_leaving[e.points.back()].push_back(Way{i, true});
        }
    }

    // Whether the roads lead from one point to a point the test accepts in at
    // most that many metres.
    template <class Target>
    bool Leads(const Point& from, Target isTarget, double maxMetres) const
    {
        using Reached = std::pair<double, Point>;
        auto later = [](const Reached& a, const Reached& b) { return a.first > b.first; };
        std::priority_queue<Reached, std::vector<Reached>, decltype(later)> queue(later);
        std::unordered_map<Point, double, PointHash> best{{from, 0.0}};
        queue.emplace(0.0, from);
        while (!queue.empty()) {
            const auto [metres, p] = queue.top();
            queue.pop();
            if (isTarget(p))
                return true;
            if (metres > best[p])
                continue;
            auto it = m_leaving.find(p);
            if (it == m_leaving.end())
                continue;
            for (const Way& w : it->second) {
                const RoadEdge& e = m_edges[w.edge];
                const double length = e.lengthMetres > 0 ? e.lengthMetres : geoimport::PathLengthMetres(e.points);
                const double next = metres + length;
                const Point& q = w.backward ? e.points.front() : e.points.back();
                if (next > maxMetres)
                    continue;
                auto [known, added] = best.try_emplace(q, next);
                if (!added && known->second <= next)
                    continue;
                known->second = next;
                queue.emplace(next, q);
            }
        }
        return false;
    }

private:
    struct Way {
        size_t edge;
        bool backward; // driven from its last point to its first
    };

    int64_t CellKey(double x, double y) const
    {
        return (static_cast<int64_t>(std::floor(x / m_cell)) << 32) ^
               (static_cast<int64_t>(std::floor(y / m_cell)) & 0xFFFFFFFF);
    }

    const std::vector<RoadEdge>& m_edges;
    double m_cell;
    std::unordered_map<Point, std::vector<Way>, PointHash> m_leaving;
};

// A carriageway's dead end or unreached start.
struct Tip {
    size_t edge;
    Point p;
    double heading;
};

class GapFinder {
public:
    GapFinder(const std::vector<RoadEdge>& edges, const CarriagewayGapLimits& limits)
        : m_edges(edges), m_limits(limits), m_cell(limits.maxMetres / (kMetresPerDegree * 0.5))
    {
        m_numbers.resize(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            const RoadEdge& e = edges[i];
            if (e.points.size() < 2 || e.ref.empty())
                continue;
            m_numbers[i] = RoadNumbers(e.ref);
            // A two-way road enters and leaves at both ends.
            m_leaving[e.points.front()].push_back(i);
            m_entering[e.points.back()].push_back(i);
            if (!e.oneway) {
                m_leaving[e.points.back()].push_back(i);
                m_entering[e.points.front()].push_back(i);
            }
        }
    }

    // The connectors' ends (dead end, start), the shortest gaps first.
    std::vector<std::pair<Tip, Tip>> Gaps()
    {
        std::vector<Tip> ends;
        for (size_t i = 0; i < m_edges.size(); ++i) {
            if (!IsCarriageway(m_edges[i]))
                continue;
            const Path& line = m_edges[i].points;
            if (!GoesOn(i, line.back(), m_leaving))
                ends.push_back({i, line.back(), HeadingAt(line, true)});
            if (!GoesOn(i, line.front(), m_entering))
                AddStart({i, line.front(), HeadingAt(line, false)});
        }
        std::vector<std::tuple<double, size_t, size_t>> candidates;
        for (size_t k = 0; k < ends.size(); ++k)
            for (size_t s : StartsNear(ends[k].p))
                if (const double d = GapMetres(ends[k], m_starts[s]); d >= 0)
                    candidates.emplace_back(d, k, s);
        std::sort(candidates.begin(), candidates.end());
        std::vector<Point> candidateEnds;
        for (const auto& [d, k, s] : candidates)
            candidateEnds.push_back(ends[k].p);
        const Drives drives(m_edges, candidateEnds,
                            m_limits.pathFactor * m_limits.maxMetres + m_limits.pathSlackMetres);
        std::vector<bool> endUsed(ends.size()), startUsed(m_starts.size());
        std::vector<std::pair<Tip, Tip>> gaps;
        for (const auto& [d, k, s] : candidates) {
            if (endUsed[k] || startUsed[s] || LeadsOn(drives, ends[k], m_limits.pathFactor * d + m_limits.pathSlackMetres))
                continue;
            endUsed[k] = startUsed[s] = true;
            gaps.emplace_back(ends[k], m_starts[s]);
        }
        return gaps;
    }

private:
    using ByPoint = std::unordered_map<Point, std::vector<size_t>, PointHash>;

    // Whether a road of the piece's number leaves (enters) the point.
    bool GoesOn(size_t edge, const Point& p, const ByPoint& roads) const
    {
        auto it = roads.find(p);
        if (it == roads.end())
            return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](size_t other) { return other != edge && ShareNumber(m_numbers[edge], m_numbers[other]); });
    }

    int64_t CellKey(double x, double y) const
    {
        return (static_cast<int64_t>(std::floor(x / m_cell)) << 32) ^
               (static_cast<int64_t>(std::floor(y / m_cell)) & 0xFFFFFFFF);
    }

    void AddStart(const Tip& tip)
    {
        m_grid[CellKey(tip.p.x, tip.p.y)].push_back(m_starts.size());
        m_startsAt[tip.p].push_back(m_starts.size());
        m_starts.push_back(tip);
    }

    // Whether the roads lead from the end to any start of its number heading
    // its way, not only to the start of one candidate gap: the lanes of a
    // toll barrier each lead through their own booth to their own start,
    // which lies a metre farther than a neighbouring lane's.
    bool LeadsOn(const Drives& drives, const Tip& end, double maxMetres) const
    {
        return drives.Leads(
            end.p,
            [&](const Point& p) {
                auto it = m_startsAt.find(p);
                if (it == m_startsAt.end())
                    return false;
                return std::any_of(it->second.begin(), it->second.end(), [&](size_t s) {
                    const Tip& start = m_starts[s];
                    return start.edge != end.edge && ShareNumber(m_numbers[end.edge], m_numbers[start.edge]) &&
                           Turn(end.heading, start.heading) <= m_limits.maxTurnDegrees;
                });
            },
            maxMetres);
    }

    std::vector<size_t> StartsNear(const Point& p) const
    {
        std::vector<size_t> near;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (auto it = m_grid.find(CellKey(p.x + dx * m_cell, p.y + dy * m_cell)); it != m_grid.end())
                    near.insert(near.end(), it->second.begin(), it->second.end());
        return near;
    }

    // The gap's length when the start goes on from the end, else -1.
    double GapMetres(const Tip& end, const Tip& start) const
    {
        if (end.edge == start.edge || !ShareNumber(m_numbers[end.edge], m_numbers[start.edge]))
            return -1;
        const double d = Metres(end.p, start.p);
        if (d > m_limits.maxMetres || Turn(end.heading, start.heading) > m_limits.maxTurnDegrees)
            return -1;
        // A gap of a metre or two has no heading of its own.
        if (d > 2) {
            const double gap = Bearing(end.p, start.p);
            if (Turn(gap, end.heading) > m_limits.maxTurnDegrees || Turn(gap, start.heading) > m_limits.maxTurnDegrees)
                return -1;
        }
        return d;
    }

    const std::vector<RoadEdge>& m_edges;
    const CarriagewayGapLimits& m_limits;
    double m_cell; // degrees: a gap spans at most one grid cell
    std::vector<std::vector<std::string>> m_numbers;
    ByPoint m_leaving, m_entering;
    std::vector<Tip> m_starts;
    std::unordered_map<int64_t, std::vector<size_t>> m_grid; // starts by cell
    ByPoint m_startsAt;
};

} // namespace

std::vector<CarriagewayJoin> JoinCarriagewayGaps(geoimport::RoadNetwork& network, const CarriagewayGapLimits& limits)
{
    const auto gaps = GapFinder(network.edges, limits).Gaps();
    std::vector<CarriagewayJoin> joins;
    for (const auto& [end, start] : gaps) {
        RoadEdge connector = network.edges[end.edge];
        connector.otherNames.clear();
        connector.points = {end.p, start.p};
        connector.lengthMetres = geoimport::PathLengthMetres(connector.points);
        const auto numbers = RoadNumbers(connector.ref), next = RoadNumbers(network.edges[start.edge].ref);
        const auto shared = std::find_first_of(numbers.begin(), numbers.end(), next.begin(), next.end());
        joins.push_back({end.p, shared != numbers.end() ? *shared : connector.ref, connector.lengthMetres});
        network.edges.push_back(std::move(connector));
    }
    return joins;
}

namespace {

bool IsOneWayNumbered(const RoadEdge& e) { return e.oneway && !e.ref.empty() && e.points.size() >= 2; }

// A piece that heads north overall (east when due east-west) is the one kept.
bool HeadsNorth(const Path& line)
{
    const double dy = line.back().y - line.front().y;
    return dy > 0 || (dy == 0 && line.back().x > line.front().x);
}

// Metres from p to the segment a-b.
double MetresToSegment(const Point& p, const Point& a, const Point& b)
{
    const double k = std::cos(p.y * M_PI / 180);
    const double ax = (a.x - p.x) * k, ay = a.y - p.y, bx = (b.x - p.x) * k, by = b.y - p.y;
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy) * kMetresPerDegree;
}

// The northbound carriageways' segments by grid cell.
class CarriagewayGrid {
public:
    CarriagewayGrid(const std::vector<RoadEdge>& edges, const std::vector<std::vector<std::string>>& numbers,
                    const DualCarriagewayLimits& limits)
        : m_edges(edges), m_numbers(numbers), m_limits(limits), m_cell(limits.maxMetres / (kMetresPerDegree * 0.5))
    {
        for (size_t i = 0; i < edges.size(); ++i)
            if (IsOneWayNumbered(edges[i]) && HeadsNorth(edges[i].points))
                for (size_t k = 0; k + 1 < edges[i].points.size(); ++k)
                    Add(i, k);
    }

    // Whether a kept carriageway of a shared number runs the other way
    // within reach of the point, heading along bearing.
    bool HasOtherWay(size_t edge, const Point& p, double bearing) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = m_grid.find(CellKey(p.x + dx * m_cell, p.y + dy * m_cell));
                if (it == m_grid.end())
                    continue;
                for (const auto& [other, k] : it->second) {
                    const Path& line = m_edges[other].points;
                    if (Turn(Bearing(line[k], line[k + 1]), bearing) >= m_limits.minTurnDegrees &&
                        MetresToSegment(p, line[k], line[k + 1]) <= m_limits.maxMetres &&
                        ShareNumber(m_numbers[edge], m_numbers[other]))
                        return true;
                }
            }
        return false;
    }

private:
    int64_t CellKey(double x, double y) const
    {
        return (static_cast<int64_t>(std::floor(x / m_cell)) << 32) ^
               (static_cast<int64_t>(std::floor(y / m_cell)) & 0xFFFFFFFF);
    }

    // The segment in every cell it crosses (steps of half a cell).
    void Add(size_t edge, size_t k)
    {
        const Point& a = m_edges[edge].points[k];
        const Point& b = m_edges[edge].points[k + 1];
        const int steps = 1 + static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) / (m_cell * 0.5));
        int64_t last = 0;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const int64_t key = CellKey(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            if (s > 0 && key == last)
                continue;
            m_grid[key].emplace_back(edge, k);
            last = key;
        }
    }

    const std::vector<RoadEdge>& m_edges;
    const std::vector<std::vector<std::string>>& m_numbers;
    const DualCarriagewayLimits& m_limits;
    double m_cell;
    std::unordered_map<int64_t, std::vector<std::pair<size_t, size_t>>> m_grid;
};

// Whether every point checked along the piece has the other carriageway beside it.
bool RunsAlongOtherWay(const CarriagewayGrid& grid, size_t edge, const Path& line, double sampleMetres)
{
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const double bearing = Bearing(line[k], line[k + 1]);
        const int steps = 1 + static_cast<int>(Metres(line[k], line[k + 1]) / sampleMetres);
        for (int s = 0; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const Point p{line[k].x + t * (line[k + 1].x - line[k].x), line[k].y + t * (line[k + 1].y - line[k].y)};
            if (!grid.HasOtherWay(edge, p, bearing))
                return false;
        }
    }
    return grid.HasOtherWay(edge, line.back(), Bearing(line[line.size() - 2], line.back()));
}

} // namespace

bool TurnsBack(const Point& before, const Point& at, const Point& after, double minTurnDegrees)
{
    return Turn(Bearing(before, at), Bearing(at, after)) >= minTurnDegrees;
}

size_t DropSecondCarriageways(geoimport::RoadNetwork& network, const DualCarriagewayLimits& limits)
{
    std::vector<RoadEdge>& edges = network.edges;
    std::vector<std::vector<std::string>> numbers(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        if (IsOneWayNumbered(edges[i]))
            numbers[i] = RoadNumbers(edges[i].ref);
    const CarriagewayGrid grid(edges, numbers, limits);
    std::vector<bool> drop(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        drop[i] = IsOneWayNumbered(edges[i]) && !HeadsNorth(edges[i].points) &&
                  RunsAlongOtherWay(grid, i, edges[i].points, limits.sampleMetres);
    size_t dropped = 0;
    std::vector<RoadEdge> kept;
    kept.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        if (drop[i])
            ++dropped;
        else
            kept.push_back(std::move(edges[i]));
    edges = std::move(kept);
    return dropped;
}

} // namespace francemap

