#include "tools/francemap/SeaTiles.h"

#include <cmath>

namespace francemap {

using geoimport::Box;
using geoimport::Path;
using geoimport::Point;
using geoimport::Polygon;

namespace {

// One side of the box: 0 west, 1 east, 2 south, 3 north.
bool InsideSide(const Point& p, int side, const Box& b)
{
    switch (side) {
    case 0: return p.x >= b.xmin;
    case 1: return p.x <= b.xmax;
    case 2: return p.y >= b.ymin;
    default: return p.y <= b.ymax;
    }
}

// Where the segment a-b crosses the line of the side, exactly on it.
Point CrossSide(const Point& a, const Point& b, int side, const Box& box)
{
    if (side < 2) {
        const double x = side == 0 ? box.xmin : box.xmax;
        return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    }
    const double y = side == 2 ? box.ymin : box.ymax;
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

struct Ring {
    Path points; // closed
    Box box;
    bool hole = false; // of a land polygon: a lake
};

Ring MakeRing(Path points, bool hole)
{
    Ring r{std::move(points), {}, hole};
    for (const Point& p : r.points)
        r.box.Add(p);
    return r;
}

// The rings clipped to the box, those that keep an area.
std::vector<Ring> ClipAll(const std::vector<Ring>& rings, const Box& box)
{
    std::vector<Ring> out;
    for (const Ring& r : rings) {
        if (!r.box.Intersects(box))
            continue;
        const bool within = r.box.xmin >= box.xmin && r.box.xmax <= box.xmax && r.box.ymin >= box.ymin &&
                            r.box.ymax <= box.ymax;
        Path clipped = within ? r.points : ClipRing(r.points, box);
        if (clipped.size() >= 4 && std::fabs(geoimport::SignedArea(clipped)) > 1e-14)
            out.push_back(MakeRing(std::move(clipped), r.hole));
    }
    return out;
}

// The tile's water: its square unless land covers it whole (an odd count of
// rings that fill the tile), then every ring that covers only part of it.
// Inland, a tile of land holds only its lakes.
void EmitTile(const std::vector<Ring>& rings, const Box& box, bool inland, std::vector<MapObject>& out)
{
    const double area = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    size_t whole = 0;
    Polygon water;
    water.rings.push_back(BoxRing(box));
    for (const Ring& r : rings) {
        if (inland ? r.hole : std::fabs(geoimport::SignedArea(r.points)) < area * (1 - 1e-9))
            water.rings.push_back(r.points);
        else if (!inland)
            ++whole;
    }
    if (whole % 2 == 1 || inland)
        water.rings.erase(water.rings.begin());
    if (water.rings.empty())
        return;
    MapObject o;
    o.classIndex = kSeaWater;
    // Without the tile's square the rings are lakes side by side: each one
    // an area of its own, not a hole of the first one (the engine covers an
    // area's holes with the box of its outer rings, and a lake outside the
    // first one's box was left to the next surface drawn: France's).
    if (water.rings.front() != BoxRing(box))
        for (Path& ring : water.rings)
            o.polygons.push_back(Polygon{{std::move(ring)}});
    else
        o.polygons.push_back(std::move(water));
    out.push_back(std::move(o));
}

// The box of cols x rows tiles, cut in halves along its longer side until
// one tile is left (or, for a tile of too many rings, in four).
void Split(const std::vector<Ring>& rings, const Box& box, int cols, int rows, double tile, const NearCoast& nearCoast,
           size_t maxRings, std::vector<MapObject>& out)
{
    if (cols > 1 || rows > 1) {
        Box a = box, b = box;
        int ca = cols, ra = rows, cb = cols, rb = rows;
        if (cols >= rows) {
            ca = cols / 2, cb = cols - ca;
            a.xmax = b.xmin = box.xmin + ca * tile;
        } else {
            ra = rows / 2, rb = rows - ra;
            a.ymax = b.ymin = box.ymin + ra * tile;
        }
        Split(ClipAll(rings, a), a, ca, ra, tile, nearCoast, maxRings, out);
        Split(ClipAll(rings, b), b, cb, rb, tile, nearCoast, maxRings, out);
        return;
    }
    if (rings.size() <= maxRings || tile < 1e-4) {
        EmitTile(rings, box, !rings.empty() && nearCoast && !nearCoast(box), out);
        return;
    }
    const double half = tile / 2;
    for (int i = 0; i < 4; ++i) {
        Box q{box.xmin + (i % 2) * half, box.ymin + (i / 2) * half, 0, 0};
        q.xmax = q.xmin + half;
        q.ymax = q.ymin + half;
        Split(ClipAll(rings, q), q, 1, 1, half, nearCoast, maxRings, out);
    }
}

} // namespace

Path BoxRing(const Box& b)
{
    return {{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}, {b.xmin, b.ymin}};
}

Path ClipRing(const Path& ring, const Box& box)
{
    Path out = ring;
    if (out.size() > 1 && out.front() == out.back())
        out.pop_back();
    for (int side = 0; side < 4 && !out.empty(); ++side) {
        Path in;
        in.swap(out);
        for (size_t i = 0; i < in.size(); ++i) {
            const Point& cur = in[i];
            const Point& prev = in[(i + in.size() - 1) % in.size()];
            const bool curIn = InsideSide(cur, side, box), prevIn = InsideSide(prev, side, box);
            if (curIn != prevIn)
                out.push_back(CrossSide(prev, cur, side, box));
            if (curIn)
                out.push_back(cur);
        }
    }
    if (out.size() < 3)
        return {};
    out.push_back(out.front());
    return out;
}

std::vector<MapObject> SeaTiles(const std::vector<Polygon>& land, const Box& area, double tile,
                                const NearCoast& nearCoast, size_t maxRings)
{
    std::vector<MapObject> out;
    if (!area.Valid() || tile <= 0)
        return out;
    const int cols = std::max(1, static_cast<int>(std::ceil(area.Width() / tile - 1e-9)));
    const int rows = std::max(1, static_cast<int>(std::ceil(area.Height() / tile - 1e-9)));
    const Box grid{area.xmin, area.ymin, area.xmin + cols * tile, area.ymin + rows * tile};
    std::vector<Ring> rings;
    for (const Polygon& p : land)
        for (size_t i = 0; i < p.rings.size(); ++i)
            if (p.rings[i].size() >= 4)
                rings.push_back(MakeRing(p.rings[i], i > 0));
    Split(ClipAll(rings, grid), grid, cols, rows, tile, nearCoast, maxRings, out);
    return out;
}

std::vector<MapObject> LakesOfLand(const std::vector<Polygon>& land)
{
    std::vector<Box> outers(land.size());
    for (size_t i = 0; i < land.size(); ++i)
        if (!land[i].rings.empty())
            for (const Point& q : land[i].rings[0])
                outers[i].Add(q);
    std::vector<MapObject> lakes;
    for (const Polygon& p : land)
        for (size_t r = 1; r < p.rings.size(); ++r) {
            const Path& hole = p.rings[r];
            Box box;
            for (const Point& q : hole)
                box.Add(q);
            MapObject lake;
            lake.classIndex = kSeaLake;
            lake.polygons.push_back(Polygon{{hole}});
            // The land inside the lake: its islands, with their own lakes.
            for (size_t i = 0; i < land.size(); ++i)
                if (&land[i] != &p && !land[i].rings.empty() && box.Intersects(outers[i]) &&
                    outers[i].xmin >= box.xmin && outers[i].xmax <= box.xmax && outers[i].ymin >= box.ymin &&
                    outers[i].ymax <= box.ymax && geoimport::RingContains(hole, land[i].rings[0][0]))
                    for (const Path& ring : land[i].rings)
                        lake.polygons[0].rings.push_back(ring);
            lakes.push_back(std::move(lake));
        }
    return lakes;
}

TileWater::TileWater(const std::vector<MapObject>& tiles)
{
    for (const MapObject& o : tiles) {
        Box box;
        for (const Polygon& p : o.polygons)
            for (const Path& r : p.rings)
                for (const Point& q : r)
                    box.Add(q);
        if (!box.Valid())
            continue;
        const auto lo = CellOf({box.xmin, box.ymin}), hi = CellOf({box.xmax, box.ymax});
        for (int64_t x = lo.first; x <= hi.first; ++x)
            for (int64_t y = lo.second; y <= hi.second; ++y)
                m_tiles[{x, y}].push_back(Tile{&o, box});
    }
}

std::pair<int64_t, int64_t> TileWater::CellOf(const Point& p) const
{
    return {static_cast<int64_t>(std::floor(p.x / m_cell)), static_cast<int64_t>(std::floor(p.y / m_cell))};
}

bool TileWater::At(const Point& p) const
{
    const auto it = m_tiles.find(CellOf(p));
    if (it == m_tiles.end())
        return false;
    for (const Tile& t : it->second) {
        if (p.x < t.box.xmin || p.x > t.box.xmax || p.y < t.box.ymin || p.y > t.box.ymax)
            continue;
        int crossings = 0;
        for (const Polygon& poly : t.object->polygons)
            for (const Path& r : poly.rings)
                crossings += geoimport::RingContains(r, p);
        if (crossings % 2 == 1)
            return true;
    }
    return false;
}

} // namespace francemap
