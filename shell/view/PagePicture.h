#pragma once
// The map's picture made to its size on a printer's page, away from the
// window's thread, as the toolkit's printer context would draw it from a
// bitmap: an RGB cairo surface painted unscaled at the page's pixels. The
// toolkit turned a bitmap of millions of pixels into that surface on the
// window's thread, and the surface's pixels were copied again once the
// bitmap went before the page was written out.
#include <memory>

#include <cairo.h>

class wxDC;
class wxImage;

class CPagePicture {
public:
    CPagePicture() = default;
    // The image's pixels as the surface's (any thread).
    explicit CPagePicture(const wxImage& image);

    bool IsOk() const { return m_surface != nullptr; }
    // Paints the picture with its top left at (x, y) of dc's pixels. The
    // picture must live until the page is written out (the job's end).
    void PaintOn(wxDC& dc, cairo_t* cr, int x, int y) const;
    // The same paint on another page's drawing (any thread), as PaintOn
    // would make it on cr's: the matrix and operator of PaintFor.
    struct Paint {
        cairo_matrix_t matrix{};
        cairo_operator_t op = CAIRO_OPERATOR_OVER;
    };
    static Paint PaintFor(wxDC& dc, cairo_t* cr, int x, int y, int width, int height);
    void PaintWith(cairo_t* cr, const Paint& paint) const;

private:
    std::shared_ptr<cairo_surface_t> m_surface;
};
