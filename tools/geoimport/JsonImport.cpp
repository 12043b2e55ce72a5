/*
 * Reads GeoJSON and TopoJSON into a FeatureCollection. GeoJSON features keep their properties as
 * text and take their geometry through ReadGeometry, which fills the points, lines and polygons of
 * one Feature. TopoJSON first decodes the shared arc table, undoing quantisation, then builds each
 * geometry of one named object by joining arcs, and each member of a geometry collection becomes
 * its own feature. Both parsers turn library exceptions into a "malformed" failure and append to
 * the caller's collection rather than replacing it.
 */
#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/ImportFailure.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace geoimport {

using nlohmann::json;

namespace {

std::string PropertyText(const json& v)
{
    // Integers print in decimal and null gives an empty text; floats, booleans, arrays and objects
    // keep their JSON text, such as 1.5, true or [1,2].
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return "";
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    return v.dump();
}

void ReadProperties(const json& object, Feature& f)
{
    auto props = object.find("properties");
    if (props != object.end() && props->is_object())
        for (auto it = props->begin(); it != props->end(); ++it)
            f.properties[it.key()] = PropertyText(it.value());
    auto id = object.find("id");
    // A property named id takes precedence over the feature's top-level id.
    if (id != object.end() && !f.properties.count("id"))
        f.properties["id"] = PropertyText(*id);
}

bool ReadPosition(const json& v, Point& p)
{
    // Extra members such as an altitude are ignored; only the first two are read.
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number())
        return false;
    p = Point{v[0].get<double>(), v[1].get<double>()};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool ReadPath(const json& v, Path& path)
{
    if (!v.is_array())
        return false;
    path.clear();
    path.reserve(v.size());
    for (const json& pos : v) {
        Point p;
        // One bad position fails the whole path; an empty array is a valid empty path.
        if (!ReadPosition(pos, p))
            return false;
        path.push_back(p);
    }
    return true;
}

bool ReadPolygon(const json& v, Polygon& poly)
{
    if (!v.is_array())
        return false;
    for (const json& ring : v) {
        Path path;
        if (!ReadPath(ring, path))
            return false;
        // Rings under four positions, too short to close even a triangle, are dropped; the polygon
        // fails only when a ring is malformed or none is left.
        if (path.size() >= 4)
            poly.rings.push_back(std::move(path));
    }
    return !poly.rings.empty();
}

bool ReadGeometry(const json& g, Feature& f)
{
    if (!g.is_object())
        return false;
    std::string type = g.value("type", "");
    const json* c = g.contains("coordinates") ? &g["coordinates"] : nullptr;
    if (type == "GeometryCollection") {
        if (!g.contains("geometries") || !g["geometries"].is_array())
            return false;
        bool any = false;
        for (const json& sub : g["geometries"])
            any = ReadGeometry(sub, f) || any;
        return any;
    }
    // Every other type needs coordinates.
    if (!c)
        return false;
    if (type == "Point") {
        Point p;
        if (!ReadPosition(*c, p))
            return false;
        f.points.push_back(p);
        return true;
    }
    if (type == "MultiPoint") {
        Path pts;
        if (!ReadPath(*c, pts))
            return false;
        f.points.insert(f.points.end(), pts.begin(), pts.end());
        return true;
    }
    if (type == "LineString") {
        Path line;
        if (!ReadPath(*c, line) || line.size() < 2)
            return false;
        f.lines.push_back(std::move(line));
        return true;
    }
    // Unreadable or too short lines are skipped; success means the feature then holds at least one
    // line.
    if (type == "MultiLineString" && c->is_array()) {
        for (const json& l : *c) {
            Path line;
            if (ReadPath(l, line) && line.size() >= 2)
                f.lines.push_back(std::move(line));
        }
        return !f.lines.empty();
    }
    if (type == "Polygon") {
        Polygon poly;
        if (!ReadPolygon(*c, poly))
            return false;
        f.polygons.push_back(std::move(poly));
        return true;
    }
    if (type == "MultiPolygon" && c->is_array()) {
        for (const json& p : *c) {
            Polygon poly;
            if (ReadPolygon(p, poly))
                f.polygons.push_back(std::move(poly));
        }
        return !f.polygons.empty();
    }
    return false;
}

} // namespace

// Declared here because the exception-catching wrappers below call them before their definitions.
bool ParseGeoJsonDocument(const std::string& text, FeatureCollection& out, std::string* error);
bool ParseTopoJsonDocument(const std::string& text, const std::string& object,
                           FeatureCollection& out, std::string* error);

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    // Binary mode keeps the bytes as stored, with no line-end translation; only a failed open is
    // an error, so an empty file gives empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

bool ParseGeoJson(const std::string& text, FeatureCollection& out, std::string* error)
{
    // Values of the wrong JSON type throw inside the library: a bad file.
    try {
        return ParseGeoJsonDocument(text, out, error);
    } catch (const json::exception&) {
        return Fail(error, "Fichier GeoJSON mal formé.");
    }
}

bool ParseGeoJsonDocument(const std::string& text, FeatureCollection& out, std::string* error)
{
    // With exceptions off, a syntax error yields a discarded value instead of throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail(error, "Fichier GeoJSON illisible.");
    std::string type = doc.value("type", "");
    auto addFeature = [&](const json& fj) {
        Feature f;
        ReadProperties(fj, f);
        // A feature without a readable geometry is dropped silently, as is any entry of the list
        // that is not an object.
        if (fj.contains("geometry") && ReadGeometry(fj["geometry"], f))
            out.features.push_back(std::move(f));
    };
    if (type == "FeatureCollection") {
        if (!doc.contains("features") || !doc["features"].is_array())
            return Fail(error, "Collection GeoJSON sans liste d'objets.");
        for (const json& fj : doc["features"])
            if (fj.is_object())
                addFeature(fj);
        return true;
    }
    if (type == "Feature") {
        addFeature(doc);
        return true;
    }
    // Any other type is read as a bare geometry, which becomes one feature without properties.
    Feature f;
    if (!ReadGeometry(doc, f))
        return Fail(error, "Géométrie GeoJSON non reconnue.");
    out.features.push_back(std::move(f));
    return true;
}

bool ReadGeoJsonFile(const std::string& path, FeatureCollection& out, std::string* error)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return Fail(error, "Impossible de lire le fichier " + path + ".");
    return ParseGeoJson(text, out, error);
}

// ---- TopoJSON ----

namespace {

struct Topology {
    std::vector<Path> arcs;
    // Set when the file has a transform: positions are then integers to scale and translate.
    bool quantised = false;
    double sx = 1, sy = 1, tx = 0, ty = 0;

    Point Position(const json& v) const
    {
        // Point coordinates are absolute, unlike arc positions, so the transform applies without
        // running sums; get<double> throws on a non-number, which ParseTopoJson catches.
        Point p{v[0].get<double>(), v[1].get<double>()};
        if (quantised)
            p = Point{p.x * sx + tx, p.y * sy + ty};
        return p;
    }
};

bool DecodeArcs(const json& doc, Topology& topo)
{
    if (doc.contains("transform")) {
        const json& t = doc["transform"];
        // A transform needs two scale and two translate values, or else the arcs are rejected.
        if (!t.contains("scale") || !t.contains("translate") || t["scale"].size() < 2 ||
            t["translate"].size() < 2)
            return false;
        topo.quantised = true;
        topo.sx = t["scale"][0].get<double>();
        topo.sy = t["scale"][1].get<double>();
        topo.tx = t["translate"][0].get<double>();
        topo.ty = t["translate"][1].get<double>();
    }
    if (!doc.contains("arcs") || !doc["arcs"].is_array())
        return false;
    for (const json& arc : doc["arcs"]) {
        Path path;
        double x = 0, y = 0;
        if (arc.is_array())
            for (const json& pos : arc) {
                if (!pos.is_array() || pos.size() < 2 || !pos[0].is_number() || !pos[1].is_number())
                    return false;
                // Quantised arcs are delta-encoded: each position adds to the previous one before
                // the transform. Example: scale (0.01, 0.01), translate (2, 48) and arc [[100,
                // 50], [10, -5]] give (3, 48.5), then the sums 110, 45 give (3.1, 48.45).
                if (topo.quantised) {
                    x += pos[0].get<double>();
                    y += pos[1].get<double>();
                    path.push_back(Point{x * topo.sx + topo.tx, y * topo.sy + topo.ty});
                } else {
                    path.push_back(Point{pos[0].get<double>(), pos[1].get<double>()});
                }
            }
        // Pushed even when empty or not an array, so each arc's number stays equal to its position
        // in the file.
        topo.arcs.push_back(std::move(path));
    }
    return true;
}

// The path of a list of arc indexes (~i for an arc taken backwards).
bool JoinArcs(const Topology& topo, const json& indexes, Path& out)
{
    if (!indexes.is_array())
        return false;
    out.clear();
    for (const json& v : indexes) {
        if (!v.is_number_integer())
            return false;
        long long i = v.get<long long>();
        bool reversed = i < 0;
        // Negative numbers are one's complements: -1 is arc 0 taken backwards, -3 arc 2 backwards.
        long long k = reversed ? ~i : i;
        if (k < 0 || k >= static_cast<long long>(topo.arcs.size()))
            return false;
        const Path& arc = topo.arcs[static_cast<size_t>(k)];
        Path part(arc);
        if (reversed)
            part.assign(arc.rbegin(), arc.rend());
        // Each arc after the first drops its first point, which repeats the previous arc's last;
        // the min keeps an empty arc from reading past its end.
        size_t start = out.empty() ? 0 : 1; // shared point of two arcs
        out.insert(out.end(), part.begin() + std::min(start, part.size()), part.end());
    }
    return true;
}

bool ReadTopoPolygon(const Topology& topo, const json& rings, Polygon& poly)
{
    if (!rings.is_array())
        return false;
    for (const json& r : rings) {
        Path path;
        if (!JoinArcs(topo, r, path))
            return false;
        // Same four-position rule as for GeoJSON rings.
        if (path.size() >= 4)
            poly.rings.push_back(std::move(path));
    }
    return !poly.rings.empty();
}

bool ReadTopoGeometry(const Topology& topo, const json& g, Feature& f)
{
    std::string type = g.value("type", "");
    if (type == "GeometryCollection")
        return false; // nested collections are flattened by the caller
    // A Point needs two coordinates; a MultiPoint skips short positions and succeeds when the
    // feature then has points.
    if (type == "Point" && g.contains("coordinates") && g["coordinates"].size() >= 2) {
        f.points.push_back(topo.Position(g["coordinates"]));
        return true;
    }
    if (type == "MultiPoint" && g.contains("coordinates")) {
        for (const json& c : g["coordinates"])
            if (c.is_array() && c.size() >= 2)
                f.points.push_back(topo.Position(c));
        return !f.points.empty();
    }
    // Lines and polygons are built from arc indexes rather than coordinates.
    if (!g.contains("arcs"))
        return false;
    const json& arcs = g["arcs"];
    if (type == "LineString") {
        Path line;
        if (!JoinArcs(topo, arcs, line) || line.size() < 2)
            return false;
        f.lines.push_back(std::move(line));
        return true;
    }
    if (type == "MultiLineString" && arcs.is_array()) {
        for (const json& l : arcs) {
            Path line;
            if (JoinArcs(topo, l, line) && line.size() >= 2)
                f.lines.push_back(std::move(line));
        }
        return !f.lines.empty();
    }
    if (type == "Polygon") {
        Polygon poly;
        if (!ReadTopoPolygon(topo, arcs, poly))
            return false;
        f.polygons.push_back(std::move(poly));
        return true;
    }
    if (type == "MultiPolygon" && arcs.is_array()) {
        for (const json& p : arcs) {
            Polygon poly;
            if (ReadTopoPolygon(topo, p, poly))
                f.polygons.push_back(std::move(poly));
        }
        return !f.polygons.empty();
    }
    return false;
}

void ReadTopoObject(const Topology& topo, const json& obj, FeatureCollection& out)
{
    if (!obj.is_object())
        return;
    // Collections are flattened recursively; each member becomes a feature with its own
    // properties, and the collection's own properties are not passed down.
    if (obj.value("type", "") == "GeometryCollection") {
        if (obj.contains("geometries") && obj["geometries"].is_array())
            for (const json& g : obj["geometries"])
                ReadTopoObject(topo, g, out);
        return;
    }
    Feature f;
    ReadProperties(obj, f);
    // A geometry that reads nothing adds no feature.
    if (ReadTopoGeometry(topo, obj, f))
        out.features.push_back(std::move(f));
}

} // namespace

std::vector<std::string> TopoJsonObjectNames(const std::string& text)
{
    std::vector<std::string> names;
    json doc = json::parse(text, nullptr, false);
    // Unparsable text gives no names rather than an error.
    if (doc.is_discarded())
        return names;
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_object())
        for (auto it = doc["objects"].begin(); it != doc["objects"].end(); ++it)
            names.push_back(it.key());
    return names;
}

bool ParseTopoJson(const std::string& text, const std::string& object, FeatureCollection& out,
                   std::string* error)
{
    try {
        return ParseTopoJsonDocument(text, object, out, error);
    } catch (const json::exception&) {
        return Fail(error, "Fichier TopoJSON mal formé.");
    }
}

bool ParseTopoJsonDocument(const std::string& text, const std::string& object,
                           FeatureCollection& out, std::string* error)
{
    json doc = json::parse(text, nullptr, false);
    // Only a document whose type is Topology is accepted.
    if (doc.is_discarded() || !doc.is_object() || doc.value("type", "") != "Topology")
        return Fail(error, "Fichier TopoJSON illisible.");
    Topology topo;
    if (!DecodeArcs(doc, topo))
        return Fail(error, "Arcs TopoJSON illisibles.");
    // Only the one named object is read, and its name is reported when it is missing.
    if (!doc.contains("objects") || !doc["objects"].contains(object))
        return Fail(error, "Objet TopoJSON absent : " + object + ".");
    ReadTopoObject(topo, doc["objects"][object], out);
    return true;
}

bool ReadTopoJsonFile(const std::string& path, const std::string& object, FeatureCollection& out,
                      std::string* error)
{
    // Reads the whole file, then parses it; only a file that cannot be opened fails here.
    std::string text;
    if (!ReadWholeFile(path, text))
        return Fail(error, "Impossible de lire le fichier " + path + ".");
    return ParseTopoJson(text, object, out, error);
}

} // namespace geoimport
