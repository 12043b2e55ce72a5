#include "mapengine/render/GLSpriteBatch.h"

#include "mapengine/render/GLTextureUpload.h"
#include "mapengine/render/SpriteCover.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// Largest box the cover grid (2 MB), the merged layer (32 MB) and the
// corners of the repeats (16 MB) take.
constexpr long long kMaxCoverPixels = 4096LL * 4096;
constexpr long long kMaxLayerPixels = 8LL * 1024 * 1024;
constexpr long long kMaxRepeatCorners = 4LL * 1024 * 1024;

// The texel under-composited into an accumulated premultiplied pixel:
// what lies nearer keeps what it covers.
void Under(uint8_t* acc, const uint8_t* texel)
{
    if (acc[3] == 0) { // nothing nearer yet: the texel as it is
        std::memcpy(acc, texel, 4);
        return;
    }
    const unsigned room = 255u - acc[3];
    for (int c = 0; c < 4; ++c)
        acc[c] = static_cast<uint8_t>(std::min(255u, acc[c] + (texel[c] * room + 127) / 255));
}

// Sprites merged last first into premultiplied pixels, each pixel taking the
// sprites under it until it is opaque. Each pixel is merged on its own, so
// bands of rows can be merged at the same time: a band touches only its own
// rows of the pixels and of the grids.
class SpriteLayer {
public:
    bool Init(long long width, long long height, std::vector<uint8_t>& pixels)
    {
        if (!m_opaque.Init(width, height, kMaxLayerPixels) || !m_touched.Init(width, height, kMaxLayerPixels))
            return false;
        m_width = static_cast<size_t>(width);
        m_pixels = &pixels;
        pixels.resize(m_width * static_cast<size_t>(height) * 4); // cleared by the bands
        return true;
    }

    void ClearRows(int from, int to)
    {
        std::memset(&(*m_pixels)[static_cast<size_t>(from) * m_width * 4], 0,
                    static_cast<size_t>(to - from) * m_width * 4);
    }

    // The rows from..to - 1 of the layer of the sprite at (x, y), under what
    // is there; false when none of them shows.
    bool Under(const GLSpriteAtlas& atlas, int sprite, int x, int y, int from, int to)
    {
        const auto n = static_cast<size_t>(sprite);
        const int side = atlas.side;
        const size_t rowBytes = static_cast<size_t>(side) * 4;
        bool shows = false;
        for (int r = std::max(0, from - y), end = std::min(side, to - y); r < end; ++r) {
            const uint32_t visible = atlas.visible[n][static_cast<size_t>(r)];
            uint32_t open = visible & ~m_opaque.Span(x, y + r);
            if (!open)
                continue;
            shows = true;
            const uint8_t* texels = &atlas.premultiplied[n][static_cast<size_t>(r) * rowBytes];
            uint8_t* acc = &(*m_pixels)[(static_cast<size_t>(y + r) * m_width + static_cast<size_t>(x)) * 4];
            if (m_touched.Span(x, y + r) == 0) {
                // Nothing there yet: the whole row as it is (clear texels
                // are zeros over zeros).
                std::memcpy(acc, texels, rowBytes);
                m_touched.Cover(x, y + r, visible);
                m_opaque.Cover(x, y + r, atlas.opaque[n][static_cast<size_t>(r)]);
                continue;
            }
            uint32_t nowOpaque = 0;
            m_touched.Cover(x, y + r, open);
            for (; open; open &= open - 1) {
                const int col = std::countr_zero(open);
                uint8_t* pixel = acc + static_cast<size_t>(col) * 4;
                ::Under(pixel, texels + static_cast<size_t>(col) * 4);
                if (pixel[3] == 255)
                    nowOpaque |= 1u << col;
            }
            m_opaque.Cover(x, y + r, nowOpaque);
        }
        return shows;
    }

private:
    size_t m_width = 0;
    std::vector<uint8_t>* m_pixels = nullptr;
    CSpriteCoverGrid m_opaque, m_touched;
};

// Rows are merged in bands of 32, taken in turn by one thread a core (up to
// eight, one for each 2,048 sprites): markers crowd where the towns are, so
// equal shares of rows would not be equal shares of work.
constexpr int kBandRows = 32;

int WorkerCount(size_t sprites)
{
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    return static_cast<int>(std::clamp<size_t>(sprites / 2048, 1, cores));
}

// The sprites each band holds, last drawn first, in one array: band b's are
// at first[b] .. first[b + 1] - 1. A sprite is in every band its rows cross.
// The arrays are the caller's, kept with their room.
void SortIntoBands(const std::vector<std::pair<int, int>>& corners, int side, int bands, std::vector<uint32_t>& first,
                   std::vector<uint32_t>& sprites)
{
    first.assign(static_cast<size_t>(bands) + 1, 0);
    auto each = [&](auto&& take) {
        for (size_t k = corners.size(); k-- > 0;)
            for (int b = corners[k].second / kBandRows, last = (corners[k].second + side - 1) / kBandRows;
                 b <= last && b < bands; ++b)
                take(b, k);
    };
    each([&](int b, size_t) { ++first[static_cast<size_t>(b) + 1]; });
    for (size_t b = 1; b < first.size(); ++b)
        first[b] += first[b - 1];
    sprites.resize(first.back());
    std::vector<uint32_t> at(first.begin(), first.end() - 1);
    each([&](int b, size_t k) { sprites[at[static_cast<size_t>(b)]++] = static_cast<uint32_t>(k); });
}

// The texture's own colours on the quads, as a pixel rectangle has them: no
// lighting, culling, stipple or generated coordinates; the caller has pushed
// the enable, texture and polygon state.
void TexelColoursOnly()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_1D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

} // namespace

bool CGLSpriteBatch::Box::Init(const std::vector<Sprite>& sprites, int side)
{
    float x0 = sprites[0].x, y0 = sprites[0].y, x1 = x0, y1 = y0;
    for (const Sprite& s : sprites) {
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) ||
        std::fabs(x0) > 1e9f || std::fabs(x1) > 1e9f || std::fabs(y0) > 1e9f || std::fabs(y1) > 1e9f)
        return false;
    left = static_cast<long long>(std::floor(x0));
    bottom = static_cast<long long>(std::floor(y0));
    width = static_cast<long long>(std::floor(x1)) - left + side;
    height = static_cast<long long>(std::floor(y1)) - bottom + side;
    return true;
}

void CGLSpriteBatch::Add(int sprite, float x, float y, float z)
{
    if (m_atlas.Has(sprite))
        m_sprites.push_back({sprite, x, y, z});
}

void CGLSpriteBatch::Flush()
{
    if (m_sprites.empty())
        return;
    const SpriteCoverState state = m_atlas.HasMasks() ? ReadSpriteCoverState() : SpriteCoverState{};
    // Chosen on the sprites as added: the repeats left out change no pixel,
    // nor how the others are drawn.
    const bool merge = state.mergeable && static_cast<int>(m_sprites.size()) >= m_mergeFrom;
    if (merge && DrawLastLayerAgain(state)) {
        m_sprites.clear();
        return;
    }
    m_last.valid = false;
    if (merge) // kept as added, before the repeats go
        m_last.sprites.assign(m_sprites.begin(), m_sprites.end());
    const int dropped = DropRepeats(state);
    m_covered += dropped;
    if (merge && Merge(state)) {
        m_last.valid = true;
        m_last.state = state;
        m_last.covered += dropped;
    } else {
        Quads(state);
    }
    m_sprites.clear();
}

namespace {

bool SameState(const SpriteCoverState& a, const SpriteCoverState& b)
{
    return a.exact == b.exact && a.everyTexel == b.everyTexel && a.mergeable == b.mergeable;
}

} // namespace

bool CGLSpriteBatch::DrawLastLayerAgain(const SpriteCoverState& state)
{
    static_assert(sizeof(Sprite) == sizeof(int) + 3 * sizeof(float), "sprites compared byte for byte");
    if (!m_last.valid || !SameState(state, m_last.state) || m_atlas.layerTexture == 0 ||
        m_atlas.layerSerial != m_last.serial || m_sprites.size() != m_last.sprites.size() ||
        std::memcmp(m_sprites.data(), m_last.sprites.data(), m_sprites.size() * sizeof(Sprite)) != 0)
        return false;
    DrawLayerQuad(m_last.box, m_sprites[0].z);
    m_drawn += m_last.drawn;
    m_covered += m_last.covered;
    return true;
}

bool CGLSpriteBatch::RepeatHidden(const GLSpriteAtlas& atlas, const SpriteCoverState& state, int sprite)
{
    // Blending off, every texel is written; otherwise every texel that shows
    // must be opaque.
    const auto n = static_cast<size_t>(sprite);
    return state.exact && atlas.HasMasks() && atlas.Has(sprite) &&
           (state.everyTexel || atlas.visible[n] == atlas.opaque[n]);
}

int CGLSpriteBatch::DropRepeats(const SpriteCoverState& state)
{
    const int side = m_atlas.side;
    Box box;
    if (m_sprites.size() < 2 || !state.exact || !m_atlas.HasMasks() || !box.Init(m_sprites, side) ||
        box.width * box.height > kMaxRepeatCorners)
        return 0;
    // A later opaque texel replaces what lies under it at the same depth
    // only: one depth for all.
    for (const Sprite& s : m_sprites)
        if (s.z != m_sprites[0].z)
            return 0;
    // The images that hide themselves wholly.
    std::vector<uint8_t> hidesItself(m_atlas.present.size(), 0);
    bool any = false;
    for (size_t n = 0; n < hidesItself.size(); ++n) {
        hidesItself[n] = RepeatHidden(m_atlas, state, static_cast<int>(n));
        any = any || hidesItself[n];
    }
    if (!any || hidesItself.size() >= 0xFFFF)
        return 0;
    // From the last sprite back, one pass: the image seen last at each
    // corner; a sprite is hidden when it is the image there and hides
    // itself. The corners' table is kept from one flush to the next, each
    // entry stamped with its flush (high half) beside its image plus 1, so
    // that nothing is cleared: a memset and fresh pages for a million
    // sprites cost more than the pass.
    const auto width = static_cast<size_t>(box.width);
    const size_t corners = width * static_cast<size_t>(box.height), count = m_sprites.size();
    if (m_lastAt.size() < corners)
        m_lastAt.resize(corners, 0);
    if (++m_repeatStamp > 0xFFFF) {
        std::fill(m_lastAt.begin(), m_lastAt.end(), 0);
        m_repeatStamp = 1;
    }
    const uint32_t stamp = m_repeatStamp << 16;
    m_keep.resize(count);
    int dropped = 0;
    for (size_t k = count; k-- > 0;) {
        const Sprite& s = m_sprites[k];
        const auto x = static_cast<size_t>(static_cast<long long>(std::floor(s.x)) - box.left);
        const auto y = static_cast<size_t>(static_cast<long long>(std::floor(s.y)) - box.bottom);
        uint32_t& last = m_lastAt[y * width + x];
        const uint32_t image = stamp | static_cast<uint32_t>(s.sprite + 1);
        const bool hidden = last == image && hidesItself[static_cast<size_t>(s.sprite)];
        m_keep[k] = !hidden;
        dropped += hidden;
        last = image;
    }
    if (dropped == 0)
        return 0;
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k)
        if (m_keep[k])
            m_sprites[kept++] = m_sprites[k];
    m_sprites.resize(kept);
    return dropped;
}

bool CGLSpriteBatch::Merge(const SpriteCoverState& state)
{
    if (!state.mergeable || m_sprites.empty())
        return false;
    // One layer has one depth.
    for (const Sprite& s : m_sprites)
        if (s.z != m_sprites[0].z)
            return false;
    Box box;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The layer's room is kept from one flush to the next (paints are made
    // on one thread): a fresh 5 MB a pass would be mostly page faults.
    thread_local std::vector<uint8_t> pixels;
    SpriteLayer layer;
    if (!box.Init(m_sprites, m_atlas.side) || box.width > largest || box.height > largest ||
        !layer.Init(box.width, box.height, pixels))
        return false;
    const int height = static_cast<int>(box.height), side = m_atlas.side;
    std::vector<std::pair<int, int>>& corners = m_corners;
    corners.resize(m_sprites.size());
    for (size_t k = 0; k < m_sprites.size(); ++k)
        corners[k] = {static_cast<int>(static_cast<long long>(std::floor(m_sprites[k].x)) - box.left),
                      static_cast<int>(static_cast<long long>(std::floor(m_sprites[k].y)) - box.bottom)};
    const int bands = (height + kBandRows - 1) / kBandRows;
    SortIntoBands(corners, side, bands, m_bandFirst, m_bandSprites);
    std::vector<uint8_t>& shown = m_keep;
    shown.assign(m_sprites.size(), 0);
    std::atomic<int> next{0};
    auto merge = [&] {
        for (int band; (band = next.fetch_add(1)) < bands;) {
            const int from = band * kBandRows, to = std::min(height, from + kBandRows);
            layer.ClearRows(from, to);
            for (uint32_t i = m_bandFirst[static_cast<size_t>(band)]; i < m_bandFirst[static_cast<size_t>(band) + 1];
                 ++i) {
                const uint32_t k = m_bandSprites[i];
                const auto [x, y] = corners[k];
                if (layer.Under(m_atlas, m_sprites[k].sprite, x, y, from, to))
                    std::atomic_ref<uint8_t>(shown[k]).store(1, std::memory_order_relaxed);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int worker = 1; worker < WorkerCount(m_sprites.size()); ++worker)
        helpers.emplace_back(merge);
    merge();
    for (std::thread& t : helpers)
        t.join();
    const int drawn = static_cast<int>(std::count(shown.begin(), shown.end(), 1));
    if (!DrawLayer(box, pixels))
        return false;
    ++m_merges;
    m_drawn += drawn;
    m_covered += static_cast<int>(m_sprites.size()) - drawn;
    m_last.box = box;
    m_last.drawn = drawn;
    m_last.covered = static_cast<int>(m_sprites.size()) - drawn;
    m_last.serial = m_atlas.layerSerial;
    return true;
}

bool CGLSpriteBatch::DrawLayer(const Box& box, const std::vector<uint8_t>& layer)
{
    GLuint name = m_atlas.layerTexture;
    if (!name) {
        glGenTextures(1, &name);
        if (!name)
            return false;
        m_atlas.layerTexture = name;
        m_atlas.layerWidth = m_atlas.layerHeight = 0;
    }
    const auto w = static_cast<GLsizei>(box.width), h = static_cast<GLsizei>(box.height);
    const bool sameSize = w == m_atlas.layerWidth && h == m_atlas.layerHeight;
    UploadNearestTexture(name, GL_RGBA8, w, h, GL_RGBA, layer.data(), sameSize);
    m_atlas.layerWidth = w;
    m_atlas.layerHeight = h;
    ++m_atlas.layerSerial;
    DrawLayerQuad(box, m_sprites[0].z);
    return true;
}

void CGLSpriteBatch::DrawLayerQuad(const Box& box, float z)
{
    const GLuint name = m_atlas.layerTexture;
    const auto w = static_cast<GLsizei>(box.width), h = static_cast<GLsizei>(box.height);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
    TexelColoursOnly();
    glBindTexture(GL_TEXTURE_2D, name);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the layer is premultiplied
    const float x0 = static_cast<float>(box.left), y0 = static_cast<float>(box.bottom);
    const float x1 = x0 + static_cast<float>(w), y1 = y0 + static_cast<float>(h);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, z);
    glTexCoord2f(1, 0);
    glVertex3f(x1, y0, z);
    glTexCoord2f(1, 1);
    glVertex3f(x1, y1, z);
    glTexCoord2f(0, 1);
    glVertex3f(x0, y1, z);
    glEnd();
    glPopAttrib();
    ++m_draws;
    ++m_layers;
}

void CGLSpriteBatch::Quads(const SpriteCoverState& state)
{
    const std::vector<bool> shown = Shown(state);
    for (size_t k = 0; k < m_sprites.size(); ++k)
        if (shown[k])
            Quad(m_sprites[k]);
    const int drawn = static_cast<int>(m_xyz.size() / 12);
    m_drawn += drawn;
    m_covered += static_cast<int>(m_sprites.size()) - drawn;
    DrawQuads();
}

std::vector<bool> CGLSpriteBatch::Shown(const SpriteCoverState& state) const
{
    std::vector<bool> shown(m_sprites.size(), true);
    const int side = m_atlas.side;
    Box box;
    CSpriteCoverGrid grid;
    if (m_sprites.size() < 2 || !state.exact || !box.Init(m_sprites, side) ||
        !grid.Init(box.width, box.height, kMaxCoverPixels))
        return shown;
    const uint32_t full = side == 32 ? 0xFFFFFFFFu : (1u << side) - 1;
    // Last drawn first: what is drawn later lies on top.
    for (size_t k = m_sprites.size(); k-- > 0;) {
        const Sprite& s = m_sprites[k];
        const auto n = static_cast<size_t>(s.sprite);
        const int x = static_cast<int>(static_cast<long long>(std::floor(s.x)) - box.left);
        const int y = static_cast<int>(static_cast<long long>(std::floor(s.y)) - box.bottom);
        bool covered = true;
        for (int r = 0; r < side && covered; ++r) {
            const uint32_t shows = state.everyTexel ? full : m_atlas.visible[n][static_cast<size_t>(r)];
            covered = (shows & ~grid.Span(x, y + r)) == 0;
        }
        if (covered) {
            shown[k] = false;
            continue;
        }
        for (int r = 0; r < side; ++r)
            grid.Cover(x, y + r, state.everyTexel ? full : m_atlas.opaque[n][static_cast<size_t>(r)]);
    }
    return shown;
}

void CGLSpriteBatch::Quad(const Sprite& s)
{
    const float side = static_cast<float>(m_atlas.side);
    const float sw = 1.0f / static_cast<float>(m_atlas.width), th = 1.0f / static_cast<float>(m_atlas.height);
    const float s0 = static_cast<float>((s.sprite % m_atlas.columns) * m_atlas.side) * sw;
    const float t0 = static_cast<float>((s.sprite / m_atlas.columns) * m_atlas.side) * th;
    const float s1 = s0 + side * sw, t1 = t0 + side * th;
    const float x1 = s.x + side, y1 = s.y + side;
    m_xyz.insert(m_xyz.end(), {s.x, s.y, s.z, x1, s.y, s.z, x1, y1, s.z, s.x, y1, s.z});
    m_st.insert(m_st.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
}

void CGLSpriteBatch::DrawQuads()
{
    if (m_xyz.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    TexelColoursOnly();
    glBindTexture(GL_TEXTURE_2D, m_atlas.texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_xyz.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_st.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_xyz.size() / 3));
    ++m_draws;
    glPopClientAttrib();
    glPopAttrib();
    m_xyz.clear();
    m_st.clear();
}
