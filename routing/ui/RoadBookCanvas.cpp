#include "routing/ui/RoadBookCanvas.h"

#include <algorithm>

#include <wx/image.h>

#include "routing/ui/RoutePictureBitmaps.h"

void CRoadBookCanvas::SelectFont(RoadBookFont font)
{
    // Heights in twips; every font bold but the rows'.
    const int heights[4] = {260, 220, 160, 160};
    const int pixels = std::max(1, heights[static_cast<int>(font)] * m_ppiY / 1440);
    m_dc.SetFont(wxFont(wxFontInfo(wxSize(0, pixels)).FaceName("Arial").Bold(font != RoadBookFont::Rows).AntiAliased(true)));
}

void CRoadBookCanvas::DrawIcon(int code, int left, int top, int size)
{
    const double sx = m_ppiX / 1440.0, sy = m_ppiY / 1440.0;
    const int x = static_cast<int>(left * sx), y = static_cast<int>(top * sy);
    const int w = std::max(1, static_cast<int>((left + size) * sx) - x);
    const int h = std::max(1, static_cast<int>((top + size) * sy) - y);
    wxImage picture = InstructionBitmap(code, 32).ConvertToImage();
    picture.Rescale(w, h, wxIMAGE_QUALITY_NEAREST);
    m_dc.DrawBitmap(wxBitmap(picture), x, y, true);
}
