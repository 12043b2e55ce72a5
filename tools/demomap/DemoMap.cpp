/*
 * Builds two map folders with the map database builder: a small hand-placed demo whose shapes and
 * colours match the header's constants, and a seeded synthetic map for benchmarks. Shapes are
 * gathered as Objects, grouped per grid cell into CellSpecs with a shape column and a class
 * column, or into road cells with one road column. Cells go into BlockSpecs and blocks into
 * LayerSpecs. WriteFolder then encodes each layer as a package member under Pays/France and writes
 * the shared style sheet and its texture bitmap under Format.
 */
#include "tools/demomap/DemoMap.h"

#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"
#include "tools/mapres/RasterImage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <cmath>
#include <random>

namespace demomap {

namespace {

using mapbuilder::ShapeSpec;

// One map object is one row of a cell: its class index goes in the class column, and all its
// shapes (a ring with its hole, or a single polyline or point) stay together in the shape column.
struct Object {
    uint8_t classIndex = 0;
    std::vector<ShapeSpec> shapes;
};

// Road flag bits.
constexpr uint32_t kCars = 1u << 0, kPaved = 1u << 10, kFerry = 1u << 20, kMotorway = 1u << 23;

// Axis-aligned rectangle as four corners in order (x0,y0), (x1,y0), (x1,y1), (x0,y1); part tells
// the rings of one object apart, as in the demo's square where part 1 is the outer ring and part 2
// the hole.
ShapeSpec Ring(uint8_t type, float x0, float y0, float x1, float y1, uint8_t part = 0)
{
    return ShapeSpec::Polyline(type, {x0, x1, x1, x0}, {y0, y0, y1, y1}, part);
}

// Rows are the objects in order: column 0 holds each object's shape list and column 1 its class,
// and shapeColumn and classColumn point at them, so the two columns must stay in this order. An
// empty list gives a cell with objectCount 0.
mapbuilder::CellSpec ShapeCell(const std::vector<Object>& objects)
{
    mapbuilder::CellSpec cell;
    std::vector<std::vector<ShapeSpec>> sets;
    std::vector<uint8_t> classes;
    for (const Object& o : objects) {
        sets.push_back(o.shapes);
        classes.push_back(o.classIndex);
    }
    cell.objectCount = static_cast<int32_t>(objects.size());
    cell.columns = {mapbuilder::ShapeColumn(sets), mapbuilder::U8Column(classes)};
    cell.shapeColumn = 0;
    cell.classColumn = 1;
    return cell;
}

// One road column with one row per road; roadColumn names column 0.
mapbuilder::CellSpec RoadCell(const std::vector<mapbuilder::RoadSpec>& roads)
{
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(roads.size());
    cell.columns = {mapbuilder::RoadColumn(roads)};
    cell.roadColumn = 0;
    return cell;
}

// Block over (x0, y0)-(x1, y1) split into cols x rows cells, in coordinate mode 1 with the WGS84
// datum; loadAll true writes 1 (loaded whole) and false writes 0 (windowed).
mapbuilder::BlockSpec Block(float x0, float y0, float x1, float y1, int cols, int rows,
                            bool loadAll)
{
    mapbuilder::BlockSpec b;
    b.coordinateMode = 1;
    b.datum = "WGS84";
    b.xmin = x0;
    b.ymin = y0;
    b.xmax = x1;
    b.ymax = y1;
    b.cols = cols;
    b.rows = rows;
    b.loadAll = loadAll ? 1 : 0;
    return b;
}

// Straight horizontal road at height y with endpoint bytes 1; its length is the x span, so (-90,
// 90) gives 180.
mapbuilder::RoadSpec Road(float x0, float x1, float y, uint32_t flags)
{
    mapbuilder::RoadSpec r;
    r.classByte = 0x30;
    r.direction = 0x31; // one width unit, open both ways
    r.startByte = 1;
    r.endByte = 1;
    r.flags = flags;
    r.length = x1 - x0;
    r.x = {x0, x1};
    r.y = {y, y};
    return r;
}

// Objects placed in the cells that hold their first vertex.
void AddToCells(mapbuilder::BlockSpec& block, const std::vector<Object>& objects)
{
    // The std::map gathers every object of one cell and keeps cells in ascending index order, so
    // each cell is built once from its full list; an object for which CellIndexAt gives a negative
    // index is dropped.
    std::map<int, std::vector<Object>> byCell;
    for (const Object& o : objects) {
        const ShapeSpec& s = o.shapes.front();
        const int cell = block.CellIndexAt(s.x, s.y);
        if (cell >= 0)
            byCell[cell].push_back(o);
    }
    for (auto& [index, list] : byCell)
        block.cells[index] = ShapeCell(list);
}

// Style-sheet colour text r,g,b,a with alpha 255 unless given; kHoleFill gives 200,0,0,255.
std::string Colour(const Rgb& c, int a = 255)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(a);
}

std::string StyleSheet()
{
    std::string s = "[FORMAT MIRELUNE 1.0]\n<TITRE>\nD\xE9monstration\n<ECHELLE>\n0\n\n";
    // Each record is named id-type, repeats the id and type, then appends keys, which must end in
    // a newline; kSurfaceLayer type 1 is named 10-1.
    auto style = [&s](int id, int type, const std::string& keys) {
        s += "NOM:" + std::to_string(id) + "-" + std::to_string(type) + "\nID:" +
             std::to_string(id) + "\nTYPE:" + std::to_string(type) + "\n" + keys + "[FIN]\n";
    };
    style(kSurfaceLayer, 0, "VISIBLE:1\n");
    style(kSurfaceLayer, 1, "VISIBLE:1\nECHSURFACE:0,0,0\nCOLSURFACE:" + Colour(kHoleFill) + "\n");
    style(kSurfaceLayer, 2, "VISIBLE:1\nECHSURFACE:0,0,0\nCOLSURFACE:" + Colour(kConcaveFill) + "\n");
    // The texture named here is the file WriteFolder writes under Format/Res, so renaming one
    // needs the other.
    style(kSurfaceLayer, 3,
          "VISIBLE:1\nECHSURFACE:0,0,0\nCOLSURFACE:255,255,255,255\nTEXSURFACE:Bleu.bmp,20\n");
    style(kSurfaceLayer, 4,
          "VISIBLE:1\nECHCONTOUR:0,0,0\nCOLCONTOUR:" + Colour(kOutline) + "\nPIXCONTOUR:3,3\n");
    style(kLineLayer, 0, "VISIBLE:1\n");
    style(kLineLayer, 1, "VISIBLE:1\nECHLIGNE:0,0,0\nCOLLIGNE:" + Colour(kLine) + "\nPIXLIGNE:5,5\n");
    style(kLineLayer, 2, "VISIBLE:1\nECHPOINT:0,0,0\nCOLPOINT:" + Colour(kPoint) + "\nPIXPOINT:7,7\n");
    // The scale range ends at kRoadMaxScale cast to int, so 50 gives 0,0,50; the ferry gets only
    // its outer colour, which equals its inner one.
    style(kRoadLayer, 0,
          "VISIBLE:1\nECHROUTE:0,0," + std::to_string(int(kRoadMaxScale)) +
              "\nPIXROUTE:6,6\nTAILLEVOIEROUTE:1\n"
              "COLROUTEF:" + Colour(kRoadNormal.outer) + "\nCOLROUTET:" + Colour(kRoadNormal.inner) +
              "\nCOLAUTOF:" + Colour(kRoadMotorway.outer) + "\nCOLAUTOT:" + Colour(kRoadMotorway.inner) +
              "\nCOLFERRY:" + Colour(kRoadFerry.outer) + "\nCOLTERREF:" + Colour(kRoadUnpaved.outer) +
              "\nCOLTERRET:" + Colour(kRoadUnpaved.inner) + "\n");
    style(kHiddenLayer, 0, "VISIBLE:0\n");
    style(kHiddenLayer, 1, "VISIBLE:1\nECHSURFACE:0,0,0\nCOLSURFACE:" + Colour(kHidden) + "\n");
    return s;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    // Any existing file is truncated; the stream state after the write is the result, so a failed
    // open or a short write both give false.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Pays/France with the layers, Format with the sheet and its texture.
bool WriteFolder(const std::string& root, const std::vector<mapbuilder::LayerSpec>& layers)
{
    std::vector<mapbuilder::PackageMember> members;
    for (const auto& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = "France";
    info.title = "Carte";
    info.version = "1.0";
    info.coordinateMode = 1;
    // When the country package fails, nothing under Format is written.
    if (!mapbuilder::WriteCountry(root + "/Pays/France", info, members))
        return false;
    std::error_code ec;
    // The error code absorbs a failure here; a missing folder then shows up as false from
    // WriteFile.
    std::filesystem::create_directories(root + "/Format/Res", ec);
    // 8 x 8 bitmap of the texture colour, each channel narrowed to a byte.
    const mapres::RasterImage blue(8, 8, {uint8_t(kTexture.r), uint8_t(kTexture.g), uint8_t(kTexture.b)});
    // Short-circuit: the bitmap is written only after the sheet succeeded.
    return WriteFile(root + "/Format/" + kDemoSheet, StyleSheet()) &&
           WriteFile(root + "/Format/Res/Bleu.bmp", blue.EncodeBmp());
}

} // namespace

bool WriteDemoMap(const std::string& root)
{
    // Half the grid width: 100 * 20 / 2 = 1000, so every block spans [-1000, 1000] on both axes.
    const float extent = kCellSize * kGridCells / 2;
    mapbuilder::LayerSpec surfaces{kSurfaceLayer, "Surfaces", {}};
    // Only the surface layer is windowed, 20 x 20 cells of 100 m; the other layers use one
    // load-all cell.
    auto grid = Block(-extent, -extent, extent, extent, kGridCells, kGridCells, false);
    // Classes 1 to 4 follow the same order as the surface styles of types 1 to 4: hole square,
    // concave U, textured square, outlined square.
    std::vector<Object> objects = {
        {1, {Ring(13, -90, 10, -30, 70, 1), Ring(13, -70, 30, -50, 50, 2)}},
        {2, {ShapeSpec::Polyline(13, {30, 90, 90, 75, 75, 45, 45, 30}, {10, 10, 70, 70, 25, 25, 70, 70})}},
        {3, {Ring(13, -90, -70, -30, -10)}},
        {4, {Ring(9, 30, -70, 90, -10)}},
    };
    // Every cell holds something, so that the windowed loading shows.
    for (int row = 0; row < kGridCells; ++row)
        for (int col = 0; col < kGridCells; ++col)
            objects.push_back({9, {ShapeSpec::Point(-extent + (col + 0.5f) * kCellSize,
                                                    -extent + (row + 0.5f) * kCellSize)}});
    // The cell-centre points fall one per cell (col 0 at x = -1000 + 0.5 * 100 = -950), so all 400
    // cells get at least one object.
    AddToCells(grid, objects);
    surfaces.blocks.push_back(grid);

    mapbuilder::LayerSpec lines{kLineLayer, "Lignes", {}};
    // The line and the point share the single load-all cell 0.
    auto all = Block(-extent, -extent, extent, extent, 1, 1, true);
    AddToCells(all, {{1, {ShapeSpec::Polyline(5, {-90, 90}, {85, 85})}},
                     {2, {ShapeSpec::Point(0, -90)}}});
    lines.blocks.push_back(all);

    mapbuilder::LayerSpec roads{kRoadLayer, "Routes", {}};
    auto roadBlock = Block(-extent, -extent, extent, extent, 1, 1, true);
    // Four roads at y 110, 130, 150 and 170 differ only by flags: paved car road, motorway, ferry
    // without the car bit, and unpaved car road.
    roadBlock.cells[0] = RoadCell({Road(-90, 90, kRoadNormal.y, kCars | kPaved),
                                   Road(-90, 90, kRoadMotorway.y, kCars | kPaved | kMotorway),
                                   Road(-90, 90, kRoadFerry.y, kFerry | kPaved),
                                   Road(-90, 90, kRoadUnpaved.y, kCars)});
    roads.blocks.push_back(roadBlock);

    mapbuilder::LayerSpec hidden{kHiddenLayer, "Cache", {}};
    auto hiddenBlock = Block(-extent, -extent, extent, extent, 1, 1, true);
    AddToCells(hiddenBlock, {{1, {Ring(13, -20, -180, 20, -140)}}});
    hidden.blocks.push_back(hiddenBlock);

    return WriteFolder(root, {surfaces, lines, roads, hidden});
}

bool WriteSyntheticMap(const std::string& root, const SyntheticSpec& spec)
{
    // All randomness comes from one engine seeded by spec.seed and drawn in a fixed loop order, so
    // one spec always yields the same map; reordering the draws changes the layout.
    std::mt19937 random(spec.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // With the defaults, 40 cells of 5000 m give 200000 m each way from (0, 0).
    const float w = spec.cols * spec.cellSize, h = spec.rows * spec.cellSize;
    // The three blocks have identical grids, so one cell index addresses the same square in each.
    auto surfaceBlock = Block(0, 0, w, h, spec.cols, spec.rows, false);
    auto lineBlock = Block(0, 0, w, h, spec.cols, spec.rows, false);
    auto roadBlock = Block(0, 0, w, h, spec.cols, spec.rows, false);
    const float s = spec.cellSize;
    for (int row = 0; row < spec.rows; ++row)
        for (int col = 0; col < spec.cols; ++col) {
            const float x0 = col * s, y0 = row * s;
            std::vector<Object> shapes, lines;
            for (int i = 0; i < spec.polygons; ++i) {
                // A star-shaped (often concave) polygon of 10 vertices.
                const float cx = x0 + s * (0.2f + 0.6f * unit(random));
                const float cy = y0 + s * (0.2f + 0.6f * unit(random));
                std::vector<float> xs, ys;
                for (int k = 0; k < 10; ++k) {
                    // Ten angles a tenth of a turn apart; only the radius varies, which gives the
                    // star shape.
                    const float a = k * 0.6283185f;
                    const float r = s * (0.05f + 0.12f * unit(random));
                    xs.push_back(cx + r * std::cos(a));
                    ys.push_back(cy + r * std::sin(a));
                }
                // Classes cycle 1, 2, 3 over the polygons.
                shapes.push_back({static_cast<uint8_t>(1 + i % 3), {ShapeSpec::Polyline(13, xs, ys)}});
            }
            for (int i = 0; i < spec.lines; ++i) {
                std::vector<float> xs, ys;
                for (int k = 0; k < 8; ++k) {
                    // Eight x positions evenly spaced from 5% to 95% of the cell (k / 7 of 90%),
                    // each with a random height between 10% and 90%.
                    xs.push_back(x0 + s * (0.05f + 0.9f * k / 7));
                    ys.push_back(y0 + s * (0.1f + 0.8f * unit(random)));
                }
                lines.push_back({1, {ShapeSpec::Polyline(5, xs, ys)}});
            }
            std::vector<mapbuilder::RoadSpec> roads;
            for (int i = 0; i < spec.roads; ++i) {
                // Multiples of 7 (0, 7, 14, 21) are motorways, other multiples of 5 (5, 10, 15,
                // 20) unpaved, the rest paved; 35 would be a motorway because 7 is tested first.
                const uint32_t flags = i % 7 == 0 ? (kCars | kPaved | kMotorway)
                                                  : i % 5 == 0 ? kCars : (kCars | kPaved);
                // Roads are stacked at (i + 0.5) / roads of the cell height, so the first of 24
                // sits s / 48 above y0.
                auto r = Road(x0 + s * 0.05f, x0 + s * 0.95f, y0 + s * (i + 0.5f) / spec.roads,
                              flags);
                // A middle vertex at the cell's centre x and a random height goes between the two
                // ends, turning each road into a bend.
                r.x.insert(r.x.begin() + 1, x0 + s * 0.5f);
                r.y.insert(r.y.begin() + 1, y0 + s * unit(random));
                roads.push_back(r);
            }
            // Row-major cell index, shared by all three blocks.
            const int index = col + row * spec.cols;
            surfaceBlock.cells[index] = ShapeCell(shapes);
            lineBlock.cells[index] = ShapeCell(lines);
            roadBlock.cells[index] = RoadCell(roads);
        }
    return WriteFolder(root, {{kSurfaceLayer, "Surfaces", {surfaceBlock}},
                              {kLineLayer, "Lignes", {lineBlock}},
                              {kRoadLayer, "Routes", {roadBlock}}});
}

} // namespace demomap
