#pragma once
// The textures of the map formats: 512 slots, each file loaded once from the
// texture folder of the format that asked first, and text drawn with a font
// texture (a 16 x 16 grid of glyph cells with a width per character).
#include "mapengine/render/Texture.h"

#include <array>
#include <cstdint>
#include <string>

class CTextureStore {
public:
    static constexpr int kSlots = 512;

    CTextureStore() = default;
    ~CTextureStore();
    CTextureStore(const CTextureStore&) = delete;
    CTextureStore& operator=(const CTextureStore&) = delete;

    void Create();
    void Destroy();
    bool IsCreated() const { return m_created; }
    int GetUsedCount() const { return m_used; }
    int GetCapacity() const { return m_capacity; }

    void SetFolder(const std::string& folder) { m_folder = folder; }
    const std::string& GetFolder() const { return m_folder; }

    int FindOrLoad(const std::string& file);
    int FindOrLoadMipmapped(const std::string& file);
    int FindOrLoadFont(const std::string& file);
    int GetCurrentFont() const { return m_currentFont; }

    // The slot, or null outside the used slots.
    CTexture* GetTexture(int slot);
    void Bind(int slot, bool mipmapped);

    // Colours are RGBA bytes.
    void DrawText(float x, float y, float z, const char* text, float dx, float dy, float size,
                  int slot, bool reversed, float offsetAlong, float offsetAcross);
    void DrawTextBackground(float x, float y, float z, const char* text, float dx, float dy,
                            float size, int slot, bool reversed, float offsetAlong,
                            float offsetAcross, const uint8_t textColour[4],
                            const uint8_t plateColour[4]);
    // DrawText's glyphs (not reversed) one pixel off in each of the eight
    // directions, in the current colour and in one draw: the outline written
    // under a text so that the lines it crosses keep clear of its letters.
    void DrawTextOutline(float x, float y, float z, const char* text, float dx, float dy, float size,
                         int slot, float offsetAlong, float offsetAcross);
    void DrawTextCentered(float x, float y, float z, const char* text, float dx, float dy,
                          float size, int slot, bool reversed, float offsetAcross,
                          const uint8_t textColour[4], const uint8_t plateColour[4]);

    float GetCharAdvance(int slot, float size, unsigned char c);
    float GetTextWidth(int slot, float size, const char* text);

private:
    enum class LoadKind { Plain, Mipmapped, Font };
    int FindOrLoadAs(const std::string& file, LoadKind kind);
    // Texturing state of text drawing; the slot's widths, or null.
    const std::array<int32_t, 256>* BeginText(int slot, bool nearestMagnify);
    void DrawTextPass(float x, float y, float z, const char* text, float dx, float dy, float size,
                      int slot, bool reversed, float offsetAlong, float offsetAcross,
                      const uint8_t* textColour, const uint8_t* plateColour);

    bool m_created = false;
    int m_used = 0;
    int m_capacity = 0;
    std::array<CTexture, kSlots> m_textures;
    std::array<uint32_t, kSlots> m_names{};
    std::string m_folder;
    int m_currentFont = -1;
};
