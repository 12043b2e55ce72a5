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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    const unsigned char* in = image.GetData();
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(stride) * y);
        for (int x = 0; x < w; ++x, in += 3)
            row[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    cairo_surface_mark_dirty(surface);
    m_surface.reset(surface, cairo_surface_destroy);
}

// As the printer context draws a bitmap: at the device point of (x, y),
// scaled by the context's own scale, the pixels taken as they stand.
void CPagePicture::PaintOn(wxDC& dc, cairo_t* cr, int x, int y) const
{
    if (!m_surface || !cr)
        return;
    const int w = cairo_image_surface_get_width(m_surface.get());
    const int h = cairo_image_surface_get_height(m_surface.get());
    cairo_save(cr);
    cairo_translate(cr, dc.LogicalToDeviceX(x), dc.LogicalToDeviceY(y));
    cairo_scale(cr, static_cast<double>(dc.LogicalToDeviceXRel(w)) / w,
                static_cast<double>(dc.LogicalToDeviceYRel(h)) / h);
    cairo_set_source_surface(cr, m_surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}
