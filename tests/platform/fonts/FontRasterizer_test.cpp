/*
 * Tests the font rasterizer at three levels: mapping Windows-1252 bytes to Unicode code points,
 * finding a font file for a family, weight and slant, and rendering glyphs at a given height. A
 * positive height is read as the cell height and a negative one as the em, so the same 16 gives a
 * taller cell when negative. Rendered glyphs are checked for baseline placement, ink in the left
 * stem, an empty space and a drawable euro at byte 0x80.
 */
#include "platform/fonts/FontRasterizer.h"

#include <gtest/gtest.h>

// The cases cover plain ASCII, remapped bytes in 0x80 to 0x9F, an unassigned byte there (0x81,
// expected 0), and bytes from 0xA0 up, which keep their own value as code point.
TEST(FontRasterizer, Cp1252MapsToUnicode)
{
    const struct {
        unsigned char code;
        uint32_t unicode;
    } cases[] = {{'A', 'A'}, {0x80, 0x20AC}, {0x9C, 0x0153}, {0x9F, 0x0178}, {0x81, 0},
                 {0xA0, 0xA0}, {0xE9, 0xE9}, {0xFF, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(FontRasterizer, ArialResolvesToLiberationSans)
{
    const std::string file = FindFontFile("Arial", 400, false);
    ASSERT_FALSE(file.empty()) << "fontconfig found no font (fonts-liberation missing?)";
    EXPECT_NE(file.find("LiberationSans-Regular"), std::string::npos) << file;
    EXPECT_NE(FindFontFile("Arial", 700, false).find("LiberationSans-Bold"), std::string::npos);
    EXPECT_NE(FindFontFile("Arial", 400, true).find("LiberationSans-Italic"), std::string::npos);
}

TEST(FontRasterizer, GlyphsAndExtentsFollowTheWindowsHeightRule)
{
    CFontRasterizer cell, em;
    ASSERT_TRUE(cell.Open({"Arial", 16, 400, false}));
    ASSERT_TRUE(em.Open({"Arial", -16, 400, false}));
    // w is shared by both calls and overwritten; only the two heights are compared.
    int w = 0, hCell = 0, hEm = 0;
    cell.MeasureChar('H', w, hCell);
    em.MeasureChar('H', w, hEm);
    EXPECT_EQ(hCell, 16) << "a positive height is the cell height";
    EXPECT_GT(hEm, 16) << "a negative height is the em: the cell is taller";

    GlyphBitmap h;
    ASSERT_TRUE(em.RenderGlyph('H', h));
    EXPECT_GT(h.width, 4);
    EXPECT_GT(h.height, 8);
    // top equal to height puts the glyph's bottom row on the baseline, with nothing below it.
    EXPECT_EQ(h.top, h.height) << "H sits on the baseline";
    EXPECT_GT(h.advance, h.width);
    // The left stem is ink from top to bottom.
    for (int y = 0; y < h.height; ++y)
        EXPECT_TRUE(h.Bit(0, y) || h.Bit(1, y)) << y;

    GlyphBitmap space;
    ASSERT_TRUE(em.RenderGlyph(' ', space));
    for (uint8_t bits : space.rows)
        EXPECT_EQ(bits, 0) << "a space has no ink";
    EXPECT_GT(space.advance, 0);

    GlyphBitmap euro; // 0x80 in Windows-1252
    ASSERT_TRUE(em.RenderGlyph(0x80, euro));
    EXPECT_GT(euro.width, 0);
}
