#include "tools/francemap/CoveredGround.h"

#include <algorithm>
#include <cmath>

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;
using geoimport::RoadNetwork;

namespace {

constexpr double kMetresPerDegree = 111320.0;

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

} // namespace

CoveredGround::CoveredGround(double cellMetres, double referenceLatitude)
    : m_dx(cellMetres / (kMetresPerDegree * std::cos(referenceLatitude * M_PI / 180))),
      m_dy(cellMetres / kMetresPerDegree)
{
}

int64_t CoveredGround::CellOf(const Point& p) const
{
    const auto ix = static_cast<int64_t>(std::floor(p.x / m_dx));
    const auto iy = static_cast<int64_t>(std::floor(p.y / m_dy));
    return (ix << 32) ^ (iy & 0xFFFFFFFF);
}

void CoveredGround::CoverAround(const Point& p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            m_cells.insert(CellOf(Point{p.x + dx * m_dx, p.y + dy * m_dy}));
}

void CoveredGround::AddNetwork(const RoadNetwork& network)
{
    // Samples at most half a cell apart: every point of a road lies in the
    // cell of a sample or next to it, so one cell around each covers it.
    for (const RoadEdge& e : network.edges)
        for (const Sample& s : Densify(e.points, m_dx / 2, m_dy / 2))
            CoverAround(s.p);
}

bool CoveredGround::Covers(const Point& p) const { return m_cells.count(CellOf(p)) != 0; }

RoadNetwork CoveredGround::Outside(const RoadNetwork& network) const
{
    RoadNetwork out;
    for (const RoadEdge& e : network.edges) {
        const std::vector<Sample> samples = Densify(e.points, m_dx / 4, m_dy / 4);
        Path run;
        bool cut = false;
        auto flush = [&] {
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
            if (Covers(samples[i].p)) {
                cut = true;
                flush();
                continue;
            }
            // A run keeps the line's vertices and the samples where it
            // begins and ends.
            const bool runEnd = i + 1 == samples.size() || Covers(samples[i + 1].p);
            if (samples[i].vertex || run.empty() || runEnd)
                run.push_back(samples[i].p);
        }
        flush();
    }
    return out;
}

} // namespace francemap
