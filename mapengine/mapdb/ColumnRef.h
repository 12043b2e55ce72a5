#pragma once
// The descriptor of one value of a map database column, through which the
// geocoder and the map view read map data.
#include <cstdint>
#include <string>

class CCellColumn;

struct ColumnRef {
    int32_t elementType = 0;
    int32_t elementSize = 0; // the typed header's element size (of a text, for type 11)
    int32_t passedOn = 0;    // the typed header's fourth field, as stored
    int32_t row = 0;
    int32_t rowCount = 0;
    int32_t absent = 0;
    const CCellColumn* column = nullptr;
    std::string layerName;   // filled in by the layer file
    std::string countryName; // filled in by the layer file
    const void* value = nullptr; // the row's value; null when there is none

    void Clear() { *this = ColumnRef(); }
};
