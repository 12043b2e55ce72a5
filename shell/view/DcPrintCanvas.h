#pragma once
// The printed lists' canvas over a device context: the Repérage results and
// the road book print through it.
#include <cstdint>
#include <string>

#include <wx/dc.h>

#include "panels/reperagecore/ReperagePrintLayout.h"

// The print canvas over a device context: twips in, device pixels out.
class CDcPrintCanvas : public IReperagePrintCanvas {
public:
    CDcPrintCanvas(wxDC& dc, int ppiX, int ppiY);
    ~CDcPrintCanvas() override;
    void SelectFont(ReperagePrintFont font) override;
    void MeasureText(const std::string& text, int& width, int& height) override;
    void SetColours(uint32_t text, uint32_t background) override;
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override;
    void DrawText(int left, int top, int right, int bottom, const std::string& text) override;

private:
    int X(int twips) const;
    int Y(int twips) const;

    wxDC& m_dc;
    double m_sx;
    double m_sy;
    uint32_t m_background = 0xFFFFFF;
};
