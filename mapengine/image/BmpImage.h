#pragma once
// Reader of Windows bitmap files (.bmp) into packed RGB or RGBA rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBmpImage {
public:
    int32_t m_byteSize = 0;     // size of the output pixel rows
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerPixel = 0; // of the output: 24 or 32

    void Reset();
    void Init() { Reset(); }

    // Fills the record from the file's headers. With pixels non-null, also
    // decodes the rows into it (resized to the byte size), bottom row first.
    // A file that is not a sound ".bmp" leaves a zero record: returns false.
    bool LoadBmp(const std::string& path, bool alpha, bool whiteTransparent,
                 std::vector<uint8_t>* pixels);

    // The same over bytes already in memory (no file name check).
    bool LoadFromMemory(const uint8_t* data, size_t size, bool alpha, bool whiteTransparent,
                        std::vector<uint8_t>* pixels);
};

// The trailer of a font texture: R, then one width per character code.
struct BmpFontTrailer {
    int32_t reference = 0;
    std::array<int32_t, 256> widths{};
};
constexpr size_t kBmpFontTrailerSize = 4 + 256 * 2;

// Reads the trailer at the end of a font texture. False when the file is not
// a sound bitmap or its last 516 bytes would overlap the pixel rows.
bool ReadBmpFontTrailer(const std::string& path, BmpFontTrailer& trailer);
bool ParseBmpFontTrailer(const uint8_t* data, size_t size, BmpFontTrailer& trailer);

// True when the name ends in ".bmp", whatever the letter case.
bool HasBmpExtension(const std::string& path);
