/*
 * Builds a map format's font texture with FreeType. Each Windows-1252 code from 32 to 255 is
 * rendered into its 16-pixel cell of a 256x256 grey bitmap. The glyph's advance, rounded to whole
 * pixels, is kept as that code's width. BuildFontTexture appends the reference value and the 256
 * widths after the BMP bytes. FindLiberationSans picks the font file through fontconfig and
 * returns an empty path when the best match is another family.
 */
#include "tools/mapres/FontTexture.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/geoimport/TextEncoding.h"
#include "tools/mapres/RasterImage.h"

namespace mapres {

std::string FindLiberationSans()
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans:style=Regular"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // The match may be a substituted family, so only an exact "Liberation Sans" family is
    // accepted. path copies the file name before match is destroyed, because file points into
    // match.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<char*>(family), "Liberation Sans") == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

namespace {

// Stores the message only when error is non-null.
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Glyph size in pixels: ascender and descender fit the 16-pixel cell.
constexpr int kPixelSize = 13;
constexpr int kBaseline = 4; // pixels from the cell's bottom

bool DrawGlyphs(FT_Face face, RasterImage& image, uint16_t widths[256])
{
    const int size = kFontCell * 16;
    // Skipped codes keep a width of 0. These are codes below 32, code 127, codes that convert to
    // 0, and glyphs the face cannot load.
    for (int code = 32; code < 256; ++code) {
        uint32_t cp = geoimport::Cp1252ToCodePoint(static_cast<unsigned char>(code));
        if (cp == 0 || code == 127)
            continue;
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        // advance.x is in 26.6 fixed point, so dividing by 64 gives pixels. For example, 448
        // becomes 7.
        widths[code] = static_cast<uint16_t>(std::lround(g->advance.x / 64.0));
        // Cell of the code, in top-down image coordinates: grid row 0 is the
        // bottom row of cells.
        int cellX = (code % 16) * kFontCell;
        // For code 65, cellX is (65 mod 16) * 16 = 16. cellBottom is 256 - 4 * 16 = 192, so the
        // baseline is at row 188.
        int cellBottom = size - (code / 16) * kFontCell; // one past the cell's last row
        int baselineY = cellBottom - kBaseline;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = cellX + g->bitmap_left + static_cast<int>(col);
                // bitmap_top is the glyph's height above the baseline, so subtracting it gives the
                // top-down row of the bitmap's first line.
                int y = baselineY - g->bitmap_top + static_cast<int>(row);
                if (x < cellX || x >= cellX + kFontCell || y < cellBottom - kFontCell || y >= cellBottom)
                    continue; // stay inside the cell
                // pitch is the byte length of one bitmap row and may exceed its width.
                uint8_t v = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col];
                image.Set(x, y, Rgb{v, v, v});
            }
    }
    return true;
}

} // namespace

std::string BuildFontTexture(const std::string& fontPath, std::string* error)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        Fail(error, "FreeType ne démarre pas.");
        return {};
    }
    FT_Face face;
    if (fontPath.empty() || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        Fail(error, "Police illisible : " + fontPath);
        return {};
    }
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    // Glyph coverage is written as grey levels on black, giving white text on a black ground.
    RasterImage image(kFontCell * 16, kFontCell * 16, Rgb{0, 0, 0});
    uint16_t widths[256] = {};
    DrawGlyphs(face, image, widths);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // The reference is written as 4 bytes, then the 256 uint16 widths as 512 bytes, both in host
    // byte order.
    std::string out = image.EncodeBmp();
    int32_t reference = kFontReference;
    out.append(reinterpret_cast<const char*>(&reference), 4);
    out.append(reinterpret_cast<const char*>(widths), sizeof widths);
    return out;
}

} // namespace mapres
