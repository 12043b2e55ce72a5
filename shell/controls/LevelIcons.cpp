/*
 * Draws the precision-level icons at run time. Each one is a 16 x 16 white bitmap with one shape
 * on it, outlined in dark grey and filled with its level's colour from one table. The image list
 * holds levels 0-6 of a single shape, so an icon's index in the list is its level.
 */
#include "shell/controls/LevelIcons.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace tvc {

namespace {

// Entry i is level i. There are eight entries, for levels 0-7.
const wxColour kLevelColours[8] = {{200, 0, 0},   {230, 90, 0},  {240, 140, 0}, {230, 200, 0},
                                   {170, 200, 0}, {80, 180, 20}, {0, 140, 40},  {40, 60, 200}};

} // namespace

wxBitmap PrecisionLevelIcon(LevelIconShape shape, int level)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    // A level outside 0-7 takes the colour of level 0.
    dc.SetBrush(wxBrush(kLevelColours[level >= 0 && level < 8 ? level : 0]));
    switch (shape) {
    case LevelIconShape::Diamond: {
        const wxPoint diamond[4] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
        dc.DrawPolygon(4, diamond);
        break;
    }
    case LevelIconShape::Circle: dc.DrawCircle(8, 8, 6); break;
    case LevelIconShape::Square: dc.DrawRectangle(3, 3, 11, 11); break;
    }
    // Takes the bitmap out of the DC, so that the drawing is finished before the bitmap is
    // returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxImageList* NewPrecisionImageList(LevelIconShape shape)
{
    auto* images = new wxImageList(16, 16, true, 7);
    for (int level = 0; level < 7; ++level)
        images->Add(PrecisionLevelIcon(shape, level), *wxWHITE);
    return images;
}

} // namespace tvc
