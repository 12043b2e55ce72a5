#pragma once
// The typed values of one column: a 28-byte typed header and an array whose
// element type decides its layout in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mapengine/mapdb/ShapeArena.h"

class CBlockPool;
class MapShapeSet;
class RoadSegment;

// Elements of types 14, 15 and 16.
struct ColumnPair {
    uint32_t a, b;
    int Read(const uint8_t* data);
};
struct ColumnTriple {
    uint32_t a, b, c;
    int Read(const uint8_t* data);
};
struct ColumnWordsAndByte {
    uint32_t a, b;
    uint8_t c;
    int Read(const uint8_t* data);
};

enum ColumnType : int32_t {
    kColumnShapes = 12,
    kColumnRoads = 13,
};

class ColumnData {
public:
    static constexpr int kHeaderSize = 28;

    ColumnData();
    ~ColumnData();
    ColumnData(const ColumnData&) = delete;
    ColumnData& operator=(const ColumnData&) = delete;

    // The bytes consumed (28 plus the values read), or 0 when the column does
    // not fit in size bytes or its counts are impossible; the column is then
    // empty. Road segments take their arrays from the cell's pool.
    int Parse(const uint8_t* data, size_t size, CBlockPool& pool);
    // Shape sets kept as anchors; road columns skipped by their byte size.
    int ParseLight(const uint8_t* data, size_t size);
    void Free();

    int32_t ByteSize() const { return m_byteSize; }
    int32_t Type() const { return m_type; }
    int32_t ElementSize() const { return m_elementSize; }
    int32_t PassedOn() const { return m_passedOn; }
    int32_t Count() const { return m_count; }
    int32_t Absent() const { return m_absent; }
    int32_t Last() const { return m_last; }

    // Bytes one value takes in memory (0 for the types without values).
    int MemorySize() const { return MemorySizeOf(m_type, m_elementSize); }
    static int MemorySizeOf(int32_t type, int32_t elementSize);
    // The address of a row's value, null when the column holds none there.
    const void* ValueAt(int row) const;
    const MapShapeSet* ShapeSet(int row) const;
    const RoadSegment* Road(int row) const;
    // Integer value of a row for the integer types 1, 3, 4, 5 and 6 (4 read
    // as signed 16-bit); false for another type or a row without value.
    bool IntegerAt(int row, int64_t& out) const;
    // The first 32 bits of a row's value, for the types whose values are plain
    // and at least 32 bits wide; false otherwise.
    bool Word32At(int row, int32_t& out) const;
    // The NUL-terminated text at offset (in elements) of a text pool (a
    // type-11 column); null when the offset or the text runs outside the pool.
    const char* PoolText(int64_t offset) const;

private:
    int ParseWith(const uint8_t* data, size_t size, CBlockPool* pool, bool light);
    int ParsePlain(const uint8_t* data, size_t size, int fileSize);
    int ParseShapes(const uint8_t* data, size_t size, bool light);
    int ParseRoads(const uint8_t* data, size_t size, CBlockPool& pool);

    int32_t m_byteSize = 0;
    int32_t m_type = 0;
    int32_t m_elementSize = 0;
    int32_t m_passedOn = 0;
    int32_t m_count = 0;
    int32_t m_absent = 0;
    int32_t m_last = 0;

    std::unique_ptr<uint8_t[]> m_plain; // types 1-11 and 14-16
    ShapeArena m_shapeArena; // the blocks of m_shapes, freed after them
    std::vector<MapShapeSet> m_shapes; // each made just before it is read, while its line is hot
    std::unique_ptr<RoadSegment[]> m_roads; // arrays in the cell's pool
    bool m_hasValues = false;
};
