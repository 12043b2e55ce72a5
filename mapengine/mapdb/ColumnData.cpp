/*
 * Decodes a column's 28-byte typed header and then its values, choosing the layout by element
 * type. Plain fixed-width values go into one byte array, shape sets into a vector backed by an
 * arena, and road segments into an array whose inner arrays come from the cell's block pool. The
 * light mode keeps shapes lighter and steps over road columns by their byte size. Accessors then
 * locate a row's value by type and stride, and read integers, 32-bit words or pooled texts from
 * it.
 */
#include "mapengine/mapdb/ColumnData.h"

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/RoadSegment.h"

#include <algorithm>
#include <climits>

namespace {

// How far ahead a shape column's bytes are asked for while its sets are read.
constexpr size_t kPrefetchAhead = 1024;

// Bytes one element takes in the file (0: the type stores no values).
int FileSizeOf(int32_t type, int32_t elementSize)
{
    // Type 11 holds fixed-width texts whose width is the header's element size; types 12 and 13
    // and unknown types fall to 0 here and are handled by their own parsers or store nothing.
    switch (type) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: case 7: return 4;
    case 8: case 9: case 10: return 8;
    case 11: return elementSize > 0 ? elementSize : 0;
    case 14: return 8;
    case 15: return 12;
    case 16: return 9;
    default: return 0;
    }
}

constexpr int kRoadFixedBytes = 37;
constexpr int kPoolSlack = 1024;
constexpr int kPoolNextBlock = 65536;
constexpr int kRoadArrays = 4;

// Types 14 to 16 are copied one element at a time because the file packs them into 8, 12 and 9
// bytes, while the structs are laid out with the compiler's alignment; type 16 steps 9 bytes
// through the file but sizeof(ColumnWordsAndByte) bytes through out.
template <class E>
void ReadElements(uint8_t* out, const uint8_t* in, int32_t count, int fileSize)
{
    for (int32_t i = 0; i < count; ++i) {
        E e{};
        e.Read(in + static_cast<size_t>(i) * fileSize);
        std::memcpy(out + static_cast<size_t>(i) * sizeof(E), &e, sizeof(E));
    }
}

} // namespace

int ColumnPair::Read(const uint8_t* data)
{
    std::memcpy(&a, data, 4);
    std::memcpy(&b, data + 4, 4);
    return 8;
}

int ColumnTriple::Read(const uint8_t* data)
{
    std::memcpy(&a, data, 4);
    std::memcpy(&b, data + 4, 4);
    std::memcpy(&c, data + 8, 4);
    return 12;
}

int ColumnWordsAndByte::Read(const uint8_t* data)
{
    std::memcpy(&a, data, 4);
    std::memcpy(&b, data + 4, 4);
    c = data[8];
    return 9;
}

ColumnData::ColumnData() = default;

ColumnData::~ColumnData()
{
    Free();
}

// This is the stride of a row in m_plain, which ValueAt uses; for types 14 to 16 it can exceed the
// file size, for the other plain types it equals it.
int ColumnData::MemorySizeOf(int32_t type, int32_t elementSize)
{
    switch (type) {
    case kColumnShapes: return sizeof(MapShapeSet);
    case kColumnRoads: return sizeof(RoadSegment);
    case 14: return sizeof(ColumnPair);
    case 15: return sizeof(ColumnTriple);
    case 16: return sizeof(ColumnWordsAndByte);
    default: return FileSizeOf(type, elementSize);
    }
}

void ColumnData::Free()
{
    m_plain.reset();
    m_shapes = std::vector<MapShapeSet>();
    m_shapeArena.Clear();
    m_roads.reset();
    m_hasValues = false;
    m_type = 0;
}

int ColumnData::Parse(const uint8_t* data, size_t size, CBlockPool& pool)
{
    return ParseWith(data, size, &pool, false);
}

int ColumnData::ParseLight(const uint8_t* data, size_t size)
{
    return ParseWith(data, size, nullptr, true);
}

int ColumnData::ParseWith(const uint8_t* data, size_t size, CBlockPool* pool, bool light)
{
    Free();
    ByteReader in(data, size);
    int32_t type = 0;
    if (!in.Get(m_byteSize) || !in.Get(type) || !in.Get(m_elementSize) || !in.Get(m_passedOn)
        || !in.Get(m_count) || !in.Get(m_absent) || !in.Get(m_last))
        return 0;
    m_type = type;
    // A column marked absent has no values: only the header is consumed and m_hasValues stays
    // false.
    if (m_absent)
        return kHeaderSize;
    if (m_count < 0) {
        Free();
        return 0;
    }
    const uint8_t* values = in.Here();
    size_t left = in.Remaining();
    int used = 0;
    if (type == kColumnShapes) {
        used = ParseShapes(values, left, light);
    } else if (type == kColumnRoads) {
        if (!light)
            used = ParseRoads(values, left, *pool);
        else if (m_byteSize >= 0 && static_cast<size_t>(m_byteSize) <= left)
            used = m_byteSize; // skipped whole, so that the next column is found
        else
            used = -1;
    } else if (int fileSize = FileSizeOf(type, m_elementSize); fileSize > 0) {
        used = ParsePlain(values, left, fileSize);
    } else if (type == 11 && m_count > 0) {
        used = -1; // texts of no size
    }
    // Every failure empties the column before 0 is returned, so a caller never sees half-read
    // values.
    if (used < 0) {
        Free();
        return 0;
    }
    return kHeaderSize + used;
}

int ColumnData::ParsePlain(const uint8_t* data, size_t size, int fileSize)
{
    // Comparing the count with size / fileSize rather than count × fileSize with size keeps the
    // test from overflowing; size 100 and fileSize 8 allow at most 12 rows.
    if (static_cast<size_t>(m_count) > size / static_cast<size_t>(fileSize))
        return -1;
    size_t memory = static_cast<size_t>(m_count) * static_cast<size_t>(MemorySize());
    // At least one byte is allocated so that m_plain is non-null even when there are no rows.
    m_plain.reset(new uint8_t[memory ? memory : 1]);
    if (m_type == 14)
        ReadElements<ColumnPair>(m_plain.get(), data, m_count, fileSize);
    else if (m_type == 15)
        ReadElements<ColumnTriple>(m_plain.get(), data, m_count, fileSize);
    else if (m_type == 16)
        ReadElements<ColumnWordsAndByte>(m_plain.get(), data, m_count, fileSize);
    else if (memory)
        std::memcpy(m_plain.get(), data, memory);
    m_hasValues = true;
    return m_count * fileSize;
}

int ColumnData::ParseShapes(const uint8_t* data, size_t size, bool light)
{
    if (static_cast<size_t>(m_count) > size) // a set takes at least its count byte
        return -1;
    // Reserving the full count means emplace_back never reallocates, so each set stays at the
    // address it was parsed at.
    m_shapes.reserve(static_cast<size_t>(m_count));
    size_t pos = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        MapShapeSet& set = m_shapes.emplace_back();
        // Bytes a little ahead are asked for now: each set's first byte
        // otherwise waits on memory.
        if (size - pos > kPrefetchAhead)
            __builtin_prefetch(data + pos + kPrefetchAhead);
        int n = set.Parse(data + pos, size - pos, light, m_shapeArena);
        if (n < 0)
            return -1;
        pos += static_cast<size_t>(n);
    }
    m_hasValues = true;
    return static_cast<int>(pos);
}

// The pool's first block is sized from the column's byte size so that the
// whole column usually fits in it, with room for the alignment the pool keeps
// for each of a segment's arrays. The byte size is trusted only up to the
// bytes that exist.
int ColumnData::ParseRoads(const uint8_t* data, size_t size, CBlockPool& pool)
{
    // Each segment needs at least 37 bytes, so more rows than size / 37 cannot fit.
    if (static_cast<size_t>(m_count) > size / kRoadFixedBytes)
        return -1;
    // A cell holds one road column: opening the pool again would free the
    // arrays an earlier road column of the same (damaged) cell points into.
    if (pool.BlockStart(0))
        return -1;
    int64_t byteSize = std::clamp<int64_t>(m_byteSize, 0, static_cast<int64_t>(size));
    // Example: byte size 10000 and 100 segments give 10000 − 3700 + 1024 + 400 × (kAlignment − 1)
    // bytes for the first block: the bytes beyond each segment's fixed part, slack, and worst-case
    // padding for its four arrays.
    int64_t first = byteSize - int64_t{kRoadFixedBytes} * m_count + kPoolSlack
        + int64_t{m_count} * kRoadArrays * static_cast<int64_t>(CBlockPool::kAlignment - 1);
    // A negative or tiny estimate still gets 1024 bytes, and the upper bound keeps the cast to int
    // from overflowing.
    first = std::clamp<int64_t>(first, kPoolSlack, INT_MAX / 2);
    if (!pool.Init(static_cast<int>(first), kPoolNextBlock))
        return -1;
    m_roads = std::make_unique<RoadSegment[]>(static_cast<size_t>(m_count));
    size_t pos = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        int n = m_roads[static_cast<size_t>(i)].Read(data + pos, size - pos, pool);
        if (n < 0)
            return -1;
        pos += static_cast<size_t>(n);
    }
    m_hasValues = true;
    return static_cast<int>(pos);
}

const void* ColumnData::ValueAt(int row) const
{
    // Shapes and roads index their own containers; every other type steps MemorySize bytes through
    // m_plain.
    if (!m_hasValues || row < 0 || row >= m_count)
        return nullptr;
    if (m_type == kColumnShapes)
        return &m_shapes[static_cast<size_t>(row)];
    if (m_type == kColumnRoads)
        return &m_roads[static_cast<size_t>(row)];
    if (!m_plain || MemorySize() == 0)
        return nullptr;
    return m_plain.get() + static_cast<size_t>(row) * static_cast<size_t>(MemorySize());
}

const MapShapeSet* ColumnData::ShapeSet(int row) const
{
    return m_type == kColumnShapes ? static_cast<const MapShapeSet*>(ValueAt(row)) : nullptr;
}

const RoadSegment* ColumnData::Road(int row) const
{
    return m_type == kColumnRoads ? static_cast<const RoadSegment*>(ValueAt(row)) : nullptr;
}

bool ColumnData::IntegerAt(int row, int64_t& out) const
{
    const void* p = nullptr;
    switch (m_type) {
    // Only these integer types are accepted; each value is widened to 64 bits with its own
    // signedness, so type 1 gives 0 to 255 and type 4 gives −32768 to 32767.
    case 1: case 3: case 4: case 5: case 6: p = ValueAt(row); break;
    default: return false;
    }
    if (!p)
        return false;
    switch (m_type) {
    case 1: out = LoadValue<uint8_t>(p); break;
    case 3: out = LoadValue<uint16_t>(p); break;
    case 4: out = LoadValue<int16_t>(p); break;
    default: out = LoadValue<int32_t>(p); break;
    }
    return true;
}

bool ColumnData::Word32At(int row, int32_t& out) const
{
    // The size test admits types 5 to 10, texts at least 4 bytes wide and types 14 to 16, whose
    // word is the struct's first field a.
    if (m_type == kColumnShapes || m_type == kColumnRoads || MemorySize() < 4)
        return false;
    const void* p = ValueAt(row);
    if (!p)
        return false;
    out = LoadValue<int32_t>(p);
    return true;
}

const char* ColumnData::PoolText(int64_t offset) const
{
    if (m_type != 11 || !m_hasValues || !m_plain || m_elementSize <= 0 || offset < 0
        || offset >= m_count)
        return nullptr;
    // The NUL is searched from the text to the pool's end, so a text may run over later elements;
    // element size 1, 10 rows and offset 3 search the last 7 bytes.
    size_t extent = static_cast<size_t>(m_count) * static_cast<size_t>(m_elementSize);
    size_t at = static_cast<size_t>(offset) * static_cast<size_t>(m_elementSize);
    const char* text = reinterpret_cast<const char*>(m_plain.get()) + at;
    return std::memchr(text, '\0', extent - at) ? text : nullptr;
}
