// At street scale every piece of street drawn joins the network: a piece
// that meets no other drawn road (a courtyard's way, a way cut at both ends
// where it passes under buildings) reads as a false street. Counted on the
// whole demo map in named views of Paris at 2 m/px.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "mapengine/mapdb/MapCountry.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/tools/francemap/DrawnRoads.h"

namespace {

constexpr double kMetresPerDegree = 111320;

struct Piece {
    std::vector<double> x, y; // metres from the view's centre
    int layer = 0, cls = 0, names = 0;
    float length = 0;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    bool Near(double px, double py, double d) const { return px >= x0 - d && px <= x1 + d && py >= y0 - d && py <= y1 + d; }
};

// The road layers 201-205 drawn at `scale` in the box.
francemap_test::DrawnRoads RoadsAround(CMapCountry& country, float scale, double lon, double lat, double halfMetres)
{
    const double k = std::cos(lat * M_PI / 180);
    const float dx = static_cast<float>(halfMetres / (k * kMetresPerDegree)), dy = static_cast<float>(halfMetres / kMetresPerDegree);
    return francemap_test::DrawnRoads(country, {201, 202, 203, 204, 205}, scale, float(lon) - dx, float(lat) - dy,
                                      float(lon) + dx, float(lat) + dy);
}

// The drawn roads as pieces in metres from the view's centre, in their order.
std::vector<Piece> Pieces(const francemap_test::DrawnRoads& roads, double lon, double lat)
{
    const double k = std::cos(lat * M_PI / 180);
    std::vector<Piece> out;
    for (const auto& [layer, s] : roads.All()) {
        Piece p;
        p.layer = layer, p.cls = s->classByte, p.names = s->nameCount, p.length = s->length;
        for (int i = 0; i < s->pointCount; ++i) {
            p.x.push_back((s->X()[i] - lon) * k * kMetresPerDegree);
            p.y.push_back((s->Y()[i] - lat) * kMetresPerDegree);
            p.x0 = std::min(p.x0, p.x.back()), p.x1 = std::max(p.x1, p.x.back());
            p.y0 = std::min(p.y0, p.y.back()), p.y1 = std::max(p.y1, p.y.back());
        }
        out.push_back(std::move(p));
    }
    return out;
}

double DistanceToPiece(double x, double y, const Piece& p)
{
    double best = 1e30;
    for (size_t i = 1; i < p.x.size(); ++i) {
        const double ax = p.x[i - 1] - x, ay = p.y[i - 1] - y, dx = p.x[i] - p.x[i - 1], dy = p.y[i] - p.y[i - 1];
        const double len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
    }
    return best;
}

int Root(std::vector<int>& parent, int v)
{
    while (parent[size_t(v)] != v)
        v = parent[size_t(v)] = parent[size_t(parent[size_t(v)])];
    return v;
}

// The groups of pieces, joined where an end lies within a pixel of another
// piece, that lie wholly inside the view and meet nothing else.
int LoosePieces(const francemap_test::DrawnRoads& roads, const std::vector<Piece>& pieces, double halfWidth,
                double halfHeight, double touchMetres)
{
    std::vector<int> parent(pieces.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Pieces by 50 m cells of their boxes grown by the touching distance.
    constexpr double kCell = 50;
    const auto cell = [](double v) { return static_cast<int64_t>(std::floor(v / kCell)); };
    const auto key = [](int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFF); };
    std::unordered_map<int64_t, std::vector<size_t>> cells;
    for (size_t j = 0; j < pieces.size(); ++j)
        for (int64_t x = cell(pieces[j].x0 - touchMetres); x <= cell(pieces[j].x1 + touchMetres); ++x)
            for (int64_t y = cell(pieces[j].y0 - touchMetres); y <= cell(pieces[j].y1 + touchMetres); ++y)
                cells[key(x, y)].push_back(j);
    roads.ForEachEnd([&](size_t i, const RoadSegment&, int end) {
        const double x = pieces[i].x[size_t(end)], y = pieces[i].y[size_t(end)];
        for (size_t j : cells[key(cell(x), cell(y))])
            if (j != i && pieces[j].Near(x, y, touchMetres) && DistanceToPiece(x, y, pieces[j]) <= touchMetres)
                parent[size_t(Root(parent, int(i)))] = Root(parent, int(j));
    });
    std::vector<int> size(pieces.size(), 0);
    std::vector<bool> leaves(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int r = Root(parent, int(i));
        ++size[size_t(r)];
        for (size_t k = 0; k < pieces[i].x.size(); ++k)
            leaves[size_t(r)] = leaves[size_t(r)] || std::abs(pieces[i].x[k]) > halfWidth || std::abs(pieces[i].y[k]) > halfHeight;
    }
    int loose = 0;
    for (size_t r = 0; r < pieces.size(); ++r)
        if (size[r] > 0 && !leaves[r]) {
            ++loose;
            if (std::getenv("TV_PRINT_LOOSE"))
                std::printf("loose group of %d at %+.0f m, %+.0f m layer %d class %x names %d length %.0f\n", size[r], pieces[r].x[0], pieces[r].y[0], pieces[r].layer, pieces[r].cls, pieces[r].names, pieces[r].length);
        }
    return loose;
}

// Where the segment ab crosses cd (not merely touches it), as the fraction
// of ab; a negative value when it does not.
double Crossing(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy, denom = rx * sy - ry * sx;
    if (denom == 0)
        return -1;
    const double t = ((cx - ax) * sy - (cy - ay) * sx) / denom, u = ((cx - ax) * ry - (cy - ay) * rx) / denom;
    return t > 0 && t < 1 && u > 0 && u < 1 ? t : -1;
}

// The arms of pedestrian pieces (class 0x10) in the frame that run on past
// a street they cross and stop within `reach` metres, meeting nothing: two
// passages traced through their addresses that cross, each running on to
// its last house, draw a cross where the streets make an L.
int OvershootingArms(const francemap_test::DrawnRoads& roads, const std::vector<Piece>& pieces, double halfWidth,
                     double halfHeight, double pixel, double reach)
{
    int arms = 0;
    roads.ForEachEnd([&](size_t i, const RoadSegment& s, int end) {
        const Piece& p = pieces[i];
        const double x = p.x[size_t(end)], y = p.y[size_t(end)];
        if (s.classByte != 0x10 || std::abs(x) > halfWidth || std::abs(y) > halfHeight)
            return;
        for (size_t j = 0; j < pieces.size(); ++j)
            if (j != i && pieces[j].Near(x, y, pixel / 2) && DistanceToPiece(x, y, pieces[j]) <= pixel / 2)
                return; // the end meets a street
        // Back along the piece from its end, as far as the reach.
        // (A crossing within a pixel of an end of either piece is where one
        // meets the other, a hair across.)
        const int step = end == 0 ? 1 : -1, other = end == 0 ? int(p.x.size()) - 1 : 0;
        double walked = 0;
        for (int k = end; walked < reach && k != other; k += step) {
            const double ax = p.x[size_t(k)], ay = p.y[size_t(k)], bx = p.x[size_t(k + step)], by = p.y[size_t(k + step)];
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (j == i || !pieces[j].Near(ax, ay, reach))
                    continue;
                for (size_t m = 1; m < pieces[j].x.size(); ++m) {
                    const double t =
                        Crossing(ax, ay, bx, by, pieces[j].x[m - 1], pieces[j].y[m - 1], pieces[j].x[m], pieces[j].y[m]);
                    const double cx = ax + t * (bx - ax), cy = ay + t * (by - ay);
                    const Piece& q = pieces[j];
                    const auto near = [&](const Piece& r, size_t k) { return std::hypot(cx - r.x[k], cy - r.y[k]) <= pixel; };
                    if (t < 0 || walked + t * std::hypot(bx - ax, by - ay) > reach || near(p, size_t(other)) ||
                        near(q, 0) || near(q, q.x.size() - 1))
                        continue;
                    ++arms;
                    if (std::getenv("TV_PRINT_LOOSE"))
                        std::printf("arm running on past a street at %+.0f m, %+.0f m\n", x, y);
                    return;
                }
            }
            walked += std::hypot(bx - ax, by - ay);
        }
    });
    return arms;
}

} // namespace

TEST(DemoMapStreets, NoStreetPieceStandsAloneAtStreetScale)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    CMapCountry france;
    france.Open((map + "/Pays/France/").c_str(), 0);
    struct View {
        const char* name;
        double lon, lat;
    } views[] = {{"Palais-Royal, galerie de Nemours", 2.3375, 48.8625}, {"Marais", 2.357, 48.857}};
    // An 800 x 600 frame at 2 m/px; pieces are loaded a frame beyond it so
    // that a piece inside meets what lies outside.
    constexpr float kScale = 2;
    constexpr double kHalfW = 800, kHalfH = 600;
    for (const View& v : views) {
        const francemap_test::DrawnRoads roads = RoadsAround(france, kScale, v.lon, v.lat, 2 * kHalfW);
        const auto pieces = Pieces(roads, v.lon, v.lat);
        ASSERT_GT(pieces.size(), 500u) << v.name;
        EXPECT_EQ(LoosePieces(roads, pieces, kHalfW, kHalfH, kScale / 2), 0) << v.name;
    }
}

// Nor does a passage run on past the street it crosses to stop a few metres
// beyond: a stub reads as a street of its own.
TEST(DemoMapStreets, NoPassageRunsOnPastAStreetItCrosses)
{
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    CMapCountry france;
    france.Open((map + "/Pays/France/").c_str(), 0);
    const struct View {
        const char* name;
        double lon, lat;
    } views[] = {{"Palais-Royal, galerie de Nemours", 2.3375, 48.8625}, {"Marais", 2.357, 48.857}};
    constexpr float kScale = 2;
    constexpr double kHalfW = 800, kHalfH = 600, kReach = 30;
    for (const View& v : views) {
        const francemap_test::DrawnRoads roads = RoadsAround(france, kScale, v.lon, v.lat, 2 * kHalfW);
        const auto pieces = Pieces(roads, v.lon, v.lat);
        ASSERT_GT(pieces.size(), 500u) << v.name;
        EXPECT_EQ(OvershootingArms(roads, pieces, kHalfW, kHalfH, kScale, kReach), 0) << v.name;
    }
}
