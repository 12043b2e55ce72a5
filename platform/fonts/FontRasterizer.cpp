/*
 * Finds a font file for a face, weight and slant through fontconfig, then opens it with FreeType
 * at a Windows-style pixel height. Successful lookups are cached for the process in a list guarded
 * by a mutex. Open must succeed before RenderGlyph or MeasureChar report anything. Both map a
 * Windows-1252 byte to Unicode, load the glyph through Impl and give pixels rounded from
 * FreeType's 26.6 fixed point.
 */
#include "platform/fonts/FontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Codes 0x80..0x9F of Windows-1252; the others equal their Unicode value.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Rounds 26.6 fixed point to whole pixels, halves up: 96 (1.5 px) gives (96 + 32) >> 6 = 2.
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

} // namespace

uint32_t Cp1252ToUnicode(unsigned char c)
{
    // Only 0x80..0x9F go through the table, so 0x85 reads entry 5 while 0xE9 stays 0xE9.
    return (c >= 0x80 && c <= 0x9F) ? kCp1252High[c - 0x80] : c;
}

namespace {

std::string MatchFontFile(const std::string& face, int weight, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    // A weight of 0 or below falls back to 400 regular before conversion to fontconfig's weight
    // scale.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch so the pattern carries the configured and
    // default values.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to match, so it is copied into path before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

} // namespace

// fontconfig's substitution and match cost a few milliseconds; a map's fonts
// ask for the same few faces again and again, so the files found are kept
// for the process (a request that found none is asked again next time).
std::string FindFontFile(const std::string& face, int weight, bool italic)
{
    struct Found {
        std::string face;
        int weight;
        bool italic;
        std::string file;
    };
    static std::mutex mutex;
    static std::vector<Found> found;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The lock is released while matching, so two threads may match and append the same
        // request; the loop then returns the first entry.
        for (const Found& f : found)
            if (f.face == face && f.weight == weight && f.italic == italic)
                return f.file;
    }
    std::string file = MatchFontFile(face, weight, italic);
    // Empty results are not cached, so a missing face is matched again on every request.
    if (!file.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        found.push_back({face, weight, italic, file});
    }
    return file;
}

struct CFontRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int cellHeight = 0;

    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    bool Load(unsigned char c, FT_Int32 flags) const
    {
        // A character without a glyph gets index 0, so the face's missing-glyph shape is loaded
        // instead of failing.
        const FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(c));
        return FT_Load_Glyph(face, index, flags) == 0;
    }
};

CFontRasterizer::CFontRasterizer() = default;
CFontRasterizer::~CFontRasterizer() = default;

bool CFontRasterizer::IsOpen() const
{
    return m_impl && m_impl->face;
}

bool CFontRasterizer::Open(const FontRequest& request)
{
    // Resetting first means any failure below leaves IsOpen false; the local impl's destructor
    // frees whatever was created.
    m_impl.reset();
    m_file = FindFontFile(request.face, request.weight, request.italic);
    if (m_file.empty())
        return false;
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) || FT_New_Face(impl->library, m_file.c_str(), 0, &impl->face))
        return false;
    // A height of 0 becomes 12 pixels; FreeType takes the size in 26.6, hence the factor 64.
    const int pixels = request.height == 0 ? 12 : std::abs(request.height);
    FT_Size_RequestRec size{};
    // A positive Windows height is the cell (ascent + descent), a negative
    // one the em square.
    size.type = request.height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    size.height = static_cast<FT_Long>(pixels) * 64;
    if (FT_Request_Size(impl->face, &size))
        return false;
    // The unrounded design cell: hinting rounds ascent and descent apart.
    const FT_Face face = impl->face;
    // This cell height is what MeasureChar reports for every character.
    impl->cellHeight = RoundPixels(FT_MulFix(face->ascender - face->descender, face->size->metrics.y_scale));
    m_impl = std::move(impl);
    return true;
}

bool CFontRasterizer::RenderGlyph(unsigned char c, GlyphBitmap& out) const
{
    out = GlyphBitmap{};
    if (!IsOpen() || !m_impl->Load(c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
        return false;
    const FT_GlyphSlot slot = m_impl->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // A bitmap with no rows, as for a space, is accepted whatever its pixel mode.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.rows != 0)
        return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = RoundPixels(slot->advance.x);
    const int stride = out.Stride();
    out.rows.assign(static_cast<size_t>(stride) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch means rows stored bottom first; they are read in reverse so out.rows is
        // top first.
        const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        const unsigned char* src = bm.pitch < 0 ? bm.buffer + (out.height - 1 - y) * pitch
                                                : bm.buffer + y * pitch;
        // Only stride bytes per row are copied, dropping any padding FreeType adds to its pitch.
        std::memcpy(out.rows.data() + static_cast<size_t>(y) * stride, src, static_cast<size_t>(stride));
    }
    return true;
}

void CFontRasterizer::MeasureChar(unsigned char c, int& width, int& height) const
{
    width = height = 0;
    if (!IsOpen() || !m_impl->Load(c, FT_LOAD_DEFAULT))
        return;
    // The width is the pen advance, not the bitmap width, so spacing matches RenderGlyph's
    // advance.
    width = RoundPixels(m_impl->face->glyph->advance.x);
    height = m_impl->cellHeight;
}
