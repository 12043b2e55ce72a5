// The roads the general map draws at each scale of a road atlas, measured
// on the whole demo map: the share of the chefs-lieux a drawn road reaches,
// the length drawn in Corsica, and the dead ends, where a drawn road stops
// though the main roads' data goes on. The table is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/tools/francemap/DrawnRoads.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/StyleSheets.h"

namespace fm = francemap;

namespace {

constexpr double kMetresPerDegree = 111320;

struct Pt {
    float x, y;
};

double Metres(Pt a, Pt b)
{
    const double c = std::cos(a.y * M_PI / 180);
    return std::hypot((b.x - a.x) * c, b.y - a.y) * kMetresPerDegree;
}

double MetresToLine(Pt p, const RoadSegment& s)
{
    const double c = std::cos(p.y * M_PI / 180);
    double best = 1e30;
    for (int i = 1; i < s.pointCount; ++i) {
        const double ax = (s.X()[i - 1] - p.x) * c, ay = s.Y()[i - 1] - p.y;
        const double dx = (s.X()[i] - s.X()[i - 1]) * c, dy = s.Y()[i] - s.Y()[i - 1];
        const double len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return best * kMetresPerDegree;
}

// The road layers of the map, each loaded at one scale over all of France.
francemap_test::DrawnRoads RoadsAt(CMapCountry& country, const std::vector<int>& layers, float scale)
{
    return francemap_test::DrawnRoads(country, layers, scale, -6, 41, 10, 52);
}

// Segments by grid cells of their extent, for the nearest-road questions.
class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<const RoadSegment*>& segments) : m_segments(segments)
    {
        for (size_t i = 0; i < segments.size(); ++i) {
            const RoadSegment& s = *segments[i];
            float x0 = s.X()[0], x1 = x0, y0 = s.Y()[0], y1 = y0;
            for (int k = 1; k < s.pointCount; ++k) {
                x0 = std::min(x0, s.X()[k]), x1 = std::max(x1, s.X()[k]);
                y0 = std::min(y0, s.Y()[k]), y1 = std::max(y1, s.Y()[k]);
            }
            for (int cx = Cell(x0); cx <= Cell(x1); ++cx)
                for (int cy = Cell(y0); cy <= Cell(y1); ++cy)
                    m_cells[Key(cx, cy)].push_back(i);
        }
    }

    // Whether a segment other than `self` passes within that many metres.
    bool Near(Pt p, double metres, const RoadSegment* self = nullptr) const
    {
        const int reach = static_cast<int>(metres / (kCell * kMetresPerDegree * 0.6)) + 1;
        for (int cx = Cell(p.x) - reach; cx <= Cell(p.x) + reach; ++cx)
            for (int cy = Cell(p.y) - reach; cy <= Cell(p.y) + reach; ++cy) {
                const auto it = m_cells.find(Key(cx, cy));
                if (it != m_cells.end())
                    for (size_t i : it->second)
                        if (m_segments[i] != self && MetresToLine(p, *m_segments[i]) <= metres)
                            return true;
            }
        return false;
    }

    // Whether the drawn roads leave the circle of that radius round p in
    // one direction only (within 45 degrees), or not at all: an atlas
    // reader sees a road stop there, however many pieces end inside it
    // (the two carriageways of a dual road and the bend joining them).
    bool OnlyOneWayOut(Pt p, double metres) const
    {
        const double c = std::cos(p.y * M_PI / 180);
        const double r = metres / kMetresPerDegree;
        std::vector<double> angles;
        const int reach = static_cast<int>(metres / (kCell * kMetresPerDegree * 0.6)) + 1;
        std::vector<bool> seen(m_segments.size(), false);
        for (int cx = Cell(p.x) - reach; cx <= Cell(p.x) + reach; ++cx)
            for (int cy = Cell(p.y) - reach; cy <= Cell(p.y) + reach; ++cy) {
                const auto it = m_cells.find(Key(cx, cy));
                if (it == m_cells.end())
                    continue;
                for (size_t i : it->second) {
                    if (seen[i])
                        continue;
                    seen[i] = true;
                    const RoadSegment& s = *m_segments[i];
                    for (int k = 1; k < s.pointCount; ++k) {
                        const double ax = (s.X()[k - 1] - p.x) * c, ay = s.Y()[k - 1] - p.y;
                        const double bx = (s.X()[k] - p.x) * c, by = s.Y()[k] - p.y;
                        // |a + t (b - a)| = r for t in [0, 1].
                        const double dx = bx - ax, dy = by - ay;
                        const double qa = dx * dx + dy * dy, qb = 2 * (ax * dx + ay * dy);
                        const double qc = ax * ax + ay * ay - r * r, disc = qb * qb - 4 * qa * qc;
                        if (qa == 0 || disc < 0)
                            continue;
                        for (double t : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
                            if (t >= 0 && t <= 1)
                                angles.push_back(std::atan2(ay + t * dy, ax + t * dx));
                    }
                }
            }
        for (double a : angles)
            for (double b : angles)
                if (std::abs(std::remainder(a - b, 2 * M_PI)) > M_PI / 4)
                    return false;
        return true;
    }

private:
    static constexpr double kCell = 0.05;
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    static int64_t Key(int x, int y) { return (int64_t(x) << 32) ^ uint32_t(y); }
    const std::vector<const RoadSegment*>& m_segments;
    std::unordered_map<int64_t, std::vector<size_t>> m_cells;
};

// How many lines of the main roads' full data meet at each vertex (an
// inner vertex counts two).
uint64_t VertexKey(float x, float y)
{
    uint32_t a = 0, b = 0;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return (uint64_t(a) << 32) | b;
}

std::unordered_map<uint64_t, int> MainRoadDegrees(CMapCountry& country)
{
    const francemap_test::DrawnRoads full = RoadsAt(country, {201, 202}, 0.01f);
    std::unordered_map<uint64_t, int> degree;
    degree.reserve(full.All().size() * 8);
    for (const RoadSegment* s : full.Segments())
        for (int i = 0; i < s->pointCount; ++i)
            degree[VertexKey(s->X()[i], s->Y()[i])] += i == 0 || i == s->pointCount - 1 ? 1 : 2;
    return degree;
}

struct Locality {
    Pt at;
    int type;
};

std::vector<Locality> Localities(CMapCountry& country)
{
    std::vector<Locality> out;
    CMapLayer layer(91);
    if (!layer.OpenForCountry(&country))
        return out;
    layer.LoadAllCells();
    const CLayerFile* file = layer.FindFile(&country);
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const CLayerBlock* block = file->GetBlock(b);
        if (!block->Suits(0.01f, country.GetCoordinateMode(), country.GetDatum()))
            continue;
        for (int c = 0; c < block->GetCellCount(); ++c) {
            const CLayerCell* cell = block->GetCell(c);
            const CCellColumn* shapes = cell ? cell->GetColumnPtr(fm::kShapeColumn) : nullptr;
            const CCellColumn* classes = cell ? cell->GetColumnPtr(fm::kClassColumn) : nullptr;
            for (int row = 0; shapes && classes && row < classes->Data().Count(); ++row) {
                int64_t type = 0;
                const MapShapeSet* set = shapes->Data().ShapeSet(row);
                const MapShape* shape = set ? set->Shape(0) : nullptr;
                Pt at{};
                if (shape && shape->GetAnchor(at.x, at.y) && classes->Data().IntegerAt(row, type) && type <= 4)
                    out.push_back({at, static_cast<int>(type)});
            }
        }
    }
    return out;
}

constexpr double kTownReachMetres = 5000;

struct Measure {
    float scale;
    double chefsLieuxReached; // share
    double corsicaKm;
    int deadEnds;
};

} // namespace

TEST(DemoMapRoads, EveryChefLieuReachedCorsicaDrawnAndNoDeadEndAtARoadAtlasScales)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    CMapCountry france;
    france.Open((map + "/Pays/France/").c_str(), 0);
    const auto sheets = fm::BuildStyleSheets();
    CMapFormat general;
    ASSERT_TRUE(general.LoadText("Format/" + sheets[0].first, sheets[0].second));
    const auto degree = MainRoadDegrees(france);
    const auto towns = Localities(france);
    ASSERT_GT(std::count_if(towns.begin(), towns.end(), [](const Locality& l) { return l.type == 2; }), 90);

    std::vector<Measure> table;
    // The dead ends left at each scale, no more: a trunk road that ends at
    // an interchange where only its links go on (to a secondary road), a
    // primary road ending at the coast in a town the map leaves unnamed,
    // and a dual road drawn out along one carriageway and back along the
    // other, whose end lies beside its own way back.
    const std::map<float, int> deadEndsAtMost = {{200.0f, 11}, {300.0f, 9},  {500.0f, 7},  {800.0f, 3},
                                                 {1000.0f, 2}, {1100.0f, 2}, {1400.0f, 2}, {2400.0f, 1}};
    for (const auto& entry : deadEndsAtMost) {
        const float scale = entry.first;
        std::vector<int> drawn;
        for (int id = 201; id <= 205; ++id)
            if (const CLayerStyle* s = general.FindStyle(id, 0);
                s && (s->ranges[kStyleRoad].maximum == 0 || s->ranges[kStyleRoad].maximum >= scale))
                drawn.push_back(id);
        const francemap_test::DrawnRoads roads = RoadsAt(france, drawn, scale);
        const std::vector<const RoadSegment*> segments = roads.Segments();
        const SegmentGrid grid(segments);
        Measure m{scale, 0, 0, 0};
        // A chef-lieu is reached where a drawn road enters the town: within
        // 5 km of its point (ring roads pass that far from a city's centre).
        int chefsLieux = 0, reached = 0;
        for (const Locality& t : towns)
            if (t.type == 2) {
                ++chefsLieux;
                reached += grid.Near(t.at, kTownReachMetres);
            }
        m.chefsLieuxReached = double(reached) / chefsLieux;
        // A dead end: a drawn road's end that meets no other drawn road
        // within a pixel and a half, where the main roads go on, away
        // from the towns the map names there.
        for (const RoadSegment* s : segments)
            if (s->X()[0] > 8.5f && s->Y()[0] > 41.3f && s->Y()[0] < 43.1f)
                m.corsicaKm += s->length / 1000;
        roads.ForEachEnd([&](size_t, const RoadSegment& s, int end) {
            const int last = s.pointCount - 1;
            if (s.X()[0] == s.X()[last] && s.Y()[0] == s.Y()[last])
                return; // a loop, from and back to its junction
            const Pt p{s.X()[end], s.Y()[end]};
            const auto d = degree.find(VertexKey(p.x, p.y));
            if (d == degree.end() || d->second < 2 || grid.Near(p, 1.5 * scale, &s))
                return;
            const bool atTown = std::any_of(towns.begin(), towns.end(), [&](const Locality& t) {
                const double shown = fm::LocalityShownMax(t.type);
                return (shown == 0 || shown >= scale) && Metres(p, t.at) < 3000;
            });
            m.deadEnds += !atTown;
            if (!atTown && std::getenv("TV_PRINT_DEAD_ENDS"))
                std::printf("%.0f m/px: dead end at %.4f, %.4f\n", scale, p.x, p.y);
        });
        table.push_back(m);
    }
    std::printf("scale (m/px) | chefs-lieux reached | km drawn in Corsica | dead ends\n");
    for (const Measure& m : table)
        std::printf("%12.0f | %18.0f%% | %19.0f | %9d\n", m.scale, 100 * m.chefsLieuxReached, m.corsicaKm,
                    m.deadEnds);
    for (const Measure& m : table) {
        if (m.scale >= 300 && m.scale <= 800)
            EXPECT_EQ(m.chefsLieuxReached, 1.0) << m.scale << " m/px";
        // Corsica's territorial roads, as the mainland's trunk roads.
        EXPECT_GT(m.corsicaKm, 400) << m.scale << " m/px";
        EXPECT_LE(m.deadEnds, deadEndsAtMost.at(m.scale)) << m.scale << " m/px";
    }
}

// Where a road atlas reader saw a drawn road stop in open country at a
// country's scale, though the roads go on: a trunk road's dual stretch out
// of a town, its carriageways joined round a roundabout, or a trunk piece
// whose road goes on as a primary one. No drawn road's end there may be a
// tip, the drawn roads leaving the place in one direction only.
TEST(DemoMapRoads, NoDrawnRoadStopsInOpenCountryAtACountrysScale)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    CMapCountry france;
    france.Open((map + "/Pays/France/").c_str(), 0);
    const struct Place {
        const char* name;
        Pt at;
    } places[] = {
        {"D748 south of Angers", {-0.4531f, 47.3652f}},
        {"north-west of Angers", {-0.8699f, 47.6973f}},
        {"north of Angers", {-0.6775f, 47.5670f}},
        {"south of Nantes", {-1.5618f, 47.0860f}},
        {"south of Rennes", {-1.6078f, 48.0444f}},
        {"east of Vannes", {-2.2975f, 47.6668f}},
        {"east of Alencon (Mortagne-au-Perche)", {0.5777f, 48.5479f}},
    };
    for (const float scale : {1000.0f, 1100.0f}) {
        const francemap_test::DrawnRoads roads = RoadsAt(france, {201}, scale);
        const std::vector<const RoadSegment*> segments = roads.Segments();
        ASSERT_GT(segments.size(), 1000u);
        const SegmentGrid grid(segments);
        for (const Place& place : places) {
            int tips = 0;
            roads.ForEachEnd([&](size_t, const RoadSegment& s, int end) {
                const Pt p{s.X()[end], s.Y()[end]};
                tips += Metres(p, place.at) < 3 * scale && grid.OnlyOneWayOut(p, 3 * scale);
            });
            EXPECT_EQ(tips, 0) << place.name << " at " << scale << " m/px";
        }
    }
}
