#pragma once
// The printed road book's canvas over a device context: the printed lists'
// twip canvas, with Arial in the road book's four sizes.
#include <wx/dc.h>

#include "shell/view/DcPrintCanvas.h"
#include "routing/panel/RoadBookPrint.h"

class CRoadBookCanvas : public IRoadBookCanvas {
public:
    CRoadBookCanvas(wxDC& dc, const ViewPrintInfo& info) : m_canvas(dc, info) {}
    void SelectFont(RoadBookFont font) override;
    void MeasureText(const std::string& text, int& width, int& height) override
    {
        m_canvas.MeasureText(text, width, height);
    }
    void SetColours(uint32_t text, uint32_t background) override { m_canvas.SetColours(text, background); }
    void FillRect(int left, int top, int right, int bottom, uint32_t colour) override
    {
        m_canvas.FillRect(left, top, right, bottom, colour);
    }
    void DrawText(int left, int top, int right, int bottom, const std::string& text) override
    {
        m_canvas.DrawText(left, top, right, bottom, text);
    }
    // The 32 x 32 picture of the code stretched over the square.
    void DrawIcon(int code, int left, int top, int size) override;

private:
    CDcPrintCanvas m_canvas;
};
