/*
 * Turns water extracts into map objects and sorts them by colour. Rivers, canals and water areas
 * become objects. Covered water is used to drop areas that only follow culverts. JoinedToTheSea
 * seeds the areas that lie in the sea and spreads that state to the areas touching them, and
 * NationalWaterObjects and LakesOfTheSea apply the result as colours. RiversInTheSea splits the
 * big rivers at the sea's edge. JoinCoastline and CoastAreas chain coastline ways and close them
 * along a box into land and sea polygons.
 */
#include "tools/francemap/WaterLayers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tools/francemap/AreaIndex.h"
#include "tools/geoimport/Simplify.h"
#include "tools/geoimport/TextEncoding.h"

namespace francemap {

using geoimport::Box;
using geoimport::Path;
using geoimport::Point;

namespace {

// The class of a river line by its name.
uint8_t RiverClass(const std::string& name)
{
    // The lookup uses the name exactly as the source gives it, before the Windows-1252 conversion,
    // so these keys are in the source's encoding. Any other name gets the plain river class.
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
        // Tunnels are skipped here; CoveredWaterLines collects them instead.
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
    // A segment counts in full when its midpoint is inside the polygon. For example, a perimeter
    // of 0.03 needs 0.01 of covered line inside it.
    return inside >= Length(p.rings[0]) / 3;
}

} // namespace

void DropCoveredAreas(std::vector<MapObject>& areas, const std::vector<Path>& covered)
{
    // Each covered line's bounding box is computed once so that AlongCoveredWater can skip lines
    // far from a polygon.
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
    // Objects left with no geometry are removed entirely.
    areas.erase(std::remove_if(areas.begin(), areas.end(),
                               [](const MapObject& o) { return o.polygons.empty() && o.lines.empty() && o.points.empty(); }),
                areas.end());
}

namespace {

// The share of its outline (at most 200 points spread along it) that lies
// in the sea: the sea is under a lagoon, a bay or an estuary's mouth.
double ShareInTheSea(const geoimport::Polygon& p, const SeaAt& seaAt)
{
    const Path& ring = p.rings[0];
    // For example, an outline of 1000 points is sampled every 5th point, giving 200 samples.
    const size_t step = std::max<size_t>(1, ring.size() / 200);
    size_t samples = 0, wet = 0;
    for (size_t i = 0; i < ring.size(); i += step, ++samples)
        wet += seaAt(ring[i]);
    return samples ? static_cast<double>(wet) / static_cast<double>(samples) : 0;
}

// Two areas of one body of water: a point of the second's outline lies in
// the first, or within a few metres of its outline.
bool Joined(const AreaIndex& index, size_t first, const std::vector<geoimport::Polygon>& second)
{
    // The touch distance is 3 metres expressed in degrees. The widened box test only filters
    // points before the costlier contains and near-outline checks.
    constexpr double kTouch = 3 / geoimport::kMetresPerDegree;
    const Box& box = index.Extent(first);
    for (const auto& polygon : second)
        for (const Path& ring : polygon.rings)
            for (const Point& p : ring)
                if (p.x >= box.xmin - kTouch && p.x <= box.xmax + kTouch && p.y >= box.ymin - kTouch &&
                    p.y <= box.ymax + kTouch && (index.Contains(first, p) || index.NearOutline(first, p, kTouch)))
                    return true;
    return false;
}

} // namespace

std::vector<bool> JoinedToTheSea(const std::vector<MapObject>& areas, const SeaAt& seaAt, size_t* joined)
{
    std::vector<const std::vector<geoimport::Polygon>*> polygons;
    for (const MapObject& o : areas)
        polygons.push_back(&o.polygons);
    const AreaIndex index(polygons);
    // The areas of the sea: a bay or an estuary (class ocean) that meets it,
    // a lagoon a tenth of whose outline lies in it.
    std::vector<bool> sea(areas.size(), false);
    std::vector<size_t> open;
    // With no seaAt, no area becomes a seed and every answer is false. Only each area's first
    // polygon is tested for the seed condition.
    for (size_t i = 0; seaAt && i < areas.size(); ++i) {
        if (areas[i].polygons.empty())
            continue;
        const double share = ShareInTheSea(areas[i].polygons[0], seaAt);
        if ((areas[i].classIndex == kWaterSea && share > 0) || share >= 0.1 ||
            seaAt(geoimport::LabelPoint(areas[i].polygons[0]))) {
            sea[i] = true;
            open.push_back(i);
        }
    }
    // Then every area joined to one of them, and so on: a body of water is
    // all in one colour.
    size_t added = 0;
    // Spreads the sea state like a flood fill. Each area is marked before it is pushed, so it is
    // expanded at most once. added counts only the areas reached by joining, not the seeds.
    while (!open.empty()) {
        const size_t a = open.back();
        open.pop_back();
        Box around = index.Extent(a);
        // The extent is widened by 1e-4 degrees so that areas that only touch are still returned
        // by Meeting.
        around.Add(Point{around.xmin - 1e-4, around.ymin - 1e-4});
        around.Add(Point{around.xmax + 1e-4, around.ymax + 1e-4});
        for (size_t b : index.Meeting(around))
            if (!sea[b] && (Joined(index, a, areas[b].polygons) || Joined(index, b, areas[a].polygons))) {
                sea[b] = true;
                open.push_back(b);
                ++added;
            }
    }
    if (joined)
        *joined = added;
    return sea;
}

std::vector<MapObject> NationalWaterObjects(const geoimport::FeatureCollection& areas, const SeaAt& seaAt,
                                            size_t* joined)
{
    std::vector<MapObject> objects = WaterAreaObjects(areas);
    // JoinedToTheSea must see the kWaterSea class from WaterAreaObjects before it is overwritten
    // here with the colour class.
    const std::vector<bool> sea = JoinedToTheSea(objects, seaAt, joined);
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i].classIndex = sea[i] ? kWaterBay : kWaterLake;
    return objects;
}

std::vector<MapObject> LakesOfTheSea(const std::vector<MapObject>& lakes, const std::vector<MapObject>& areas,
                                     const std::vector<bool>& sea)
{
    // Each lake's outlines without its islands: a pond on an island is in it.
    std::vector<std::vector<geoimport::Polygon>> outers(lakes.size());
    std::vector<const std::vector<geoimport::Polygon>*> index;
    for (size_t i = 0; i < lakes.size(); ++i) {
        for (const auto& p : lakes[i].polygons)
            if (!p.rings.empty())
                outers[i].push_back(geoimport::Polygon{{p.rings[0]}});
        index.push_back(&outers[i]);
    }
    const AreaIndex within(index);
    // The points of the areas' outlines (at most 200 an area) in each lake.
    std::vector<size_t> seaPoints(lakes.size(), 0), lakePoints(lakes.size(), 0);
    for (size_t a = 0; a < areas.size() && a < sea.size(); ++a) {
        size_t points = 0;
        for (const auto& p : areas[a].polygons)
            points += p.rings.empty() ? 0 : p.rings[0].size();
        // The step is taken over all outer-ring points of the area, and k runs across its
        // polygons, so the sampling spreads over the whole area.
        const size_t step = std::max<size_t>(1, points / 200);
        size_t k = 0;
        for (const auto& p : areas[a].polygons)
            for (size_t i = 0; !p.rings.empty() && i < p.rings[0].size(); ++i, ++k)
                if (k % step == 0)
                    within.ForEachAt(p.rings[0][i], [&](size_t lake) { ++(sea[a] ? seaPoints : lakePoints)[lake]; });
    }
    std::vector<MapObject> out;
    for (size_t i = 0; i < lakes.size(); ++i)
        if (seaPoints[i] > lakePoints[i]) {
            out.push_back(lakes[i]);
            out.back().classIndex = kWaterBay;
        }
    return out;
}

uint8_t InTheSeaClass(uint8_t river)
{
    // Any class without a sea counterpart maps to itself, which RiversInTheSea uses to skip
    // everything but the big rivers.
    switch (river) {
    case kWaterRiver250: return kWaterRiver250Sea;
    case kWaterRiver150: return kWaterRiver150Sea;
    case kWaterRiver80: return kWaterRiver80Sea;
    default: return river;
    }
}

void RiversInTheSea(std::vector<MapObject>& objects, const SeaAt& inSea)
{
    std::vector<MapObject> pieces;
    for (MapObject& o : objects) {
        if (InTheSeaClass(o.classIndex) == o.classIndex || o.lines.empty())
            continue;
        const uint8_t river = o.classIndex;
        std::vector<Path> lines[2]; // on land, in the sea
        for (const Path& line : o.lines) {
            Path run;
            int side = -1;
            for (size_t i = 1; i < line.size(); ++i) {
                // Each segment is classified by its midpoint.
                const int s = inSea(Point{(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2}) ? 1 : 0;
                if (s != side) {
                    if (run.size() >= 2)
                        lines[side].push_back(std::move(run));
                    // A new run begins at the last point of the previous run, so the land and sea
                    // pieces share the vertex where they meet. For example, a line with segments
                    // land, land, sea gives a land piece of points 0 to 2 and a sea piece of
                    // points 2 to 3.
                    run = {line[i - 1]};
                    side = s;
                }
                run.push_back(line[i]);
            }
            if (run.size() >= 2)
                lines[side].push_back(std::move(run));
        }
        o.lines = std::move(lines[0]);
        if (!lines[1].empty()) {
            // The sea piece copies the object, keeping its label and other fields, and is appended
            // after the loop so the iteration is not disturbed.
            MapObject sea = o;
            sea.lines = std::move(lines[1]);
            sea.classIndex = InTheSeaClass(river);
            pieces.push_back(std::move(sea));
        }
    }
    // A river that runs wholly in the sea is left with no lines on land, and its land object is
    // removed here.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const MapObject& o) { return o.lines.empty() && o.polygons.empty() && o.points.empty(); }),
                  objects.end());
    for (MapObject& o : pieces)
        objects.push_back(std::move(o));
}

namespace {

using CoastKey = std::pair<double, double>;

CoastKey KeyOf(const Point& p) { return {p.x, p.y}; }

} // namespace

std::vector<Path> JoinCoastline(std::vector<Path> ways)
{
    ways.erase(std::remove_if(ways.begin(), ways.end(), [](const Path& w) { return w.size() < 2; }), ways.end());
    // Ways are indexed by their first point, and the end points are counted so that chain heads
    // can be found.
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
            // A way's first point repeats the chain's last point, so it is skipped. For example,
            // p→q followed by q→r gives p, q, r.
            chain.insert(chain.end(), ways[next->second].begin() + 1, ways[next->second].end());
        }
        chains.push_back(std::move(chain));
    };
    // Chains begin where no way ends; what is left is closed rings.
    for (size_t i = 0; i < ways.size(); ++i)
        if (!used[i] && !ends.count(KeyOf(ways[i].front())))
            follow(i);
    // The second pass starts from any way that is still unused, which only remains for loops where
    // every start is also some way's end.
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
    // Sides are tested in the order bottom, right, top, left, so a corner takes the value of the
    // earlier side. For example, on a box 0..10 by 0..5 the point (10, 2.5) is at 1.5.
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
    // Adding 4 keeps the walk counter-clockwise past the bottom-left corner.
    if (to <= from)
        to += 4;
    // Each whole position k between the two positions is a corner, and (k + 3) % 4 picks it. For
    // example, with from 1.5 and to 0.2, which becomes 4.2, the walk adds the top-right, top-left
    // and bottom-left corners.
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
        // Points outside the box are clamped onto its border, and repeated clamped points are
        // merged.
        const Point q{std::clamp(p.x, box.xmin, box.xmax), std::clamp(p.y, box.ymin, box.ymax)};
        if (inside.empty() || inside.back().x != q.x || inside.back().y != q.y)
            inside.push_back(q);
    }
    if (inside.size() < 2 || BorderPosition(inside.front(), box) < 0 || BorderPosition(inside.back(), box) < 0)
        return false;
    land.polygons.push_back({{CloseAlongBorder(inside, box)}});
    // Reversing the line makes the counter-clockwise closure enclose the other side, which is the
    // sea.
    Path reversed(inside.rbegin(), inside.rend());
    sea.polygons.push_back({{CloseAlongBorder(reversed, box)}});
    return true;
}

} // namespace francemap
