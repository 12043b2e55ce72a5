/*
 * Turns layer, block, cell and column descriptions into the bytes of a layer member. Column
 * builders pack typed values into a ColumnSpec, EncodeColumn puts its links and a typed header
 * before them, and EncodeCell puts the cell header before its columns. EncodeLayer reserves the
 * block table and each block's cell table as zeros, then patches in sizes and offsets once the
 * data after them has been appended.
 */
#include "tools/mapbuilder/LayerWriter.h"

#include "tools/mapbuilder/ByteWriter.h"

#include <cmath>

namespace mapbuilder {

namespace {

// Element size is sizeof(T) and count is the number of values; three int16 values give count 3,
// element size 2 and six bytes.
template <class T>
ColumnSpec ArrayColumn(const std::vector<T>& values, int32_t type)
{
    ByteWriter out;
    for (T v : values)
        out.Put(v);
    return RawColumn(type, static_cast<int32_t>(values.size()), out.Take(), sizeof(T));
}

} // namespace

ColumnSpec RawColumn(int32_t type, int32_t count, std::string values, int32_t elementSize)
{
    ColumnSpec c;
    c.type = type;
    c.count = count;
    c.elementSize = elementSize;
    c.values = std::move(values);
    return c;
}

// Keeps the object count but no bytes, so EncodeColumn writes only the header, with a byte size of
// 0, and skips any values.
ColumnSpec AbsentColumn(int32_t type, int32_t count)
{
    ColumnSpec c = RawColumn(type, count, {});
    c.absent = 1;
    return c;
}

ColumnSpec U8Column(const std::vector<uint8_t>& values, int32_t type) { return ArrayColumn(values, type); }
ColumnSpec U16Column(const std::vector<uint16_t>& values, int32_t type) { return ArrayColumn(values, type); }
ColumnSpec I16Column(const std::vector<int16_t>& values, int32_t type) { return ArrayColumn(values, type); }
ColumnSpec I32Column(const std::vector<int32_t>& values, int32_t type) { return ArrayColumn(values, type); }
ColumnSpec I64Column(const std::vector<int64_t>& values, int32_t type) { return ArrayColumn(values, type); }

ColumnSpec FixedTextColumn(const std::vector<std::string>& texts, int32_t size)
{
    ByteWriter out;
    for (const std::string& t : texts)
        out.Text(t, static_cast<size_t>(size));
    return RawColumn(11, static_cast<int32_t>(texts.size()), out.Take(), size);
}

// Count is the pool's byte length, not the number of names: names A and BC give the pool NUL A NUL
// B C NUL, offsets 1 and 3, and count 6. Offsets are appended to what the vector already holds.
ColumnSpec TextPoolColumn(const std::vector<std::string>& names, std::vector<int32_t>* offsets)
{
    std::string pool(1, '\0');
    for (const std::string& name : names) {
        if (offsets)
            offsets->push_back(static_cast<int32_t>(pool.size()));
        pool += name;
        pool += '\0';
    }
    int32_t count = static_cast<int32_t>(pool.size());
    return RawColumn(11, count, std::move(pool), 1);
}

ColumnSpec PairColumn(const std::vector<std::array<uint32_t, 2>>& values)
{
    ByteWriter out;
    for (const auto& v : values)
        out.U32(v[0]).U32(v[1]);
    return RawColumn(14, static_cast<int32_t>(values.size()), out.Take(), 8);
}

ColumnSpec TripleColumn(const std::vector<std::array<uint32_t, 3>>& values)
{
    ByteWriter out;
    for (const auto& v : values)
        out.U32(v[0]).U32(v[1]).U32(v[2]);
    return RawColumn(15, static_cast<int32_t>(values.size()), out.Take(), 12);
}

ColumnSpec WordsAndByteColumn(const std::vector<WordsAndByte>& values)
{
    ByteWriter out;
    for (const auto& v : values)
        out.U32(v.a).U32(v.b).U8(v.c);
    return RawColumn(16, static_cast<int32_t>(values.size()), out.Take(), 9);
}

std::string EncodeColumn(const ColumnSpec& c)
{
    ByteWriter out;
    // The column begins with 40 zero bytes, then the link count and a zero word, then 20 bytes per
    // link.
    out.Zeros(40).I32(static_cast<int32_t>(c.links.size())).I32(0);
    for (const LinkSpec& l : c.links)
        out.I32(l.layerId).I32(l.block).I32(l.cell).I32(l.column).I32(l.extra);
    int64_t byteSize = c.byteSizeOverride >= 0 ? c.byteSizeOverride : static_cast<int64_t>(c.values.size());
    out.I32(static_cast<int32_t>(byteSize)).I32(c.type).I32(c.elementSize).I32(c.passedOn);
    out.I32(c.count).I32(c.absent).I32(c.last);
    if (!c.absent)
        out.Raw(c.values);
    return out.Take();
}

std::string EncodeCell(const CellSpec& cell)
{
    ByteWriter out;
    // Cell header: column count, object count, four box floats and eight column indexes, 56 bytes
    // before the first column.
    out.I32(static_cast<int32_t>(cell.columns.size())).I32(cell.objectCount);
    for (float f : cell.box)
        out.F32(f);
    out.I32(cell.labelColumn).I32(cell.nameIndexColumn).I32(cell.shapeColumn);
    out.I32(cell.roadColumn).I32(cell.classColumn);
    for (int32_t f : cell.further)
        out.I32(f);
    for (const ColumnSpec& c : cell.columns)
        out.Raw(EncodeColumn(c));
    return out.Take();
}

// Cells are numbered row by row from (xmin, ymin): with x and y over 0 to 10 and a 2 by 2 grid, w
// and h are 5 and point (7, 3) is column 1, row 0, index 1. Upper edges are outside: x = 10 gives
// column 2 and so -1.
int BlockSpec::CellIndexAt(float x, float y) const
{
    double w = (static_cast<double>(xmax) - xmin) / cols;
    double h = (static_cast<double>(ymax) - ymin) / rows;
    if (cols <= 0 || rows <= 0 || !(w > 0) || !(h > 0))
        return -1;
    double col = std::floor((x - xmin) / w);
    double row = std::floor((y - ymin) / h);
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        return -1;
    return static_cast<int>(col) + static_cast<int>(row) * cols;
}

std::string EncodeLayer(const LayerSpec& layer, LayerLayout* layout)
{
    ByteWriter out;
    int32_t n = static_cast<int32_t>(layer.blocks.size());
    // Layer header: the magic, the id, a 256-byte name and the block count, then one presence word
    // per block; absent blocks keep block-table offset 0.
    out.Raw(std::string("MLN\0", 4)).I32(layer.id).Text(layer.name, 256).I32(n);
    for (const BlockSpec& b : layer.blocks)
        out.I32(b.present ? 1 : 0);
    size_t blockTable = out.Size();
    out.Zeros(4 * static_cast<size_t>(n));
    LayerLayout local;
    for (int32_t i = 0; i < n; ++i) {
        const BlockSpec& b = layer.blocks[static_cast<size_t>(i)];
        local.blockOffsets.push_back(b.present ? static_cast<int64_t>(out.Size()) : 0);
        local.cellOffsets.emplace_back();
        if (!b.present)
            continue;
        out.PatchI32(blockTable + 4 * static_cast<size_t>(i), static_cast<int32_t>(out.Size()));
        int32_t count = b.cols * b.rows;
        out.F32(b.minScale).F32(b.maxScale).I32(b.loadAll).I32(b.coordinateMode).Text(b.datum, 16);
        out.F32(b.xmin).F32(b.ymin).F32(b.xmax).F32(b.ymax);
        out.I32(b.cols).I32(b.rows).I32(count).I32(b.margin);
        // The cell table holds count sizes then count offsets: a 2 by 2 grid reserves 32 bytes,
        // and cell 3's size goes at sizes + 12, its offset at sizes + 28.
        size_t sizes = out.Size();
        out.Zeros(8 * static_cast<size_t>(count));
        std::vector<int64_t>& offsets = local.cellOffsets.back();
        offsets.assign(static_cast<size_t>(count), 0);
        for (const auto& [index, cell] : b.cells) {
            // Map keys outside the grid are skipped without error.
            if (index < 0 || index >= count)
                continue;
            std::string bytes = EncodeCell(cell);
            size_t at = static_cast<size_t>(index);
            offsets[at] = static_cast<int64_t>(out.Size());
            out.PatchI32(sizes + 4 * at, static_cast<int32_t>(bytes.size()));
            // Patched before Raw so the offset is the cell's first byte.
            out.PatchI32(sizes + 4 * (static_cast<size_t>(count) + at), static_cast<int32_t>(out.Size()));
            out.Raw(bytes);
        }
    }
    if (layout)
        *layout = std::move(local);
    return out.Take();
}

} // namespace mapbuilder
