#pragma once
// The map picture as a device-independent bitmap: taken from the OpenGL back
// buffer over the engine's viewport, 24-bit BGR rows padded to 4 bytes,
// bottom row first, with a black one-pixel frame. Printing, the clipboard and
// the BMP export share it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The 40-byte information header of a bitmap, field by field.
struct PictureHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// Inclusive pixel bounds of the map in the back buffer (y upwards).
struct PictureBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The picture is one pixel smaller than the viewport each way.
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
};

// The bounds of a viewport given in the view's logical pixels, in those of a
// surface holding ratio x ratio device pixels for each (a screen scaled to
// 200 %): the picture is taken at the screen's full resolution.
PictureBounds DeviceBounds(const PictureBounds& logical, int ratio);

// Reads w x h pixels at (x, y) of the back buffer into dest as 8-bit RGB,
// rows padded to 4 bytes, bottom row first (glReadPixels with a pack
// alignment of 4). dest holds PictureRowBytes(w) * h bytes.
using BackBufferReader = std::function<bool(int x, int y, int w, int h, uint8_t* dest)>;

// A reader of a frame kept in memory as the back buffer held it (BGRA rows,
// bottom row first) over the device viewport {x, y, w, h}: the picture taken
// without drawing the map again. Reads outside the viewport fail. The frame
// must stay while the reader is used.
BackBufferReader KeptFrameReader(const uint8_t* bgra, const int viewport[4]);

// Bytes of one 24-bit row: 3 w rounded up to a multiple of 4.
uint32_t PictureRowBytes(int width);

struct CMapPicture {
    PictureHeader header;
    std::vector<uint8_t> bits;
    bool IsEmpty() const { return bits.empty(); }
};

// Header of a w x h picture.
PictureHeader MakePictureHeader(int width, int height);

// Reads the back buffer's rows as they are (RGB, no frame); empty when the
// bounds are empty or the read fails.
std::vector<uint8_t> ReadPictureRows(const PictureBounds& bounds, const BackBufferReader& read);

// Blackens the outermost rows and columns and swaps red and blue elsewhere.
void FrameAndSwapRows(uint8_t* rows, int width, int height);

// The captured picture; empty when the bounds are empty or the read fails.
CMapPicture CaptureMapPicture(const PictureBounds& bounds, const BackBufferReader& read);

// The header's 40 bytes, little-endian.
std::string SerializeHeader(const PictureHeader& header);
// Header then rows: what the clipboard's device-independent bitmap holds.
std::string BuildDibBytes(const CMapPicture& picture);
// The whole BMP file: 14-byte file header, the header, the rows.
std::string BuildBmpFile(const CMapPicture& picture);
