// Cells with shape and road columns: reading them back, full and light, and
// the hit tests of cells, blocks, files and layers.
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tests/mapengine/mapdb/MapDbFixture.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mapbuilder;
using namespace mapdbtest;

namespace {

const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A square area (single ring) of side 2h around (cx, cy).
ShapeSpec Square(float cx, float cy, float h)
{
    return ShapeSpec::Polyline(ShapeType::Fill, {cx - h, cx + h, cx + h, cx - h}, {cy - h, cy - h, cy + h, cy + h});
}

RoadSpec Road(int32_t id, std::vector<float> x, std::vector<float> y)
{
    RoadSpec r;
    r.id = id;
    r.x = std::move(x);
    r.y = std::move(y);
    r.names = {RoadNameRef{1, 2, 0}};
    r.turnValues = {5};
    r.turnWords = {6};
    return r;
}

// Objects with shapes, ids, classes and name offsets, then roads.
CellSpec ObjectCell()
{
    CellSpec cell;
    cell.objectCount = 3;
    cell.columns = {
        ShapeColumn({{Square(1, 1, 0.5f)},
                     {ShapeSpec::Point(2, 2), Square(3, 3, 0.1f)},
                     {ShapeSpec::Polyline(ShapeType::Line, {0, 1}, {0, 1})}}),
        I32Column({101, 102, 103}),
        U8Column({4, 5, 6}),
        RoadColumn({Road(7, {0, 1, 2}, {0, 0, 1}), Road(8, {5, 6}, {5, 5})}),
        I32Column({-1, -2}),
    };
    cell.shapeColumn = 0;
    cell.classColumn = 2;
    cell.roadColumn = 3;
    return cell;
}

TEST(CellObjects, ShapesAndRoadsReadBack)
{
    std::string bytes = EncodeCell(ObjectCell());
    CLayerCell cell;
    ASSERT_EQ(cell.Parse(Bytes(bytes), bytes.size()), static_cast<int>(bytes.size()));
    ASSERT_NE(cell.ShapeData(), nullptr);
    ASSERT_NE(cell.RoadData(), nullptr);
    ColumnRef r;
    cell.GetColumn(r, 0, 1);
    ASSERT_NE(r.value, nullptr);
    const auto* set = static_cast<const MapShapeSet*>(r.value);
    EXPECT_EQ(set->Count(), 2);
    EXPECT_TRUE(set->Contains(3, 3));

    cell.GetColumn(r, 3, 1);
    EXPECT_EQ(r.elementType, 13);
    EXPECT_EQ(r.rowCount, 2);
    const auto* road = static_cast<const RoadSegment*>(r.value);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->id, 8);
    EXPECT_EQ(road->pointCount, 2);
    EXPECT_FLOAT_EQ(road->X()[1], 6);
    const RoadSegment* first = cell.RoadData()->Road(0);
    EXPECT_EQ(first->nameCount, 1);
    EXPECT_EQ(first->names[0].typeIndex, 2);
    EXPECT_EQ(first->TurnWord(0), 6);
    EXPECT_FALSE(first->OwnsArrays()); // the arrays live in the cell's pool
    cell.GetColumn(r, 4, 1);
    EXPECT_EQ(*static_cast<const int32_t*>(r.value), -2);

    // Light: shapes kept as points at their anchors, roads skipped whole.
    CLayerCell light;
    ASSERT_EQ(light.ParseLight(Bytes(bytes), bytes.size()), static_cast<int>(bytes.size()));
    light.GetColumn(r, 0, 0);
    const auto* anchor = static_cast<const MapShapeSet*>(r.value);
    ASSERT_EQ(anchor->Count(), 1);
    EXPECT_EQ(anchor->Shape(0)->Type(), ShapeType::Point);
    light.GetColumn(r, 3, 0);
    EXPECT_EQ(r.value, nullptr);
    light.GetColumn(r, 4, 0);
    EXPECT_EQ(*static_cast<const int32_t*>(r.value), -1);

    cell.Unload();
    EXPECT_FALSE(cell.IsLoaded());
    EXPECT_EQ(cell.RoadData(), nullptr);
}

TEST(CellObjects, EveryTruncationLeavesTheCellNotLoaded)
{
    std::string bytes = EncodeCell(ObjectCell());
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        CLayerCell cell;
        EXPECT_EQ(cell.Parse(cut.data(), cut.size()), 0) << n;
        EXPECT_FALSE(cell.IsLoaded()) << n;
        // The light parser needs every byte too, except the road column's
        // values when its byte size has been cut to fit.
        EXPECT_EQ(cell.ParseLight(cut.data(), cut.size()), 0) << n;
    }
}

TEST(CellObjects, ImpossibleRoadAndShapeCounts)
{
    for (int column : {0, 3}) {
        CellSpec spec = ObjectCell();
        spec.columns[static_cast<size_t>(column)].count = 0x10000000;
        std::string bytes = EncodeCell(spec);
        CLayerCell cell;
        EXPECT_EQ(cell.Parse(Bytes(bytes), bytes.size()), 0) << column;
    }
    // A road column whose byte size is garbage still reads its records: the
    // pool is sized from the bytes that exist.
    CellSpec spec = ObjectCell();
    spec.columns[3].byteSizeOverride = 0x7fffffff;
    std::string bytes = EncodeCell(spec);
    CLayerCell cell;
    ASSERT_GT(cell.Parse(Bytes(bytes), bytes.size()), 0);
    EXPECT_EQ(cell.RoadData()->Road(1)->id, 8);
    EXPECT_EQ(cell.ParseLight(Bytes(bytes), bytes.size()), 0); // cannot be skipped
}

// A 3 x 4 grid of cells of one degree over [0, 3] x [45, 49], the query
// point in cell (1, 2) = 7; objects are given by the cell that holds them.
struct HitLayer {
    BlockSpec block;
    HitLayer()
    {
        block.xmin = 0;
        block.ymin = 45;
        block.xmax = 3;
        block.ymax = 49;
        block.cols = 3;
        block.rows = 4;
    }
    void AddShape(int cellIndex, const ShapeSpec& shape, int32_t value)
    {
        CellSpec& cell = block.cells[cellIndex];
        if (cell.columns.empty()) {
            cell.columns = {ShapeColumn({}), I32Column({})};
            cell.shapeColumn = 0;
        }
        ColumnSpec& shapes = cell.columns[0];
        shapes.values += EncodeShapeSet({shape});
        shapes.count++;
        cell.columns[1].values.append(reinterpret_cast<const char*>(&value), 4);
        cell.columns[1].count++;
        cell.objectCount++;
    }
};

const float kX = 1.5f, kY = 47.5f;

std::unique_ptr<CLayerFile> OpenLayer(const tvtest::TempDir& dir, const std::string& folder, const BlockSpec& block,
                                      std::unique_ptr<CMapCountry>& country)
{
    LayerSpec layer;
    layer.id = 300;
    layer.name = "Communes";
    layer.blocks = {block};
    country = WriteAndOpen(dir, folder, {LayerMember(layer)});
    auto file = std::make_unique<CLayerFile>();
    file->SetCountry(country.get());
    if (!file->Open("00300.mln") || !file->LoadAllCells())
        return nullptr;
    return file;
}

TEST(HitTests, HitShapeSearchesTheCellThenItsNeighboursInOrder)
{
    tvtest::TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int32_t>> objects; // cell, value; all cover the point
        bool hit;
        int32_t value;
    } cases[] = {
        {"own cell", {{7, 70}, {4, 40}}, true, 70},
        {"south neighbour", {{4, 40}}, true, 40},
        {"south-west before south", {{4, 40}, {3, 30}}, true, 30},
        {"north-east last", {{11, 110}, {10, 100}}, true, 100},
        {"two cells away", {{1, 10}}, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        HitLayer h;
        for (auto [cell, value] : c.objects)
            h.AddShape(cell, Square(kX, kY, 1.9f), value);
        h.AddShape(7, Square(0.2f, 46.2f, 0.1f), 999); // elsewhere: never hit
        std::unique_ptr<CMapCountry> country;
        auto file = OpenLayer(dir, "H" + std::to_string(n++), h.block, country);
        ASSERT_TRUE(file) << c.what;
        int value = 0;
        CMapCountry* found = nullptr;
        EXPECT_EQ(file->HitShape(kX, kY, 1, value, found), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(value, c.value) << c.what;
            EXPECT_EQ(found, country.get());
        }
        // A column without 32-bit values gives no hit; the point outside the grid neither.
        EXPECT_FALSE(file->HitShape(kX, kY, 0, value, found)) << c.what;
        EXPECT_FALSE(file->HitShape(5, 47, 1, value, found));
    }
}

TEST(HitTests, NearestRoadShrinksTheDistanceAndSkipsFarBoxes)
{
    tvtest::TempDir dir;
    HitLayer h;
    auto addRoads = [&](int cellIndex, std::vector<RoadSpec> roads) {
        CellSpec& cell = h.block.cells[cellIndex];
        cell.columns = {RoadColumn(roads)};
        cell.roadColumn = 0;
        cell.objectCount = static_cast<int32_t>(roads.size());
    };
    // A road 0.01 degree north of the point in its own cell, a nearer one in
    // the south neighbour; a short road whose end-point box is small and far.
    addRoads(7, {Road(1, {1.4f, 1.6f}, {47.51f, 47.51f}), Road(3, {1.1f, 1.101f}, {47.9f, 47.9f})});
    addRoads(4, {Road(2, {1.4f, 1.6f}, {47.495f, 47.495f})});
    std::unique_ptr<CMapCountry> country;
    auto file = OpenLayer(dir, "R", h.block, country);
    ASSERT_TRUE(file);

    const RoadSegment* segment = nullptr;
    CMapCountry* found = nullptr;
    float distance = 100000;
    ASSERT_TRUE(file->NearestRoad(kX, kY, segment, found, distance));
    EXPECT_EQ(segment->id, 2);
    EXPECT_NEAR(distance, 0.005 * 111111.111, 1.0);
    EXPECT_EQ(found, country.get());

    // Nothing nearer than the best so far: false, outputs unchanged.
    float best = 100;
    segment = nullptr;
    EXPECT_FALSE(file->NearestRoad(kX, kY, segment, found, best));
    EXPECT_EQ(segment, nullptr);

    // Road 3 is 0.2 degree from this point, but its end-point box of 0.001
    // degree, grown by its own size and 15 %, is far smaller: ignored
    // whatever the search distance. Just beside it, it is found.
    distance = 1e9f;
    segment = nullptr;
    EXPECT_FALSE(file->NearestRoad(1.1f, 47.7f, segment, found, distance));
    EXPECT_TRUE(file->NearestRoad(1.1005f, 47.9001f, segment, found, distance));
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->id, 3);
}

TEST(HitTests, HitLabelledObjectChecksNamesAndKeepsTheNearest)
{
    tvtest::TempDir dir;
    std::vector<int32_t> offsets;
    ColumnSpec pool = TextPoolColumn({"Lyon", "Villeurbanne", ""}, &offsets);
    std::string names = pool.values;
    auto labelled = [&](std::vector<std::pair<float, int32_t>> objects) {
        // Points east of the query point at the given distance in degrees, with their name offsets.
        HitLayer h;
        CellSpec& cell = h.block.cells[7];
        std::vector<std::vector<ShapeSpec>> sets;
        std::vector<int32_t> nameOffsets, values;
        for (auto [dx, offset] : objects) {
            sets.push_back({ShapeSpec::Point(kX + dx, kY)});
            nameOffsets.push_back(offset);
            values.push_back(static_cast<int32_t>(1000 + offset));
        }
        cell.columns = {ShapeColumn(sets), I32Column(nameOffsets), I32Column(values)};
        cell.shapeColumn = 0;
        cell.objectCount = static_cast<int32_t>(objects.size());
        return h.block;
    };
    std::unique_ptr<CMapCountry> a, b;
    auto fileA = OpenLayer(dir, "A",
                           labelled({{0.01f, offsets[0]},        // far: taken first, then replaced
                                     {0.001f, offsets[1]},       // the nearest
                                     {0.0001f, -1},              // no name
                                     {0.0001f, offsets[2]},      // empty name
                                     {0.0001f, 5000},            // outside the names
                                     {0.0001f, -7},              // outside the names
                                     {0.02f, offsets[0]}}),      // beyond the shrunk radius
                           a);
    auto fileB = OpenLayer(dir, "B", labelled({{0.5f, offsets[0]}}), b);
    ASSERT_TRUE(fileA && fileB);

    int value = 0, nameOffset = 0;
    float radius = 5000;
    CMapCountry* found = nullptr;
    ASSERT_TRUE(fileA->HitLabelledObject(kX, kY, 2, 1, value, nameOffset, names.data(),
                                         static_cast<int>(names.size()), found, radius));
    EXPECT_EQ(nameOffset, offsets[1]);
    EXPECT_EQ(value, 1000 + offsets[1]);
    EXPECT_LT(radius, 100);
    EXPECT_EQ(found, a.get());

    // A name text cut by the given size is refused.
    radius = 5000;
    EXPECT_FALSE(fileB->HitLabelledObject(kX, kY, 2, 1, value, nameOffset, names.data(), offsets[0] + 2,
                                          found, radius));

    // The layer asks both files; the first country's object is found
    // whatever the second answers.
    CMapLayer layer(300);
    ASSERT_TRUE(layer.OpenForCountry(a.get()));
    ASSERT_TRUE(layer.OpenForCountry(b.get()));
    EXPECT_EQ(layer.LoadAllCells(), 2);
    radius = 5000;
    found = nullptr;
    EXPECT_TRUE(layer.HitLabelledObject(kX, kY, 2, 1, value, nameOffset, names.data(),
                                        static_cast<int>(names.size()), found, radius));
    EXPECT_EQ(found, a.get());
    EXPECT_EQ(nameOffset, offsets[1]);

    // HitShape through the layer: points contain nothing.
    EXPECT_FALSE(layer.HitShape(kX, kY, 2, value, found));
    const RoadSegment* segment = nullptr;
    float distance = 1e6f;
    EXPECT_FALSE(layer.NearestRoad(kX, kY, segment, found, distance));
}

} // namespace
