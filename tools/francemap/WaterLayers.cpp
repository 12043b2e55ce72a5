#include "tools/francemap/WaterLayers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tools/geoimport/TextEncoding.h"

namespace francemap {

using geoimport::Box;
using geoimport::Path;
using geoimport::Point;

namespace {

// The class of a river line by its name.
uint8_t RiverClass(const std::string& name)
{
    static const std::map<std::string, uint8_t> kBig = {
        {"La Loire", kWaterRiver250},     {"La Garonne", kWaterRiver250},  {"Le Rh\xC3\xB4ne", kWaterRiver250},
        {"Le Rhin / Rhein", kWaterRiver250}, {"La Gironde", kWaterRiver250},  {"La Dordogne", kWaterRiver250},
        {"La Seine", kWaterRiver150},     {"La Sa\xC3\xB4ne", kWaterRiver150},  {"La Moselle", kWaterRiver150},
        {"La Meuse", kWaterRiver80},      {"La Marne", kWaterRiver80},     {"L'Allier", kWaterRiver80},
        {"La Charente", kWaterRiver80},   {"Le Lot", kWaterRiver80},       {"Le Tarn", kWaterRiver80},
        {"La Vienne", kWaterRiver80},     {"L'Oise", kWaterRiver80},       {"L'Is\xC3\xA8re", kWaterRiver80},
        {"La Durance", kWaterRiver80},    {"Le Doubs", kWaterRiver80},     {"L'Adour", kWaterRiver80},
        {"L'Escaut", kWaterRiver80},      {"La Vilaine", kWaterRiver80},   {"La Somme", kWaterRiver80}};
    auto it = kBig.find(name);
    return it == kBig.end() ? kWaterRiver : it->second;
}

} // namespace

std::vector<MapObject> WaterLineObjects(const geoimport::FeatureCollection& lines)
{
    std::vector<MapObject> objects;
    for (const auto& f : lines.features) {
        const std::string cls = f.Get("class");
        if ((cls != "river" && cls != "canal") || f.lines.empty() || f.Get("brunnel") == "tunnel")
            continue;
        MapObject o;
        o.lines = f.lines;
        o.label = geoimport::Utf8ToCp1252(f.Get("name"));
        o.classIndex = cls == "river" ? RiverClass(f.Get("name")) : kWaterCanal;
        objects.push_back(std::move(o));
    }
    return objects;
}

std::vector<MapObject> WaterAreaObjects(const geoimport::FeatureCollection& areas)
{
    std::vector<MapObject> objects;
    for (const auto& f : areas.features) {
        if (f.polygons.empty())
            continue;
        MapObject o;
        o.polygons = f.polygons;
        o.label = geoimport::Utf8ToCp1252(f.Get("name"));
        o.classIndex = f.Get("class") == "ocean" ? kWaterSea : kWaterSurface;
        objects.push_back(std::move(o));
    }
    return objects;
}

std::vector<Path> CoveredWaterLines(const geoimport::FeatureCollection& lines)
{
    std::vector<Path> covered;
    for (const auto& f : lines.features)
        if (f.Get("brunnel") == "tunnel")
            covered.insert(covered.end(), f.lines.begin(), f.lines.end());
    return covered;
}

namespace {

double Length(const Path& ring)
{
    double metres = 0;
    for (size_t i = 1; i < ring.size(); ++i)
        metres += std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y);
    return metres;
}

bool PolygonContains(const geoimport::Polygon& p, const Point& q)
{
    if (!geoimport::RingContains(p.rings[0], q))
        return false;
    for (size_t r = 1; r < p.rings.size(); ++r)
        if (geoimport::RingContains(p.rings[r], q))
            return false;
    return true;
}

// Whether covered lines run inside the polygon for a third of its perimeter
// (lengths in degrees: the ratio is all that counts, at one latitude).
bool AlongCoveredWater(const geoimport::Polygon& p, const std::vector<Path>& covered,
                       const std::vector<Box>& boxes)
{
    Box box;
    for (const Point& q : p.rings[0])
        box.Add(q);
    double inside = 0;
    for (size_t i = 0; i < covered.size(); ++i) {
        if (!boxes[i].Intersects(box))
            continue;
        for (size_t k = 1; k < covered[i].size(); ++k) {
            const Point& a = covered[i][k - 1];
            const Point& b = covered[i][k];
            if (PolygonContains(p, Point{(a.x + b.x) / 2, (a.y + b.y) / 2}))
                inside += std::hypot(b.x - a.x, b.y - a.y);
        }
    }
    return inside >= Length(p.rings[0]) / 3;
}

} // namespace

void DropCoveredAreas(std::vector<MapObject>& areas, const std::vector<Path>& covered)
{
    std::vector<Box> boxes(covered.size());
    for (size_t i = 0; i < covered.size(); ++i)
        for (const Point& q : covered[i])
            boxes[i].Add(q);
    for (MapObject& o : areas)
        o.polygons.erase(std::remove_if(o.polygons.begin(), o.polygons.end(),
                                        [&](const geoimport::Polygon& p) {
                                            return !p.rings.empty() && AlongCoveredWater(p, covered, boxes);
                                        }),
                         o.polygons.end());
    areas.erase(std::remove_if(areas.begin(), areas.end(),
                               [](const MapObject& o) { return o.polygons.empty() && o.lines.empty() && o.points.empty(); }),
                areas.end());
}

namespace {

// Whether the tiles' water lies under the polygon's label point or under a
// fifth of (at most 50 points spread along) its outline.
bool OverTileWater(const geoimport::Polygon& p, const TileWaterAt& tileWater)
{
    if (tileWater(geoimport::LabelPoint(p)))
        return true;
    const Path& ring = p.rings[0];
    const size_t step = std::max<size_t>(1, ring.size() / 50);
    size_t samples = 0, wet = 0;
    for (size_t i = 0; i < ring.size(); i += step, ++samples)
        wet += tileWater(ring[i]);
    return wet * 5 >= samples && wet > 0;
}

} // namespace

std::vector<MapObject> NationalWaterObjects(const geoimport::FeatureCollection& areas, const TileWaterAt& tileWater)
{
    std::vector<MapObject> objects = WaterAreaObjects(areas);
    for (MapObject& o : objects)
        o.classIndex = o.classIndex == kWaterSea || (tileWater && OverTileWater(o.polygons[0], tileWater)) ? kWaterBay
                                                                                                         : kWaterLake;
    return objects;
}

namespace {

using CoastKey = std::pair<double, double>;

CoastKey KeyOf(const Point& p) { return {p.x, p.y}; }

} // namespace

std::vector<Path> JoinCoastline(std::vector<Path> ways)
{
    ways.erase(std::remove_if(ways.begin(), ways.end(), [](const Path& w) { return w.size() < 2; }), ways.end());
    std::multimap<CoastKey, size_t> byStart;
    std::map<CoastKey, int> ends;
    for (size_t i = 0; i < ways.size(); ++i) {
        byStart.emplace(KeyOf(ways[i].front()), i);
        ++ends[KeyOf(ways[i].back())];
    }
    std::vector<bool> used(ways.size(), false);
    std::vector<Path> chains;
    auto follow = [&](size_t first) {
        Path chain = ways[first];
        used[first] = true;
        for (;;) {
            auto range = byStart.equal_range(KeyOf(chain.back()));
            auto next = std::find_if(range.first, range.second, [&](const auto& e) { return !used[e.second]; });
            if (next == range.second)
                break;
            used[next->second] = true;
            chain.insert(chain.end(), ways[next->second].begin() + 1, ways[next->second].end());
        }
        chains.push_back(std::move(chain));
    };
    // Chains begin where no way ends; what is left is closed rings.
    for (size_t i = 0; i < ways.size(); ++i)
        if (!used[i] && !ends.count(KeyOf(ways[i].front())))
            follow(i);
    for (size_t i = 0; i < ways.size(); ++i)
        if (!used[i])
            follow(i);
    return chains;
}

namespace {

// Position along the box's border, counter-clockwise from its bottom-left
// corner (0 to 4, one unit per side); -1 for a point off the border.
double BorderPosition(const Point& p, const Box& b)
{
    const double eps = 1e-12;
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    if (std::fabs(p.y - b.ymin) < eps)
        return (p.x - b.xmin) / w;
    if (std::fabs(p.x - b.xmax) < eps)
        return 1 + (p.y - b.ymin) / h;
    if (std::fabs(p.y - b.ymax) < eps)
        return 2 + (b.xmax - p.x) / w;
    if (std::fabs(p.x - b.xmin) < eps)
        return 3 + (b.ymax - p.y) / h;
    return -1;
}

// The ring: the line, then the border counter-clockwise from its end back
// to its start.
Path CloseAlongBorder(const Path& line, const Box& b)
{
    const Point corners[4] = {{b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}, {b.xmin, b.ymin}};
    Path ring = line;
    const double from = BorderPosition(line.back(), b);
    double to = BorderPosition(line.front(), b);
    if (to <= from)
        to += 4;
    for (int k = static_cast<int>(std::floor(from)) + 1; k < to; ++k)
        ring.push_back(corners[(k + 3) % 4]);
    ring.push_back(line.front());
    return ring;
}

} // namespace

bool CoastAreas(const Path& coast, const Box& box, MapObject& land, MapObject& sea)
{
    if (coast.size() < 2 || !box.Valid())
        return false;
    land = MapObject{};
    sea = MapObject{};
    land.classIndex = kWaterLand;
    sea.classIndex = kWaterSea;
    // A closed coast is an island: land only.
    if (coast.size() >= 4 && coast.front().x == coast.back().x && coast.front().y == coast.back().y) {
        land.polygons.push_back({{coast}});
        return true;
    }
    // Outside the box the coast runs along its border.
    Path inside;
    for (const Point& p : coast) {
        const Point q{std::clamp(p.x, box.xmin, box.xmax), std::clamp(p.y, box.ymin, box.ymax)};
        if (inside.empty() || inside.back().x != q.x || inside.back().y != q.y)
            inside.push_back(q);
    }
    if (inside.size() < 2 || BorderPosition(inside.front(), box) < 0 || BorderPosition(inside.back(), box) < 0)
        return false;
    land.polygons.push_back({{CloseAlongBorder(inside, box)}});
    Path reversed(inside.rbegin(), inside.rend());
    sea.polygons.push_back({{CloseAlongBorder(reversed, box)}});
    return true;
}

} // namespace francemap
