/*
 * Maps twips to the device context's pixels and draws fonts, rectangles and texts at twip
 * positions. PrintDeviceScale gives the printer-to-DC ratio, which the constructor folds with the
 * resolution into one factor per axis. X and Y apply that factor, and every drawing call converts
 * its twip coordinates through them. SetColours and SetTransparentBackground set the state that
 * DrawTextInBox reads for the next texts.
 */
#include "shell/view/PrintCanvas.h"

#include <algorithm>

#include <wx/dc.h>

#include "shell/controls/ControlSupport.h"

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

wxRealPoint PrintDeviceScale(const wxDC& dc, const ViewPrintInfo& info)
{
    // When printing, or when the page size is unknown, the scale is 1:1; a preview page 1000
    // pixels wide on screen for 5000 printer pixels gives 0.2.
    if (!info.preview || info.pageWidthPixels <= 0 || info.pageHeightPixels <= 0)
        return {1.0, 1.0};
    const wxSize size = dc.GetSize();
    return {static_cast<double>(size.x) / info.pageWidthPixels,
            static_cast<double>(size.y) / info.pageHeightPixels};
}

CTwipsCanvas::CTwipsCanvas(wxDC& dc, const ViewPrintInfo& info) : m_dc(dc)
{
    const wxRealPoint scale = PrintDeviceScale(dc, info);
    // A 600 ppi printer gives 600/1440 ≈ 0.417, so 1440 twips make 600 pixels; a resolution of
    // zero or less falls back to 72.
    m_sx = scale.x * (info.ppiX > 0 ? info.ppiX : 72) / kTwipsPerInch;
    m_sy = scale.y * (info.ppiY > 0 ? info.ppiY : 72) / kTwipsPerInch;
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

CTwipsCanvas::~CTwipsCanvas()
{
    // Lets the DC drop the font selected here.
    m_dc.SetFont(wxNullFont);
}

int CTwipsCanvas::X(double twips) const
{
    // Truncated toward zero: 100 twips at 600 ppi are 41.67, drawn as 41.
    return static_cast<int>(twips * m_sx);
}

int CTwipsCanvas::Y(double twips) const
{
    return static_cast<int>(twips * m_sy);
}

void CTwipsCanvas::SelectFont(int heightTwips, bool bold, bool italic)
{
    // A height in the device's pixels: the printer's context sizes a font
    // given in points by the screen's resolution.
    wxFontInfo font(wxSize(0, std::max(1, Y(heightTwips))));
    font.FaceName("Arial").Encoding(wxFONTENCODING_CP1252).AntiAliased();
    if (bold)
        font.Bold();
    if (italic)
        font.Italic();
    m_dc.SetFont(wxFont(font));
}

void CTwipsCanvas::MeasureText(const std::string& text, int& width, int& height) const
{
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(tvc::ToWx(text), &w, &h);
    // Device pixels go back to twips by dividing by the same factors, truncated.
    width = static_cast<int>(w / m_sx);
    height = static_cast<int>(h / m_sy);
}

void CTwipsCanvas::SetColours(const wxColour& text, const wxColour& background)
{
    m_dc.SetTextForeground(text);
    m_background = background;
    m_opaque = true;
}

void CTwipsCanvas::SetTransparentBackground()
{
    m_opaque = false;
}

void CTwipsCanvas::FillRect(int left, int top, int right, int bottom, const wxColour& colour)
{
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(colour));
    // Each edge is converted on its own, so rectangles sharing an edge in twips also share it in
    // pixels.
    m_dc.DrawRectangle(X(left), Y(top), X(right) - X(left), Y(bottom) - Y(top));
}

void CTwipsCanvas::DrawText(int left, int top, int right, int bottom, const std::string& text)
{
    // Right and bottom are inclusive, so the box runs up to right + 1: left 0 and right 1439 at
    // 600 ppi give X(1440) − X(0) = 600 pixels.
    DrawTextInBox(wxRect(X(left), Y(top), X(right + 1) - X(left), Y(bottom + 1) - Y(top)), text);
}

void CTwipsCanvas::DrawTextAt(int left, int top, const std::string& text)
{
    // The extent is already in device pixels and is used as the box's size without conversion.
    const wxSize extent = m_dc.GetTextExtent(tvc::ToWx(text));
    DrawTextInBox(wxRect(wxPoint(X(left), Y(top)), extent), text);
}

void CTwipsCanvas::DrawTextInBox(const wxRect& box, const std::string& text)
{
    // A zero-sized box draws nothing, its background included.
    if (box.IsEmpty())
        return;
    if (m_opaque) {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxBrush(m_background));
        m_dc.DrawRectangle(box);
    }
    // The text itself is drawn transparent; the opaque background is the rectangle just filled.
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Text past the box's edges is cut until the clipper goes out of scope.
    wxDCClipper clip(m_dc, box);
    m_dc.DrawText(tvc::ToWx(text), box.GetTopLeft());
}
