/*
 * Reads the map through a back-buffer reader into padded 24-bit rows and turns them into a framed
 * BGR bitmap with its header and file bytes. CaptureMapPicture runs ReadPictureRows, then
 * FrameAndSwapRows, then MakePictureHeader. BuildDibBytes and BuildBmpFile serialize the result.
 * KeptFrameReader supplies a reader from a stored BGRA frame, and DeviceBounds scales logical
 * bounds for scaled screens.
 */
#include "shell/viewcore/MapPicture.h"

namespace {

void PutLE(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

} // namespace

uint32_t PictureRowBytes(int width)
{
    if (width <= 0)
        return 0;
    // For example, width 5 gives 15 bytes, rounded up to 16.
    return (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
}

PictureHeader MakePictureHeader(int width, int height)
{
    PictureHeader h;
    h.width = width;
    h.height = height;
    // A non-positive height gives a zero image size rather than a wrapped unsigned product.
    h.sizeImage = height > 0 ? PictureRowBytes(width) * static_cast<uint32_t>(height) : 0;
    return h;
}

std::vector<uint8_t> ReadPictureRows(const PictureBounds& bounds, const BackBufferReader& read)
{
    if (bounds.IsEmpty() || !read)
        return {};
    const int w = bounds.Width(), h = bounds.Height();
    std::vector<uint8_t> rows(static_cast<size_t>(PictureRowBytes(w)) * h);
    if (!read(bounds.x0, bounds.y0, w, h, rows.data()))
        return {};
    return rows;
}

BackBufferReader KeptFrameReader(const uint8_t* bgra, const int viewport[4])
{
    const int vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
    return [=](int x, int y, int w, int h, uint8_t* dest) {
        // The whole requested rectangle must lie inside the viewport, so no row is read outside
        // the kept frame.
        if (!bgra || w <= 0 || h <= 0 || x < vx || y < vy || x + w > vx + vw || y + h > vy + vh)
            return false;
        const size_t stride = PictureRowBytes(w);
        for (int row = 0; row < h; ++row) {
            // Frame rows are vw pixels of 4 bytes each, unpadded, and offsets count from the
            // viewport's corner: with viewport x 10, a read at x 12 starts 2 pixels, or 8 bytes,
            // into the row.
            const uint8_t* in = bgra + (static_cast<size_t>(y - vy + row) * vw + (x - vx)) * 4;
            uint8_t* out = dest + stride * row;
            for (int col = 0; col < w; ++col, in += 4, out += 3) {
                // The kept frame is BGRA, so the bytes are reversed to give the RGB a back-buffer
                // read would give; alpha is dropped.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        return true;
    };
}

void FrameAndSwapRows(uint8_t* rows, int width, int height)
{
    const uint32_t stride = PictureRowBytes(width);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows + static_cast<size_t>(stride) * y;
        const bool edgeRow = y == 0 || y == height - 1;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + x * 3;
            if (edgeRow || x == 0 || x == width - 1) {
                // Frame pixels are zeroed without a swap, since black is the same either way.
                p[0] = p[1] = p[2] = 0;
            } else {
                const uint8_t r = p[0];
                p[0] = p[2];
                p[2] = r;
            }
        }
    }
}

PictureBounds DeviceBounds(const PictureBounds& logical, int ratio)
{
    const int r = ratio > 1 ? ratio : 1;
    PictureBounds b;
    b.x0 = logical.x0 * r;
    b.y0 = logical.y0 * r;
    // Each logical pixel covers r device pixels, so the inclusive far edge moves to the last
    // device pixel of that pixel: x1 3 at ratio 2 gives 7.
    b.x1 = (logical.x1 + 1) * r - 1;
    b.y1 = (logical.y1 + 1) * r - 1;
    return b;
}

CMapPicture CaptureMapPicture(const PictureBounds& bounds, const BackBufferReader& read)
{
    CMapPicture picture;
    picture.bits = ReadPictureRows(bounds, read);
    if (picture.bits.empty())
        return picture;
    FrameAndSwapRows(picture.bits.data(), bounds.Width(), bounds.Height());
    picture.header = MakePictureHeader(bounds.Width(), bounds.Height());
    return picture;
}

std::string SerializeHeader(const PictureHeader& h)
{
    std::string s;
    PutLE(s, h.size, 4);
    PutLE(s, static_cast<uint32_t>(h.width), 4);
    PutLE(s, static_cast<uint32_t>(h.height), 4);
    PutLE(s, h.planes, 2);
    PutLE(s, h.bitCount, 2);
    PutLE(s, h.compression, 4);
    PutLE(s, h.sizeImage, 4);
    PutLE(s, static_cast<uint32_t>(h.xPelsPerMeter), 4);
    PutLE(s, static_cast<uint32_t>(h.yPelsPerMeter), 4);
    PutLE(s, h.clrUsed, 4);
    PutLE(s, h.clrImportant, 4);
    return s;
}

std::string BuildDibBytes(const CMapPicture& picture)
{
    std::string s = SerializeHeader(picture.header);
    s.append(reinterpret_cast<const char*>(picture.bits.data()), picture.bits.size());
    return s;
}

std::string BuildBmpFile(const CMapPicture& picture)
{
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    std::string s = "BM";
    PutLE(s, offset + picture.header.sizeImage, 4);
    PutLE(s, 0, 2);
    PutLE(s, 0, 2);
    PutLE(s, offset, 4);
    return s + BuildDibBytes(picture);
}
