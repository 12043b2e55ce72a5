#include "mapengine/render/TextureStore.h"
#include "tests/mapengine/render/OffscreenGL.h"
#include "tests/support/BmpFixture.h"
#include "tests/support/TestSupport.h"

using tvtest::BmpSpec;

namespace {

const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// The font texture of the tests: 16 x 16 cells of 16 pixels. 'A' is a full
// white cell, 'B' white on its left half only; every other cell is black
// (transparent, the alpha being the red value). R is 16 and so is the size
// drawn, so that one width unit is one pixel.
std::string FontTexture()
{
    BmpSpec b;
    b.width = 256;
    b.height = 256;
    b.pixel = [](int32_t x, int32_t y) -> uint32_t {
        const int code = (y / 16) * 16 + x / 16;
        if (code == 'A' || (code == 'B' && x % 16 < 8))
            return 0xFFFFFF;
        return 0;
    };
    std::vector<uint16_t> widths(256, 16);
    widths['B'] = 8;
    b.trailer = tvtest::MakeFontTrailer(16, widths);
    return tvtest::MakeBmp(b);
}

class TextureStoreGL : public OffscreenGL {
protected:
    void SetUp() override
    {
        OffscreenGL::SetUp();
        if (HasFatalFailure())
            return;
        m_store.Create();
        m_store.SetFolder(m_dir.str() + "/");
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        tvtest::WriteFileBytes(m_dir.file(name), bytes);
    }
    // A square quad of the bound texture, from (x, y), side s.
    static void Quad(float x, float y, float s)
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(x, y, 0);
        glTexCoord2f(1, 0);
        glVertex3f(x + s, y, 0);
        glTexCoord2f(1, 1);
        glVertex3f(x + s, y + s, 0);
        glTexCoord2f(0, 1);
        glVertex3f(x, y + s, 0);
        glEnd();
    }

    tvtest::TempDir m_dir;
    CTextureStore m_store;
};

} // namespace

TEST(TextureStore, NothingLoadsBeforeCreation)
{
    CTextureStore store;
    EXPECT_EQ(store.GetCapacity(), 0);
    EXPECT_EQ(store.FindOrLoad("Geo0.bmp"), -1);
    EXPECT_EQ(store.FindOrLoadFont("Arial12.bmp"), -1);
    EXPECT_EQ(store.GetCurrentFont(), -1);
}

TEST_F(TextureStoreGL, SlotsAreFoundByExactNameAndKeepTheirFirstFolder)
{
    BmpSpec b;
    b.width = 2;
    b.height = 2;
    Write("Geo0.bmp", tvtest::MakeBmp(b));
    EXPECT_EQ(m_store.GetCapacity(), 512);
    const int slot = m_store.FindOrLoad("Geo0.bmp");
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(m_store.FindOrLoad("Geo0.bmp"), slot);
    EXPECT_EQ(m_store.FindOrLoad("GEO0.bmp"), 1) << "names compare with their case";
    EXPECT_EQ(m_store.GetTexture(slot)->GetByteSize(), 12);
    EXPECT_EQ(m_store.GetTexture(1)->GetByteSize(), 0) << "no such file: an empty slot";

    // A second format's folder: the name loaded before keeps its slot.
    tvtest::TempDir other;
    m_store.SetFolder(other.str() + "/");
    EXPECT_EQ(m_store.FindOrLoadMipmapped("Geo0.bmp"), slot);
    EXPECT_EQ(m_store.GetTexture(slot)->GetFolder(), m_dir.str() + "/");

    // A folder in the Windows form, or without its separator, still reads.
    Write("Geo1.bmp", tvtest::MakeBmp(b));
    m_store.SetFolder(m_dir.str() + "\\");
    EXPECT_EQ(m_store.GetTexture(m_store.FindOrLoad("Geo1.bmp"))->GetByteSize(), 12);
    Write("Geo2.bmp", tvtest::MakeBmp(b));
    m_store.SetFolder(m_dir.str());
    EXPECT_EQ(m_store.GetTexture(m_store.FindOrLoad("Geo2.bmp"))->GetByteSize(), 12);

    // The store is full at 512 slots.
    for (int i = m_store.GetUsedCount(); i < 512; ++i)
        ASSERT_EQ(m_store.FindOrLoad("t" + std::to_string(i) + ".bmp"), i);
    EXPECT_EQ(m_store.FindOrLoad("one-more.bmp"), -1);
    EXPECT_EQ(m_store.FindOrLoadFont("Arial12.bmp"), -1);
    EXPECT_EQ(m_store.GetCurrentFont(), -1);
    EXPECT_EQ(m_store.FindOrLoad("Geo0.bmp"), slot);
}

TEST_F(TextureStoreGL, TexturedQuadShowsTheBitmapRightWayUp)
{
    // 3 pixels wide at 24 bits: rows of 9 bytes, not 4-aligned once packed.
    BmpSpec b;
    b.width = 3;
    b.height = 2;
    b.pixel = [](int32_t x, int32_t y) -> uint32_t {
        if (y == 0)
            return x == 0 ? 0xFF0000 : x == 1 ? 0x00FF00 : 0x0000FF;
        return 0xFFFF00;
    };
    Write("quad.bmp", tvtest::MakeBmp(b));
    const int slot = m_store.FindOrLoad("quad.bmp");
    CTexture* t = m_store.GetTexture(slot);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->HasPixels()) << "pixels are read at the first bind";
    glEnable(GL_TEXTURE_2D);
    m_store.Bind(slot, false);
    EXPECT_TRUE(t->IsUploaded());
    EXPECT_TRUE(t->HasPixels());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Quad(-30, -30, 60); // 20 x 30 pixels a texel
    glDisable(GL_TEXTURE_2D);
    // The file's first row is the bottom of the quad.
    EXPECT_EQ(At(-20, -15), kRed);
    EXPECT_EQ(At(0, -15), kGreen);
    EXPECT_EQ(At(20, -15), kBlue);
    for (int x : {-20, 0, 20})
        EXPECT_EQ(At(x, 15), (Rgba{255, 255, 0, 255})) << x;
    EXPECT_EQ(At(-40, 0), kWhite);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureStoreGL, MipmappedTextureMakesWhiteTransparent)
{
    BmpSpec b;
    b.width = 2;
    b.height = 1;
    b.pixel = [](int32_t x, int32_t) -> uint32_t { return x == 0 ? 0xFFFFFF : 0x0000FF; };
    Write("marker.bmp", tvtest::MakeBmp(b));
    const int slot = m_store.FindOrLoadMipmapped("marker.bmp");
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    m_store.Bind(slot, true);
    EXPECT_TRUE(m_store.GetTexture(slot)->IsMipmapped());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    Quad(-40, -40, 80);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(At(-20, 0), kGreen) << "white texel is transparent";
    EXPECT_EQ(At(20, 0), kBlue);
}

TEST_F(TextureStoreGL, BindOfAnUnreadableFileUploadsNothingVisible)
{
    Write("bad.bmp", "BM not a bitmap");
    const int slot = m_store.FindOrLoad("bad.bmp");
    ASSERT_GE(slot, 0);
    CTexture* t = m_store.GetTexture(slot);
    EXPECT_EQ(t->GetByteSize(), 0);
    EXPECT_TRUE(t->Bind(false, 1.0f));
    EXPECT_FALSE(t->Bind(true, 1.0f)) << "no mipmaps can be built from nothing";
    EXPECT_EQ(m_store.GetTextWidth(slot, 16, "A"), -1.0f);
}

TEST_F(TextureStoreGL, TextWidthsComeFromTheTrailer)
{
    Write("Arial12.bmp", FontTexture());
    const int font = m_store.FindOrLoadFont("Arial12.bmp");
    EXPECT_EQ(m_store.GetCurrentFont(), font);
    EXPECT_EQ(m_store.GetCharAdvance(font, 16, 'B'), 8.0f);
    EXPECT_EQ(m_store.GetCharAdvance(font, 8, 'B'), 16.0f) << "R / size x width";
    EXPECT_EQ(m_store.GetTextWidth(font, 16, "AB"), 24.0f);
    EXPECT_EQ(m_store.GetTextWidth(font, 16, ""), 0.0f);
    EXPECT_EQ(m_store.GetTextWidth(font, 16, nullptr), -1.0f);
    EXPECT_EQ(m_store.GetTexture(font)->GetBitsPerPixel(), 32) << "font textures carry alpha";
}

TEST_F(TextureStoreGL, TextureTextDrawsGlyphCellsInOrder)
{
    Write("Arial12.bmp", FontTexture());
    const int font = m_store.FindOrLoadFont("Arial12.bmp");
    glColor4ub(255, 0, 0, 255);
    // "AB" from (-40, -8): A covers -40..-24, B starts at -24 with its ink
    // on -24..-16 and nothing on -16..-8.
    m_store.DrawText(-40, -8, 0, "AB", 1, 0, 16, font, false, 0, 0);
    EXPECT_EQ(At(-32, 0), kRed);
    EXPECT_EQ(At(-20, 0), kRed);
    EXPECT_EQ(At(-12, 0), kWhite);
    EXPECT_EQ(At(-44, 0), kWhite);
    EXPECT_EQ(At(-32, 12), kWhite);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Offsets move the start along and across the direction.
    m_store.DrawText(0, 0, 0, "A", 1, 0, 16, font, false, 20, 20);
    EXPECT_EQ(At(28, 28), kRed);
    EXPECT_EQ(At(8, 8), kWhite);
}

TEST_F(TextureStoreGL, ReversedTextStillReadsInItsOwnOrder)
{
    Write("Arial12.bmp", FontTexture());
    const int font = m_store.FindOrLoadFont("Arial12.bmp");
    glColor4ub(0, 0, 255, 255);
    // Direction -1: drawn from the last character, each cell half-turned.
    // B (drawn first) covers 32..48 with its ink on its left, 32..40; then
    // A covers 24..40.
    m_store.DrawText(40, 8, 0, "AB", -1, 0, 16, font, true, 0, 0);
    EXPECT_EQ(At(28, 0), kBlue);
    EXPECT_EQ(At(36, 0), kBlue);
    EXPECT_EQ(At(44, 0), kWhite) << "B's empty half is on its right";
    EXPECT_EQ(At(20, 0), kWhite);
}

TEST_F(TextureStoreGL, TextOnPlates)
{
    Write("Arial12.bmp", FontTexture());
    const int font = m_store.FindOrLoadFont("Arial12.bmp");
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    m_store.DrawTextBackground(-40, -8, 0, "AB", 1, 0, 16, font, false, 0, 0, red, green);
    EXPECT_EQ(At(-32, 0), kRed);
    EXPECT_EQ(At(-12, 0), kGreen) << "the plate shows through the empty half of B";
    EXPECT_EQ(At(-4, 0), kWhite);

    // Centred: "A" with k' = 0.75 is 12 wide, so it starts at -6: the blank
    // cell on -6..10 shows its plate, the A cell covers 6..22.
    const uint8_t blue[4] = {0, 0, 255, 255};
    m_context.ClearToWhite();
    glClear(GL_DEPTH_BUFFER_BIT);
    m_store.DrawTextCentered(0, 30, 0, "A", 1, 0, 16, font, false, 0, red, blue);
    EXPECT_EQ(At(2, 38), kBlue);
    EXPECT_EQ(At(16, 38), kRed);
    EXPECT_EQ(At(-10, 38), kWhite);
    EXPECT_EQ(At(26, 38), kWhite);
}
