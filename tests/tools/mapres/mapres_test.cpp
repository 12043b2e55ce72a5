// Generated Res files, read back with the engine's bitmap reader.
#include <gtest/gtest.h>

#include <set>

#include "mapengine/image/BmpImage.h"
#include "tests/support/TestSupport.h"
#include "tools/mapres/FontTexture.h"
#include "tools/mapres/Markers.h"

using namespace mapres;

TEST(RasterImage, BitmapRowsArePaddedAndBottomFirst)
{
    // A 3×2 image filled with (10,20,30) and one changed pixel at the top left.
    RasterImage img(3, 2, Rgb{10, 20, 30});
    img.Set(0, 0, Rgb{1, 2, 3}); // top-left
    std::string bmp = img.EncodeBmp();
    // A 54-byte header plus two rows. Each row holds 3 pixels × 3 bytes = 9 bytes, padded to 12, a
    // multiple of four.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    CBmpImage reader;
    std::vector<uint8_t> px;
    ASSERT_TRUE(reader.LoadFromMemory(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), false,
                                      false, &px));
    EXPECT_EQ(reader.m_width, 3);
    EXPECT_EQ(reader.m_height, 2);
    // Output rows keep the file order: the top-left pixel is in the last row.
    EXPECT_EQ(px[9], 1);
    EXPECT_EQ(px[10], 2);
    EXPECT_EQ(px[11], 3);
    EXPECT_EQ(px[0], 10);
}

TEST(FontTexture, GlyphGridAndWidthTrailerFromLiberationSans)
{
    std::string font = FindLiberationSans();
    // An empty path from FindLiberationSans means the font was not found, and the test skips.
    if (font.empty())
        GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation)";
    std::string error;
    std::string file = BuildFontTexture(font, &error);
    ASSERT_FALSE(file.empty()) << error;
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    BmpFontTrailer trailer;
    ASSERT_TRUE(ParseBmpFontTrailer(data, file.size(), trailer));
    EXPECT_EQ(trailer.reference, kFontReference);
    // Code 10 has zero width. The codes 0xC9 and 0x80 hold drawable glyphs, and W, the widest
    // letter tested, fits in one cell.
    EXPECT_EQ(trailer.widths[10], 0);
    EXPECT_GT(trailer.widths[' '], 0);
    EXPECT_GT(trailer.widths['W'], trailer.widths['i']);
    EXPECT_GT(trailer.widths[0xC9], 0); // É
    EXPECT_GT(trailer.widths[0x80], 0); // €
    EXPECT_LE(trailer.widths['W'], kFontCell);

    CBmpImage reader;
    std::vector<uint8_t> px;
    ASSERT_TRUE(reader.LoadFromMemory(data, file.size(), true, false, &px));
    // 256 × 256 pixels form a 16 × 16 grid of 16-pixel cells, one cell per code.
    ASSERT_EQ(reader.m_width, 256);
    ASSERT_EQ(reader.m_height, 256);
    ASSERT_EQ(reader.m_bitsPerPixel, 32); // the alpha option: alpha = red
    // Lit pixels per row of a cell, rows counted from the file's first row.
    auto litInRow = [&](int code, int row) {
        int n = 0;
        int y = (code / 16) * 16 + row;
        for (int x = (code % 16) * 16; x < (code % 16) * 16 + 16; ++x)
            n += px[(static_cast<size_t>(y) * 256 + x) * 4 + 3] > 128;
        return n;
    };
    int blank = 0;
    for (int row = 0; row < 16; ++row)
        blank += litInRow(' ', row);
    EXPECT_EQ(blank, 0);
    // "T" upright: its bar lies in the upper rows (the later rows of the file).
    int upper = 0, lower = 0;
    for (int row = 0; row < 8; ++row)
        lower = std::max(lower, litInRow('T', row));
    for (int row = 8; row < 16; ++row)
        upper = std::max(upper, litInRow('T', row));
    // The bar of the T must show at least 6 lit pixels in some upper row, while the lower rows,
    // holding only the stem, show at most 2.
    EXPECT_GE(upper, 6);
    EXPECT_LE(lower, 2);
}

TEST(Markers, EveryNamedFileWithWhiteAsTransparency)
{
    auto files = BuildMarkerFiles();
    std::set<std::string> names;
    for (const auto& f : files)
        names.insert(f.first);
    // Six prefixes times eight levels gives 48 numbered files, and four more files are named on
    // their own.
    for (const char* prefix : {"Ct", "B", "RCt", "RB", "Geo", "RGeo"})
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(names.count(prefix + std::to_string(i) + ".bmp")) << prefix << i;
    for (const char* name : {"GeoL.bmp", "Contact.bmp", "Etape.bmp", "Centre.bmp"})
        EXPECT_TRUE(names.count(name)) << name;

    for (const auto& [name, bytes] : files) {
        CBmpImage reader;
        std::vector<uint8_t> px;
        ASSERT_TRUE(reader.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                          false, true, &px))
            << name;
        ASSERT_EQ(reader.m_width, 16) << name;
        // 16 × 16 pixels × 4 bytes = 1024.
        ASSERT_EQ(reader.m_byteSize, 1024) << name; // the engine's 1024-byte buffers
        // px[3] is the alpha byte of the first pixel, which lies in a corner of the image.
        EXPECT_EQ(px[3], 0) << name;                // a corner is transparent
    }
    // B5: a square in the colour of level 5 at its centre.
    for (const auto& [name, bytes] : files)
        if (name == "B5.bmp") {
            CBmpImage reader;
            std::vector<uint8_t> px;
            reader.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, true,
                                  &px);
            // Pixel (8,8) of a 16-pixel-wide image at 4 bytes per pixel starts at byte (8·16 +
            // 8)·4 = 544.
            size_t centre = (8 * 16 + 8) * 4;
            EXPECT_EQ(px[centre], LevelColour(5).r);
            EXPECT_EQ(px[centre + 1], LevelColour(5).g);
            EXPECT_EQ(px[centre + 3], 255);
        }
}

TEST(Markers, ResFolderHoldsMarkersAndFont)
{
    // The Res folder includes the font texture, so the test skips when the font is missing.
    if (FindLiberationSans().empty())
        GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation)";
    tvtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteResFolder(dir.file("Res"), &error)) << error;
    BmpFontTrailer trailer;
    // The font's trailer must be readable back from the written Arial12.bmp file.
    EXPECT_TRUE(ReadBmpFontTrailer(dir.file("Res/Arial12.bmp"), trailer));
    EXPECT_FALSE(tvtest::ReadFileBytes(dir.file("Res/Etape.bmp")).empty());
}
