#pragma once
// What the sprite batch may leave out or merge under the current GL state,
// and the one-bit-a-pixel grid of what later sprites already hide.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SpriteCoverState {
    // A later sprite's opaque texel replaces whatever lies under it: no depth
    // or stencil test that could drop it, no depth writes the earlier sprite
    // would have made, plain "over" blending or none, an alpha test that lets
    // alpha 255 through, no logic op.
    bool exact = false;
    // Blending is off: every texel is written, clear ones too.
    bool everyTexel = false;
    // "Over" blending with nothing else that drops a texel: the sprites may
    // be merged, in order, into one premultiplied layer.
    bool mergeable = false;
};

// Reads the state of the current context.
SpriteCoverState ReadSpriteCoverState();

// One bit a pixel over a box, rows of 64-bit words with a spare word so that
// a span may be read across a word's end.
class CSpriteCoverGrid {
public:
    bool Init(long long width, long long height, long long maxPixels);
    // The bits of pixels x to x + 31 of row y.
    uint32_t Span(int x, int y) const
    {
        const uint64_t* row = &m_bits[static_cast<std::size_t>(y) * m_words];
        const std::size_t i = static_cast<std::size_t>(x) / 64;
        const unsigned shift = static_cast<unsigned>(x) % 64;
        return static_cast<uint32_t>((row[i] >> shift) | (shift ? row[i + 1] << (64 - shift) : 0));
    }
    void Cover(int x, int y, uint32_t span)
    {
        uint64_t* row = &m_bits[static_cast<std::size_t>(y) * m_words];
        const std::size_t i = static_cast<std::size_t>(x) / 64;
        const unsigned shift = static_cast<unsigned>(x) % 64;
        row[i] |= static_cast<uint64_t>(span) << shift;
        if (shift)
            row[i + 1] |= static_cast<uint64_t>(span) >> (64 - shift);
    }

private:
    std::size_t m_words = 0;
    std::vector<uint64_t> m_bits;
};
