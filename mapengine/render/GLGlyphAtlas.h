#pragma once
// The glyphs of one bitmap font packed into one alpha texture, so that many
// texts of that font draw as textured quads in one call. Each glyph keeps the
// origin and advance its glBitmap has, so the quads cover the same pixels.
#include <cstdint>

struct GlyphBitmap;

struct GLAtlasGlyph {
    int x = 0, y = 0;         // lower-left texel in the atlas
    int width = 0, height = 0;
    float xorig = 0, yorig = 0; // as given to glBitmap
    float xmove = 0;
};

struct GLGlyphAtlas {
    uint32_t texture = 0; // 0: none made
    int width = 0, height = 0;
    GLAtlasGlyph glyphs[256];

    // Packs 256 glyph rasters (index = character code) and uploads
    // them; needs the GL context current. false (and no texture) when GL
    // gives none or the glyphs do not fit the largest texture.
    bool Build(const GlyphBitmap* rasters);
    // The glyph grown by a pixel all round (a pixel set where any of the
    // nine about it is): its outline, drawn under it.
    static GlyphBitmap Outlined(const GlyphBitmap& glyph);
    // Deletes the texture in the current context.
    void Delete();
    // Forgets the texture (it went with its context).
    void Forget() { texture = 0; }
};
