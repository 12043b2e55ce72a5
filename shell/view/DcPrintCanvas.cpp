/*
 * Adapts the Repérage print interface to a twips canvas, choosing a font for each role and
 * converting 0x00BBGGRR colours.
 */
#include "shell/view/DcPrintCanvas.h"

namespace {

struct FontSpec {
    int heightTwips;
    bool bold;
    bool italic;
};

FontSpec SpecOf(ReperagePrintFont f)
{
    switch (f) {
    // Heights are in twips, twenty to the point: 260 is 13 pt, 220 is 11 pt and 160 is 8 pt.
    case ReperagePrintFont::Title: return {260, true, true};
    case ReperagePrintFont::Criteria: return {220, true, true};
    case ReperagePrintFont::Headings: return {160, true, true};
    default: return {160, false, false};
    }
}

} // namespace

wxColour ColourOfBgr(uint32_t bgr)
{
    // The low byte is red, so 0x00FF8000 gives red 0, green 128 and blue 255; the top byte is
    // ignored.
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void CDcPrintCanvas::SelectFont(ReperagePrintFont font)
{
    const FontSpec spec = SpecOf(font);
    m_canvas.SelectFont(spec.heightTwips, spec.bold, spec.italic);
}

void CDcPrintCanvas::SetColours(uint32_t text, uint32_t background)
{
    m_canvas.SetColours(ColourOfBgr(text), ColourOfBgr(background));
}

void CDcPrintCanvas::FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    m_canvas.FillRect(left, top, right, bottom, ColourOfBgr(colour));
}
