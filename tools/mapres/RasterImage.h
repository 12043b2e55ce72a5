#pragma once
// A small RGB raster (top row first) and its 24-bit Windows bitmap encoding.
#include <cstdint>
#include <string>
#include <vector>

namespace mapres {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
};

class RasterImage {
public:
    RasterImage(int width, int height, Rgb fill = {});
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Top-down coordinates; writes outside the image are ignored.
    void Set(int x, int y, Rgb c);
    Rgb Get(int x, int y) const;

    // Uncompressed 24-bit bitmap, rows bottom first, each padded to 4 bytes.
    std::string EncodeBmp() const;

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

} // namespace mapres
