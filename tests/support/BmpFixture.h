#pragma once
// Builds Windows bitmap files in memory for the tests (header-only).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvtest {

struct BmpSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    std::vector<uint32_t> palette;  // 0xRRGGBB entries, written as the palette
    uint32_t coloursUsed = 0;       // the header field
    bool writeImageSize = false;    // else the image size field is 0
    // Value of pixel x of file row y (row 0 is the first row of the file):
    // a palette index, or 0xAARRGGBB for 24 and 32 bits.
    std::function<uint32_t(int32_t x, int32_t y)> pixel = [](int32_t, int32_t) { return 0u; };
    std::string trailer;            // bytes appended after the pixel rows
};

inline void PutLE(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline size_t BmpStride(int32_t width, uint16_t bitCount)
{
    return (static_cast<size_t>(bitCount) * width + 31) / 32 * 4;
}

inline std::string MakeBmp(const BmpSpec& b)
{
    const size_t stride = BmpStride(b.width, b.bitCount);
    std::string rows;
    for (int32_t y = 0; y < b.height; ++y) {
        std::string row(stride, '\0');
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t v = b.pixel(x, y);
            switch (b.bitCount) {
            case 1: row[x / 8] = static_cast<char>(row[x / 8] | ((v & 1) << (7 - x % 8))); break;
            case 4: row[x / 2] = static_cast<char>(row[x / 2] | ((v & 15) << (x % 2 ? 0 : 4))); break;
            case 8: row[x] = static_cast<char>(v); break;
            case 24:
                row[x * 3] = static_cast<char>(v);
                row[x * 3 + 1] = static_cast<char>(v >> 8);
                row[x * 3 + 2] = static_cast<char>(v >> 16);
                break;
            case 32:
                for (int i = 0; i < 4; ++i)
                    row[x * 4 + i] = static_cast<char>(v >> (8 * i));
                break;
            }
        }
        rows += row;
    }
    std::string s = "BM";
    const uint32_t dataOffset = 54 + static_cast<uint32_t>(b.palette.size()) * 4;
    PutLE(s, dataOffset + static_cast<uint32_t>(rows.size() + b.trailer.size()), 4);
    PutLE(s, 0, 4);
    PutLE(s, dataOffset, 4);
    PutLE(s, 40, 4);
    PutLE(s, static_cast<uint32_t>(b.width), 4);
    PutLE(s, static_cast<uint32_t>(b.height), 4);
    PutLE(s, 1, 2);
    PutLE(s, b.bitCount, 2);
    PutLE(s, 0, 4);
    PutLE(s, b.writeImageSize ? static_cast<uint32_t>(rows.size()) : 0, 4);
    PutLE(s, 2835, 4);
    PutLE(s, 2835, 4);
    PutLE(s, b.coloursUsed, 4);
    PutLE(s, 0, 4);
    for (uint32_t c : b.palette)
        PutLE(s, c & 0xFFFFFF, 4); // blue, green, red, reserved
    return s + rows + b.trailer;
}

// A font trailer: R, then 256 widths.
inline std::string MakeFontTrailer(int32_t reference, const std::vector<uint16_t>& widths)
{
    std::string t;
    PutLE(t, static_cast<uint32_t>(reference), 4);
    for (size_t c = 0; c < 256; ++c)
        PutLE(t, c < widths.size() ? widths[c] : 0, 2);
    return t;
}

} // namespace tvtest
