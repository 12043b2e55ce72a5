/*
 * Holds a top-down grid of RGB pixels and encodes it as an uncompressed 24-bit BMP. Set ignores
 * coordinates outside the image, and Get returns a default Rgb for them, so drawing code can clip
 * freely.
 */
#include "tools/mapres/RasterImage.h"

#include <cstring>

namespace mapres {

// A non-positive size becomes 0, giving an empty image in which Set does nothing.
RasterImage::RasterImage(int width, int height, Rgb fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * m_height, fill)
{
}

void RasterImage::Set(int x, int y, Rgb c)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

Rgb RasterImage::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

namespace {

void Put32(std::string& s, uint32_t v)
{
    char b[4];
    std::memcpy(b, &v, 4);
    s.append(b, 4);
}

void Put16(std::string& s, uint16_t v)
{
    char b[2];
    std::memcpy(b, &v, 2);
    s.append(b, 2);
}

} // namespace

std::string RasterImage::EncodeBmp() const
{
    // BMP rows are padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes, padded to
    // 16.
    const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(m_height);
    std::string out;
    out.reserve(54 + imageSize);
    out += "BM";
    // The 54-byte header is the 14-byte file header plus the 40-byte info header.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(m_width));
    // A positive height means rows are stored bottom-up, so the loop below starts from the last
    // row.
    Put32(out, static_cast<uint32_t>(m_height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // no compression
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = m_height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < m_width; ++x) {
            Rgb c = Get(x, y);
            // BMP stores each pixel as blue, green, red.
            out += static_cast<char>(c.b);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.r);
        }
        // Appends the zero padding that brings the row up to stride bytes.
        out.append(stride - (out.size() - rowStart), '\0');
    }
    return out;
}

} // namespace mapres
