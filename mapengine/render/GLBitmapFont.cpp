#include "mapengine/render/GLBitmapFont.h"

#include "mapengine/render/GLContext.h"
#include "mapengine/render/GLFontCache.h"
#include "mapengine/render/GLPixelRatio.h"
#include "platform/fonts/FontRasterizer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kFirst = 32;
// Lists for every byte value: codes below 32 get empty glyphs, so that a
// control code draws nothing (rather than a list of another font) and the
// list base, base - 32, is the first generated list, the form for which Mesa
// keeps a glyph atlas.
constexpr int kCount = 256;

// The font a fresh device context holds before any is selected: the
// system's bold 16-pixel sans serif. Character sizes are measured in it.
FontRequest DefaultDeviceFont()
{
    FontRequest f;
    f.face = "Arial";
    f.height = 16;
    f.weight = 700;
    return f;
}

// Advance and cell height of every character in the default device font,
// measured once for the process: every font's sizes are scaled from them.
struct DeviceSizes {
    int width[256] = {};
    int height[256] = {};
};

const DeviceSizes& DefaultDeviceSizes()
{
    static const DeviceSizes sizes = [] {
        DeviceSizes d;
        CFontRasterizer measure;
        measure.Open(DefaultDeviceFont());
        for (int c = kFirst; c < 256; ++c)
            measure.MeasureChar(static_cast<unsigned char>(c), d.width[c], d.height[c]);
        return d;
    }();
    return sizes;
}

// Character advances and heights of a font of that height, scaled from the
// default device font.
void ScaledSizes(int height, int32_t width[256], int32_t cellHeight[256])
{
    const DeviceSizes& device = DefaultDeviceSizes();
    for (int c = kFirst; c < 256; ++c) {
        width[c] = std::abs(height) * device.width[c] * 108 / 1440;
        cellHeight[c] = std::abs(height) * device.height[c] * 76 / 1440;
    }
}

// Compiles the glBitmap of one glyph into the current display list.
void CompileGlyph(const GlyphBitmap& g)
{
    // glBitmap takes rows bottom first, 1-byte aligned.
    const int stride = g.Stride();
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * g.height + 1, 0);
    for (int y = 0; y < g.height; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(g.height - 1 - y) * stride,
                    g.rows.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(stride));
    // rows.data() is never null: Mesa refuses a null bitmap inside a list.
    glBitmap(g.width, g.height, static_cast<float>(-g.left), static_cast<float>(g.height - g.top),
             static_cast<float>(g.advance), 0.0f, rows.data());
}

} // namespace

CGLBitmapFont::~CGLBitmapFont()
{
    Free();
}

namespace {

// Rasterises the font into 256 new display lists; null when GL gives none.
std::shared_ptr<GLFontGlyphs> MakeGlyphs(int height, int weight, bool italic, const std::string& faceName)
{
    const GLuint first = glGenLists(kCount);
    if (first == 0)
        return nullptr;
    auto glyphs = std::make_shared<GLFontGlyphs>();
    glyphs->first = first;
    ScaledSizes(height, glyphs->width, glyphs->height);

    FontRequest request;
    request.face = faceName;
    request.height = height;
    request.weight = weight;
    request.italic = italic;
    CFontRasterizer font;
    glyphs->opened = font.Open(request);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    GlyphBitmap rasters[256];
    for (int c = 0; c < 256; ++c) {
        if (glyphs->opened && c >= kFirst)
            font.RenderGlyph(static_cast<unsigned char>(c), rasters[c]);
        glNewList(first + static_cast<GLuint>(c), GL_COMPILE);
        CompileGlyph(rasters[c]);
        glEndList();
    }
    glPopClientAttrib();
    // Without an atlas, batched texts fall back to the lists.
    glyphs->atlas.Build(rasters);
    for (GlyphBitmap& r : rasters)
        r = GLGlyphAtlas::Outlined(r);
    glyphs->outline.Build(rasters);
    return glyphs;
}

} // namespace

bool CGLBitmapFont::Create(CGLContext* dc, int height, int width, int weight, bool italic,
                           bool underline, bool strikeOut, const std::string& faceName)
{
    // Glyph rasters carry neither underline nor strike-out, nor a set width:
    // the cache need not tell fonts apart by them.
    (void)width;
    (void)underline;
    (void)strikeOut;
    Free();
    m_dc = dc;
    // The glyphs are rasterised at the surface's device pixels; the sizes
    // the texts are laid out by stay logical.
    m_ratio = glpixels::Ratio();
    const int rasterHeight = height * m_ratio;
    CGLFontCache* cache = dc ? &dc->FontCache() : nullptr;
    std::shared_ptr<GLFontGlyphs> glyphs = cache ? cache->Find(faceName, rasterHeight, weight, italic) : nullptr;
    if (!glyphs) {
        glyphs = MakeGlyphs(rasterHeight, weight, italic, faceName);
        if (!glyphs)
            return false;
        if (cache)
            cache->Add(faceName, rasterHeight, weight, italic, glyphs);
    }
    m_glyphs = std::move(glyphs);
    ScaledSizes(height, m_width, m_height);
    m_created = true;
    return m_glyphs->opened;
}

bool CGLBitmapFont::IsCreated() const
{
    return m_created && m_glyphs && m_glyphs->first;
}

const GLGlyphAtlas* CGLBitmapFont::Atlas() const
{
    return IsCreated() && m_glyphs->atlas.texture ? &m_glyphs->atlas : nullptr;
}

const GLGlyphAtlas* CGLBitmapFont::OutlineAtlas() const
{
    return IsCreated() && m_glyphs->outline.texture ? &m_glyphs->outline : nullptr;
}

void CGLBitmapFont::Free()
{
    m_glyphs.reset();
    std::memset(m_width, 0, sizeof m_width);
    std::memset(m_height, 0, sizeof m_height);
    m_created = false;
}

void CGLBitmapFont::Printf(float x, float y, float dx, float dy, float z, const char* format, ...)
{
    if (!format)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawText(x, y, dx, dy, z, text);
}

void CGLBitmapFont::DrawText(float x, float y, float dx, float dy, float z, const char* text)
{
    if (!text || !IsCreated())
        return;
    glRasterPos3f(x - dx, y - dy, z);
    glPushAttrib(GL_LIST_BIT);
    glListBase(m_glyphs->first);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

void CGLBitmapFont::GetTextExtent(const char* text, int& width, int& height) const
{
    width = height = 0;
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        width += m_width[c];
        if (m_height[c] > height)
            height = m_height[c];
    }
}

bool CGLBitmapFont::GetInkBox(const char* text, float x, float y, float box[4]) const
{
    if (!text || !m_glyphs)
        return false;
    // The glyphs are set on whole device pixels from the raster position;
    // the box is given back in logical pixels.
    const float r = static_cast<float>(m_ratio);
    bool any = false;
    float pen = x * r;
    for (const char* p = text; *p; ++p) {
        const GLAtlasGlyph& g = m_glyphs->atlas.glyphs[static_cast<unsigned char>(*p)];
        if (g.width > 0 && g.height > 0) {
            const float left = std::floor(pen - g.xorig + 0.0001f), bottom = std::floor(y * r - g.yorig + 0.0001f);
            const float right = left + static_cast<float>(g.width), top = bottom + static_cast<float>(g.height);
            if (!any) {
                box[0] = left, box[1] = bottom, box[2] = right, box[3] = top;
                any = true;
            } else {
                box[0] = std::min(box[0], left), box[1] = std::min(box[1], bottom);
                box[2] = std::max(box[2], right), box[3] = std::max(box[3], top);
            }
        }
        pen += g.xmove;
    }
    // Whole logical pixels, rounded outwards: the box the text would cover
    // at 1 x, so that labels are placed as there.
    if (any) {
        box[0] = std::floor(box[0] / r), box[1] = std::floor(box[1] / r);
        box[2] = std::ceil(box[2] / r), box[3] = std::ceil(box[3] / r);
    }
    return any;
}
