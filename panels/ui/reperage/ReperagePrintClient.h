#pragma once
// The printed result list as the map view's print client: while the view's
// result-list flag is set, every print step comes here.
#include "panels/reperagecore/ReperagePrintLayout.h"
#include "shell/view/DcPrintCanvas.h"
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
