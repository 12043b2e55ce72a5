/*
 * Runs the map view's print path for the reperage result list. Print and PrintPreview reset the
 * pagination state, register this object with the view and start the view's own command. The view
 * then calls the overrides below, and EndPrinting or EndPrintPreview unregisters the object.
 * Nothing starts until a view is attached.
 */
#include "panels/ui/reperage/ReperagePrintClient.h"
#include <cmath>
#include <wx/dc.h>
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "shell/controls/ControlSupport.h"
#include "shell/view/TibravelView.h"

void CReperagePrintClient::Print()
{
    if (!m_view)
        return;
    m_state = ReperagePrintState();
    m_view->SetResultListPrinting(this);
    m_view->OnFilePrint();
}

void CReperagePrintClient::PrintPreview()
{
    if (!m_view)
        return;
    m_state = ReperagePrintState();
    m_view->SetResultListPrinting(this);
    m_view->OnFilePrintPreview();
}

void CReperagePrintClient::Paginate(wxDC&, ViewPrintInfo& info)
{
    PaginateReperagePrint(m_state, m_set, info.pageHeightMm, info.currentPage);
    info.minPage = 1;
    info.maxPage = m_state.pageCount;
}

void CReperagePrintClient::BeginPrinting(wxDC& dc, ViewPrintInfo& info)
{
    // A zero rowsPerPage means the layout was never computed or was reset by ResetPagination, so
    // it is computed here once.
    if (m_state.rowsPerPage == 0)
        Paginate(dc, info);
}

void CReperagePrintClient::PrintPage(wxDC& dc, ViewPrintInfo& info)
{
    if (!m_set)
        return;
    // Pagination runs again for each page, with that page's height and number, before the page is
    // drawn.
    PaginateReperagePrint(m_state, m_set, info.pageHeightMm, info.currentPage);
    CDcPrintCanvas canvas(dc, info);
    PrintReperagePage(canvas, *m_set, m_state, FormatSetCentre(*m_set, m_folder));
}

void CReperagePrintClient::ClearFlag()
{
    if (m_view)
        m_view->SetResultListPrinting(nullptr);
}

void CReperagePrintClient::EndPrinting(ViewPrintInfo&) { ClearFlag(); }
void CReperagePrintClient::EndPrintPreview() { ClearFlag(); }
