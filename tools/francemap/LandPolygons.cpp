#include "tools/francemap/LandPolygons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <nlohmann/json.hpp>

#include "tools/geoimport/JsonImport.h"

namespace francemap {

using geoimport::Box;
using geoimport::Point;
using nlohmann::json;

namespace {

// The extent of the positions of a GeoJSON coordinates array.
void AddCoordinates(const json& v, Box& box)
{
    if (!v.is_array())
        return;
    if (v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
        box.Add(Point{v[0].get<double>(), v[1].get<double>()});
        return;
    }
    for (const json& e : v)
        AddCoordinates(e, box);
}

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
        for (const Point& q : p.rings[0])
            b.Add(q);
        if (b.Intersects(box))
            kept.push_back(std::move(p));
    }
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
    json::parser_callback_t keep = [&box](int, json::parse_event_t event, json& parsed) {
        return event != json::parse_event_t::object_end || !IsFeatureOutside(parsed, box);
    };
    json doc = json::parse(text, keep, false);
    text.clear();
    text.shrink_to_fit();
    if (doc.is_discarded()) {
        if (error)
            *error = "Fichier GeoJSON illisible : " + path + ".";
        return false;
    }
    geoimport::FeatureCollection read;
    if (!geoimport::ParseGeoJson(doc.dump(), read, error))
        return false;
    for (auto& f : read.features) {
        KeepPolygonsWithin(f, box);
        if (!f.polygons.empty())
            out.features.push_back(std::move(f));
    }
    return true;
}

std::string NumericCountryCode(const std::string& alpha3)
{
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
        if (gaps)
            for (const auto& inner : bp.inners()) {
                gaps->emplace_back();
                for (const BPoint& q : inner)
                    gaps->back().push_back(Point{q.x(), q.y()});
            }
        geoimport::Path ring;
        Box box;
        for (const BPoint& q : bp.outer()) {
            ring.push_back(Point{q.x(), q.y()});
            box.Add(ring.back());
        }
        out.push_back(geoimport::Polygon{{std::move(ring)}});
        boxes.push_back(box);
    }
    // The lakes go back into the land that holds them.
    for (const auto& lake : AllPolygons(land, minVertices, minArea))
        for (size_t r = 1; r < lake.rings.size(); ++r) {
            if (keepLake && !keepLake(lake.rings[r]))
                continue;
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
