#pragma once
// Many sprites of one atlas (the map's markers) drawn in one call. A sprite
// drawn at a pixel corner shows what glDrawPixels would give its image at
// that raster position, in its own colours, under the caller's blending,
// depth and alpha tests: 100,000 markers cost one draw, not 100,000.
//
// Where markers pile up (a base of a whole city seen at once), most of them
// lie under the ones drawn after them, and the pixels, not the markers, are
// the cost. Where the state allows it:
// - a sprite whose every visible texel lies under texels that later sprites
//   make opaque is left out: the frame is the same, byte for byte; first of
//   all, at a flush, every sprite of an image that hides itself wholly
//   (every texel that shows is opaque) repeated later at the same corner;
// - past a few thousand sprites under "over" blending, the sprites are merged
//   on the CPU, last first, each pixel until it is opaque, into one
//   premultiplied layer drawn as one quad: each pixel of the frame is
//   blended once, and comes out within a unit or two of drawing them one by
//   one (one rounding instead of one per sprite). A flush of the very
//   sprites of the last layer, in the same state, draws that layer again
//   (the map painted again where it stands: a pan's release, an expose).
#include "mapengine/render/GLSpriteAtlas.h"
#include "mapengine/render/SpriteCover.h"

#include <cstdint>
#include <utility>
#include <vector>

class CGLSpriteBatch {
public:
    // Sprites from which a flush merges them into a layer.
    static constexpr int kMergeFrom = 2048;

    explicit CGLSpriteBatch(const GLSpriteAtlas& atlas, int mergeFrom = kMergeFrom)
        : m_atlas(atlas), m_mergeFrom(mergeFrom)
    {
    }
    ~CGLSpriteBatch() { Flush(); }
    CGLSpriteBatch(const CGLSpriteBatch&) = delete;
    CGLSpriteBatch& operator=(const CGLSpriteBatch&) = delete;

    // A sprite whose lower-left corner is (x, y) at depth z in the current
    // matrices, one unit a pixel; the caller gives whole pixels. A sprite the
    // atlas lacks is not drawn.
    void Add(int sprite, float x, float y, float z);
    // Room for count more sprites.
    void Reserve(std::size_t count) { m_sprites.reserve(m_sprites.size() + count); }
    // Draws what was added, in the current state; the caller flushes before
    // it changes the matrices, blending or depth state the sprites are under.
    void Flush();

    // Whether a sprite of this image under a later one of the same image at
    // the same corner and depth changes no pixel in state: every texel of
    // it that shows is replaced. A caller that knows such repeats ahead may
    // leave them out before it adds them.
    static bool RepeatHidden(const GLSpriteAtlas& atlas, const SpriteCoverState& state, int sprite);

    // A test's view: GL draw calls, sprites drawn (as quads or into a layer)
    // and sprites left out as hidden, over all flushes; layers drawn.
    int GetDrawCount() const { return m_draws; }
    int GetDrawnCount() const { return m_drawn; }
    int GetCoveredCount() const { return m_covered; }
    int GetLayerCount() const { return m_layers; }
    // Layers merged on the CPU (a layer drawn again is not merged).
    int GetMergeCount() const { return m_merges; }

private:
    struct Sprite {
        int sprite;
        float x, y, z;
    };
    // The sprites' box in whole pixels, its corner the lowest sprite corner.
    struct Box {
        long long left = 0, bottom = 0, width = 0, height = 0;
        bool Init(const std::vector<Sprite>& sprites, int side);
    };
    // Leaves out the sprites a later one of the same image at the same
    // corner hides wholly; gives how many.
    int DropRepeats(const SpriteCoverState& state);
    bool Merge(const SpriteCoverState& state);
    bool DrawLayer(const Box& box, const std::vector<uint8_t>& layer);
    void DrawLayerQuad(const Box& box, float z);
    // True when the sprites and state are those of the last layer, still
    // in its texture: drawn again.
    bool DrawLastLayerAgain(const SpriteCoverState& state);
    void Quads(const SpriteCoverState& state);
    // True for each sprite that shows through the ones after it.
    std::vector<bool> Shown(const SpriteCoverState& state) const;
    void Quad(const Sprite& s);
    void DrawQuads();

    const GLSpriteAtlas& m_atlas;
    const int m_mergeFrom;
    std::vector<Sprite> m_sprites;
    std::vector<float> m_xyz;
    std::vector<float> m_st;
    // Kept from one flush to the next with their room (fresh pages for a
    // million sprites cost more than the work): the repeats' corner table
    // and its stamp, which sprites stay or show, the merge's corners and
    // bands.
    std::vector<uint32_t> m_lastAt;
    uint32_t m_repeatStamp = 0;
    std::vector<uint8_t> m_keep;
    std::vector<std::pair<int, int>> m_corners;
    std::vector<uint32_t> m_bandFirst, m_bandSprites;
    // The last layer merged: the sprites as added, their state, its box,
    // what it drew and left out, and the atlas's layer serial it left.
    struct LastLayer {
        bool valid = false;
        std::vector<Sprite> sprites;
        SpriteCoverState state;
        Box box;
        int drawn = 0, covered = 0;
        uint64_t serial = 0;
    } m_last;
    int m_draws = 0;
    int m_drawn = 0;
    int m_covered = 0;
    int m_layers = 0;
    int m_merges = 0;
};
