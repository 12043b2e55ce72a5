// Writes the seed corpora of the map database fuzz targets with the builder.
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace mapbuilder;

namespace {

// Creates the folder and its parents first so the stream can open, and writes in binary so no
// newline translation alters the seed bytes.
void Write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Two objects over twelve columns of differing writer kinds, including an absent column and a raw
// one, so one seed reaches many column decoders.
CellSpec PlainCell()
{
    std::vector<int32_t> offsets;
    CellSpec cell;
    cell.objectCount = 2;
    cell.columns = {I32Column({7, 8}),
                    U16Column({1, 5}),
                    TextPoolColumn({"Paris", "Lyon"}, &offsets),
                    FixedTextColumn({"A", "\xC9VRY"}, 8),
                    U8Column({1, 2}),
                    I16Column({-1, 3}),
                    I64Column({1, 2}),
                    PairColumn({{1, 2}, {3, 4}}),
                    TripleColumn({{1, 2, 3}, {4, 5, 6}}),
                    WordsAndByteColumn({{1, 2, 3}, {4, 5, 6}}),
                    AbsentColumn(5, 2),
                    RawColumn(17, 2, {})};
    cell.columns[1].links = {{300, 0, 0, 2, 0}};
    // These roles name columns by their position in the list above: 3 is the fixed text column, 1
    // the U16 column and 4 the U8 column.
    cell.labelColumn = 3;
    cell.nameIndexColumn = 1;
    cell.classColumn = 4;
    return cell;
}

// Shapes of several kinds, names and roads, placed around (0.5, 0.5) where
// the fuzz targets run their hit tests.
CellSpec ObjectCell()
{
    // TextPoolColumn fills offsets with each string's place in its pool, and the second column
    // stores those offsets so the names index into the pool column placed last.
    std::vector<int32_t> offsets;
    ColumnSpec pool = TextPoolColumn({"Paris", "Lyon"}, &offsets);
    RoadSpec road;
    road.id = 9;
    road.x = {0.4f, 0.6f, 0.7f};
    road.y = {0.5f, 0.5f, 0.6f};
    road.names = {RoadNameRef{1, 0, 0}};
    road.turnValues = {3};
    road.turnWords = {4};
    road.levels = {0, 1, 0};
    CellSpec cell;
    cell.objectCount = 2;
    cell.columns = {I32Column({7, 8}),
                    I32Column({offsets[0], offsets[1]}),
                    ShapeColumn({{ShapeSpec::Polyline(ShapeType::Fill, {0, 1, 1, 0}, {0, 0, 1, 1})},
                                 {ShapeSpec::Point(0.5f, 0.5f),
                                  ShapeSpec::Polyline(ShapeType::LineExtent, {0.2f, 0.8f}, {0.2f, 0.8f})}}),
                    RoadColumn({road, road}),
                    pool};
    // Roles by position again: 2 holds the shapes, 3 the roads and 1 the pool offsets.
    cell.shapeColumn = 2;
    cell.roadColumn = 3;
    cell.nameIndexColumn = 1;
    return cell;
}

// Layer 201 matches the 00201.mln member the layer fuzzer opens: a 2x2 windowed block with cells 0
// and 3 filled, an absent block, and a load-all copy of the windowed block.
LayerSpec SmallLayer()
{
    LayerSpec layer;
    layer.id = 201;
    layer.name = "Routes";
    BlockSpec windowed;
    windowed.cols = windowed.rows = 2;
    windowed.xmax = windowed.ymax = 2;
    windowed.margin = 10;
    windowed.cells[0] = PlainCell();
    windowed.cells[3] = ObjectCell();
    // Copied before the erase, so the load-all block keeps only cell 0.
    BlockSpec all = windowed;
    all.loadAll = 1;
    all.cells.erase(3);
    BlockSpec absent;
    absent.present = false;
    layer.blocks = {windowed, absent, all};
    return layer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mapdb_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    std::filesystem::path root = argv[1];
    // One seed mixes a layer-named member, another file and an empty member, and a second package
    // has no entries at all.
    Write(root / "package", "members.bin",
          EncodePackage({{"00201.mln", "MLN"}, {"Info.DAT", "abcdef"}, {"00005.mln", ""}}));
    Write(root / "package", "empty.bin", EncodePackage({}));
    Write(root / "layer", "small.bin", EncodeLayer(SmallLayer()));
    // A layer with only an id set and no blocks.
    LayerSpec empty;
    empty.id = 7;
    Write(root / "layer", "no-blocks.bin", EncodeLayer(empty));
    Write(root / "cell", "plain.bin", EncodeCell(PlainCell()));
    Write(root / "cell", "objects.bin", EncodeCell(ObjectCell()));
    return 0;
}
