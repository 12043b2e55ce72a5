#pragma once
// A link from a column to a column of a cell of another layer of the same
// country (the text pool of a name column, the name pools of a road column).
#include <cstdint>

struct ColumnLink {
    static constexpr int kSize = 20;

    int32_t layerId = 0;
    int32_t block = 0;
    int32_t cell = 0;
    int32_t column = 0;
    int32_t extra = 0; // copied, never interpreted

    // Reads the 20 bytes at data (the caller has checked they exist).
    int Read(const uint8_t* data);
};
