#pragma once
// Bitmap-font texts gathered and drawn as textured quads from their font's
// glyph atlas, one call for a run of texts of one font, colour and blending.
// Each text takes its raster position as CGLBitmapFont::DrawText would, and
// its glyphs cover the pixels the font's glBitmap lists would: same corners
// (the raster position less the origin, floored), same colour, same blending.
// A text drawn in a state the quads cannot reproduce (depth, stencil or alpha
// test, texturing, fog, logic op) is drawn by the font's lists at once.
//
// The batch draws when the font, colour or blending changes, on Flush and
// when it goes: the caller flushes before any other drawing may overlap the
// texts, or before it changes the scissor, masks or blend function.
#include <cstdint>
#include <vector>

class CGLBitmapFont;
struct GLGlyphAtlas;

class CGLTextBatch {
public:
    // A halo: the text one pixel off in each of the eight directions.
    static constexpr float kHaloOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

    CGLTextBatch() = default;
    ~CGLTextBatch() { Flush(); }
    CGLTextBatch(const CGLTextBatch&) = delete;
    CGLTextBatch& operator=(const CGLTextBatch&) = delete;

    // DrawText's arguments; the colour is the current one. With a halo
    // colour (RGBA, 0..1), the text is first written in it one pixel off in
    // each of the eight directions: an outline that keeps it readable over
    // the lines under it.
    void Add(CGLBitmapFont& font, float x, float y, float dx, float dy, float z, const char* text,
             const float* halo = nullptr);
    void Flush();
    // Calls that reached GL (a test's view of the batching).
    int GetDrawCount() const { return m_draws; }

private:
    struct Key {
        const GLGlyphAtlas* atlas = nullptr;
        float colour[4] = {};
        bool blend = false;
        int blendSrc = 0, blendDst = 0;
        bool halo = false;
        const GLGlyphAtlas* haloAtlas = nullptr; // the outlined glyphs, else the atlas
        float haloColour[4] = {};
        bool operator==(const Key& o) const;
    };
    struct QuadList {
        std::vector<float> xy, st;
    };
    bool PlainState() const;
    static void Quads(const GLGlyphAtlas& atlas, float rx, float ry, const char* text, QuadList& to);
    // A text the quads cannot draw, by the font's lists.
    static void DrawByLists(CGLBitmapFont& font, float x, float y, float dx, float dy, float z, const char* text,
                            const float* halo);

    Key m_key;
    QuadList m_halo; // drawn before the texts
    QuadList m_text;
    int m_draws = 0;
};
