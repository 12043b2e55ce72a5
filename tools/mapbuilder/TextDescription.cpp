/*
 * Parses a line-based country description into a CountrySpec, then writes that spec out as a
 * packaged map database. ParseDescription reads one keyword per line. Layer and block lines append
 * to out.layers and to the last layer's blocks. Point, line and area lines are parsed by
 * ReadObject and gathered in a per-block map from cell index to objects. CellOf turns each map
 * into cells only when the next layer starts or the input ends. WriteMapDatabase encodes each
 * layer as one package member and passes them all to WriteCountry.
 */
#include "tools/mapbuilder/TextDescription.h"

#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <map>
#include <sstream>

namespace mapbuilder {

namespace {

// Fixed width given to FixedTextColumn for the label column of every cell.
constexpr int32_t kLabelSize = 64;

struct Object {
    uint8_t cls = 0;
    std::string label;
    ShapeSpec shape;
};

// Objects gathered per block and cell until the layer is written.
using CellObjects = std::map<int, std::vector<Object>>;

// Builds one cell's columns in object order, so row i of the shape, class and label columns all
// describe objects[i]. Each object becomes a set holding one shape. The column indices set below
// must match the order of cell.columns.
CellSpec CellOf(const std::vector<Object>& objects)
{
    std::vector<std::vector<ShapeSpec>> sets;
    std::vector<uint8_t> classes;
    std::vector<std::string> labels;
    for (const Object& o : objects) {
        sets.push_back({o.shape});
        classes.push_back(o.cls);
        labels.push_back(o.label);
    }
    CellSpec cell;
    cell.objectCount = static_cast<int32_t>(objects.size());
    cell.columns = {ShapeColumn(sets), U8Column(classes), FixedTextColumn(labels, kLabelSize)};
    cell.shapeColumn = 0;
    cell.classColumn = 1;
    cell.labelColumn = 2;
    return cell;
}

// Reads "<class> <label> <x> <y> ..." after the keyword. The class must be 0-255, and "-" stands
// for an empty label. Coordinates are read in pairs until extraction fails. A non-numeric word
// stops the loop before the end of the line and fails the object. A point needs exactly one pair,
// a line two or more, and an area three or more. The shape is assigned before that count is
// checked.
bool ReadObject(std::istringstream& words, const std::string& kind, Object& o)
{
    int cls = 0;
    if (!(words >> cls >> o.label) || cls < 0 || cls > 255)
        return false;
    o.cls = static_cast<uint8_t>(cls);
    if (o.label == "-")
        o.label.clear();
    std::vector<float> xs, ys;
    float x, y;
    while (words >> x >> y) {
        xs.push_back(x);
        ys.push_back(y);
    }
    if (!words.eof() || xs.empty())
        return false;
    if (kind == "point") {
        o.shape = ShapeSpec::Point(xs[0], ys[0]);
        return xs.size() == 1;
    }
    o.shape = ShapeSpec::Polyline(kind == "line" ? ShapeType::Line : ShapeType::Fill, xs, ys);
    return xs.size() >= (kind == "line" ? 2u : 3u);
}

// Returns the line after the keyword with leading whitespace skipped, so names may contain spaces.
// The result is empty when nothing follows.
std::string RestOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

} // namespace

bool ParseDescription(std::istream& in, CountrySpec& out, std::string& error)
{
    // Starts from an empty spec so that earlier contents of out do not carry over.
    out = CountrySpec();
    std::vector<CellObjects> objects; // per block of the current layer
    // Moves the gathered objects into the last layer's blocks. objects[b] lines up with blocks[b]
    // because each accepted block line pushes to both.
    auto flushLayer = [&] {
        if (out.layers.empty())
            return;
        LayerSpec& layer = out.layers.back();
        for (size_t b = 0; b < objects.size(); ++b)
            for (const auto& [index, list] : objects[b])
                layer.blocks[b].cells[index] = CellOf(list);
        objects.clear();
    };
    std::string line;
    // number counts every physical line, blank and comment lines included, so error messages name
    // the file's real line.
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing CR so that files with Windows line ends parse the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#')
            continue;
        bool ok = true;
        if (key == "country") {
            out.folder = RestOfLine(words);
            out.info.name = out.folder;
            // The folder becomes a path component under Pays, so a slash and the names "." and
            // ".." are refused.
            ok = !out.folder.empty() && out.folder.find('/') == std::string::npos && out.folder != ".."
                && out.folder != ".";
        } else if (key == "title") {
            out.info.title = RestOfLine(words);
        } else if (key == "version") {
            out.info.version = RestOfLine(words);
        } else if (key == "datum") {
            ok = static_cast<bool>(words >> out.info.datum);
        } else if (key == "alias") {
            out.info.aliases.push_back(RestOfLine(words));
        } else if (key == "home") {
            ok = static_cast<bool>(words >> out.info.homeX >> out.info.homeY >> out.info.homeScale);
        } else if (key == "mode") {
            ok = static_cast<bool>(words >> out.info.coordinateMode);
        } else if (key == "layer") {
            // Finishes the previous layer before starting a new one, because objects holds only
            // the current layer's blocks.
            flushLayer();
            LayerSpec layer;
            ok = static_cast<bool>(words >> layer.id) && layer.id >= 0;
            layer.name = RestOfLine(words);
            out.layers.push_back(layer);
        } else if (key == "block") {
            BlockSpec b;
            // A block copies the datum and mode set so far, so those lines must come before it.
            b.datum = out.info.datum;
            b.coordinateMode = out.info.coordinateMode;
            // A block needs an existing layer, a grid of 1 to 4096 columns and rows, and an extent
            // with positive width and height.
            ok = !out.layers.empty()
                && static_cast<bool>(words >> b.minScale >> b.maxScale >> b.loadAll >> b.xmin >> b.ymin >> b.xmax
                                     >> b.ymax >> b.cols >> b.rows >> b.margin)
                && b.cols > 0 && b.rows > 0 && b.cols <= 4096 && b.rows <= 4096 && b.xmax > b.xmin
                && b.ymax > b.ymin;
            if (ok) {
                out.layers.back().blocks.push_back(b);
                // Adding one object map per block keeps the map indices aligned with the blocks.
                objects.emplace_back();
            }
        } else if (key == "point" || key == "line" || key == "area") {
            Object o;
            ok = !objects.empty() && ReadObject(words, key, o);
            // The cell is chosen by the object's first point, taken from xs/ys, or from x/y when
            // xs is empty. A negative index fails the line.
            int index = ok ? out.layers.back().blocks.back().CellIndexAt(o.shape.xs.empty() ? o.shape.x : o.shape.xs[0],
                                                                          o.shape.ys.empty() ? o.shape.y : o.shape.ys[0])
                           : -1;
            ok = index >= 0;
            if (ok)
                objects.back()[index].push_back(std::move(o));
        } else {
            ok = false;
        }
        if (!ok) {
            // The message carries the line number and the line's text without its CR.
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    flushLayer();
    // A description needs a country line, because the output folder is named after it.
    if (out.folder.empty()) {
        error = "no country line";
        return false;
    }
    return true;
}

// Each layer becomes one package member named from its id. The whole country goes into
// <mapFolder>/Pays/<folder>.
bool WriteMapDatabase(const std::string& mapFolder, const CountrySpec& spec, std::string& error)
{
    std::vector<PackageMember> members;
    for (const LayerSpec& layer : spec.layers)
        members.push_back({LayerMemberName(layer.id), EncodeLayer(layer)});
    std::string folder = mapFolder + "/Pays/" + spec.folder;
    if (!WriteCountry(folder, spec.info, members)) {
        error = "cannot write " + folder;
        return false;
    }
    return true;
}

} // namespace mapbuilder
