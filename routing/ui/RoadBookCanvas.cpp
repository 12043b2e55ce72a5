#include "routing/ui/RoadBookCanvas.h"

#include <algorithm>

void CRoadBookCanvas::SelectFont(RoadBookFont font)
{
    // Heights in twips; every font bold but the rows'.
    const int heights[4] = {260, 220, 160, 160};
    const int pixels = std::max(1, heights[static_cast<int>(font)] * m_ppiY / 1440);
    m_dc.SetFont(wxFont(wxFontInfo(wxSize(0, pixels)).FaceName("Arial").Bold(font != RoadBookFont::Rows).AntiAliased(true)));
}
