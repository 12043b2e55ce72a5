/*
 * Repairs road ends in an area's network, working in metres of a LocalFrame centred on the area.
 * RoadsAhead indexes the segments of roads that have a road layer in square cells of kJoinMetres,
 * and answers three queries: the road ahead of an end, the nearest road to a point, and the first
 * crossing along a segment. EndCells indexes road ends in the same cells. JoinDeadEnds extends
 * service roads and passages to the road ahead, JoinLooseStreets links streets touching nothing to
 * the nearest road, and CutEndsPastACrossing trims passages that run past a crossing. Each builds
 * its indexes once from the network as it stood and does not update them while editing.
 */
#include "tools/francemap/StreetEnds.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/francemap/RoadLayers.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

// The width of a pavement and half a street: the cells' size too.
constexpr double kJoinMetres = 30;
// Cosine of the widest angle, between an end's heading and the way to a candidate point, at which
// the candidate still counts as ahead.
constexpr double kJoinCosine = 0.5; // 60 degrees
// The heading runs from the first vertex at least this far back to the end, so a short kink at the
// end does not decide it.
constexpr double kEndHeadingMetres = 20;
// An end this near a road lies on it.
constexpr double kOnRoadMetres = 0.5;


// Cells are counted with floor, so points west or south of the frame's centre get negative cells:
// -1 m is cell -1, and 29 m is cell 0.
int64_t Cell(double metres) { return static_cast<int64_t>(std::floor(metres / kJoinMetres)); }
// Packs a cell pair into one key, with x in the high 32 bits and the low 32 bits of y xored in
// below.
int64_t Key(int64_t x, int64_t y) { return static_cast<int64_t>(static_cast<uint64_t>(x) << 32) ^ (y & 0xFFFFFFFF); }

// The point of segment ab nearest to p, found by projecting p on the line and clamping the
// parameter to [0, 1]; a zero-length segment gives a.
Point NearestOn(const Point& a, const Point& b, const Point& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}

// True when the line's bounding box meets the area, so a road whose box reaches into the area is
// included even if the line itself stays outside.
bool InBox(const Path& line, const geoimport::Box& area)
{
    geoimport::Box box;
    for (const Point& p : line)
        box.Add(p);
    return box.Intersects(area);
}

} // namespace

// With an invalid area the index stays empty, and every query then finds nothing.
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
    // A segment is listed in every cell its bounding box covers, so a lookup by cell sees every
    // segment passing through that cell.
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
    // Walks inward until a vertex lies at least kEndHeadingMetres from the end, or the line runs
    // out. If every vertex sits at the end's position, run is 0 and there is no join.
    for (size_t i = 1; i < line.size() && LocalFrame::Distance(end, before) < kEndHeadingMetres; ++i)
        before = m_frame.ToMetres(atFront ? line[i] : line[line.size() - 1 - i]);
    const double run = LocalFrame::Distance(end, before);
    if (run == 0)
        return false;
    const Point heading{(end.x - before.x) / run, (end.y - before.y) / run};
    double best = kJoinMetres;
    Point to{};
    bool found = false;
    // The 3×3 cells around the end hold every point within kJoinMetres, the largest distance
    // accepted, because the cells are that wide.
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
                // An end already on another road needs no join, whatever else lies near.
                if (d < kOnRoadMetres)
                    return false;
                // Ahead means the way to q, projected on the heading, is at least half its length
                // (within 60 degrees). A road 10 m away and 8 m ahead passes (8 ≥ 5); one 10 m
                // away and 4 m ahead does not. The nearest road that passes wins.
                if (d < best && (q.x - end.x) * heading.x + (q.y - end.y) * heading.y >= kJoinCosine * d) {
                    best = d;
                    to = q;
                    found = true;
                }
            }
        }
    if (!found)
        return false;
    // The joint becomes the new end vertex, lying on the other road.
    const Point joint = m_frame.ToDegrees(to);
    if (atFront)
        line.insert(line.begin(), joint);
    else
        line.push_back(joint);
    return true;
}

bool RoadsAhead::NearestRoad(const Point& p, size_t edge, double maxMetres, Point& to, double& metres) const
{
    const Point end = m_frame.ToMetres(p);
    // The reach is counted in cells: 80 m over 30 m cells gives 3, a 7×7 block, and 0.5 m gives 1.
    // metres starts at maxMetres and shrinks to each nearer distance; on a tie, the segment seen
    // later wins.
    const int64_t reach = static_cast<int64_t>(std::ceil(maxMetres / kJoinMetres));
    metres = maxMetres;
    bool found = false;
    for (int64_t dx = -reach; dx <= reach; ++dx)
        for (int64_t dy = -reach; dy <= reach; ++dy) {
            auto it = m_cells.find(Key(Cell(end.x) + dx, Cell(end.y) + dy));
            if (it == m_cells.end())
                continue;
            for (size_t s : it->second) {
                if (m_segments[s].edge == edge)
                    continue;
                const Point q = NearestOn(m_segments[s].a, m_segments[s].b, end);
                if (const double d = LocalFrame::Distance(end, q); d <= metres) {
                    metres = d;
                    to = m_frame.ToDegrees(q);
                    found = true;
                }
            }
        }
    return found;
}

// Only the cells under the query segment's box are read. A crossing point lies in both segments'
// boxes, so the other segment is listed in that point's cell.
bool RoadsAhead::FirstCrossing(const Point& a, const Point& b, size_t edge, Point& at) const
{
    const Point p = m_frame.ToMetres(a), q = m_frame.ToMetres(b);
    const double rx = q.x - p.x, ry = q.y - p.y;
    // first holds the smallest t along a→b found so far, with 2 meaning none. Touching at an end,
    // and parallel or collinear segments (denominator 0), do not count as crossings.
    double first = 2;
    for (int64_t x = Cell(std::min(p.x, q.x)); x <= Cell(std::max(p.x, q.x)); ++x)
        for (int64_t y = Cell(std::min(p.y, q.y)); y <= Cell(std::max(p.y, q.y)); ++y) {
            auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end())
                continue;
            for (size_t s : it->second) {
                const Segment& other = m_segments[s];
                if (other.edge == edge)
                    continue;
                // p + t r = c + u d, both strictly inside their segments.
                const double dx = other.b.x - other.a.x, dy = other.b.y - other.a.y;
                const double denom = rx * dy - ry * dx;
                if (denom == 0)
                    continue;
                const double cx = other.a.x - p.x, cy = other.a.y - p.y;
                const double t = (cx * dy - cy * dx) / denom, u = (cx * ry - cy * rx) / denom;
                if (t > 0 && t < 1 && u > 0 && u < 1 && t < first)
                    first = t;
            }
        }
    if (first > 1)
        return false;
    at = m_frame.ToDegrees(Point{p.x + first * rx, p.y + first * ry});
    return true;
}

size_t RoadsAhead::JoinEnds(RoadEdge& road, size_t edge) const
{
    size_t joined = 0;
    for (bool atFront : {true, false})
        joined += Join(road.points, atFront, edge);
    // The length is recomputed only when one was set; a length of 0 stays 0.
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

namespace {

constexpr double kLooseJoinMetres = 80;

// The ends of the area's roads by cells, to find whether one lies on a line.
class EndCells {
public:
    // Indexes both ends of each road of the area that has a road layer, tagged with its edge
    // index. The frame is held by reference and must outlive this object.
    EndCells(const geoimport::RoadNetwork& network, const LocalFrame& frame, const geoimport::Box& area) : m_frame(frame)
    {
        for (size_t e = 0; e < network.edges.size(); ++e) {
            const Path& line = network.edges[e].points;
            if (line.size() < 2 || RoadLayerOf(network.edges[e].highway) == 0 || !InBox(line, area))
                continue;
            for (const Point& p : {line.front(), line.back()}) {
                const Point m = frame.ToMetres(p);
                m_cells[Key(Cell(m.x), Cell(m.y))].push_back({m, e});
            }
        }
    }

    // Whether another road's end lies on the line.
    bool AnyOn(const Path& line, size_t edge) const
    {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Point a = m_frame.ToMetres(line[i]), b = m_frame.ToMetres(line[i + 1]);
            // One cell more each way than the segment's box, so that an end in a neighbouring cell
            // within kOnRoadMetres of the segment is still tested.
            for (int64_t x = Cell(std::min(a.x, b.x)) - 1; x <= Cell(std::max(a.x, b.x)) + 1; ++x)
                for (int64_t y = Cell(std::min(a.y, b.y)) - 1; y <= Cell(std::max(a.y, b.y)) + 1; ++y) {
                    auto it = m_cells.find(Key(x, y));
                    if (it != m_cells.end())
                        for (const auto& [p, e] : it->second)
                            if (e != edge && LocalFrame::Distance(p, NearestOn(a, b, p)) < kOnRoadMetres)
                                return true;
                }
        }
        return false;
    }

private:
    const LocalFrame& m_frame;
    std::unordered_map<int64_t, std::vector<std::pair<Point, size_t>>> m_cells;
};

} // namespace

size_t JoinLooseStreets(geoimport::RoadNetwork& network, const geoimport::Box& area)
{
    if (!area.Valid())
        return 0;
    const RoadsAhead roads(network, area);
    const LocalFrame frame(Point{(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2});
    const EndCells ends(network, frame, area);
    // Decided on the network as it was, then carried out.
    std::vector<std::pair<size_t, std::pair<bool, Point>>> joins;
    for (size_t e = 0; e < network.edges.size(); ++e) {
        const RoadEdge& edge = network.edges[e];
        const int layer = RoadLayerOf(edge.highway);
        // Only streets of road layers 204 and 205 are considered, and only those with at least two
        // points and a box meeting the area.
        if ((layer != 204 && layer != 205) || edge.points.size() < 2 || !InBox(edge.points, area))
            continue;
        Point toFront{}, toBack{};
        double front = 0, back = 0;
        const bool nearFront = roads.NearestRoad(edge.points.front(), e, kLooseJoinMetres, toFront, front);
        const bool nearBack = roads.NearestRoad(edge.points.back(), e, kLooseJoinMetres, toBack, back);
        // A street is left alone when either end lies on a road, or when another road's end lies
        // on it, so only streets touching nothing are joined.
        if ((nearFront && front < kOnRoadMetres) || (nearBack && back < kOnRoadMetres) || ends.AnyOn(edge.points, e))
            continue; // it meets a road
        // Only the end nearer a road is joined, the front on a tie. Example: with the front 40 m
        // from a road and the back 25 m, the back is joined.
        if (nearFront && (!nearBack || front <= back))
            joins.push_back({e, {true, toFront}});
        else if (nearBack)
            joins.push_back({e, {false, toBack}});
    }
    for (const auto& [e, join] : joins) {
        RoadEdge& edge = network.edges[e];
        if (join.first)
            edge.points.insert(edge.points.begin(), join.second);
        else
            edge.points.push_back(join.second);
        if (edge.lengthMetres > 0)
            edge.lengthMetres = geoimport::PathLengthMetres(edge.points);
    }
    return joins.size();
}

namespace {

// What is left of a street cut past a crossing: at least this long, a few
// pixels at street scale.
constexpr double kLeftAtLeastMetres = 5;

// The line cut at the first crossing with another road within reachMetres
// of its end (front or back), when what is left is long enough and no other
// road ends on the part cut: the length cut, 0 when none is.
double CutAtCrossing(const Path& line, bool atFront, size_t edge, const RoadsAhead& roads, const EndCells& ends,
                     double reachMetres, Path& left)
{
    // Working on a copy reversed for the back lets one walk from index 0 serve both ends; left is
    // reversed back afterwards so it keeps the line's direction.
    Path from = line;
    if (!atFront)
        std::reverse(from.begin(), from.end());
    const double whole = geoimport::PathLengthMetres(from);
    double walked = 0;
    // Segments are walked while the distance so far is under the reach. Only the first crossing
    // met is tried, and if it fails a test nothing is cut.
    for (size_t i = 0; i + 1 < from.size() && walked < reachMetres; ++i) {
        Point at;
        if (roads.FirstCrossing(from[i], from[i + 1], edge, at)) {
            const double cut = walked + geoimport::PathLengthMetres({from[i], at});
            Path part(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            part.push_back(at);
            // A road ending on the part to be cut would lose its connection, so that also refuses
            // the cut. Example: with reach 15, a crossing 12 m from the end of a 30 m line cuts 12
            // m and leaves 18 m.
            if (cut > reachMetres || whole - cut < kLeftAtLeastMetres || ends.AnyOn(part, edge))
                return 0;
            left = Path{at};
            left.insert(left.end(), from.begin() + static_cast<std::ptrdiff_t>(i) + 1, from.end());
            if (!atFront)
                std::reverse(left.begin(), left.end());
            return cut;
        }
        walked += geoimport::PathLengthMetres({from[i], from[i + 1]});
    }
    return 0;
}

} // namespace

size_t CutEndsPastACrossing(geoimport::RoadNetwork& network, const geoimport::Box& area, double reachMetres)
{
    if (!area.Valid())
        return 0;
    const RoadsAhead roads(network, area);
    const LocalFrame frame(Point{(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2});
    const EndCells ends(network, frame, area);
    // Decided on the network as it was, then carried out: two passages that
    // cross are both cut at the crossing, where they then meet.
    std::vector<std::pair<size_t, Path>> cuts;
    for (size_t e = 0; e < network.edges.size(); ++e) {
        const RoadEdge& edge = network.edges[e];
        if (!IsClosedToCars(edge.highway) || edge.points.size() < 2 || !InBox(edge.points, area))
            continue;
        // Where both ends run on past a crossing, the shorter arm goes.
        Path left[2];
        double cut[2] = {0, 0};
        // Index 0 of cut and left is the back, index 1 the front. An end already within
        // kOnRoadMetres of a road is not cut.
        for (bool atFront : {false, true}) {
            Point to;
            double metres = 0;
            const Point& end = atFront ? edge.points.front() : edge.points.back();
            if (!(roads.NearestRoad(end, e, kOnRoadMetres, to, metres) && metres < kOnRoadMetres))
                cut[atFront] = CutAtCrossing(edge.points, atFront, e, roads, ends, reachMetres, left[atFront]);
        }
        if (cut[0] > 0 || cut[1] > 0) {
            // Only one end is cut: the front when it has a cut no longer than the back's. Example:
            // a back cut of 12 m and a front cut of 8 m cut the front; 0 and 8 cut the front; 6
            // and 0 cut the back.
            const bool front = cut[1] > 0 && (cut[0] == 0 || cut[1] <= cut[0]);
            cuts.push_back({e, std::move(left[front])});
        }
    }
    for (auto& [e, line] : cuts) {
        RoadEdge& edge = network.edges[e];
        edge.points = std::move(line);
        if (edge.lengthMetres > 0)
            edge.lengthMetres = geoimport::PathLengthMetres(edge.points);
    }
    return cuts.size();
}

} // namespace francemap
