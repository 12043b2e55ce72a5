#pragma once
// A font drawn through OpenGL display lists: one glBitmap list per character
// 32..255, rasterised from the system's fonts. Fonts of the same face,
// height, weight and slant on one context share their lists (the context's
// font cache).
#include <cstdint>
#include <memory>
#include <string>

struct GLFontGlyphs;
struct GLGlyphAtlas;

class CGLContext;

class CGLBitmapFont {
public:
    CGLBitmapFont() = default;
    ~CGLBitmapFont();
    CGLBitmapFont(const CGLBitmapFont&) = delete;
    CGLBitmapFont& operator=(const CGLBitmapFont&) = delete;

    // Needs the GL context current. height follows the Windows sign rule
    // (above 0 cell height, below 0 character height, in pixels). The lists
    // come from dc's font cache when a font of that face, height, weight and
    // slant was made before.
    bool Create(CGLContext* dc, int height, int width, int weight, bool italic, bool underline,
                bool strikeOut, const std::string& faceName);
    void Free();
    void Printf(float x, float y, float dx, float dy, float z, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void DrawText(float x, float y, float dx, float dy, float z, const char* text);
    void GetTextExtent(const char* text, int& width, int& height) const;
    // The (logical) window pixels a text written at (x, y) covers: its glyphs' ink,
    // each glyph set on whole pixels as the drawing sets it. False when it
    // covers none (no glyph with ink, or no font).
    bool GetInkBox(const char* text, float x, float y, float box[4]) const;
    // Created, and its lists still exist (they go with their context).
    bool IsCreated() const;
    int GetCharWidth(unsigned char c) const { return m_width[c]; }
    int GetCharHeight(unsigned char c) const { return m_height[c]; }
    // The glyphs packed in one texture; null without one (drawn by the lists).
    const GLGlyphAtlas* Atlas() const;
    // Its glyphs grown by a pixel all round, in one texture: the halo of a
    // text in one quad a glyph; null without one.
    const GLGlyphAtlas* OutlineAtlas() const;

private:
    CGLContext* m_dc = nullptr;
    std::shared_ptr<GLFontGlyphs> m_glyphs;
    bool m_created = false;
    int32_t m_width[256] = {};
    int32_t m_height[256] = {};
    int m_ratio = 1; // device pixels a logical one, as the glyphs were made
};
