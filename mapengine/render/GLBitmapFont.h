#pragma once
// A font drawn through OpenGL display lists: one glBitmap list per character
// 32..255, rasterised from the system's fonts.
#include <cstdint>
#include <string>

class CGLContext;

class CGLBitmapFont {
public:
    CGLBitmapFont() = default;
    ~CGLBitmapFont();
    CGLBitmapFont(const CGLBitmapFont&) = delete;
    CGLBitmapFont& operator=(const CGLBitmapFont&) = delete;

    // Needs the GL context current. height follows the Windows sign rule
    // (above 0 cell height, below 0 character height, in pixels).
    bool Create(CGLContext* dc, int height, int width, int weight, bool italic, bool underline,
                bool strikeOut, const std::string& faceName);
    void Free();
    void Printf(float x, float y, float dx, float dy, float z, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void DrawText(float x, float y, float dx, float dy, float z, const char* text);
    void GetTextExtent(const char* text, int& width, int& height) const;
    bool IsCreated() const { return m_created; }
    int GetCharWidth(unsigned char c) const { return m_width[c]; }
    int GetCharHeight(unsigned char c) const { return m_height[c]; }

private:
    CGLContext* m_dc = nullptr;
    uint32_t m_base = 0;
    bool m_created = false;
    int32_t m_width[256] = {};
    int32_t m_height[256] = {};
};
