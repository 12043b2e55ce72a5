#pragma once
// The printed road book's canvas over a device context: twips in, device
// pixels out, Arial in the four sizes of the page.
#include <wx/dc.h>

#include "routing/panel/RoadBookPrint.h"

class CRoadBookCanvas : public IRoadBookCanvas {
public:
    CRoadBookCanvas(wxDC& dc, int ppiX, int ppiY);
    ~CRoadBookCanvas() override;
    void SelectFont(RoadBookFont font) override;
    void MeasureText(const std::string& text, int& width, int& height) override;
    void SetColours(uint32_t text, uint32_t background) override;
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override;
    void DrawText(int left, int top, int right, int bottom, const std::string& text) override;
    // The program has no manoeuvre pictures yet: the icon column stays blank.
    void DrawIcon(int, int, int, int) override {}

private:
    int X(int twips) const { return static_cast<int>(twips * m_sx); }
    int Y(int twips) const { return static_cast<int>(twips * m_sy); }

    wxDC& m_dc;
    double m_sx, m_sy;
    uint32_t m_background = 0xFFFFFF;
};
