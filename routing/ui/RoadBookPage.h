#pragma once
// The "Itinéraires" sub-page of the route panel: the road book's lines and
// totals, a line's stretch highlighted on the map, and the "Feuille de
// route" printed through the map view while its road-book flag is set.
#include <string>

#include "routing/panel/RoadBookPrint.h"
#include "shell/controls/AnchoredPanel.h"
#include "shell/view/ViewPrintClient.h"

class CSkinStatic;
class CTibravelView;
class wxListCtrl;

class CRoadBookPage : public CAnchoredPanel, public IViewPrintClient {
public:
    enum : int { kTotalsId = 1172, kPrintId = 1171, kListId = 1012 };

    // busy: the application's busy flag.
    CRoadBookPage(wxWindow* parent, const bool& busy);

    void SetView(CTibravelView* view) { m_view = view; }
    void SetResults(const RoadBookLegs& legs);
    void UpdateControls();
    int GetRowCount() const { return m_legs.RowCount(); }
    std::string TotalsText() const;
    std::string CellText(int row, int column) const;
    // The tool tip of a row (its manoeuvre and whole road name), "" for none;
    // and the one the list shows now.
    std::string RowTip(int row) const;
    const std::string& ShownRowTip() const { return m_rowTip; }

    // A row selected: its stretch up to the next line of the leg is
    // highlighted and the map redrawn. A row activated: the map is centred
    // on its line.
    void OnRowChanged(int row);
    void OnRowActivated(int row);
    // The print button: the view prints the road book.
    void Print();
    void PrintPreview();

    wxListCtrl* List() const { return m_list; }
    CSkinStatic* PrintButton() const { return m_print; }
    CSkinStatic* TotalsLine() const { return m_totals; }
    const RoadBookPrintState& PrintState() const { return m_state; }

    void ResetPagination() override { m_state.rowsPerPage = 0; }
    void Paginate(wxDC& dc, ViewPrintInfo& info) override;
    using CAnchoredPanel::PrepareDC;
    void PrepareDC(wxDC& dc, ViewPrintInfo& info) override { Paginate(dc, info); }
    void BeginPrinting(wxDC& dc, ViewPrintInfo& info) override;
    void PrintPage(wxDC& dc, ViewPrintInfo& info) override;
    void EndPrinting(ViewPrintInfo& info) override;
    void EndPrintPreview() override;

private:
    void FitColumns();
    // The list's tool tip becomes the row's (none outside the rows).
    void ShowRowTip(int row);
    void StartPrint(bool preview);
    void ClearPrintFlag();
    void OnPaint(wxPaintEvent& e);

    const bool& m_busy;
    CTibravelView* m_view = nullptr;
    RoadBookLegs m_legs;
    RoadBookPrintState m_state;
    CSkinStatic* m_totals = nullptr;
    CSkinStatic* m_print = nullptr;
    wxListCtrl* m_list = nullptr;
    std::string m_rowTip;
};
