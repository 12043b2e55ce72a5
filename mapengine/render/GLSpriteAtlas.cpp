/*
 * Packs equal-sized RGBA sprite images into one power-of-two texture laid out as a near-square
 * grid. For each sprite it keeps a premultiplied copy and, when sprites are at most kMaskedSide
 * texels, row masks of visible and opaque texels. Build starts with Delete, so rebuilding drops
 * the old texture and any merged layer. Delete bumps layerSerial, which the sprite batch checks
 * before it draws a cached layer again.
 */
#include "mapengine/render/GLSpriteAtlas.h"

#include "mapengine/render/GLTextureUpload.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Smallest power of two at or above n, and 1 for n of 1 or less: 96 gives 128, and 64 stays 64.
int SpriteAtlasSide(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

} // namespace

bool GLSpriteAtlas::Build(const uint8_t* const* images, int count, int spriteSide)
{
    Delete();
    // These are sized and zeroed before any failure return. A failed build therefore leaves
    // texture 0, so Has stays false, and the masks start empty for the |= below.
    present.assign(static_cast<size_t>(std::max(count, 0)), false);
    visible.assign(present.size(), RowMasks{});
    opaque.assign(present.size(), RowMasks{});
    premultiplied.assign(present.size(), {});
    if (count <= 0 || spriteSide <= 0)
        return false;
    // A square-ish grid of whole sprites; nearest sampling of exact texel
    // corners never reads a neighbour, so no gap is needed.
    int cols = 1;
    while (cols * cols < count)
        ++cols;
    // For 10 sprites of side 24: cols is 4 and rows is 3, a 96 x 72 grid padded to a 128 x 128
    // texture.
    const int rows = (count + cols - 1) / cols;
    const int w = SpriteAtlasSide(cols * spriteSide), h = SpriteAtlasSide(rows * spriteSide);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (w > largest || h > largest)
        return false;
    // Set before the copy loop because HasMasks reads side.
    side = spriteSide;
    const size_t rowBytes = static_cast<size_t>(spriteSide) * 4;
    std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4, 0);
    for (int i = 0; i < count; ++i) {
        if (!images[i])
            continue;
        const size_t n = static_cast<size_t>(i);
        present[n] = true;
        const int x = (i % cols) * spriteSide, y = (i / cols) * spriteSide;
        for (int row = 0; row < spriteSide; ++row)
            std::memcpy(&texels[(static_cast<size_t>(y + row) * w + x) * 4], images[i] + row * rowBytes, rowBytes);
        premultiplied[n].assign(images[i], images[i] + rowBytes * spriteSide);
        // Rounded to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (size_t t = 0; t < premultiplied[n].size(); t += 4)
            for (size_t c = 0; c < 3; ++c)
                premultiplied[n][t + c] =
                    static_cast<uint8_t>((premultiplied[n][t + c] * premultiplied[n][t + 3] + 127) / 255);
        if (!HasMasks())
            continue;
        for (int row = 0; row < spriteSide; ++row)
            for (int col = 0; col < spriteSide; ++col) {
                const uint8_t alpha = images[i][row * rowBytes + static_cast<size_t>(col) * 4 + 3];
                // The texel sets bit col of its row's word; a side of at most 32 keeps every shift
                // inside a uint32_t.
                visible[n][static_cast<size_t>(row)] |= (alpha > 0 ? 1u : 0u) << col;
                opaque[n][static_cast<size_t>(row)] |= (alpha == 255 ? 1u : 0u) << col;
            }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    UploadNearestTexture(name, GL_RGBA8, w, h, GL_RGBA, texels.data());
    texture = name;
    columns = cols;
    width = w;
    height = h;
    return true;
}

void GLSpriteAtlas::Delete()
{
    for (uint32_t* name : {&texture, &layerTexture}) {
        if (*name) {
            const GLuint n = *name;
            glDeleteTextures(1, &n);
        }
        *name = 0;
    }
    ++layerSerial;
}
