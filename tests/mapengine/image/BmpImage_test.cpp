/*
 * Tests CBmpImage decoding BMP bytes built by MakeBmp, from memory or from files, into packed rows
 * of 3 or 4 bytes per pixel. Load wraps LoadFromMemory with the two option flags, and PixelAt
 * reads one pixel from the packed result. Palette, true-colour and 32-bit inputs are decoded, an
 * alpha channel can be added, and damaged or unsupported headers are refused with the image fields
 * cleared. Further cases cover loading by file name, a font trailer at the end of a file, and a
 * named pipe.
 */
#include "mapengine/image/BmpImage.h"
#include "tests/support/BmpFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tvtest::BmpSpec;
using tvtest::MakeBmp;

namespace {

// One load's success flag, the image with its header fields, and the decoded pixels.
struct Loaded {
    bool ok = false;
    CBmpImage image;
    std::vector<uint8_t> pixels;
};

Loaded Load(const std::string& bytes, bool alpha = false, bool white = false)
{
    Loaded l;
    l.ok = l.image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  alpha, white, &l.pixels);
    return l;
}

std::vector<uint8_t> PixelAt(const Loaded& l, int x, int y)
{
    // Bytes per pixel, 3 or 4, from the decoded depth.
    const int n = l.image.m_bitsPerPixel / 8;
    // Rows are packed without padding, so pixel (x, y) starts at (y * width + x) * bytes per
    // pixel.
    const size_t at = (static_cast<size_t>(y) * l.image.m_width + x) * n;
    return std::vector<uint8_t>(l.pixels.begin() + at, l.pixels.begin() + at + n);
}

using Px = std::vector<uint8_t>;

} // namespace

TEST(BmpImage, TrueColourRowsKeepFileOrderAndComputedStride)
{
    // Width 10 at 24 bits with an image size of 0: 32-byte rows.
    BmpSpec b;
    b.width = 10;
    b.height = 3;
    // Bits 16 and up hold x * 10, the next byte y * 50, and the low byte 7; the output lists them
    // in that order, as {90, 100, 7} at (9, 2).
    b.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>((x * 10) << 16 | (y * 50) << 8 | 7); };
    const std::string file = MakeBmp(b);
    // 10 pixels of 3 bytes make 30, padded to 32 per row; 54 header bytes plus 3 rows of 32. The
    // decoded data is 90 bytes, with the padding removed.
    ASSERT_EQ(file.size(), 54u + 32 * 3);
    const Loaded l = Load(file);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.image.m_width, 10);
    EXPECT_EQ(l.image.m_height, 3);
    EXPECT_EQ(l.image.m_bitsPerPixel, 24);
    EXPECT_EQ(l.image.m_byteSize, 90);
    ASSERT_EQ(l.pixels.size(), 90u);
    EXPECT_EQ(PixelAt(l, 0, 0), (Px{0, 0, 7}));
    EXPECT_EQ(PixelAt(l, 9, 2), (Px{90, 100, 7}));

    // The same with the image size field set: stride = size / height.
    b.writeImageSize = true;
    const Loaded sized = Load(MakeBmp(b));
    ASSERT_TRUE(sized.ok);
    EXPECT_EQ(sized.pixels, l.pixels);
}

TEST(BmpImage, PaletteFormatsLookUpEachIndex)
{
    const std::vector<uint32_t> pal16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0xFFFFFF};
    // 4 bits, width 9, image size 0: 8-byte rows, high nibble first.
    BmpSpec b4;
    b4.width = 9;
    b4.height = 2;
    b4.bitCount = 4;
    b4.palette = pal16;
    // Row 0 holds x % 5, indices 0 to 4, and row 1 holds index 15.
    b4.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>(y == 0 ? x % 5 : 15); };
    const std::string f4 = MakeBmp(b4);
    // 16 palette entries of 4 bytes take 64 bytes; 9 pixels at 4 bits are 5 bytes, padded to 8.
    ASSERT_EQ(f4.size(), 54u + 64 + 8 * 2);
    const Loaded l4 = Load(f4);
    ASSERT_TRUE(l4.ok);
    EXPECT_EQ(PixelAt(l4, 0, 0), (Px{0, 0, 0}));
    EXPECT_EQ(PixelAt(l4, 1, 0), (Px{255, 0, 0}));
    EXPECT_EQ(PixelAt(l4, 2, 0), (Px{0, 255, 0}));
    EXPECT_EQ(PixelAt(l4, 4, 0), (Px{0x10, 0x20, 0x30}));
    // x = 8 gives index 8 % 5 = 3, the blue entry.
    EXPECT_EQ(PixelAt(l4, 8, 0), (Px{0, 0, 255}));
    EXPECT_EQ(PixelAt(l4, 8, 1), (Px{255, 255, 255}));

    // 1 bit, most significant bit first.
    BmpSpec b1;
    b1.width = 11;
    b1.height = 1;
    b1.bitCount = 1;
    b1.palette = {0x000000, 0xFFFFFF};
    // Only pixels 0 and 10 use index 1.
    b1.pixel = [](int32_t x, int32_t) { return static_cast<uint32_t>(x == 0 || x == 10); };
    const Loaded l1 = Load(MakeBmp(b1));
    ASSERT_TRUE(l1.ok);
    EXPECT_EQ(PixelAt(l1, 0, 0), (Px{255, 255, 255}));
    EXPECT_EQ(PixelAt(l1, 1, 0), (Px{0, 0, 0}));
    EXPECT_EQ(PixelAt(l1, 10, 0), (Px{255, 255, 255}));

    // 8 bits with a short palette named by the colours-used field.
    BmpSpec b8;
    b8.width = 3;
    b8.height = 1;
    b8.bitCount = 8;
    b8.palette = {0x111111, 0x222222, 0xABCDEF};
    b8.coloursUsed = 3;
    // x = 0 and x = 1 use indices 2 and 1; x = 2 uses 200, beyond the three entries.
    b8.pixel = [](int32_t x, int32_t) { return static_cast<uint32_t>(x == 2 ? 200 : 2 - x); };
    const Loaded l8 = Load(MakeBmp(b8));
    ASSERT_TRUE(l8.ok);
    EXPECT_EQ(PixelAt(l8, 0, 0), (Px{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(PixelAt(l8, 1, 0), (Px{0x22, 0x22, 0x22}));
    EXPECT_EQ(PixelAt(l8, 2, 0), (Px{0, 0, 0})) << "an index past the palette reads as black";
}

TEST(BmpImage, AlphaOptions)
{
    BmpSpec b;
    b.width = 3;
    b.height = 1;
    const uint32_t colours[] = {0xFFFFFF, 0xFFFFFE, 0x80FF00};
    b.pixel = [&](int32_t x, int32_t) { return colours[x]; };
    const std::string file = MakeBmp(b);

    // With the third flag set the output has 4 bytes per pixel, 3 * 4 = 12 in all; pure white gets
    // alpha 0 and any other colour 255.
    const Loaded white = Load(file, false, true);
    ASSERT_TRUE(white.ok);
    EXPECT_EQ(white.image.m_bitsPerPixel, 32);
    EXPECT_EQ(white.image.m_byteSize, 12);
    EXPECT_EQ(PixelAt(white, 0, 0), (Px{255, 255, 255, 0}));
    EXPECT_EQ(PixelAt(white, 1, 0), (Px{255, 255, 254, 255}));

    // With the second flag set the third pixel comes out with alpha 0x80.
    const Loaded alpha = Load(file, true, false);
    ASSERT_TRUE(alpha.ok);
    EXPECT_EQ(PixelAt(alpha, 2, 0), (Px{0x80, 0xFF, 0x00, 0x80}));

    // 32-bit input keeps its own alpha whatever the options.
    BmpSpec b32;
    b32.width = 2;
    b32.height = 1;
    b32.bitCount = 32;
    // The top byte of each 32-bit pixel is its alpha.
    b32.pixel = [](int32_t x, int32_t) { return x ? 0x40FFFFFFu : 0x7F102030u; };
    for (bool opt : {false, true}) {
        const Loaded l = Load(MakeBmp(b32), false, opt);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(PixelAt(l, 0, 0), (Px{0x10, 0x20, 0x30, 0x7F}));
        EXPECT_EQ(PixelAt(l, 1, 0), (Px{255, 255, 255, 0x40}));
    }
}

TEST(BmpImage, UnsoundFilesAreNotLoaded)
{
    BmpSpec good;
    good.width = 4;
    good.height = 2;
    good.bitCount = 8;
    good.palette.assign(256, 0x123456);
    const std::string base = MakeBmp(good);
    ASSERT_TRUE(Load(base).ok);

    // Copies the good file and writes v in little-endian order over `bytes` bytes at offset at;
    // offsets past 14 are fields of the info header.
    auto patch = [&](size_t at, uint32_t v, int bytes) {
        std::string s = base;
        for (int i = 0; i < bytes; ++i)
            s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"headers cut", base.substr(0, 53)},
        {"last row cut", base.substr(0, base.size() - 1)},
        {"palette past the end", patch(14 + 32, 256, 4).substr(0, 54 + 255 * 4)},
        {"more than 256 colours", patch(14 + 32, 257, 4)},
        {"zero width", patch(14 + 4, 0, 4)},
        {"top-down height", patch(14 + 8, static_cast<uint32_t>(-2), 4)},
        {"huge width", patch(14 + 4, 0x7FFFFFFF, 4)},
        {"compressed", patch(14 + 16, 1, 4)},
        {"V5 header", patch(14, 124, 4)},
        {"16 bits", patch(14 + 14, 16, 2)},
        {"image size below one row per line", patch(14 + 20, 2, 4)},
        {"image size past the end", patch(14 + 20, 4000, 4)},
    };
    for (const auto& c : cases) {
        const Loaded l = Load(c.bytes);
        EXPECT_FALSE(l.ok) << c.what;
        // A refused load leaves m_byteSize and m_width at 0.
        EXPECT_EQ(l.image.m_byteSize, 0) << c.what;
        EXPECT_EQ(l.image.m_width, 0) << c.what;
    }
    // Every prefix of a sound file is refused without reading past it.
    for (size_t n = 0; n < base.size(); ++n)
        EXPECT_FALSE(Load(base.substr(0, n)).ok) << n;
}

TEST(BmpImage, LoadBmpChecksTheNameAndReadsHeadersOnlyOnRequest)
{
    tvtest::TempDir dir;
    BmpSpec b;
    b.width = 5;
    b.height = 4;
    const std::string bytes = MakeBmp(b);
    tvtest::WriteFileBytes(dir.file("Geo0.BMP"), bytes);
    tvtest::WriteFileBytes(dir.file("Geo0.png"), bytes);

    CBmpImage image;
    // With a null pixel vector no pixels are returned, yet m_byteSize is set to 5 * 4 * 3 = 60.
    EXPECT_TRUE(image.LoadBmp(dir.file("Geo0.BMP"), false, false, nullptr));
    EXPECT_EQ(image.m_byteSize, 60);
    std::vector<uint8_t> pixels;
    // With the third argument true the output is 32-bit: 5 * 4 * 4 = 80 bytes.
    EXPECT_TRUE(image.LoadBmp(dir.file("Geo0.BMP"), false, true, &pixels));
    EXPECT_EQ(pixels.size(), 80u);

    // The same bytes under a .png name are refused, while ".BMP" in capitals was accepted; the
    // refusal clears m_byteSize.
    EXPECT_FALSE(image.LoadBmp(dir.file("Geo0.png"), false, false, &pixels));
    EXPECT_EQ(image.m_byteSize, 0);
    EXPECT_FALSE(image.LoadBmp(dir.file("missing.bmp"), false, false, nullptr));
}

TEST(BmpImage, FontTrailerIsReadFromTheEndOfTheFile)
{
    BmpSpec b;
    b.width = 16;
    b.height = 16;
    std::vector<uint16_t> widths(256, 0);
    widths['A'] = 9;
    widths[255] = 0xFFFF;
    // The trailer, with reference size 12 and 256 16-bit widths, is appended after the pixel rows.
    b.trailer = tvtest::MakeFontTrailer(12, widths);
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("Arial12.bmp"), MakeBmp(b));
    BmpFontTrailer t;
    ASSERT_TRUE(ReadBmpFontTrailer(dir.file("Arial12.bmp"), t));
    EXPECT_EQ(t.reference, 12);
    EXPECT_EQ(t.widths['A'], 9);
    EXPECT_EQ(t.widths['B'], 0);
    EXPECT_EQ(t.widths[255], 65535);

    // A trailer that would overlap the pixel rows is refused.
    b.trailer = b.trailer.substr(0, kBmpFontTrailerSize - 1);
    const std::string shortFile = MakeBmp(b);
    EXPECT_FALSE(ParseBmpFontTrailer(reinterpret_cast<const uint8_t*>(shortFile.data()),
                                     shortFile.size(), t));
    EXPECT_EQ(t.reference, 0);
}

// A named pipe named like a texture is refused without waiting for a writer.
TEST(BmpImage, ANamedPipeIsNotWaitedOn)
{
    tvtest::TempDir dir;
    // The pipe has the name of a font texture, and no process ever opens it for writing.
    tvtest::MakeFifo(dir.file("Arial12.bmp"));
    bool loaded = true;
    // ReturnsWithoutWriter requires LoadBmp to return while no writer has opened the pipe.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("Arial12.bmp"), [&] {
        CBmpImage image;
        std::vector<uint8_t> pixels;
        loaded = image.LoadBmp(dir.file("Arial12.bmp"), false, false, &pixels);
    }));
    EXPECT_FALSE(loaded);
}
