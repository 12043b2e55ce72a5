#include "shell/view/DcPrintCanvas.h"
#include <algorithm>
#include <cmath>
#include "shell/controls/ControlSupport.h"

namespace {

wxColour Colour(uint32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

struct FontSpec {
    int heightTwips;
    bool bold;
    bool italic;
};

FontSpec SpecOf(ReperagePrintFont f)
{
    switch (f) {
    case ReperagePrintFont::Title: return {260, true, true};
    case ReperagePrintFont::Criteria: return {220, true, true};
    case ReperagePrintFont::Headings: return {160, true, true};
    default: return {160, false, false};
    }
}

} // namespace

CDcPrintCanvas::CDcPrintCanvas(wxDC& dc, int ppiX, int ppiY)
    : m_dc(dc), m_sx((ppiX > 0 ? ppiX : 72) / 1440.0), m_sy((ppiY > 0 ? ppiY : 72) / 1440.0)
{
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

CDcPrintCanvas::~CDcPrintCanvas() { m_dc.SetFont(wxNullFont); }

int CDcPrintCanvas::X(int twips) const { return static_cast<int>(twips * m_sx); }
int CDcPrintCanvas::Y(int twips) const { return static_cast<int>(twips * m_sy); }

void CDcPrintCanvas::SelectFont(ReperagePrintFont font)
{
    const FontSpec spec = SpecOf(font);
    wxFont f(wxFontInfo(wxSize(0, std::max(1, Y(spec.heightTwips))))
                 .FaceName("Arial")
                 .Bold(spec.bold)
                 .Italic(spec.italic)
                 .AntiAliased(true));
    m_dc.SetFont(f);
}

void CDcPrintCanvas::MeasureText(const std::string& text, int& width, int& height)
{
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(tvc::ToWx(text), &w, &h);
    width = static_cast<int>(std::lround(w / m_sx));
    height = static_cast<int>(std::lround(h / m_sy));
}

void CDcPrintCanvas::SetColours(uint32_t text, uint32_t background)
{
    m_dc.SetTextForeground(Colour(text));
    m_dc.SetTextBackground(Colour(background));
    m_background = background;
}

void CDcPrintCanvas::FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(Colour(colour)));
    m_dc.DrawRectangle(X(left), Y(top), X(right) - X(left), Y(bottom) - Y(top));
}

void CDcPrintCanvas::DrawText(int left, int top, int right, int bottom, const std::string& text)
{
    const wxRect box(X(left), Y(top), X(right + 1) - X(left), Y(bottom + 1) - Y(top));
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(Colour(m_background)));
    m_dc.DrawRectangle(box);
    m_dc.SetClippingRegion(box);
    m_dc.DrawText(tvc::ToWx(text), box.GetTopLeft());
    m_dc.DestroyClippingRegion();
}
