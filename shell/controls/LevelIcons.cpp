#include "shell/controls/LevelIcons.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace {

constexpr int kLevels = 7;
const wxColour kLevelColours[kLevels] = {{200, 0, 0},   {230, 90, 0},  {240, 140, 0}, {230, 200, 0},
                                         {170, 200, 0}, {80, 180, 20}, {0, 140, 40}};

} // namespace

wxBitmap PrecisionLevelIcon(LevelIconShape shape, int level)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    dc.SetBrush(wxBrush(kLevelColours[level < 0 ? 0 : level >= kLevels ? kLevels - 1 : level]));
    if (shape == LevelIconShape::Diamond) {
        const wxPoint diamond[4] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
        dc.DrawPolygon(4, diamond);
    } else if (shape == LevelIconShape::Circle) {
        dc.DrawCircle(8, 8, 6);
    } else {
        dc.DrawRectangle(3, 3, 11, 11);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxImageList* NewPrecisionImageList(LevelIconShape shape)
{
    auto* images = new wxImageList(16, 16, true, kLevels);
    for (int level = 0; level < kLevels; ++level)
        images->Add(PrecisionLevelIcon(shape, level), *wxWHITE);
    return images;
}
