/*
 * Turns a wxImage into a cairo RGB24 surface and paints it on a printer page's cairo drawing,
 * placed as the device context maps logical to device pixels. PaintOn places and paints in one
 * step, while PaintFor records the placing matrix and operator of one drawing so that PaintWith
 * can repeat the same paint on another. The surface is held by a shared pointer, so copies of a
 * picture share one surface, freed with the last.
 */
#include "shell/view/PagePicture.h"

#include <cstdint>
#include <cstring>

#include <wx/dc.h>
#include <wx/image.h>

CPagePicture::CPagePicture(const wxImage& image)
{
    if (!image.IsOk())
        return;
    const int w = image.GetWidth(), h = image.GetHeight();
    // On failure cairo returns an error surface rather than null, so its status is checked before
    // any pixel is written.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    const unsigned char* in = image.GetData();
    unsigned char* out = cairo_image_surface_get_data(surface);
    // wxImage data is packed RGB, three bytes a pixel, while a cairo row is stride bytes long and
    // may be longer than 4 × w, so rows are addressed by stride.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(stride) * y);
        // Each pixel becomes one native 32-bit word with red in bits 16 to 23, green in 8 to 15
        // and blue in 0 to 7; (0x12, 0x34, 0x56) gives 0xFF123456.
        for (int x = 0; x < w; ++x, in += 3)
            row[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    // Tells cairo its pixels were written directly, before any paint reads them.
    cairo_surface_mark_dirty(surface);
    m_surface.reset(surface, cairo_surface_destroy);
}

namespace {

// As the printer context draws a bitmap: at the device point of (x, y),
// scaled by the context's own scale, the pixels taken as they stand.
void PlacePicture(wxDC& dc, cairo_t* cr, int x, int y, int w, int h)
{
    cairo_translate(cr, dc.LogicalToDeviceX(x), dc.LogicalToDeviceY(y));
    // Device extent over picture size: a picture 100 pixels wide whose logical width spans 200
    // device pixels is scaled by 2.0.
    cairo_scale(cr, static_cast<double>(dc.LogicalToDeviceXRel(w)) / w,
                static_cast<double>(dc.LogicalToDeviceYRel(h)) / h);
}

void PaintPicture(cairo_t* cr, cairo_surface_t* surface)
{
    cairo_set_source_surface(cr, surface, 0, 0);
    // Nearest-neighbour sampling keeps each pixel's colour as it stands when scaled, with no
    // blending between neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

} // namespace

void CPagePicture::PaintOn(wxDC& dc, cairo_t* cr, int x, int y) const
{
    if (!m_surface || !cr)
        return;
    cairo_save(cr);
    PlacePicture(dc, cr, x, y, cairo_image_surface_get_width(m_surface.get()),
                 cairo_image_surface_get_height(m_surface.get()));
    PaintPicture(cr, m_surface.get());
    cairo_restore(cr);
}

CPagePicture::Paint CPagePicture::PaintFor(wxDC& dc, cairo_t* cr, int x, int y, int width, int height)
{
    Paint paint;
    cairo_save(cr);
    PlacePicture(dc, cr, x, y, width, height);
    // Only the matrix and operator are kept; the state is restored, so nothing is painted on cr.
    cairo_get_matrix(cr, &paint.matrix);
    paint.op = cairo_get_operator(cr);
    cairo_restore(cr);
    return paint;
}

void CPagePicture::PaintWith(cairo_t* cr, const Paint& paint) const
{
    if (!m_surface || !cr)
        return;
    cairo_save(cr);
    // The recorded matrix replaces cr's own, so the paint lands where it would on PaintFor's
    // drawing.
    cairo_set_matrix(cr, &paint.matrix);
    cairo_set_operator(cr, paint.op);
    PaintPicture(cr, m_surface.get());
    cairo_restore(cr);
}
