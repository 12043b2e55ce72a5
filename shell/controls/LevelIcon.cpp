/*
 * Draws a 16 x 16 level icon on white, a diamond, a circle or otherwise a square, filled with one
 * of seven colours chosen by level.
 */
#include "shell/controls/LevelIcon.h"

#include <algorithm>

#include <wx/dcmemory.h>

namespace tvc {

namespace {

const wxColour kLevelColours[7] = {{200, 0, 0},   {230, 90, 0},  {240, 140, 0}, {230, 200, 0},
                                   {170, 200, 0}, {80, 180, 20}, {0, 140, 40}};

} // namespace

wxBitmap LevelIcon(LevelShape shape, int level)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    // Levels out of range are clamped: 9 uses colour 6, and -1 uses colour 0.
    dc.SetBrush(wxBrush(kLevelColours[std::clamp(level, 0, 6)]));
    if (shape == LevelShape::Diamond) {
        const wxPoint diamond[4] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
        dc.DrawPolygon(4, diamond);
    } else if (shape == LevelShape::Circle) {
        dc.DrawCircle(8, 8, 6);
    } else {
        dc.DrawRectangle(3, 3, 11, 11);
    }
    // Releases the bitmap from the DC before returning it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace tvc
