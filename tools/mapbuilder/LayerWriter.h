#pragma once
// Writes layer members "%05ld.mln": the layer header and block table, each
// block's header and cell table over its grid, and each cell's typed columns.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mapbuilder {

struct LinkSpec {
    int32_t layerId = 0;
    int32_t block = 0;
    int32_t cell = 0;
    int32_t column = 0;
    int32_t extra = 0;
};

// One column: its links and its typed data. `values` holds the values exactly
// as they are stored in the file.
struct ColumnSpec {
    int32_t type = 0;
    int32_t elementSize = 0;
    int32_t passedOn = 0;
    int32_t count = 0;
    int32_t absent = 0;
    int32_t last = 0;
    std::string values;
    std::vector<LinkSpec> links;
    // Overrides the typed header's byte size when >= 0 (corrupt fixtures).
    int64_t byteSizeOverride = -1;
};

ColumnSpec RawColumn(int32_t type, int32_t count, std::string values, int32_t elementSize = 0);
ColumnSpec AbsentColumn(int32_t type, int32_t count);
ColumnSpec U8Column(const std::vector<uint8_t>& values, int32_t type = 1);
ColumnSpec U16Column(const std::vector<uint16_t>& values, int32_t type = 3);
ColumnSpec I16Column(const std::vector<int16_t>& values, int32_t type = 4);
ColumnSpec I32Column(const std::vector<int32_t>& values, int32_t type = 5);
ColumnSpec I64Column(const std::vector<int64_t>& values, int32_t type = 8);
// Type 11: one fixed-size text field per object (label texts).
ColumnSpec FixedTextColumn(const std::vector<std::string>& texts, int32_t size);
// Type 11 with element size 1: a text pool. It begins with a NUL so that
// offset 0 is "no name"; offsets receives each name's offset in the pool.
ColumnSpec TextPoolColumn(const std::vector<std::string>& names, std::vector<int32_t>* offsets);
// Types 14, 15 and 16: words of 32 bits (and a byte for 16).
ColumnSpec PairColumn(const std::vector<std::array<uint32_t, 2>>& values);
ColumnSpec TripleColumn(const std::vector<std::array<uint32_t, 3>>& values);
struct WordsAndByte {
    uint32_t a = 0;
    uint32_t b = 0;
    uint8_t c = 0;
};
ColumnSpec WordsAndByteColumn(const std::vector<WordsAndByte>& values);

struct CellSpec {
    std::vector<ColumnSpec> columns;
    int32_t objectCount = 0;
    std::array<float, 4> box = {0, 0, 0, 0};
    int32_t labelColumn = -1;
    int32_t nameIndexColumn = -1;
    int32_t shapeColumn = -1;
    int32_t roadColumn = -1;
    int32_t classColumn = -1;
    std::array<int32_t, 3> further = {-1, -1, -1};
};

std::string EncodeColumn(const ColumnSpec& column);
std::string EncodeCell(const CellSpec& cell);

struct BlockSpec {
    bool present = true;
    float minScale = 0;
    float maxScale = 0;
    int32_t loadAll = 0;
    int32_t coordinateMode = 0;
    std::string datum = "WGS84";
    float xmin = 0, ymin = 0, xmax = 1, ymax = 1;
    int32_t cols = 1;
    int32_t rows = 1;
    int32_t margin = 0;
    std::map<int, CellSpec> cells; // by cell index; absent cells are empty

    // The cell holding a point, as the grid numbers cells; -1 outside.
    int CellIndexAt(float x, float y) const;
};

struct LayerSpec {
    int32_t id = 0;
    std::string name;
    std::vector<BlockSpec> blocks;
};

// Offsets of what EncodeLayer wrote, for tests that corrupt a member.
struct LayerLayout {
    std::vector<int64_t> blockOffsets;
    std::vector<std::vector<int64_t>> cellOffsets; // per block, per cell (0 = empty)
};

std::string EncodeLayer(const LayerSpec& layer, LayerLayout* layout = nullptr);

} // namespace mapbuilder
