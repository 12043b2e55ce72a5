#include "mapengine/render/GLBitmapFont.h"
#include "platform/fonts/FontRasterizer.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <string>

namespace {

class BitmapFontGL : public OffscreenGL {
protected:
    // Dark pixels in a box of the frame, in offsets from the centre.
    int InkIn(int x0, int y0, int x1, int y1)
    {
        glFinish();
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> p(static_cast<size_t>(w * h * 4));
        glReadPixels(kWidth / 2 + x0, kHeight / 2 + y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int ink = 0;
        for (size_t i = 0; i < p.size(); i += 4)
            ink += p[i] < 128 && p[i + 1] < 128 && p[i + 2] < 128;
        return ink;
    }
    // The frame's pixels after writing a text with a font.
    std::vector<uint8_t> Written(CGLBitmapFont& font, const char* text)
    {
        m_context.ClearToWhite();
        glColor3ub(0, 0, 0);
        font.DrawText(-70, -10, 0, 0, 0, text);
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    float RasterX()
    {
        GLfloat pos[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
        return pos[0];
    }
};

} // namespace

TEST_F(BitmapFontGL, DrawsGlyphsAtTheRasterPosition)
{
    CGLBitmapFont font;
    ASSERT_TRUE(font.Create(&m_context, 24, 0, 400, false, false, false, "Arial"));
    ASSERT_TRUE(font.IsCreated());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "empty glyphs compile too";

    glColor3ub(0, 0, 0); // taken by the raster position
    font.DrawText(-50, -10, 10, 0, 0, "H");
    // Drawn from (-60, -10), about 17 x 17 pixels above the baseline.
    EXPECT_GT(InkIn(-62, -10, -40, 10), 30);
    EXPECT_EQ(InkIn(-62, -30, -40, -12), 0) << "H has nothing below its baseline";
    EXPECT_EQ(InkIn(-30, -60, 80, 60), 0) << "nothing far to the right";

    // Codes below 32 are skipped; accented Windows-1252 letters draw.
    m_context.ClearToWhite();
    font.DrawText(20, -10, 0, 0, 0, "\x01\x1F\xC9");
    EXPECT_GT(InkIn(18, -10, 40, 25), 20);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    font.Free();
    EXPECT_FALSE(font.IsCreated());
    EXPECT_EQ(font.GetCharWidth('H'), 0);
}

TEST_F(BitmapFontGL, PrintfFormatsAndKeepsAtMost511Characters)
{
    CGLBitmapFont font;
    ASSERT_TRUE(font.Create(&m_context, 12, 0, 400, false, false, false, "Arial"));
    const std::string i511(511, 'I'), i600(600, 'I');

    font.DrawText(-70, 0, 0, 0, 0, i511.c_str());
    const float end511 = RasterX();
    font.DrawText(-70, 0, 0, 0, 0, i600.c_str());
    const float end600 = RasterX();
    ASSERT_GT(end600, end511);
    font.Printf(-70, 0, 0, 0, 0, "%s", i600.c_str());
    EXPECT_EQ(RasterX(), end511);

    font.Printf(-70, 0, 0, 0, 0, "%d%s", 12, "I");
    const float printed = RasterX();
    font.DrawText(-70, 0, 0, 0, 0, "12I");
    EXPECT_EQ(RasterX(), printed);
    font.Printf(-70, 0, 0, 0, 0, nullptr); // draws nothing, does not crash
}

TEST_F(BitmapFontGL, CharacterSizesAreMeasuredInTheDeviceFont)
{
    CGLBitmapFont small, large;
    ASSERT_TRUE(small.Create(&m_context, 12, 0, 400, false, false, false, "Arial"));
    ASSERT_TRUE(large.Create(&m_context, -18, 0, 700, false, false, false, "Arial"));
    // |height| x extent x 108 / 1440 and |height| x extent x 76 / 1440 in a
    // 16-pixel cell: the height of every character is 12 x 16 x 76 / 1440.
    EXPECT_EQ(small.GetCharHeight('A'), 10);
    EXPECT_EQ(large.GetCharHeight('A'), 15);
    CFontRasterizer device;
    ASSERT_TRUE(device.Open({"Arial", 16, 700, false}));
    int extent = 0, cell = 0;
    device.MeasureChar('W', extent, cell);
    EXPECT_EQ(cell, 16);
    EXPECT_EQ(small.GetCharWidth('W'), 12 * extent * 108 / 1440);
    EXPECT_EQ(large.GetCharWidth('W'), 18 * extent * 108 / 1440);
    EXPECT_GT(small.GetCharWidth('W'), small.GetCharWidth('i'));

    int w = -1, h = -1;
    small.GetTextExtent("Wi", w, h);
    EXPECT_EQ(w, small.GetCharWidth('W') + small.GetCharWidth('i'));
    EXPECT_EQ(h, 10);
    small.GetTextExtent("", w, h);
    EXPECT_EQ(w + h, 0);
    small.GetTextExtent(nullptr, w, h);
    EXPECT_EQ(w + h, 0);
}

TEST_F(BitmapFontGL, FontsOfOneFaceHeightWeightAndSlantShareTheirLists)
{
    const char* text = "\xC9paisseur Wj";
    CGLBitmapFont alone; // no context: lists of its own
    ASSERT_TRUE(alone.Create(nullptr, -16, 0, 700, true, false, false, "Arial"));
    const std::vector<uint8_t> own = Written(alone, text);
    alone.Free();

    struct Case {
        const char* what;
        int height, weight;
        bool italic, underline;
        int fontsAfter;
    };
    const Case cases[] = {
        {"first of its kind", -16, 700, true, false, 1},
        {"same font", -16, 700, true, false, 1},
        {"underline is not drawn: same lists", -16, 700, true, true, 1},
        {"another height", 16, 700, true, false, 2},
        {"another weight", -16, 400, true, false, 3},
        {"upright", -16, 700, false, false, 4},
    };
    CGLBitmapFont fonts[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(fonts[i].Create(&m_context, c.height, 0, c.weight, c.italic, c.underline, false, "Arial"));
        EXPECT_EQ(m_context.FontCache().GetCount(), c.fontsAfter) << c.what;
    }
    // A shared font writes what a font of its own writes, and keeps writing
    // it when the other fonts of its lists are freed.
    EXPECT_EQ(Written(fonts[1], text), own);
    fonts[0].Free();
    fonts[2].Free();
    EXPECT_EQ(Written(fonts[1], text), own);
    EXPECT_EQ(fonts[1].GetCharWidth('W'), fonts[3].GetCharWidth('W'));
    EXPECT_NE(Written(fonts[3], text), own);

    // The lists go with the context: its fonts then write nothing.
    m_context.Release();
    EXPECT_FALSE(fonts[1].IsCreated());
    EXPECT_EQ(m_context.FontCache().GetCount(), 0);
}
