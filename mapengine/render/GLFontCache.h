#pragma once
// The display lists of the bitmap fonts of one GL context, made once for each
// face, height, weight and slant and shared by every font that asks for the
// same: a style sheet's many label fonts come down to a few.
#include "mapengine/render/GLGlyphAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One font's 256 glyph lists, the same glyphs in one texture, and its
// character sizes.
struct GLFontGlyphs {
    GLFontGlyphs() = default;
    GLFontGlyphs(const GLFontGlyphs&) = delete;
    GLFontGlyphs& operator=(const GLFontGlyphs&) = delete;
    // Deletes the lists and the atlas, in the current context, when it still
    // holds them.
    ~GLFontGlyphs();

    uint32_t first = 0; // first of the 256 lists, 0 when there are none
    GLGlyphAtlas atlas;
    GLGlyphAtlas outline; // every glyph grown by a pixel all round: its halo
    bool opened = false; // the face was found
    int32_t width[256] = {};
    int32_t height[256] = {};
};

class CGLFontCache {
public:
    CGLFontCache() = default;
    CGLFontCache(const CGLFontCache&) = delete;
    CGLFontCache& operator=(const CGLFontCache&) = delete;

    std::shared_ptr<GLFontGlyphs> Find(const std::string& face, int height, int weight, bool italic) const;
    void Add(const std::string& face, int height, int weight, bool italic, std::shared_ptr<GLFontGlyphs> glyphs);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // The context goes: with it current, every font's lists and atlas are deleted;
    // otherwise they are only forgotten (they go with the context, and the
    // names may be another context's). A font still holding them draws
    // nothing.
    void Release(bool contextCurrent);

private:
    struct Entry {
        std::string face;
        int height;
        int weight;
        bool italic;
        std::shared_ptr<GLFontGlyphs> glyphs;
    };
    std::vector<Entry> m_entries;
};
