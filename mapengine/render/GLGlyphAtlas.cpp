/*
 * Builds the texture form of a font's glyph rasters. Pack gives each of the 256 glyphs a place in
 * shelves 512 texels wide, and Build fills an alpha texture of power-of-two height, bottom row
 * first, and uploads it. Outlined makes the raster grown by one pixel, from which the outline
 * atlas is built along the same path.
 */
#include "mapengine/render/GLGlyphAtlas.h"

#include "mapengine/render/GLTextureUpload.h"
#include "platform/fonts/FontRasterizer.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kGap = 1; // keeps nearest sampling of one glyph off its neighbours

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Lays the glyphs out in shelves of kAtlasWidth texels; returns the height
// used, -1 when a glyph is wider than a shelf.
int Pack(const GlyphBitmap* rasters, GLAtlasGlyph (&glyphs)[256])
{
    int x = 0, y = 0, shelf = 0;
    for (int c = 0; c < 256; ++c) {
        const GlyphBitmap& g = rasters[c];
        GLAtlasGlyph& a = glyphs[c];
        if (g.width > kAtlasWidth)
            return -1;
        a.width = g.width;
        a.height = g.height;
        a.xorig = static_cast<float>(-g.left);
        // This counts the rows below the baseline: a glyph 12 rows high with top 9 has yorig 3.
        a.yorig = static_cast<float>(g.height - g.top);
        a.xmove = static_cast<float>(g.advance);
        // A glyph that does not fit in the rest of the shelf opens a new shelf above the tallest
        // glyph so far, one gap higher.
        if (x + a.width > kAtlasWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        a.x = x;
        a.y = y;
        x += a.width + kGap;
        shelf = std::max(shelf, a.height);
    }
    return y + shelf;
}

} // namespace

bool GLGlyphAtlas::Build(const GlyphBitmap* rasters)
{
    Delete();
    const int used = Pack(rasters, glyphs);
    if (used < 0)
        return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Example: 70 rows used give a texture of 128 rows; an empty packing still gives 1 row.
    const int h = PowerOfTwoAtLeast(std::max(used, 1));
    if (h > largest || kAtlasWidth > largest)
        return false;
    // Rows bottom first, as glBitmap takes them: t grows upwards.
    std::vector<uint8_t> texels(static_cast<size_t>(kAtlasWidth) * h, 0);
    for (int c = 0; c < 256; ++c) {
        const GlyphBitmap& g = rasters[c];
        const GLAtlasGlyph& a = glyphs[c];
        // A raster with too few bytes for its size is left blank in the texture but keeps its
        // packed place and metrics.
        if (g.rows.size() < static_cast<size_t>(g.Stride()) * g.height)
            continue;
        for (int row = 0; row < a.height; ++row)
            for (int col = 0; col < a.width; ++col)
                if (g.Bit(col, a.height - 1 - row))
                    texels[static_cast<size_t>(a.y + row) * kAtlasWidth + a.x + col] = 255;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    UploadNearestTexture(name, GL_ALPHA8, kAtlasWidth, h, GL_ALPHA, texels.data());
    texture = name;
    width = kAtlasWidth;
    height = h;
    return true;
}

GlyphBitmap GLGlyphAtlas::Outlined(const GlyphBitmap& g)
{
    GlyphBitmap o;
    if (g.width <= 0 || g.height <= 0 || g.rows.size() < static_cast<size_t>(g.Stride()) * g.height)
        return o;
    o.width = g.width + 2;
    o.height = g.height + 2;
    o.left = g.left - 1;
    o.top = g.top + 1;
    o.advance = g.advance;
    o.rows.assign(static_cast<size_t>(o.Stride()) * o.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Bit(x, y))
                for (int oy = y; oy <= y + 2; ++oy)
                    for (int ox = x; ox <= x + 2; ++ox)
                        o.rows[static_cast<size_t>(oy) * o.Stride() + ox / 8] |= static_cast<uint8_t>(0x80 >> (ox % 8));
    return o;
}

void GLGlyphAtlas::Delete()
{
    if (texture) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    texture = 0;
}
