#pragma once
// One cell of a block's grid: the objects of a layer in one tile, stored
// column by column, loaded in one read and parsed into typed arrays.
#include "mapengine/foundation/BlockPool.h"
#include "mapengine/mapdb/CellColumn.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CGrpPackage;
class RoadSegment;
struct MapDrawContext;

class CLayerCell {
public:
    static constexpr int kHeaderSize = 56;

    CLayerCell() = default;
    CLayerCell(const CLayerCell&) = delete;
    CLayerCell& operator=(const CLayerCell&) = delete;
    ~CLayerCell() { Unload(); }

    void SetLocation(int size, int offset);
    int GetSize() const { return m_size; }
    int GetOffset() const { return m_offset; }
    bool IsEmpty() const { return m_size <= 0 || m_offset <= 0; }

    // The bytes parsed, the size when already loaded, 0 for an empty cell or
    // one that could not be read or parsed (it then stays not loaded).
    int Load(CGrpPackage& package);
    int LoadLight(CGrpPackage& package);
    // Parse a cell record of size bytes in memory; 0 when it is not a whole
    // cell (nothing is kept).
    int Parse(const uint8_t* data, size_t size);
    int ParseLight(const uint8_t* data, size_t size);
    void Unload();

    bool IsLoaded() const { return m_loaded; }
    int GetColumnCount() const { return m_columnCount; }
    int GetObjectCount() const { return m_objectCount; }
    const CCellColumn* GetColumnPtr(int column) const;
    void GetColumn(ColumnRef& out, int column, int row) const;

    // Role indexes as stored (-1 = none).
    int32_t LabelColumnIndex() const { return m_labelColumn; }
    int32_t NameIndexColumnIndex() const { return m_nameIndexColumn; }
    int32_t ShapeColumnIndex() const { return m_shapeColumn; }
    int32_t RoadColumnIndex() const { return m_roadColumn; }
    int32_t ClassColumnIndex() const { return m_classColumn; }
    // The role's column when it exists and holds the role's type: shape sets,
    // road segments, class bytes (type 1), fixed texts (type 11).
    const ColumnData* ShapeData() const { return RoleData(m_shapeColumn, 12); }
    const ColumnData* RoadData() const { return RoleData(m_roadColumn, 13); }
    const ColumnData* ClassData() const { return RoleData(m_classColumn, 1); }
    const ColumnData* LabelData() const { return RoleData(m_labelColumn, 11); }
    const ColumnData* NameIndexData() const { return RoleData(m_nameIndexColumn, -1); }

    // Draws the objects through the layer's styles (the map engine defines it).
    void Draw(MapDrawContext& ctx) const;

    bool HitShape(float x, float y, int column, int& value) const;
    bool NearestRoad(float x, float y, const RoadSegment*& segment, float& distance) const;
    // names is the text of namesSize bytes in which the name offsets point.
    bool HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value,
                           int& nameOffset, const char* names, int namesSize, float& radius) const;

private:
    int LoadWith(CGrpPackage& package, bool light);
    int ParseWith(const uint8_t* data, size_t size, bool light);
    // type -1 accepts any type.
    const ColumnData* RoleData(int32_t index, int32_t type) const;

    bool m_loaded = false;
    int32_t m_offset = 0;
    int32_t m_size = 0;
    int32_t m_columnCount = 0;
    int32_t m_objectCount = 0;
    float m_box[4] = {};
    int32_t m_labelColumn = -1;
    int32_t m_nameIndexColumn = -1;
    int32_t m_shapeColumn = -1;
    int32_t m_roadColumn = -1;
    int32_t m_classColumn = -1;
    int32_t m_further[3] = {-1, -1, -1};
    std::unique_ptr<CCellColumn[]> m_columns;
    CBlockPool m_pool;
};
