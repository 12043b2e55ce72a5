#include "shell/view/MapPrintout.h"

#include <cmath>

#include "shell/view/TibravelView.h"

CMapPrintout::CMapPrintout(CTibravelView* view) : wxPrintout(wxString::FromUTF8("Carte")), m_view(view) {}

void CMapPrintout::ReadPage()
{
    m_info.preview = IsPreview();
    int w = 0, h = 0;
    GetPageSizePixels(&w, &h);
    m_info.pageWidthPixels = w;
    m_info.pageHeightPixels = h;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX > 0 && ppiY > 0) {
        m_info.ppiX = ppiX;
        m_info.ppiY = ppiY;
    }
    // The printable height, as the printer reports it in millimetres.
    m_info.pageHeightMm = static_cast<int>(std::lround(h * 25.4 / m_info.ppiY));
}

// The job's first step with a device context: the view begins printing here,
// so that the page range is known when wx asks for it. A preview renders
// each page as a job of its own; its printing ends when its window closes.
void CMapPrintout::OnPreparePrinting()
{
    ReadPage();
    if (wxDC* dc = GetDC())
        m_view->OnBeginPrinting(*dc, m_info);
}

void CMapPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *pageFrom = m_info.minPage;
    *maxPage = *pageTo = m_info.maxPage;
}

bool CMapPrintout::HasPage(int page)
{
    return page >= m_info.minPage && page <= m_info.maxPage;
}

bool CMapPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    ReadPage();
    m_info.currentPage = page;
    m_view->OnPrepareDC(*dc, m_info);
    m_view->PrintPage(*dc, m_info);
    // False ends the job.
    return !m_view->IsPrintStopped();
}

void CMapPrintout::OnEndPrinting()
{
    if (!IsPreview())
        m_view->OnEndPrinting(m_info);
}

CMapPreviewFrame::CMapPreviewFrame(wxPrintPreview* preview, CTibravelView* view, wxWindow* parent,
                                   const wxString& title)
    : wxPreviewFrame(preview, parent, title), m_view(view)
{
    Bind(wxEVT_CLOSE_WINDOW, &CMapPreviewFrame::OnClose, this);
}

void CMapPreviewFrame::OnClose(wxCloseEvent& e)
{
    // The end of the preview's printing, then of the preview.
    if (m_view)
        m_view->OnEndPrintPreview();
    m_view = nullptr;
    e.Skip(); // wxPreviewFrame enables the windows again and goes
}
