#include "panels/ui/reperage/ReperagePrintClient.h"
#include <cmath>
#include <wx/dc.h>
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "shell/controls/ControlSupport.h"
#include "shell/view/TibravelView.h"

namespace {

struct FontSpec {
    int heightTwips;
    bool bold;
    bool italic;
};

FontSpec SpecOf(ReperagePrintFont f)
{
    switch (f) {
    case ReperagePrintFont::Title: return {260, true, true};
    case ReperagePrintFont::Criteria: return {220, true, true};
    case ReperagePrintFont::Headings: return {160, true, true};
    default: return {160, false, false};
    }
}

} // namespace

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
    if (m_state.rowsPerPage == 0)
        Paginate(dc, info);
}

void CReperagePrintClient::PrintPage(wxDC& dc, ViewPrintInfo& info)
{
    if (!m_set)
        return;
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

wxColour ColourOfBgr(uint32_t bgr)
{
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void CDcPrintCanvas::SelectFont(ReperagePrintFont font)
{
    const FontSpec spec = SpecOf(font);
    m_canvas.SelectFont(spec.heightTwips, spec.bold, spec.italic);
}

void CDcPrintCanvas::SetColours(uint32_t text, uint32_t background)
{
    m_canvas.SetColours(ColourOfBgr(text), ColourOfBgr(background));
}

void CDcPrintCanvas::FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    m_canvas.FillRect(left, top, right, bottom, ColourOfBgr(colour));
}
