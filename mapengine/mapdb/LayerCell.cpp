#include "mapengine/mapdb/LayerCell.h"

#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/GrpPackage.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"

#include <algorithm>

void CLayerCell::SetLocation(int size, int offset)
{
    Unload();
    m_size = size;
    m_offset = offset;
}

int CLayerCell::Load(CGrpPackage& package)
{
    return LoadWith(package, false);
}

int CLayerCell::LoadLight(CGrpPackage& package)
{
    return LoadWith(package, true);
}

// One parse of the whole cell (which copies what it keeps) out of the
// package's mapping, or else out of one read into its read buffer. The cell
// must lie whole in the layer's member: a damaged size grows no buffer.
int CLayerCell::LoadWith(CGrpPackage& package, bool light)
{
    if (IsEmpty())
        return 0;
    if (m_loaded)
        return m_size;
    if (!package.InMember(m_offset, m_size))
        return 0;
    const size_t size = static_cast<size_t>(m_size);
    const uint8_t* data = package.MappedAt(m_offset, m_size);
    if (!data) {
        uint8_t* buffer = package.ReadBuffer(size);
        if (!buffer || !package.ReadAt(m_offset, buffer, m_size))
            return 0;
        data = buffer;
    }
    return light ? ParseLight(data, size) : Parse(data, size);
}

int CLayerCell::Parse(const uint8_t* data, size_t size)
{
    return ParseWith(data, size, false);
}

int CLayerCell::ParseLight(const uint8_t* data, size_t size)
{
    return ParseWith(data, size, true);
}

int CLayerCell::ParseWith(const uint8_t* data, size_t size, bool light)
{
    Unload();
    ByteReader in(data, size);
    int32_t columns = 0;
    if (!in.Get(columns) || !in.Get(m_objectCount) || !in.Bytes(m_box, sizeof m_box)
        || !in.Get(m_labelColumn) || !in.Get(m_nameIndexColumn) || !in.Get(m_shapeColumn)
        || !in.Get(m_roadColumn) || !in.Get(m_classColumn) || !in.Bytes(m_further, sizeof m_further)
        || columns < 0 || static_cast<size_t>(columns) > in.Remaining() / CCellColumn::kMinSize) {
        Unload();
        return 0;
    }
    m_columns = std::make_unique<CCellColumn[]>(static_cast<size_t>(columns));
    m_columnCount = columns;
    for (int32_t i = 0; i < columns; ++i) {
        CCellColumn& column = m_columns[static_cast<size_t>(i)];
        int used = light ? column.ParseLight(in.Here(), in.Remaining())
                         : column.Parse(in.Here(), in.Remaining(), m_pool);
        // Every pass over the rows (drawing, hit tests) runs to a column's
        // count. An object takes at least one byte of its cell, so a count
        // beyond the cell's bytes is damage, even on a column whose values
        // are absent and so checked against nothing else.
        if (used <= 0 || static_cast<int64_t>(column.Data().Count()) > static_cast<int64_t>(size)) {
            Unload();
            return 0;
        }
        in.Skip(static_cast<size_t>(used));
    }
    m_loaded = true;
    return static_cast<int>(in.Pos());
}

// The columns go before the pool that holds their road segments' arrays.
void CLayerCell::Unload()
{
    m_columns.reset();
    if (m_pool.BlockStart(0)) // most cells never held roads
        m_pool.FreeAll();
    m_loaded = false;
    m_columnCount = 0;
    m_objectCount = 0;
    m_labelColumn = m_nameIndexColumn = m_shapeColumn = m_roadColumn = m_classColumn = -1;
}

const CCellColumn* CLayerCell::GetColumnPtr(int column) const
{
    return (column >= 0 && column < m_columnCount) ? &m_columns[static_cast<size_t>(column)] : nullptr;
}

void CLayerCell::GetColumn(ColumnRef& out, int column, int row) const
{
    out.Clear();
    if (const CCellColumn* c = GetColumnPtr(column))
        c->GetRef(out, row);
}

const ColumnData* CLayerCell::RoleData(int32_t index, int32_t type) const
{
    const CCellColumn* c = m_loaded ? GetColumnPtr(index) : nullptr;
    if (!c || !c->IsParsed() || (type >= 0 && c->Data().Type() != type))
        return nullptr;
    return &c->Data();
}

bool CLayerCell::HitShape(float x, float y, int column, int& value) const
{
    const ColumnData* shapes = ShapeData();
    if (!shapes)
        return false;
    for (int row = 0; row < shapes->Count(); ++row) {
        const MapShapeSet* set = shapes->ShapeSet(row);
        if (!set || !set->Contains(x, y))
            continue;
        const CCellColumn* values = GetColumnPtr(column);
        int32_t v = 0;
        if (!values || !values->Data().Word32At(row, v))
            return false;
        value = v;
        return true;
    }
    return false;
}

// Only segments whose end-point box, grown by its own size and 15 % of its
// larger side, holds the point are measured.
bool CLayerCell::NearestRoad(float x, float y, const RoadSegment*& segment, float& distance) const
{
    const ColumnData* roads = RoadData();
    if (!roads)
        return false;
    bool found = false;
    for (int row = 0; row < roads->Count(); ++row) {
        const RoadSegment* s = roads->Road(row);
        if (!s || s->pointCount < 2 || !s->points)
            continue;
        CGeoBox box;
        s->GetExtent(box, false);
        float w = box.Width();
        float h = box.Height();
        float m = 0.15f * std::max(w, h);
        if (x < box.xmin - (w + m) || x > box.xmax + (w + m) || y < box.ymin - (h + m)
            || y > box.ymax + (h + m))
            continue;
        float nearX, nearY, fraction, length;
        bool atVertex, rightSide;
        double d = NearestPointOnPolyline(x, y, s->X(), s->Y(), s->pointCount, nearX, nearY, fraction,
                                          atVertex, length, rightSide);
        if (d < distance) {
            distance = static_cast<float>(d);
            segment = s;
            found = true;
        }
    }
    return found;
}

// A name offset is taken only when it points at a non-empty text that ends
// inside the names given.
bool CLayerCell::HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value,
                                   int& nameOffset, const char* names, int namesSize,
                                   float& radius) const
{
    const ColumnData* shapes = ShapeData();
    const CCellColumn* nameCol = GetColumnPtr(nameColumn);
    if (!shapes || !nameCol || !names || namesSize <= 0)
        return false;
    const CCellColumn* valueCol = GetColumnPtr(valueColumn);
    bool found = false;
    for (int row = 0; row < shapes->Count(); ++row) {
        int64_t offset = 0;
        if (!nameCol->Data().IntegerAt(row, offset) || offset == -1)
            continue;
        if (offset < 0 || offset >= namesSize || names[offset] == '\0'
            || !std::memchr(names + offset, '\0', static_cast<size_t>(namesSize - offset)))
            continue;
        const MapShapeSet* set = shapes->ShapeSet(row);
        if (!set || !set->IsNear(x, y, radius))
            continue;
        int64_t v = 0;
        if (valueCol && valueCol->Data().IntegerAt(row, v))
            value = static_cast<int>(v);
        nameOffset = static_cast<int>(offset);
        found = true;
    }
    return found;
}
