#pragma once
// The printed pages' drawing in twips (1/1440 inch) from the top left of the
// printable area, on the printer's device context or a preview's: Arial at
// heights in twips, rectangles, and texts with their background.
//
// The toolkit's printer context draws a text with an opaque background at
// the page's origin (its background fill takes the text's place): every
// text is drawn over a background filled here, the text itself transparent.
#include <string>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "shell/view/ViewPrintClient.h"

class wxDC;

// Printer pixels to the DC's pixels: 1 when printing, less in a preview,
// whose DC is the on-screen page.
wxRealPoint PrintDeviceScale(const wxDC& dc, const ViewPrintInfo& info);

class CTwipsCanvas {
public:
    CTwipsCanvas(wxDC& dc, const ViewPrintInfo& info);
    ~CTwipsCanvas();
    CTwipsCanvas(const CTwipsCanvas&) = delete;
    CTwipsCanvas& operator=(const CTwipsCanvas&) = delete;

    // Twips to the DC's pixels, truncated as the pages' arithmetic is.
    int X(double twips) const;
    int Y(double twips) const;

    // Arial of a character height in twips.
    void SelectFont(int heightTwips, bool bold, bool italic);
    // The extent of a text in the current font, in twips.
    void MeasureText(const std::string& text, int& width, int& height) const;
    // The colours of the next texts; without a background the text is drawn
    // over what is there.
    void SetColours(const wxColour& text, const wxColour& background);
    void SetTransparentBackground();
    void FillRect(int left, int top, int right, int bottom, const wxColour& colour);
    // A text (Windows-1252) top-left aligned in the rectangle (right and
    // bottom included), cut at its edges, over its background.
    void DrawText(int left, int top, int right, int bottom, const std::string& text);
    // A text at (left, top), over its background as wide as the text.
    void DrawTextAt(int left, int top, const std::string& text);

    wxDC& Dc() { return m_dc; }

private:
    void DrawTextInBox(const wxRect& box, const std::string& text);

    wxDC& m_dc;
    double m_sx;
    double m_sy;
    wxColour m_background = *wxWHITE;
    bool m_opaque = true;
};
