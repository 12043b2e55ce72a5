#pragma once
// The printed result list as the map view's print client: while the view's
// result-list flag is set, every print step comes here.
#include "panels/reperagecore/ReperagePrintLayout.h"
#include "shell/view/PrintCanvas.h"
#include "shell/view/ViewPrintClient.h"

class ReperageResultSet;
class CSalesFolder;
class CTibravelView;

class CReperagePrintClient : public IViewPrintClient {
public:
    void Attach(const ReperageResultSet* set, const CSalesFolder* folder, CTibravelView* view)
    {
        m_set = set, m_folder = folder, m_view = view;
    }
    // The print button: sets the view's flag and runs its print command; a
    // cancelled print dialog leaves the flag clear (the view abandons the job).
    void Print();
    void PrintPreview();

    void ResetPagination() override { m_state.rowsPerPage = 0; }
    void Paginate(wxDC& dc, ViewPrintInfo& info) override;
    void PrepareDC(wxDC& dc, ViewPrintInfo& info) override { Paginate(dc, info); }
    void BeginPrinting(wxDC& dc, ViewPrintInfo& info) override;
    void PrintPage(wxDC& dc, ViewPrintInfo& info) override;
    void EndPrinting(ViewPrintInfo& info) override;
    void EndPrintPreview() override;

    const ReperagePrintState& State() const { return m_state; }

private:
    void ClearFlag();

    const ReperageResultSet* m_set = nullptr;
    const CSalesFolder* m_folder = nullptr;
    CTibravelView* m_view = nullptr;
    ReperagePrintState m_state;
};

// The printed lists' canvas over a device context: twips in, device pixels
// out (colours 0x00BBGGRR).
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
