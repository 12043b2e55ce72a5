#pragma once
// Small RGBA images of one size (the map's markers) packed into one texture,
// with what the sprite batch needs to know of each without reading GL back:
// which texels show (alpha above 0), which hide what lies under them (alpha
// 255), and the texels premultiplied by their alpha.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct GLSpriteAtlas {
    // Sprites up to this side have their coverage masks (one bit a texel).
    static constexpr int kMaskedSide = 32;
    using RowMasks = std::array<uint32_t, kMaskedSide>;

    uint32_t texture = 0; // 0: none made
    int side = 0;         // each sprite is side x side pixels
    int columns = 0;
    int width = 0, height = 0;
    std::vector<bool> present; // the sprites given with pixels
    // Per sprite and row (bottom first): texels of alpha above 0, of alpha 255.
    std::vector<RowMasks> visible, opaque;
    // Per sprite: side x side RGBA texels, colours multiplied by alpha.
    std::vector<std::vector<uint8_t>> premultiplied;
    // The texture the sprite batch merges a pile of sprites into, kept from
    // one paint to the next with its size (0: none made yet).
    mutable uint32_t layerTexture = 0;
    mutable int layerWidth = 0, layerHeight = 0;
    // Changes whenever the layer texture's pixels change or go.
    mutable uint64_t layerSerial = 0;

    // Packs `count` images of side x side RGBA bytes, rows bottom first as
    // glDrawPixels takes them (a null image is left out), and uploads them;
    // needs the GL context current. false (and no texture) when GL gives none.
    bool Build(const uint8_t* const* images, int count, int side);
    bool Has(int sprite) const
    {
        return texture && sprite >= 0 && sprite < static_cast<int>(present.size()) &&
               present[static_cast<std::size_t>(sprite)];
    }
    bool HasMasks() const { return side > 0 && side <= kMaskedSide; }
    // Deletes the textures in the current context.
    void Delete();
    // Forgets the textures (they went with their context).
    void Forget()
    {
        texture = layerTexture = 0;
        ++layerSerial;
    }
};
