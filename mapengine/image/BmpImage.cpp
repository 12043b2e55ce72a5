/*
 * Decodes uncompressed Windows bitmaps of 1, 4, 8, 24 or 32 bits per pixel into packed RGB or RGBA
 * bytes, and reads a fixed-size font trailer stored after a bitmap's pixel rows. ParseLayout
 * checks every header size against the byte count before any pixel is read, so Decode and the
 * trailer reader can index rows without checking them again. LoadBmp and ReadBmpFontTrailer first
 * require a .bmp name and read the whole file, then pass the bytes to LoadFromMemory or
 * ParseBmpFontTrailer. The CBmpImage record is zeroed at the start of each load, so it holds sizes
 * only after a successful parse.
 */
#include "mapengine/image/BmpImage.h"

#include <climits>
#include <cstring>

#include "platform/settings/FileBytes.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// The 14-byte file header plus the 40-byte info header: 54 bytes, which is where the palette
// starts.
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr size_t kMaxPaletteEntries = 256;

// Little-endian reads, the order bitmap headers store their fields in; p must have at least 2 or 4
// readable bytes.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The same four bytes taken as signed, for the width, the height and the trailer's reference.
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// What the headers say, once every size in them has been checked against the
// bytes of the file.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    size_t paletteEntries = 0;
    size_t stride = 0;
    size_t pixelOffset = 0; // right after the palette
    size_t pixelEnd = 0;
};

// out is written only on success; every rejection returns false before any field is set.
bool ParseLayout(const uint8_t* data, size_t size, BmpLayout& out)
{
    if (!data || size < kHeadersSize)
        return false;
    const uint8_t* info = data + kFileHeaderSize;
    // Pixels are taken right after a 40-byte header; a longer header (V4, V5)
    // would shift them, so only the plain form is accepted.
    if (U32(info) != kInfoHeaderSize || U32(info + 16) != 0 /* compression */)
        return false;
    const int32_t width = I32(info + 4);
    const int32_t height = I32(info + 8);
    const int bitCount = U16(info + 14);
    const uint32_t imageSize = U32(info + 20);
    const uint32_t coloursUsed = U32(info + 32);
    if (width <= 0 || height <= 0)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;

    size_t palette = 0;
    if (bitCount <= 8) {
        // A zero colour count means the full palette for the depth: 4 bits gives 1 << 4 = 16
        // entries (64 bytes). A declared count above 256 is rejected.
        palette = coloursUsed ? coloursUsed : (size_t{1} << bitCount);
        if (palette > kMaxPaletteEntries)
            return false;
    }
    // Bytes a row really needs: 5 pixels at 24 bits gives (120 + 7) / 8 = 15.
    const uint64_t minRow = (static_cast<uint64_t>(bitCount) * width + 7) / 8;
    // A nonzero image size is split evenly over the rows (1000 bytes over 10 rows gives 100).
    // Otherwise rows are padded to 4 bytes, so the same 5 pixels give (120 + 31) / 32 * 4 = 16.
    // The 64-bit arithmetic keeps bitCount * width from overflowing.
    const uint64_t stride = imageSize ? imageSize / static_cast<uint32_t>(height)
                                      : (static_cast<uint64_t>(bitCount) * width + 31) / 32 * 4;
    if (stride < minRow)
        return false;
    // Pixels are taken right after the palette, and the file header's own offset field is not
    // read. At 4 bits with 16 entries they start at 54 + 64 = 118.
    const uint64_t pixelOffset = kHeadersSize + palette * 4;
    const uint64_t pixelEnd = pixelOffset + stride * static_cast<uint64_t>(height);
    // Bounding the end of the last row by the file size is what lets Decode read every row
    // unchecked.
    if (pixelEnd > size)
        return false;
    // The output size is an int32 of the record.
    const uint64_t outBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    // The test uses 4 channels, the most LoadFromMemory produces, so width * height * channels
    // there fits an int32.
    if (outBytes > INT32_MAX)
        return false;

    out.width = width;
    out.height = height;
    out.bitCount = bitCount;
    out.paletteEntries = palette;
    out.stride = static_cast<size_t>(stride);
    out.pixelOffset = static_cast<size_t>(pixelOffset);
    out.pixelEnd = static_cast<size_t>(pixelEnd);
    return true;
}

// Writes 3 bytes, or 4 when outChannels is 4, and advances dst past them. The fourth byte is the
// red value when alpha is set. Otherwise, with whiteTransparent it is 0 for pure white and 255 for
// any other colour, and without it it is 255.
void PutPixel(uint8_t*& dst, uint8_t r, uint8_t g, uint8_t b, int outChannels, bool alpha,
              bool whiteTransparent)
{
    *dst++ = r;
    *dst++ = g;
    *dst++ = b;
    if (outChannels == 4) {
        if (alpha)
            *dst++ = r;
        else if (whiteTransparent)
            *dst++ = (r == 255 && g == 255 && b == 255) ? 0 : 255;
        else
            *dst++ = 255;
    }
}

// The palette index of pixel x of a row of 1, 4 or 8 bits per pixel.
size_t PaletteIndex(const uint8_t* row, int bitCount, int32_t x)
{
    switch (bitCount) {
    // Bits are read most significant first: x = 10 takes bit 7 - 2 = 5 of row[1]. At 4 bits the
    // even pixel is the high nibble.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F);
    default: return row[x];
    }
}

void Decode(const uint8_t* data, const BmpLayout& l, int outChannels, bool alpha,
            bool whiteTransparent, uint8_t* dst)
{
    // Each 4-byte palette entry holds blue, green, red, then a byte that is not used.
    const uint8_t* palette = data + kHeadersSize;
    for (int32_t y = 0; y < l.height; ++y) {
        // Rows are copied in stored order, so output row 0 is the file's first row. Stepping by
        // stride skips each row's padding.
        const uint8_t* row = data + l.pixelOffset + static_cast<size_t>(y) * l.stride;
        for (int32_t x = 0; x < l.width; ++x) {
            // 32-bit pixels keep their own fourth byte and ignore alpha and whiteTransparent;
            // LoadFromMemory always gives them 4 output channels.
            if (l.bitCount == 32) {
                const uint8_t* p = row + static_cast<size_t>(x) * 4;
                *dst++ = p[2];
                *dst++ = p[1];
                *dst++ = p[0];
                *dst++ = p[3];
            } else if (l.bitCount == 24) {
                const uint8_t* p = row + static_cast<size_t>(x) * 3;
                PutPixel(dst, p[2], p[1], p[0], outChannels, alpha, whiteTransparent);
            } else {
                const size_t index = PaletteIndex(row, l.bitCount, x);
                // An index past a short palette reads as black.
                uint8_t r = 0, g = 0, b = 0;
                if (index < l.paletteEntries) {
                    const uint8_t* e = palette + index * 4;
                    b = e[0];
                    g = e[1];
                    r = e[2];
                }
                PutPixel(dst, r, g, b, outChannels, alpha, whiteTransparent);
            }
        }
    }
}

// Reads the file through the settings file reader into a string, then copies its bytes. bytes is
// untouched when the read fails.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::string text;
    if (!tvsettings::ReadRegularFile(path, text))
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

} // namespace

void CBmpImage::Reset()
{
    m_byteSize = 0;
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
}

bool HasBmpExtension(const std::string& path)
{
    // Compares the last four characters after folding ASCII capitals, so MAP.BMP passes and a name
    // shorter than four characters fails.
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".bmp";
}

bool CBmpImage::LoadFromMemory(const uint8_t* data, size_t size, bool alpha,
                               bool whiteTransparent, std::vector<uint8_t>* pixels)
{
    Reset();
    BmpLayout layout;
    if (!ParseLayout(data, size, layout))
        return false;
    // Four output channels whenever the source or either flag supplies a fourth byte, otherwise
    // packed RGB.
    const int outChannels = (layout.bitCount == 32 || alpha || whiteTransparent) ? 4 : 3;
    m_width = layout.width;
    m_height = layout.height;
    m_bitsPerPixel = outChannels * 8;
    m_byteSize = m_width * m_height * outChannels;
    if (pixels) {
        // The buffer is sized and zeroed first, then fully overwritten: Decode writes outChannels
        // bytes for each of the width * height pixels.
        pixels->assign(static_cast<size_t>(m_byteSize), 0);
        Decode(data, layout, outChannels, alpha, whiteTransparent, pixels->data());
    }
    return true;
}

bool CBmpImage::LoadBmp(const std::string& path, bool alpha, bool whiteTransparent,
                        std::vector<uint8_t>* pixels)
{
    // Resetting here too means a rejected name or an unreadable file also leaves the zero record.
    Reset();
    std::vector<uint8_t> bytes;
    if (!HasBmpExtension(path) || !ReadWholeFile(path, bytes))
        return false;
    return LoadFromMemory(bytes.data(), bytes.size(), alpha, whiteTransparent, pixels);
}

bool ParseBmpFontTrailer(const uint8_t* data, size_t size, BmpFontTrailer& trailer)
{
    trailer = BmpFontTrailer{};
    BmpLayout layout;
    // The trailer must fit entirely after the last pixel row. The subtraction cannot wrap, because
    // ParseLayout already required pixelEnd <= size.
    if (!ParseLayout(data, size, layout) || size - layout.pixelEnd < kBmpFontTrailerSize)
        return false;
    // The trailer is the file's last 516 bytes: with 2000 bytes and pixels ending at 1400, 600
    // bytes remain and the trailer starts at 1484.
    const uint8_t* p = data + size - kBmpFontTrailerSize;
    trailer.reference = I32(p);
    for (size_t c = 0; c < 256; ++c)
        trailer.widths[c] = U16(p + 4 + c * 2);
    return true;
}

bool ReadBmpFontTrailer(const std::string& path, BmpFontTrailer& trailer)
{
    trailer = BmpFontTrailer{};
    std::vector<uint8_t> bytes;
    if (!HasBmpExtension(path) || !ReadWholeFile(path, bytes))
        return false;
    return ParseBmpFontTrailer(bytes.data(), bytes.size(), trailer);
}
