/*
 * Checks whether the current GL state lets a later sprite's opaque texel fully replace what lies
 * under it, and whether sprites may be merged into one layer. The checks run in order and return
 * an all-false state at the first one that fails. Init sizes the bit grid that Span and Cover read
 * and set.
 */
#include "mapengine/render/SpriteCover.h"

#include <GL/gl.h>

namespace {

// Both the RGB and the alpha factors must be SRC_ALPHA over ONE_MINUS_SRC_ALPHA, with an additive
// RGB equation; the alpha equation is not read.
bool OverBlending()
{
    GLint src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0, equation = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    return src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA && srcAlpha == GL_SRC_ALPHA &&
           dstAlpha == GL_ONE_MINUS_SRC_ALPHA && equation == GL_FUNC_ADD;
}

} // namespace

SpriteCoverState ReadSpriteCoverState()
{
    SpriteCoverState state;
    GLint func = 0;
    // A stencil test or logic op returns all three fields false.
    if (glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP))
        return state;
    if (glIsEnabled(GL_DEPTH_TEST)) {
        GLboolean writes = GL_TRUE;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        // A depth test is accepted only when it passes every fragment and writes nothing.
        if (func != GL_ALWAYS || writes)
            return state;
    }
    state.everyTexel = !glIsEnabled(GL_BLEND);
    if (!state.everyTexel && !OverBlending())
        return state;
    // An alpha test that drops only clear texels changes nothing of "over".
    bool dropsOnlyClear = true;
    if (glIsEnabled(GL_ALPHA_TEST)) {
        GLfloat ref = 0;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        // Example: GL_GREATER with ref 0.5 passes alpha 1, so the state is exact, but it also
        // drops alpha 0.3, so dropsOnlyClear turns false and the sprites are not mergeable.
        const bool opaquePasses = func == GL_ALWAYS || (func == GL_GREATER && ref < 1) ||
                                  (func == GL_GEQUAL && ref <= 1) || (func == GL_NOTEQUAL && ref != 1);
        if (!opaquePasses)
            return state;
        dropsOnlyClear = func == GL_ALWAYS || (func == GL_GREATER && ref <= 0) || (func == GL_NOTEQUAL && ref == 0);
    }
    state.exact = true;
    // Merging needs blending on; with blending off every texel is written and the state is exact
    // but not mergeable.
    state.mergeable = !state.everyTexel && dropsOnlyClear;
    return state;
}

bool CSpriteCoverGrid::Init(long long width, long long height, long long maxPixels)
{
    // A zero or negative side, or more pixels than maxPixels, leaves the grid as it was and
    // returns false.
    if (width <= 0 || height <= 0 || width > maxPixels || height > maxPixels || width * height > maxPixels)
        return false;
    // Example: width 100 gives 1 + 2 = 3 words a row, covering 128 pixels plus the spare word that
    // Span and Cover touch at row[i + 1].
    m_words = static_cast<std::size_t>(width / 64 + 2);
    // Every bit starts clear, so nothing is covered after Init.
    m_bits.assign(m_words * static_cast<std::size_t>(height), 0);
    return true;
}
