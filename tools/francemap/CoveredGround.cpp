#include "tools/francemap/CoveredGround.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/francemap/RoadLayers.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;
using geoimport::RoadNetwork;

namespace {

using geoimport::kMetresPerDegree;

// The points of a line with extra points so that none is more than step
// metres from the next; extra points are marked.
struct Sample {
    Point p;
    bool vertex;
};

std::vector<Sample> Densify(const Path& line, double stepX, double stepY)
{
    std::vector<Sample> out;
    for (size_t i = 0; i < line.size(); ++i) {
        out.push_back({line[i], true});
        if (i + 1 == line.size())
            break;
        const Point& a = line[i];
        const Point& b = line[i + 1];
        const int n = static_cast<int>(std::ceil(std::max(std::fabs(b.x - a.x) / stepX, std::fabs(b.y - a.y) / stepY)));
        for (int k = 1; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            out.push_back({Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, false});
        }
    }
    return out;
}

// The key of a road number among the street names: no name begins with
// a control character.
std::string NumberKey(const std::string& ref) { return ref.empty() ? std::string() : '\x01' + ref; }

} // namespace

CoveredGround::CoveredGround(double cellMetres, double referenceLatitude)
    : m_cellMetres(cellMetres), m_dx(cellMetres / (kMetresPerDegree * std::cos(referenceLatitude * M_PI / 180))),
      m_dy(cellMetres / kMetresPerDegree)
{
}

int64_t CoveredGround::CellOf(const Point& p) const
{
    const auto ix = static_cast<int64_t>(std::floor(p.x / m_dx));
    const auto iy = static_cast<int64_t>(std::floor(p.y / m_dy));
    return (ix << 32) ^ (iy & 0xFFFFFFFF);
}

uint64_t CoveredGround::NamedCell(int64_t cell, const std::string& name)
{
    return static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ULL ^ std::hash<std::string>()(name);
}

void CoveredGround::CoverAround(const Point& p, const std::string& onlyFor)
{
    m_extent.Add(Point{p.x - 2 * m_dx, p.y - 2 * m_dy});
    m_extent.Add(Point{p.x + 2 * m_dx, p.y + 2 * m_dy});
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int64_t cell = CellOf(Point{p.x + dx * m_dx, p.y + dy * m_dy});
            if (onlyFor.empty())
                m_cells.insert(cell);
            else
                m_namedCells.insert(NamedCell(cell, onlyFor));
        }
}

void CoveredGround::AddNetwork(const RoadNetwork& network)
{
    // Samples at most half a cell apart: every point of a road lies in the
    // cell of a sample or next to it, so one cell around each covers it.
    for (const RoadEdge& e : network.edges) {
        // Only a road replaces or joins a road: a footway or a cycleway beside
        // an avenue leaves it whole; a pedestrian street replaces only the
        // older copy of itself and joins nothing.
        if (RoadLayerOf(e.highway) == 0)
            continue;
        const bool closed = IsClosedToCars(e.highway);
        if (closed && e.name.empty())
            continue;
        m_names.insert(e.name);
        m_names.insert(e.otherNames.begin(), e.otherNames.end());
        for (const Sample& s : Densify(e.points, m_dx / 2, m_dy / 2))
            CoverAround(s.p, closed ? e.name : std::string());
        if (e.points.empty() || closed)
            continue;
        std::vector<std::string> names = e.otherNames;
        names.push_back(e.name);
        names.push_back(NumberKey(e.ref));
        for (const std::string& name : names)
            if (!name.empty())
                for (const Point& end : {e.points.front(), e.points.back()})
                    m_ends.emplace(name, end);
    }
}

double CoveredGround::Metres(const Point& a, const Point& b) const
{
    return std::hypot((b.x - a.x) / m_dx, (b.y - a.y) / m_dy) * m_cellMetres;
}

const Point* CoveredGround::NearestEnd(const std::string& name, const Point& p, double metres) const
{
    const Point* best = nullptr;
    auto [first, last] = m_ends.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (const double d = Metres(p, it->second); d <= metres) {
            metres = d;
            best = &it->second;
        }
    return best;
}

bool CoveredGround::Covers(const Point& p, const std::string& name) const
{
    const int64_t cell = CellOf(p);
    return m_cells.count(cell) != 0 || (!name.empty() && m_namedCells.count(NamedCell(cell, name)) != 0);
}

RoadNetwork CoveredGround::Outside(const RoadNetwork& network, double joinMetres, size_t* joins) const
{
    RoadNetwork out;
    size_t joined = 0;
    for (const RoadEdge& e : network.edges) {
        // Most roads of a country lie far from the covered ground: as they are.
        geoimport::Box box;
        for (const Point& p : e.points)
            box.Add(p);
        // So do the named roads the newer networks lack altogether (an avenue
        // along a graph's edge): cut at every street crossing them, they would
        // fall into pieces that nothing joins again.
        if (!box.Intersects(m_extent) || (!e.name.empty() && !m_names.count(e.name))) {
            out.edges.push_back(e);
            continue;
        }
        const std::vector<Sample> samples = Densify(e.points, m_dx / 4, m_dy / 4);
        Path run;
        bool cut = false, runAfterCut = false;
        // A road without a name (a motorway, a trunk road) joins by its number.
        const std::string key = e.name.empty() ? NumberKey(e.ref) : e.name;
        auto flush = [&](bool beforeCut) {
            if (!run.empty() && !key.empty()) {
                if (const Point* end = runAfterCut ? NearestEnd(key, run.front(), joinMetres) : nullptr) {
                    run.insert(run.begin(), *end);
                    ++joined;
                }
                if (const Point* end = beforeCut ? NearestEnd(key, run.back(), joinMetres) : nullptr) {
                    run.push_back(*end);
                    ++joined;
                }
            }
            if (run.size() >= 2) {
                RoadEdge part = e;
                part.points = run;
                if (cut)
                    part.lengthMetres = geoimport::PathLengthMetres(run);
                out.edges.push_back(std::move(part));
            }
            run.clear();
        };
        for (size_t i = 0; i < samples.size(); ++i) {
            if (Covers(samples[i].p, e.name)) {
                cut = true;
                flush(true);
                runAfterCut = true;
                continue;
            }
            // A run keeps the line's vertices and the samples where it
            // begins and ends.
            const bool runEnd = i + 1 == samples.size() || Covers(samples[i + 1].p, e.name);
            if (samples[i].vertex || run.empty() || runEnd)
                run.push_back(samples[i].p);
        }
        flush(false);
    }
    if (joins)
        *joins = joined;
    return out;
}

} // namespace francemap
