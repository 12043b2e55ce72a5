/*
 * Adapts the road book's drawing calls to the twip print canvas. A font is picked by its height in
 * twips and a bold flag, and an instruction's 32-pixel bitmap is rescaled to the device pixels its
 * twip square covers.
 */
#include "routing/ui/RoadBookCanvas.h"

#include <algorithm>

#include <wx/image.h>

#include "routing/ui/RoutePictureBitmaps.h"

void CRoadBookCanvas::SelectFont(RoadBookFont font)
{
    // Heights in twips; every font bold but the rows'.
    const int heights[5] = {260, 220, 160, 160, 120};
    const bool rows = font == RoadBookFont::Rows || font == RoadBookFont::NarrowRows;
    // The font's enum value indexes the five heights, so it must stay below five.
    m_canvas.Canvas().SelectFont(heights[static_cast<int>(font)], !rows, false);
}

void CRoadBookCanvas::DrawIcon(int code, int left, int top, int size)
{
    CTwipsCanvas& c = m_canvas.Canvas();
    const int x = c.X(left), y = c.Y(top);
    // Each side is at least one pixel, so a square too small to cover a device pixel still draws;
    // nearest-neighbour scaling keeps the picture's edges hard.
    const int w = std::max(1, c.X(left + size) - x);
    const int h = std::max(1, c.Y(top + size) - y);
    wxImage picture = InstructionBitmap(code, 32).ConvertToImage();
    picture.Rescale(w, h, wxIMAGE_QUALITY_NEAREST);
    c.Dc().DrawBitmap(wxBitmap(picture), x, y, true);
}
