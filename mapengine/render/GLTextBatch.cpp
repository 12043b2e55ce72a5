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
    return std::floor(raster - origin + 0.0001f);
}

} // namespace

bool CGLTextBatch::Key::operator==(const Key& o) const
{
    return atlas == o.atlas && std::memcmp(colour, o.colour, sizeof colour) == 0 && blend == o.blend &&
           (!blend || (blendSrc == o.blendSrc && blendDst == o.blendDst));
}

namespace {

// Capabilities that change what a bitmap draws; the texts batched were added
// with all of them off, and are drawn so.
constexpr GLenum kBitmapCaps[] = {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_TEXTURE_1D,
                                  GL_TEXTURE_2D, GL_FOG,          GL_COLOR_LOGIC_OP};

} // namespace

bool CGLTextBatch::PlainState() const
{
    for (GLenum cap : kBitmapCaps)
        if (glIsEnabled(cap))
            return false;
    return true;
}

void CGLTextBatch::Add(CGLBitmapFont& font, float x, float y, float dx, float dy, float z, const char* text)
{
    if (!text || !font.IsCreated())
        return;
    const GLGlyphAtlas* atlas = font.Atlas();
    if (!atlas || !PlainState()) {
        Flush();
        font.DrawText(x, y, dx, dy, z, text);
        return;
    }
    // The raster position and colour GL itself takes for the bitmaps.
    glRasterPos3f(x - dx, y - dy, z);
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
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
        font.DrawText(x, y, dx, dy, z, text);
        return;
    }
    if (!(key == m_key))
        Flush();
    m_key = key;
    Quads(*atlas, raster[0], raster[1], text);
}

void CGLTextBatch::Quads(const GLGlyphAtlas& atlas, float rx, float ry, const char* text)
{
    const float sw = 1.0f / static_cast<float>(atlas.width), th = 1.0f / static_cast<float>(atlas.height);
    for (const char* p = text; *p; ++p) {
        const GLAtlasGlyph& g = atlas.glyphs[static_cast<unsigned char>(*p)];
        if (g.width > 0 && g.height > 0) {
            const float x0 = Corner(rx, g.xorig), y0 = Corner(ry, g.yorig);
            const float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
            const float s0 = static_cast<float>(g.x) * sw, t0 = static_cast<float>(g.y) * th;
            const float s1 = static_cast<float>(g.x + g.width) * sw, t1 = static_cast<float>(g.y + g.height) * th;
            m_xy.insert(m_xy.end(), {x0, y0, x1, y0, x1, y1, x0, y1});
            m_st.insert(m_st.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
        }
        rx += g.xmove;
    }
}

void CGLTextBatch::Flush()
{
    if (m_xy.empty() || !m_key.atlas)
        return;
    // Window pixels over the largest viewport: bitmaps are not clipped to
    // the viewport, only to the window and the scissor box.
    GLint dims[2] = {0, 0};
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

    for (GLenum cap : kBitmapCaps)
        glDisable(cap);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_key.atlas->texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texels outside a glyph's ink have alpha 0: dropped, as unset bits are.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    if (m_key.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(m_key.blendSrc), static_cast<GLenum>(m_key.blendDst));
    } else {
        glDisable(GL_BLEND);
    }
    glColor4fv(m_key.colour);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, m_xy.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_st.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_xy.size() / 2));
    ++m_draws;

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    m_xy.clear();
    m_st.clear();
}
