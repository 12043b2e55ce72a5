// Shape sets and road segments inside a cell: written with the builder's
// column writers, read back through the cell and queried as the map view and
// the road drawing do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

using namespace mapbuilder;

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

ShapeSpec Square(float x0, float y0, float side, uint8_t type = ShapeType::Fill)
{
    return ShapeSpec::Polyline(type, {x0, x0 + side, x0 + side, x0},
                               {y0, y0, y0 + side, y0 + side});
}

RoadSpec Road(int id, float x0, float y0, float x1, float y1, std::vector<RoadNameRef> names)
{
    RoadSpec r;
    r.id = id;
    r.classByte = 0x40;
    r.flags = RoadFlag::Cars | RoadFlag::Paved;
    r.firstRangeStart = 1;
    r.firstRangeEnd = 41;
    r.x = {x0, (x0 + x1) / 2, x1};
    r.y = {y0, (y0 + y1) / 2 + 0.0001f, y1};
    r.levels = {0, 1, 0};
    r.turnValues = {id};
    r.turnWords = {1};
    r.names = std::move(names);
    return r;
}

// Columns: 0 shapes, 1 values, 2 roads, 3 street-type words, 4 street names.
CellSpec ObjectCell(std::vector<int32_t>& nameOffsets)
{
    CellSpec cell;
    cell.objectCount = 3;
    ShapeSpec unknown;
    unknown.type = 30;
    ColumnSpec namePool = TextPoolColumn({"HUGO", "6"}, &nameOffsets);
    // Name ids are offsets in the name pool, counted in its one-byte elements.
    const int32_t hugo = nameOffsets[0], six = nameOffsets[1];
    cell.columns = {
        ShapeColumn({{Square(2.0f, 48.0f, 0.1f)},
                     {unknown, Square(2.2f, 48.0f, 0.1f, ShapeType::FillExtent)},
                     {ShapeSpec::Point(2.5f, 48.5f)}}),
        I32Column({100, 200, 300}),
        RoadColumn({Road(1, 2.0f, 48.0f, 2.01f, 48.0f, {{hugo, 1, 0}}),
                    Road(2, 2.0f, 48.02f, 2.01f, 48.02f, {{six, 2, 0x4001}, {hugo, 1, 1}}),
                    Road(3, 2.0f, 48.04f, 2.01f, 48.04f, {})}),
        FixedTextColumn({"", "RUE", "A"}, 8),
        namePool,
    };
    cell.shapeColumn = 0;
    cell.roadColumn = 2;
    return cell;
}

RoadNamePool PoolOf(const CLayerCell& cell, int column)
{
    const ColumnData& data = cell.GetColumnPtr(column)->Data();
    return {static_cast<const char*>(data.ValueAt(0)),
            size_t(data.Count()) * size_t(data.ElementSize()), data.ElementSize()};
}

} // namespace

// A damaged cell with a second road column is refused whole: both columns'
// segments would take their arrays from the cell's one pool.
TEST(CellObjects, ASecondRoadColumnLeavesTheCellUnloaded)
{
    std::vector<int32_t> offsets;
    CellSpec spec = ObjectCell(offsets);
    spec.columns.push_back(RoadColumn({Road(4, 2.0f, 48.06f, 2.01f, 48.06f, {})}));
    const std::string bytes = EncodeCell(spec);
    CLayerCell cell;
    EXPECT_EQ(cell.Parse(Bytes(bytes), bytes.size()), 0);
    EXPECT_FALSE(cell.IsLoaded());
    // The same cell read again after a good one: the pool is opened afresh.
    const std::string good = EncodeCell(ObjectCell(offsets));
    ASSERT_EQ(cell.Parse(Bytes(good), good.size()), int(good.size()));
    ASSERT_EQ(cell.Parse(Bytes(good), good.size()), int(good.size()));
    EXPECT_EQ(cell.RoadData()->Road(2)->id, 3);
}

TEST(CellObjects, ShapesAndRoadsReadBackThroughTheCell)
{
    std::vector<int32_t> offsets;
    const std::string bytes = EncodeCell(ObjectCell(offsets));
    CLayerCell cell;
    ASSERT_EQ(cell.Parse(Bytes(bytes), bytes.size()), int(bytes.size()));

    // Shapes: the object under the point gives its value.
    int value = 0;
    EXPECT_TRUE(cell.HitShape(2.05f, 48.05f, 1, value));
    EXPECT_EQ(value, 100);
    EXPECT_TRUE(cell.HitShape(2.25f, 48.05f, 1, value));
    EXPECT_EQ(value, 200);
    EXPECT_FALSE(cell.HitShape(2.15f, 48.05f, 1, value));
    const MapShapeSet* second = cell.ShapeData()->ShapeSet(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Count(), 2);
    EXPECT_EQ(second->Shape(0), nullptr);

    // Roads: every field and array, the nearest one, and its names.
    const RoadSegment* road = cell.RoadData()->Road(1);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->id, 2);
    EXPECT_EQ(road->pointCount, 3);
    EXPECT_TRUE(road->HasLevels());
    EXPECT_EQ(road->TurnValue(0), 2);
    const RoadSegment* nearest = nullptr;
    float distance = 1e9f;
    ASSERT_TRUE(cell.NearestRoad(2.005f, 48.019f, nearest, distance));
    EXPECT_EQ(nearest, road);

    RoadNameRef name, number, exit;
    bool wantName = true, wantNumber = true, wantExit = true;
    road->PickNames(name, wantName, number, wantNumber, exit, wantExit);
    ASSERT_TRUE(wantName && wantNumber);
    EXPECT_FALSE(wantExit);
    const RoadNamePool types = PoolOf(cell, 3), names = PoolOf(cell, 4);
    std::string text;
    ASSERT_TRUE(RoadSegment::FormatName(text, name, types, names));
    EXPECT_EQ(text, "RUE HUGO");
    ASSERT_TRUE(RoadSegment::FormatName(text, number, types, names));
    EXPECT_EQ(text, "A 6");

    // The light parse keeps anchors and passes over the roads by their size.
    CLayerCell light;
    ASSERT_EQ(light.ParseLight(Bytes(bytes), bytes.size()), int(bytes.size()));
    const MapShapeSet* anchors = light.ShapeData()->ShapeSet(0);
    ASSERT_NE(anchors, nullptr);
    EXPECT_EQ(anchors->Shape(0)->Type(), ShapeType::Point);
    EXPECT_TRUE(!light.RoadData() || !light.RoadData()->Road(0));
    EXPECT_EQ(light.GetColumnPtr(4)->Data().PoolText(offsets[1]), std::string("6"));
}
