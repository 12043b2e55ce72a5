/*
 * Queues bitmap-font text as textured quads in window pixels, grouped under a key of the atlas,
 * raster colour, blend function and halo captured at Add. A text whose key differs flushes the
 * queue first, so draw order is kept. Flush draws the halo list and then the text list, one
 * glDrawArrays each, under a pixel-exact orthographic projection, and restores all state it
 * pushed. When there is no glyph atlas, a bitmap-affecting capability is on, or unblended text
 * would write alpha 0, Add flushes and draws through the font's own DrawText instead.
 */
#include "mapengine/render/GLTextBatch.h"

#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/GLGlyphAtlas.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

// The bitmap corner rule: the raster position less the glyph origin, floored
// after a small bias (so that a position a rounding error below a whole pixel
// lands on it).
float Corner(float raster, float origin)
{
    // Example: raster 12.5 and origin 2 give floor(10.5001) = 10, and raster 10.9999 and origin 0
    // give 11.
    return std::floor(raster - origin + 0.0001f);
}

} // namespace

bool CGLTextBatch::Key::operator==(const Key& o) const
{
    // Blend factors are compared only when blending is on, and the halo atlas and colour only when
    // there is a halo. Leftover values in unused fields therefore never split a batch.
    return atlas == o.atlas && std::memcmp(colour, o.colour, sizeof colour) == 0 && blend == o.blend &&
           (!blend || (blendSrc == o.blendSrc && blendDst == o.blendDst)) && halo == o.halo &&
           (!halo || (haloAtlas == o.haloAtlas && std::memcmp(haloColour, o.haloColour, sizeof haloColour) == 0));
}

namespace {

// Capabilities that change what a bitmap draws; the texts batched were added
// with all of them off, and are drawn so.
constexpr GLenum kBitmapCaps[] = {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_TEXTURE_1D,
                                  GL_TEXTURE_2D, GL_FOG,          GL_COLOR_LOGIC_OP};

} // namespace

// Any one of these enabled sends Add to the display-list path.
bool CGLTextBatch::PlainState() const
{
    for (GLenum cap : kBitmapCaps)
        if (glIsEnabled(cap))
            return false;
    return true;
}

// Saves the current colour, draws the halo copies at the offsets in the halo colour, and restores
// the colour, so the text drawn last lies on top in its own colour.
void CGLTextBatch::DrawByLists(CGLBitmapFont& font, float x, float y, float dx, float dy, float z,
                               const char* text, const float* halo)
{
    if (halo) {
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glColor4fv(halo);
        for (const auto& o : kHaloOffsets)
            font.DrawText(x + o[0], y + o[1], dx, dy, z, text);
        glColor4fv(colour);
    }
    font.DrawText(x, y, dx, dy, z, text);
}

void CGLTextBatch::Add(CGLBitmapFont& font, float x, float y, float dx, float dy, float z, const char* text,
                       const float* halo)
{
    // Null text or a font not yet created draws nothing and leaves the queue as it is.
    if (!text || !font.IsCreated())
        return;
    const GLGlyphAtlas* atlas = font.Atlas();
    if (!atlas || !PlainState()) {
        // Flushing first keeps texts queued earlier beneath this one.
        Flush();
        DrawByLists(font, x, y, dx, dy, z, text, halo);
        return;
    }
    // The raster position and colour GL itself takes for the bitmaps.
    glRasterPos3f(x - dx, y - dy, z);
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    // An invalid raster position makes bitmaps draw nothing, so nothing is queued.
    if (!valid)
        return;
    Key key;
    key.atlas = atlas;
    float raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, key.colour);
    key.blend = glIsEnabled(GL_BLEND);
    if (key.blend) {
        glGetIntegerv(GL_BLEND_SRC, &key.blendSrc);
        glGetIntegerv(GL_BLEND_DST, &key.blendDst);
    } else if (key.colour[3] <= 0) {
        // Unblended, the bitmaps would write this alpha; the quads drop it.
        Flush();
        DrawByLists(font, x, y, dx, dy, z, text, halo);
        return;
    }
    if (halo) {
        key.halo = true;
        key.haloAtlas = font.OutlineAtlas();
        std::memcpy(key.haloColour, halo, sizeof key.haloColour);
    }
    // A different key draws the queue under its own key before the new key takes over.
    if (!(key == m_key))
        Flush();
    m_key = key;
    // The outlined glyphs, one quad each; without them the glyphs eight times.
    if (halo && key.haloAtlas)
        Quads(*key.haloAtlas, raster[0], raster[1], text, m_halo);
    else if (halo)
        for (const auto& o : kHaloOffsets)
            Quads(*atlas, raster[0] + o[0], raster[1] + o[1], text, m_halo);
    // The main glyphs go in their own list, which Flush draws after the halo list.
    Quads(*atlas, raster[0], raster[1], text, m_text);
}

void CGLTextBatch::Quads(const GLGlyphAtlas& atlas, float rx, float ry, const char* text, QuadList& to)
{
    const float sw = 1.0f / static_cast<float>(atlas.width), th = 1.0f / static_cast<float>(atlas.height);
    // Each character indexes the glyph table as unsigned char. Empty glyphs such as a space add no
    // quad but still advance the pen; only x moves.
    for (const char* p = text; *p; ++p) {
        const GLAtlasGlyph& g = atlas.glyphs[static_cast<unsigned char>(*p)];
        if (g.width > 0 && g.height > 0) {
            const float x0 = Corner(rx, g.xorig), y0 = Corner(ry, g.yorig);
            const float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
            // For example, a glyph at texel x 16, width 8, in a 256-wide atlas gives s0 = 0.0625
            // and s1 = 0.09375.
            const float s0 = static_cast<float>(g.x) * sw, t0 = static_cast<float>(g.y) * th;
            const float s1 = static_cast<float>(g.x + g.width) * sw, t1 = static_cast<float>(g.y + g.height) * th;
            to.xy.insert(to.xy.end(), {x0, y0, x1, y0, x1, y1, x0, y1});
            to.st.insert(to.st.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
        }
        rx += g.xmove;
    }
}

void CGLTextBatch::Flush()
{
    // Returns without drawing or clearing when no text quad is queued.
    if (m_text.xy.empty() || !m_key.atlas)
        return;
    // Window pixels over the largest viewport: bitmaps are not clipped to
    // the viewport, only to the window and the scissor box.
    GLint dims[2] = {0, 0};
    // Projection 0..dims with an identity modelview makes one unit one window pixel from the
    // lower-left, the same space as the raster positions read in Add.
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT |
                 GL_POLYGON_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glViewport(0, 0, dims[0], dims[1]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, dims[0], 0, dims[1], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The texts were queued only with these off, so they are drawn with them off.
    for (GLenum cap : kBitmapCaps)
        glDisable(cap);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    // Modulate multiplies each texel by the colour each list sets before it is drawn.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texels outside a glyph's ink have alpha 0: dropped, as unset bits are.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    // Blending as it was when the texts were added.
    if (m_key.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(m_key.blendSrc), static_cast<GLenum>(m_key.blendDst));
    } else {
        glDisable(GL_BLEND);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // One draw call per non-empty list, counted in m_draws.
    auto draw = [&](const QuadList& quads, const GLGlyphAtlas& atlas, const float* colour) {
        if (quads.xy.empty())
            return;
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
        glColor4fv(colour);
        glVertexPointer(2, GL_FLOAT, 0, quads.xy.data());
        glTexCoordPointer(2, GL_FLOAT, 0, quads.st.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.xy.size() / 2));
        ++m_draws;
    };
    // Without an outline atlas the halo quads came from the main atlas at offsets, so the main
    // atlas is bound for them.
    draw(m_halo, m_key.haloAtlas ? *m_key.haloAtlas : *m_key.atlas, m_key.haloColour);
    draw(m_text, *m_key.atlas, m_key.colour);

    // Modelview is current here, so it is popped first, then projection; popping the attributes
    // restores the matrix mode and viewport.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    // The lists are emptied but m_key is kept, so the next Add compares against it.
    for (QuadList* q : {&m_halo, &m_text}) {
        q->xy.clear();
        q->st.clear();
    }
}
