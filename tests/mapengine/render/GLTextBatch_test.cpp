#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/GLGlyphAtlas.h"
#include "mapengine/render/GLTextBatch.h"
#include "platform/fonts/FontRasterizer.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class TextBatchGL : public OffscreenGL {
protected:
    void SetUp() override
    {
        OffscreenGL::SetUp();
        ASSERT_TRUE(m_plain.Create(&m_context, 14, 0, 400, false, false, false, "Arial"));
        ASSERT_TRUE(m_bold.Create(&m_context, -18, 0, 700, true, false, false, "Arial"));
        ASSERT_NE(m_plain.Atlas(), nullptr);
        ASSERT_NE(m_bold.Atlas(), nullptr);
    }

    std::vector<uint8_t> Frame()
    {
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // A pale grey band under part of the texts, so that blending shows.
    void Background()
    {
        m_context.ClearToWhite();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST); // as the labels draw
        glColor3ub(200, 210, 220);
        glRecti(-80, -20, 10, 30);
    }

    // One text to write: font, position, raster offset, colour.
    struct Text {
        CGLBitmapFont* font;
        float x, y, dx;
        uint8_t r, g, b, a;
        std::string text;
    };

    void UseColour(const Text& t)
    {
        glColor4ub(t.r, t.g, t.b, t.a);
        if (t.a != 255) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
    }

    std::vector<uint8_t> ByLists(const std::vector<Text>& texts)
    {
        Background();
        for (const Text& t : texts) {
            UseColour(t);
            t.font->DrawText(t.x, t.y, t.dx, 0, 0, t.text.c_str());
        }
        glDisable(GL_BLEND);
        return Frame();
    }

    std::vector<uint8_t> Batched(const std::vector<Text>& texts, int& draws)
    {
        Background();
        CGLTextBatch batch;
        for (const Text& t : texts) {
            UseColour(t);
            batch.Add(*t.font, t.x, t.y, t.dx, 0, 0, t.text.c_str());
            glDisable(GL_BLEND); // as the labels leave it; the batch keeps its own
        }
        batch.Flush();
        draws = batch.GetDrawCount();
        return Frame();
    }

    CGLBitmapFont m_plain, m_bold;
};

int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    return n;
}

} // namespace

TEST_F(TextBatchGL, BatchedTextsCoverThePixelsTheListsDraw)
{
    // Just below a whole pixel, the bitmap corner still lands on it.
    const float belowWhole = -30.0f - 0.00003f;
    struct Case {
        const char* what;
        std::vector<Text> texts;
        int draws;
    };
    const Case cases[] = {
        {"fractional position", {{&m_plain, -50.3f, -10.7f, 0, 0, 0, 0, 255, "Meudon"}}, 1},
        {"a rounding error below a whole pixel", {{&m_plain, belowWhole, belowWhole + 40, 0, 0, 0, 0, 255, "S\xE8vres"}}, 1},
        {"raster offset", {{&m_bold, -20.5f, 0.25f, 15.5f, 20, 20, 20, 255, "D906"}}, 1},
        {"blended over a band", {{&m_bold, -70.4f, -5, 0, 200, 30, 30, 128, "Boulogne"}}, 1},
        {"runs past the right edge", {{&m_plain, 50, -40, 0, 0, 0, 0, 255, "Issy-les-Moulineaux"}}, 1},
        {"starts outside: nothing, as the lists", {{&m_plain, -100, 0, 0, 0, 0, 0, 255, "Clamart"}}, 0},
        {"accents and control codes", {{&m_bold, -60, 20, 0, 0, 0, 90, 255, "\x01\xC9\xE9\xE8\x1F\xE7"}}, 1},
        {"one font and colour: one draw",
         {{&m_plain, -70, 40, 0, 0, 0, 0, 255, "Vanves"},
          {&m_plain, -70, 25, 0, 0, 0, 0, 255, "Malakoff"},
          {&m_plain, -10, 25, 0, 0, 0, 0, 255, "Montrouge"}},
         1},
        {"overlapping texts keep their order",
         {{&m_bold, -60, -30, 0, 220, 0, 0, 255, "WWWW"},
          {&m_plain, -58, -28, 0, 0, 0, 200, 255, "MMMMM"},
          {&m_bold, -56, -26, 0, 0, 150, 0, 160, "WWWW"}},
         3},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> lists = ByLists(c.texts);
        int draws = -1;
        const std::vector<uint8_t> batched = Batched(c.texts, draws);
        EXPECT_EQ(Differing(lists, batched), 0) << c.what;
        EXPECT_EQ(draws, c.draws) << c.what;
        if (c.draws > 0) {
            Background();
            EXPECT_GT(Differing(lists, Frame()), 20) << c.what << ": the lists drew text";
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextBatchGL, TextsOutsideTheViewportAreNotCutAtIt)
{
    // Bitmaps are cut by the window only: a text from inside a smaller
    // viewport runs on past it.
    m_context.SetViewportRect(20, 20, 99, 79);
    m_context.ResetState();
    const std::vector<Text> texts = {{&m_bold, 10, -5, 0, 0, 0, 0, 255, "Ch\xE2tillon"}};
    const std::vector<uint8_t> lists = ByLists(texts);
    int draws = 0;
    EXPECT_EQ(Differing(lists, Batched(texts, draws)), 0);
    EXPECT_EQ(draws, 1);
    int pastViewport = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 100; x < kWidth; ++x)
            pastViewport += lists[(static_cast<size_t>(y) * kWidth + x) * 4] < 128;
    EXPECT_GT(pastViewport, 10);
}

TEST_F(TextBatchGL, StatesTheQuadsCannotMatchDrawByTheListsAtOnce)
{
    // With the depth test on, the bitmaps are tested at the raster depth:
    // such a text is not batched but drawn in its place.
    Background();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    CGLTextBatch batch;
    glColor3ub(0, 0, 0);
    batch.Add(m_plain, -50, 0, 0, 0, 0, "Bagneux");
    EXPECT_EQ(batch.GetDrawCount(), 0);
    const std::vector<uint8_t> inPlace = Frame();
    Background();
    glEnable(GL_DEPTH_TEST);
    glColor3ub(0, 0, 0);
    m_plain.DrawText(-50, 0, 0, 0, 0, "Bagneux");
    EXPECT_EQ(Differing(inPlace, Frame()), 0);
    glDisable(GL_DEPTH_TEST);

    // The batch leaves the state it found: matrices, texture, blending.
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    glColor4ub(10, 20, 30, 100);
    glEnable(GL_BLEND);
    batch.Add(m_plain, -50, 0, 0, 0, 0, "Bagneux");
    glDisable(GL_BLEND);
    batch.Flush();
    EXPECT_EQ(batch.GetDrawCount(), 1);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::vector<float>(before, before + 16), std::vector<float>(after, after + 16));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A halo glyph is its glyph grown by a pixel all round: set wherever one of
// the nine pixels about it is, one pixel more on each side, placed so that
// it lies centred on the glyph.
TEST(GLGlyphAtlasOutline, AGlyphGrowsByAPixelAllRound)
{
    GlyphBitmap g;
    g.width = 3;
    g.height = 2;
    g.left = 1;
    g.top = 2;
    g.advance = 4;
    g.rows = {0x80, 0x20}; // "x.." over "..x"
    const GlyphBitmap o = GLGlyphAtlas::Outlined(g);
    ASSERT_EQ(o.width, 5);
    ASSERT_EQ(o.height, 4);
    EXPECT_EQ(o.left, 0);
    EXPECT_EQ(o.top, 3);
    EXPECT_EQ(o.advance, 4);
    const char* expected[] = {"xxx..", "xxxxx", "xxxxx", "..xxx"};
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            EXPECT_EQ(o.Bit(x, y), expected[y][x] == 'x') << x << "," << y;
    EXPECT_EQ(GLGlyphAtlas::Outlined(GlyphBitmap{}).width, 0) << "a blank has no outline";
}
