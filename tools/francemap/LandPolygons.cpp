/*
 * Reads a world land GeoJSON file and keeps only the features and polygons that meet a box,
 * dropping the other features while the file is parsed. MergedLand folds every country's outer
 * rings into one Boost.Geometry multipolygon, reports the gaps the union encloses, and puts the
 * small-hole-filtered lakes from AllPolygons back as holes of the polygon that holds them.
 * GridStepSquares finds the zoom-14 tile squares beside axis-aligned outline edges lying on grid
 * lines. StepSquaresAsAreas turns such squares into even-odd rings built from area outlines less
 * water. CoastCells rasterises ring edges into a set of cells, and Near tests a box against it.
 */
#include "tools/francemap/LandPolygons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <nlohmann/json.hpp>

#include "tools/francemap/SeaTiles.h"
#include "tools/geoimport/JsonImport.h"

namespace francemap {

using geoimport::Box;
using geoimport::Point;
using nlohmann::json;

namespace {

// The extent of the positions of a GeoJSON coordinates array.
void AddCoordinates(const json& v, Box& box)
{
    // Non-arrays add nothing, so a missing or malformed coordinates value leaves the box as it
    // was.
    if (!v.is_array())
        return;
    // A position is an array that starts with two numbers; further numbers are ignored. Any other
    // array is a list of rings, polygons or deeper nesting, walked recursively to any depth.
    if (v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
        box.Add(Point{v[0].get<double>(), v[1].get<double>()});
        return;
    }
    for (const json& e : v)
        AddCoordinates(e, box);
}

// Returns true only for an object typed "Feature" whose geometry object's extent misses the box.
// Every other object, including the enclosing collection and properties objects, is kept.
bool IsFeatureOutside(const json& o, const Box& box)
{
    auto type = o.find("type");
    auto geometry = o.find("geometry");
    if (type == o.end() || *type != "Feature" || geometry == o.end() || !geometry->is_object())
        return false;
    Box extent;
    if (auto c = geometry->find("coordinates"); c != geometry->end())
        AddCoordinates(*c, extent);
    return !extent.Intersects(box);
}

} // namespace

void KeepPolygonsWithin(geoimport::Feature& f, const Box& box)
{
    std::vector<geoimport::Polygon> kept;
    for (auto& p : f.polygons) {
        Box b;
        // Only the outer ring's extent is tested, so each polygon must have at least one ring.
        for (const Point& q : p.rings[0])
            b.Add(q);
        if (b.Intersects(box))
            kept.push_back(std::move(p));
    }
    // The polygons not kept were left behind in the old vector and are discarded here.
    f.polygons = std::move(kept);
}

bool ReadLandWithin(const std::string& path, const Box& box, geoimport::FeatureCollection& out, std::string* error)
{
    std::string text;
    if (!geoimport::ReadWholeFile(path, text)) {
        if (error)
            *error = "Impossible de lire le fichier " + path + ".";
        return false;
    }
    // nlohmann calls this as values are parsed. Returning false at an object's end discards that
    // object, so a feature outside the box is dropped once it is read rather than held until the
    // end. All other events are kept.
    json::parser_callback_t keep = [&box](int, json::parse_event_t event, json& parsed) {
        return event != json::parse_event_t::object_end || !IsFeatureOutside(parsed, box);
    };
    // With exceptions off, a syntax error yields a discarded value instead of throwing; it is
    // checked just below.
    json doc = json::parse(text, keep, false);
    // The raw text is released before the kept document is re-serialised, so both never need to be
    // held at full size together.
    text.clear();
    text.shrink_to_fit();
    if (doc.is_discarded()) {
        if (error)
            *error = "Fichier GeoJSON illisible : " + path + ".";
        return false;
    }
    geoimport::FeatureCollection read;
    // The filtered document is dumped and parsed again by the shared importer, which only has to
    // read the kept features.
    if (!geoimport::ParseGeoJson(doc.dump(), read, error))
        return false;
    // A feature whose extent met the box can still lose all its polygons, for example a country
    // whose islands lie on both sides of the box. Such a feature is not added to out.
    for (auto& f : read.features) {
        KeepPolygonsWithin(f, box);
        if (!f.polygons.empty())
            out.features.push_back(std::move(f));
    }
    return true;
}

std::string NumericCountryCode(const std::string& alpha3)
{
    // Built once, on the first call. A code missing from the table returns an empty string.
    static const std::map<std::string, std::string> kCodes = {
        {"AND", "020"}, {"AUT", "040"}, {"BEL", "056"}, {"CHE", "756"}, {"DEU", "276"}, {"DNK", "208"},
        {"ESP", "724"}, {"FRA", "250"}, {"GBR", "826"}, {"GGY", "831"}, {"IRL", "372"}, {"ITA", "380"},
        {"JEY", "832"}, {"LIE", "438"}, {"LUX", "442"}, {"MCO", "492"}, {"NLD", "528"}, {"PRT", "620"},
        {"SMR", "674"}, {"VAT", "336"}, {"IMN", "833"}, {"CZE", "203"}, {"SVN", "705"}, {"HRV", "191"}};
    auto it = kCodes.find(alpha3);
    return it == kCodes.end() ? std::string() : it->second;
}

std::vector<geoimport::Polygon> AllPolygons(const geoimport::FeatureCollection& land, size_t minVertices,
                                            double minArea)
{
    std::vector<geoimport::Polygon> polygons;
    for (const auto& f : land.features)
        for (const auto& p : f.polygons) {
            geoimport::Polygon kept;
            // Ring 0 is always kept. A hole needs both at least minVertices points and an absolute
            // area of at least minArea. With the defaults, a 10-point hole of 3e-4 square degrees
            // is dropped, and so is a 7-point hole of any size.
            for (size_t r = 0; r < p.rings.size(); ++r)
                if (r == 0 || (p.rings[r].size() >= minVertices && std::fabs(geoimport::SignedArea(p.rings[r])) >= minArea))
                    kept.rings.push_back(p.rings[r]);
            polygons.push_back(std::move(kept));
        }
    return polygons;
}

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BLand = bg::model::multi_polygon<BPolygon>;

// Only the outer ring is copied. bg::correct closes it and reorders it to the orientation Boost's
// default polygon expects, so the input's winding and closure do not matter.
BPolygon OuterOf(const geoimport::Polygon& p)
{
    BPolygon out;
    for (const Point& q : p.rings[0])
        out.outer().emplace_back(q.x, q.y);
    bg::correct(out);
    return out;
}

} // namespace

std::vector<geoimport::Polygon> MergedLand(const geoimport::FeatureCollection& land, std::vector<geoimport::Path>* gaps,
                                           size_t minVertices, double minArea,
                                           const std::function<bool(const geoimport::Path&)>& keepLake)
{
    // One country at a time: its own polygons never overlap.
    BLand merged;
    // On the first pass merged is empty, and the union is just that country's own polygons. Each
    // later country is unioned into the running result, so overlapping outlines fuse and enclosed
    // gaps become inner rings.
    for (const auto& f : land.features) {
        BLand country, joined;
        for (const auto& p : f.polygons)
            if (p.rings[0].size() >= 4)
                country.push_back(OuterOf(p));
        bg::union_(merged, country, joined);
        merged = std::move(joined);
    }
    std::vector<geoimport::Polygon> out;
    std::vector<Box> boxes;
    for (const BPolygon& bp : merged) {
        // The union's inner rings are copied to gaps but not to out, so every gap becomes land
        // there.
        if (gaps)
            for (const auto& inner : bp.inners()) {
                gaps->emplace_back();
                for (const BPoint& q : inner)
                    gaps->back().push_back(Point{q.x(), q.y()});
            }
        geoimport::Path ring;
        Box box;
        // The outer ring is taken as Boost returns it, already closed and corrected.
        for (const BPoint& q : bp.outer()) {
            ring.push_back(Point{q.x(), q.y()});
            box.Add(ring.back());
        }
        out.push_back(geoimport::Polygon{{std::move(ring)}});
        // boxes stays parallel to out; it is a cheap bounding-box test before RingContains.
        boxes.push_back(box);
    }
    // The lakes go back into the land that holds them.
    for (const auto& lake : AllPolygons(land, minVertices, minArea))
        for (size_t r = 1; r < lake.rings.size(); ++r) {
            // A lake that keepLake rejects is simply not added, so the merged polygon stays land
            // over it.
            if (keepLake && !keepLake(lake.rings[r]))
                continue;
            // A lake is placed by its first vertex only. It goes into the first merged polygon
            // whose outer ring contains that point, and a lake that lies in none is dropped.
            const Point& at = lake.rings[r][0];
            for (size_t i = 0; i < out.size(); ++i)
                if (at.x >= boxes[i].xmin && at.x <= boxes[i].xmax && at.y >= boxes[i].ymin && at.y <= boxes[i].ymax &&
                    geoimport::RingContains(out[i].rings[0], at)) {
                    out[i].rings.push_back(lake.rings[r]);
                    break;
                }
        }
    return out;
}

namespace {

constexpr double kGridTiles = 16384; // zoom 14

// Maps longitude -180..180 to tile columns 0..16384. For example, longitude 2.35 gives 182.35/360
// × 16384 ≈ 8299.0.
double TileX(double lon) { return (lon + 180) / 360 * kGridTiles; }
double TileY(double lat)
{
    const double r = lat * M_PI / 180;
    // Web Mercator row: 0 at the top edge, growing southwards. Latitude 0 gives log(0 + 1) = 0, so
    // the row is 0.5 × 16384 = 8192. The formula is undefined at the poles.
    return (1 - std::log(std::tan(r) + 1 / std::cos(r)) / M_PI) / 2 * kGridTiles;
}
double LonOf(double tx) { return tx / kGridTiles * 360 - 180; }
// Inverse of TileY: LatOf(8192) = atan(sinh 0) = 0.
double LatOf(double ty) { return std::atan(std::sinh(M_PI * (1 - 2 * ty / kGridTiles))) * 180 / M_PI; }

// The coordinate lies on a grid line (the outlines are rounded to 1e-5
// degrees, under a thousandth of a square).
bool OnGrid(double t) { return std::fabs(t - std::round(t)) < 2e-3; }

double LengthMetres(const Point& a, const Point& b)
{
    // An equirectangular approximation: the longitude difference is scaled by the cosine of a's
    // latitude, and about 111320 metres per degree converts the result. It is adequate for the
    // short edges compared here.
    return std::hypot((b.x - a.x) * std::cos(a.y * M_PI / 180), b.y - a.y) * 111320;
}

// Tile rows grow southwards, so row ty+1 gives the southern bound (ymin) and row ty the northern
// one.
Box SquareBox(int64_t tx, int64_t ty) { return Box{LonOf(tx), LatOf(ty + 1), LonOf(tx + 1), LatOf(ty)}; }

} // namespace

std::vector<Box> GridStepSquares(const geoimport::Feature& country, double minMetres)
{
    // The set merges squares met by several edges and sorts them by column, then row.
    std::set<std::pair<int64_t, int64_t>> squares;
    // The outer rings only: the holes in steps are small lakes and river
    // beds, left out of the land's water.
    for (const auto& poly : country.polygons) {
        const geoimport::Path& ring = poly.rings[0];
        // Consecutive vertex pairs only, so the closing edge is seen only if the ring repeats its
        // first point at the end.
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
                const Point& a = ring[i];
                const Point& b = ring[i + 1];
                if (LengthMetres(a, b) < minMetres)
                    continue;
                // An edge on a column line marks the squares on both sides of it, tx-1 to the west
                // and tx to the east, in every row it spans. For example, an edge from row 100.0
                // to 102.0 marks rows 100 and 101, which is four squares.
                if (a.x == b.x && OnGrid(TileX(a.x))) {
                    const auto tx = static_cast<int64_t>(std::llround(TileX(a.x)));
                    const double y0 = std::min(TileY(a.y), TileY(b.y)), y1 = std::max(TileY(a.y), TileY(b.y));
                    // floor and ceil take in rows the edge only partly covers.
                    for (auto ty = static_cast<int64_t>(std::floor(y0)); ty < static_cast<int64_t>(std::ceil(y1)); ++ty) {
                        squares.emplace(tx - 1, ty);
                        squares.emplace(tx, ty);
                    }
                } else if (a.y == b.y && OnGrid(TileY(a.y))) {
                    // An edge on a row line marks the squares north (ty-1) and south (ty) of it.
                    const auto ty = static_cast<int64_t>(std::llround(TileY(a.y)));
                    const double x0 = std::min(TileX(a.x), TileX(b.x)), x1 = std::max(TileX(a.x), TileX(b.x));
                    for (auto tx = static_cast<int64_t>(std::floor(x0)); tx < static_cast<int64_t>(std::ceil(x1)); ++tx) {
                        squares.emplace(tx, ty - 1);
                        squares.emplace(tx, ty);
                    }
                }
        }
    }
    std::vector<Box> out;
    for (const auto& [tx, ty] : squares)
        out.push_back(SquareBox(tx, ty));
    return out;
}

std::vector<geoimport::Path> OutlineOffGrid(const geoimport::Feature& country)
{
    std::vector<geoimport::Path> out;
    for (const auto& poly : country.polygons)
        for (const auto& ring : poly.rings) {
            geoimport::Path run;
            // A run of fewer than two points is no line; it is cleared without being output.
            auto flush = [&] {
                if (run.size() >= 2)
                    out.push_back(std::move(run));
                run.clear();
            };
            for (size_t i = 0; i + 1 < ring.size(); ++i) {
                const Point& a = ring[i];
                const Point& b = ring[i + 1];
                // Off the grid too, a run of 200 m or more within 3 degrees
                // of due north or due east is a step, simplified along with
                // its neighbours (across Lake Geneva): the coasts and borders
                // of these countries have a point every few metres.
                const double dx = std::fabs(b.x - a.x) * std::cos(a.y * M_PI / 180), dy = std::fabs(b.y - a.y);
                // Edges on grid lines count as steps at any length, unlike in GridStepSquares. dx
                // is scaled by the cosine of the latitude, so the 0.05 ratio compares ground
                // distances.
                const bool step = (a.x == b.x && OnGrid(TileX(a.x))) || (a.y == b.y && OnGrid(TileY(a.y))) ||
                                  (std::min(dx, dy) <= 0.05 * std::max(dx, dy) && LengthMetres(a, b) >= 200);
                if (step) {
                    flush();
                    continue;
                }
                // A run starts with the first kept edge's start point; consecutive kept edges
                // share their middle vertex.
                if (run.empty())
                    run.push_back(a);
                run.push_back(b);
            }
            // Runs never cross from one ring to the next, and a ring's last run is not joined to
            // its first.
            flush();
        }
    return out;
}

std::vector<geoimport::Polygon> StepSquaresAsAreas(const std::vector<geoimport::Polygon>& land,
                                                   const geoimport::FeatureCollection& countries,
                                                   const geoimport::FeatureCollection& areas,
                                                   const std::vector<Box>& squares,
                                                   const geoimport::FeatureCollection& water)
{
    // points refers to rings inside the land and countries arguments, which must stay unchanged
    // for the whole call.
    struct Ring {
        const geoimport::Path* points;
        Box box;
    };
    auto ringsOf = [](const std::vector<geoimport::Polygon>& polygons, std::vector<Ring>& rings) {
        for (const auto& p : polygons)
            for (const auto& r : p.rings) {
                Box b;
                for (const Point& q : r)
                    b.Add(q);
                rings.push_back({&r, b});
            }
    };
    std::vector<Ring> landRings, foreignRings;
    ringsOf(land, landRings);
    for (const auto& f : countries.features)
        if (f.Get("A3") != "FRA")
            ringsOf(f.polygons, foreignRings);
    auto meets = [](const Ring& r, const Box& square) {
        // A square counts as met only when the clipped ring keeps at least four points, not merely
        // when the extents overlap.
        return r.box.Intersects(square) && ClipRing(*r.points, square).size() >= 4;
    };
    // The areas' outer rings by the cells of a coarse grid their extents meet.
    constexpr double kCell = 0.1;
    // floor keeps negative coordinates in the right cell: -0.05 falls in cell -1, not 0.
    auto cellOf = [](double v) { return static_cast<int64_t>(std::floor(v / kCell)); };
    struct Outer {
        BPolygon polygon;
        Box box;
        bool valid;
    };
    using Index = std::map<std::pair<int64_t, int64_t>, std::vector<size_t>>;
    // withHoles: the polygons' holes too (the islands of the water areas).
    auto indexOf = [&](const geoimport::FeatureCollection& fc, bool withHoles, std::vector<Outer>& polygons, Index& byCell) {
        for (const auto& f : fc.features)
            for (const auto& p : f.polygons) {
                if (p.rings.empty() || p.rings[0].size() < 4)
                    continue;
                Box box;
                for (const Point& q : p.rings[0])
                    box.Add(q);
                BPolygon bp = OuterOf(p);
                for (size_t r = 1; withHoles && r < p.rings.size(); ++r) {
                    bp.inners().emplace_back();
                    for (const Point& q : p.rings[r])
                        bp.inners().back().emplace_back(q.x, q.y);
                }
                bg::correct(bp);
                polygons.push_back({std::move(bp), box, false});
                // Validity is computed once per polygon here and then reused for every square.
                polygons.back().valid = bg::is_valid(polygons.back().polygon);
                for (int64_t x = cellOf(box.xmin); x <= cellOf(box.xmax); ++x)
                    for (int64_t y = cellOf(box.ymin); y <= cellOf(box.ymax); ++y)
                        byCell[{x, y}].push_back(polygons.size() - 1);
            }
    };
    std::vector<Outer> outers, waters;
    Index byCell, watersByCell;
    indexOf(areas, false, outers, byCell);
    indexOf(water, true, waters, watersByCell);
    // The set removes duplicates, since one polygon can be listed in several of the square's
    // cells.
    auto nearSquare = [&](const Index& index, const Box& square) {
        std::set<size_t> near;
        for (int64_t x = cellOf(square.xmin); x <= cellOf(square.xmax); ++x)
            for (int64_t y = cellOf(square.ymin); y <= cellOf(square.ymax); ++y)
                if (auto it = index.find({x, y}); it != index.end())
                    near.insert(it->second.begin(), it->second.end());
        return near;
    };
    std::vector<geoimport::Polygon> out;
    for (const Box& square : squares) {
        // Along a border the neighbour's land would be lost with France's.
        if (std::any_of(foreignRings.begin(), foreignRings.end(), [&](const Ring& r) { return meets(r, square); }))
            continue;
        // A hair inside: the squares' pieces never touch, and a step that
        // runs exactly along the square's side lies outside it (a ring
        // clipped along the box's border would cover the whole box).
        const double hair = 1e-7;
        const Box within{square.xmin + hair, square.ymin + hair, square.xmax - hair, square.ymax - hair};
        const bg::model::box<BPoint> inside(BPoint(within.xmin, within.ymin), BPoint(within.xmax, within.ymax));
        const std::set<size_t> near = nearSquare(byCell, square);
        // An outline that crosses itself cannot be cut reliably: the square
        // is left as it is, as is one without areas.
        BLand joined;
        bool ok = true;
        // Once ok is false, every remaining area is skipped and the square is dropped at the check
        // below.
        for (size_t i : near) {
            if (!ok || !outers[i].box.Intersects(square))
                continue;
            BLand piece, next;
            try {
                // One invalid area outline anywhere in the square leaves the whole square as it
                // was.
                ok = outers[i].valid;
                if (ok) {
                    bg::intersection(outers[i].polygon, inside, piece);
                    bg::union_(joined, piece, next);
                    ok = bg::is_valid(next);
                }
            } catch (const std::exception&) {
                ok = false;
            }
            joined = std::move(next);
        }
        if (!ok || joined.empty())
            continue;
        // The water the areas hold stays the tiles' water (a lagoon keeps
        // the colour of the water under it); an outline that cannot be cut
        // leaves its water to the areas' land.
        for (size_t i : nearSquare(watersByCell, square)) {
            if (!waters[i].valid || !waters[i].box.Intersects(square))
                continue;
            BLand wet, dry;
            try {
                bg::intersection(waters[i].polygon, inside, wet);
                bg::difference(joined, wet, dry);
            } catch (const std::exception&) {
                continue;
            }
            // A difference that yields invalid geometry is not applied, so that water stays land.
            if (bg::is_valid(dry))
                joined = std::move(dry);
        }
        // The land's rings clipped to the square cancel its land there (even-
        // odd), the areas' outlines make the land anew.
        for (const Ring& r : landRings)
            if (r.box.Intersects(within))
                if (geoimport::Path clipped = ClipRing(*r.points, within); clipped.size() >= 4)
                    out.push_back(geoimport::Polygon{{std::move(clipped)}});
        // Holes are output as separate single-ring polygons. Under even-odd filling, a point
        // inside a hole is covered by both the outer ring and the hole, so it stays unfilled.
        for (const BPolygon& bp : joined) {
            auto add = [&out](const auto& boostRing) {
                geoimport::Path ring;
                for (const BPoint& q : boostRing)
                    ring.push_back(Point{q.x(), q.y()});
                out.push_back(geoimport::Polygon{{std::move(ring)}});
            };
            add(bp.outer());
            for (const auto& inner : bp.inners())
                add(inner);
        }
    }
    return out;
}

CoastCells::CoastCells(const geoimport::FeatureCollection& land, double cell) : m_cell(cell)
{
    auto add = [this](const Point& p) {
        m_cells.emplace(static_cast<int64_t>(std::floor(p.x / m_cell)), static_cast<int64_t>(std::floor(p.y / m_cell)));
    };
    for (const auto& f : land.features)
        for (const auto& poly : f.polygons)
            for (const auto& ring : poly.rings)
                for (size_t i = 0; i + 1 < ring.size(); ++i) {
                    const Point& a = ring[i];
                    const Point& b = ring[i + 1];
                    // Samples each edge at least every half cell, so no cell it crosses is missed.
                    // For example, an edge 0.25 degrees long with a cell of 0.1 gives n = 1 + 5 =
                    // 6 samples about 0.042 apart. b itself is sampled as the next edge's start.
                    const int n = 1 + static_cast<int>(2 * std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) / m_cell);
                    for (int k = 0; k < n; ++k)
                        add(Point{a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
                }
}

bool CoastCells::Near(const Box& box) const
{
    // The cells the box covers (its far edges belong to the next ones), and one around.
    const double inside = m_cell * 1e-6;
    const auto x0 = static_cast<int64_t>(std::floor(box.xmin / m_cell)) - 1;
    // The far edges are pulled in by a millionth of a cell, so a box ending exactly on a cell line
    // does not reach the next cell. For example, with a 0.1 cell a box from x 0.2 to 0.3 scans
    // columns 1 to 3, its own column 2 plus one on each side.
    const auto x1 = static_cast<int64_t>(std::floor((box.xmax - inside) / m_cell)) + 1;
    const auto y0 = static_cast<int64_t>(std::floor(box.ymin / m_cell)) - 1;
    const auto y1 = static_cast<int64_t>(std::floor((box.ymax - inside) / m_cell)) + 1;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            if (m_cells.count({x, y}))
                return true;
    return false;
}

} // namespace francemap
