#pragma once
// The map options page's constant table of 146 rows: groups, items and
// sub-items of layers, labels, outlines and the format's header switches.
#include <cstdint>

struct LayerTableRow {
    int32_t row;        // equal to the row's position
    int32_t level;      // 0 group, 1 item, 2 sub-item
    const char* name;   // Windows-1252, with the leading blanks of its level
    int32_t layerId;
    int32_t classIndex;
    int32_t kind;       // 0 none, 1 visible flag, 2 label flag, 3 contour flag
};

inline constexpr int kLayerRowCount = 146;
extern const LayerTableRow kLayerTable[kLayerRowCount];

class CMapFormat;

// Rows 1 to 8, 10 and 11 stand for a header switch of the format instead of
// a style; null for the other rows.
uint8_t* HeaderSwitchOfRow(CMapFormat& format, int row);
const uint8_t* HeaderSwitchOfRow(const CMapFormat& format, int row);
