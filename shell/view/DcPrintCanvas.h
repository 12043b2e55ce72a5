#pragma once
// The printed lists' canvas over a device context: the Repérage results and
// the road book print through it.
#include <cstdint>
#include <string>

#include <wx/colour.h>
#include <wx/dc.h>

#include "panels/reperagecore/ReperagePrintLayout.h"
#include "shell/view/PrintCanvas.h"

// The print canvas over a device context: twips in, device pixels out
// (colours 0x00BBGGRR).
class CDcPrintCanvas : public IReperagePrintCanvas {
public:
    CDcPrintCanvas(wxDC& dc, const ViewPrintInfo& info) : m_canvas(dc, info) {}
    void SelectFont(ReperagePrintFont font) override;
    void MeasureText(const std::string& text, int& width, int& height) override
    {
        m_canvas.MeasureText(text, width, height);
    }
    void SetColours(uint32_t text, uint32_t background) override;
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override;
    void DrawText(int left, int top, int right, int bottom, const std::string& text) override
    {
        m_canvas.DrawText(left, top, right, bottom, text);
    }
    CTwipsCanvas& Canvas() { return m_canvas; }

private:
    CTwipsCanvas m_canvas;
};

// 0x00BBGGRR as a colour.
wxColour ColourOfBgr(uint32_t bgr);
