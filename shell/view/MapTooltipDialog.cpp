#include "shell/view/MapTooltipDialog.h"

#include <wx/dcclient.h>
#include <wx/display.h>

#include <gtk/gtk.h>

#include "shell/controls/ControlSupport.h"

namespace {

wxColour ColourOf(uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A line's size; an empty line is as high as the font's characters.
wxSize LineSize(wxDC& dc, const std::string& line)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(tvc::ToWx(line), &w, &h);
    return {w, h > 0 ? h : dc.GetCharHeight()};
}

} // namespace

CMapTooltipDialog::CMapTooltipDialog(wxWindow* parent, const wxFont& font)
    : wxPopupWindow(parent, wxBORDER_NONE), m_font(font)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMapTooltipDialog::OnPaint, this);
    // The bubble takes no pointer input: shifted to stay inside the map near
    // its edges, it may lie under the pointer, and a press there is meant for
    // the map (which hides the bubble), not for the bubble.
    cairo_region_t* none = cairo_region_create();
    gtk_widget_input_shape_combine_region(GetHandle(), none);
    cairo_region_destroy(none);
}

wxSize CMapTooltipDialog::MeasureLines(wxDC& dc) const
{
    dc.SetFont(m_font);
    wxSize total(0, 0);
    for (const std::string& line : m_lines.Lines()) {
        const wxSize s = LineSize(dc, line);
        total.x = std::max(total.x, s.x);
        total.y += s.y;
    }
    return total;
}

void CMapTooltipDialog::Show(const wxRect& parent, int x, int y, int offsetX, int offsetY,
                             const CHoverLines& lines, bool keepInside)
{
    if (BubbleStaysPut(IsShown(), lines == m_lines, x, y, m_anchorX, m_anchorY, offsetX,
                       offsetY))
        return;
    m_anchorX = x;
    m_anchorY = y;
    m_lines = lines;
    wxClientDC dc(this);
    const wxSize text = MeasureLines(dc);
    BubbleRect r = PlaceBubble(x, y, offsetX, offsetY, text.x, text.y, parent.width,
                               parent.height, keepInside);
    const wxSize screen = wxGetDisplaySize();
    r = BubbleOnScreen(r, parent.x, parent.y, screen.x, screen.y);
    SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    wxPopupWindow::Show(true);
    Refresh();
    Update();
}

void CMapTooltipDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void CMapTooltipDialog::Draw(wxDC& dc) const
{
    const wxSize text = MeasureLines(dc);
    const int w = text.x, h = text.y;
    const wxColour background = ColourOf(m_background);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, w + 3, h + 3);
    dc.SetTextBackground(background);
    dc.SetTextForeground(*wxBLACK);
    int top = 0;
    for (const std::string& line : m_lines.Lines()) {
        const wxSize s = LineSize(dc, line);
        // Centred between x = 1 and w + 3, two pixels below the line above.
        dc.DrawText(tvc::ToWx(line), 1 + (w + 2 - s.x) / 2, top + 2);
        top += s.y;
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, 0, 0, h + 2);
    dc.DrawLine(0, h + 2, w + 2, h + 2);
    dc.DrawLine(w + 2, h + 2, w + 2, 0);
    dc.DrawLine(w + 2, 0, 0, 0);
}
