#pragma once
// One font face at one pixel size, found by fontconfig ("Arial" resolves to
// the metric-compatible Liberation Sans) and rasterised by FreeType into
// 1-bit glyphs. Characters are Windows-1252 codes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontRequest {
    std::string face = "Arial";
    // Windows sense: above 0 the cell height (ascent + descent), below 0 the
    // character (em) height, in pixels.
    int height = 12;
    int weight = 400; // 100..900, 400 regular, 700 bold
    bool italic = false;
};

// A 1-bit glyph: rows top first, (width + 7) / 8 bytes each, most
// significant bit leftmost; left and top place it from the pen on the
// baseline; advance moves the pen.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> rows;
    int Stride() const { return (width + 7) / 8; }
    bool Bit(int x, int y) const { return (rows[static_cast<size_t>(y) * Stride() + x / 8] >> (7 - x % 8)) & 1; }
};

// The Unicode code point of a Windows-1252 character (0 for the five
// undefined codes).
uint32_t Cp1252ToUnicode(unsigned char c);

// The font file that fontconfig picks for a request, empty when none.
std::string FindFontFile(const std::string& face, int weight, bool italic);

class CFontRasterizer {
public:
    CFontRasterizer();
    ~CFontRasterizer();
    CFontRasterizer(const CFontRasterizer&) = delete;
    CFontRasterizer& operator=(const CFontRasterizer&) = delete;

    bool Open(const FontRequest& request);
    bool IsOpen() const;
    const std::string& FilePath() const { return m_file; }

    bool RenderGlyph(unsigned char c, GlyphBitmap& out) const;
    // Extent of a one-character text: advance and cell height, in pixels.
    void MeasureChar(unsigned char c, int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_file;
};
