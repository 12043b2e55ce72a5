#pragma once
// The framed look of the side panel's pages: 2 x 2 corner squares in the
// page background, the inside less 2 pixels in the interior colour, a
// 2-pixel border stopping 2 pixels short of the corners and a 2 x 2 square
// one pixel inside each corner.
#include <wx/colour.h>
#include <wx/dc.h>

inline void PaintFramedPanel(wxDC& dc, const wxSize& size, const wxColour& background, const wxColour& border,
                             const wxColour& interior)
{
    const int w = size.x, h = size.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    const auto fill = [&dc](const wxColour& c, int x, int y, int cw, int ch) {
        dc.SetBrush(wxBrush(c));
        dc.DrawRectangle(x, y, cw, ch);
    };
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(w - 2, 0), wxPoint(0, h - 2), wxPoint(w - 2, h - 2)})
        fill(background, p.x, p.y, 2, 2);
    fill(interior, 2, 2, w - 4, h - 4);
    fill(border, 2, 0, w - 4, 2);
    fill(border, 2, h - 2, w - 4, 2);
    fill(border, 0, 2, 2, h - 4);
    fill(border, w - 2, 2, 2, h - 4);
    for (const wxPoint& p : {wxPoint(1, 1), wxPoint(w - 3, 1), wxPoint(1, h - 3), wxPoint(w - 3, h - 3)})
        fill(border, p.x, p.y, 2, 2);
}
