#include "routing/ui/RoadBookPage.h"

#include <algorithm>
#include <array>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "shell/controls/FramedPanelPaint.h"
#include "shell/controls/PageLook.h"
#include "routing/panel/RoutePictures.h"
#include "routing/ui/RoadBookCanvas.h"
#include "routing/ui/RoutePictureBitmaps.h"
#include "routing/ui/RoutePageLook.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"

using namespace routepage;

namespace {

struct Column {
    const char* title;
    int width;
    wxListColumnFormat align;
};
const Column kColumns[6] = {{"", 20, wxLIST_FORMAT_LEFT},          {"Nom de route", 165, wxLIST_FORMAT_LEFT},
                            {"Dist.", 60, wxLIST_FORMAT_RIGHT},    {"Temps", 60, wxLIST_FORMAT_RIGHT},
                            {"Compteur", 60, wxLIST_FORMAT_RIGHT}, {"Chrono", 60, wxLIST_FORMAT_RIGHT}};

// Room around a cell's text (the list's margins), and around a title (its
// button's frame and margins are wider).
constexpr int kColumnPadding = 18;
constexpr int kTitlePadding = 30;
// Below this the road name would show too little of itself.
constexpr int kMinNameWidth = 120;

} // namespace

CRoadBookPage::CRoadBookPage(wxWindow* parent, const bool& busy)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 260)), m_busy(busy)
{
    RegisterRoutePictures();
    auto* list = new addresspage::CTextList(this, kListId, wxPoint(6, 6), wxSize(288, 214),
                                            [this](int row, int column) { return CellText(row, column); });
    list->SetRowImage([this](int row) {
        const RouteInstruction* line = m_legs.Row(row);
        return line ? line->code : -1;
    });
    m_list = list;
    for (int k = 0; k < 6; ++k)
        m_list->InsertColumn(k, tvc::ToWx(kColumns[k].title), kColumns[k].align, kColumns[k].width);
    m_list->AssignImageList(MakeInstructionImageList(), wxIMAGE_LIST_SMALL);
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        FitColumns();
    });
    // The road column is narrow in the side panel: the row under the
    // pointer says its manoeuvre and its whole road name in a tool tip. The
    // list hands it the mouse events of its rows' window.
    m_list->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        int flags = 0;
        ShowRowTip(static_cast<int>(m_list->HitTest(e.GetPosition(), flags)));
    });
    m_list->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        ShowRowTip(-1);
    });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnRowChanged(static_cast<int>(e.GetIndex())); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                 [this](wxListEvent& e) { OnRowActivated(static_cast<int>(e.GetIndex())); });

    m_totals = new CSkinStatic(this, kTotalsId, wxEmptyString, wxPoint(6, 226), wxSize(250, 24));
    m_totals->SetFilledStyle();
    m_totals->SetNormalLook(kFaceRgb, kText);
    m_totals->SetDisabledLook(kFaceRgb, kDisabledText);
    // A 32-pixel button holds no word: it shows a printer, its tool tip says
    // what it does (the skinned control paints an icon only with a text).
    m_print = new CSkinStatic(this, kPrintId, wxT(" "), wxPoint(262, 226), wxSize(32, 24));
    m_print->SetPushButtonStyle(kPrintId);
    m_print->SetNormalLook(tvc::Rgb(50, 160, 0), tvc::kBlack, 0, routepictures::kPrintIcon);
    m_print->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, routepictures::kPrintIcon);
    m_print->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 50, 0), 0, routepictures::kPrintIcon);
    m_print->SetToolTip(tvc::ToWx("Imprimer la feuille de route"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Print(); }, kPrintId);

    InitAnchors();
    AddAnchor(kListId, ANCHOR_STRETCH, ANCHOR_STRETCH);
    AddAnchor(kTotalsId, ANCHOR_FIXED, ANCHOR_MOVE);
    AddAnchor(kPrintId, ANCHOR_MOVE, ANCHOR_MOVE);
    UpdateControls();
    Bind(wxEVT_PAINT, &CRoadBookPage::OnPaint, this);
}

void CRoadBookPage::SetResults(const RoadBookLegs& legs)
{
    m_legs = legs;
    ShowRowTip(-1);
    m_list->SetItemCount(m_legs.RowCount());
    FitColumns();
    m_list->Refresh();
    // The skinned control paints its own text: a window label set after its
    // first paint would never show (the old totals stayed).
    m_totals->SetText(TotalsText());
    UpdateControls();
}

// Each figure column as wide as its widest text, the road name in the rest
// of the list's width.
void CRoadBookPage::FitColumns()
{
    std::array<int, 6> needed{};
    for (size_t k = 0; k < needed.size(); ++k)
        needed[k] = k == 0 ? kColumns[0].width : m_list->GetTextExtent(tvc::ToWx(kColumns[k].title)).x + kTitlePadding;
    for (int row = 0; row < m_legs.RowCount(); ++row)
        for (size_t k = 2; k < needed.size(); ++k)
            needed[k] = std::max(needed[k], m_list->GetTextExtent(tvc::ToWx(CellText(row, static_cast<int>(k)))).x +
                                                kColumnPadding);
    // The list's client width leaves out a scroll bar that takes room (GTK's
    // overlay scroll bars take none).
    const std::array<int, 6> widths = RoadBookColumnWidths(m_list->GetClientSize().x, needed, kMinNameWidth);
    for (size_t k = 0; k < widths.size(); ++k)
        if (m_list->GetColumnWidth(static_cast<long>(k)) != widths[k])
            m_list->SetColumnWidth(static_cast<int>(k), widths[k]);
}

std::string CRoadBookPage::TotalsText() const
{
    return RoadBookTotalsLine(GetRoadBookTotals(m_legs));
}

std::string CRoadBookPage::CellText(int row, int column) const
{
    const RouteInstruction* line = m_legs.Row(row);
    return line ? RoadBookCellText(*line, column) : std::string();
}

std::string CRoadBookPage::RowTip(int row) const
{
    const RouteInstruction* line = m_legs.Row(row);
    return line ? RoadBookRowTip(*line) : std::string();
}

void CRoadBookPage::ShowRowTip(int row)
{
    const std::string tip = RowTip(row);
    if (tip == m_rowTip)
        return;
    m_rowTip = tip;
    if (tip.empty())
        m_list->UnsetToolTip();
    else
        m_list->SetToolTip(tvc::ToWx(tip));
}

void CRoadBookPage::UpdateControls()
{
    m_print->Enable(!m_legs.Empty() && !m_busy);
    m_list->Enable(!m_busy);
}

void CRoadBookPage::OnRowChanged(int row)
{
    int leg = 0, index = 0;
    const RouteInstruction* line = m_legs.Row(row, &leg, &index);
    if (!m_view || !line || index + 1 >= m_legs.results[leg].GetInstructionCount())
        return;
    const RouteInstruction* next = m_legs.results[leg].GetInstruction(index + 1);
    m_view->Engine().HighlightRouteLeg(leg, line->x, line->y, next->x, next->y);
    wxBusyCursor wait;
    m_view->SetFormat(m_view->GetFormatId());
}

void CRoadBookPage::OnRowActivated(int row)
{
    const RouteInstruction* line = m_legs.Row(row);
    if (!m_view || !line)
        return;
    wxBusyCursor wait;
    m_view->SetTargetMarker(line->x, line->y, 2);
    m_view->CenterOn(line->x, line->y);
}

void CRoadBookPage::Print() { StartPrint(false); }
void CRoadBookPage::PrintPreview() { StartPrint(true); }

// The view prints the road book while its road-book flag is set; the end
// hooks clear it.
void CRoadBookPage::StartPrint(bool preview)
{
    m_state = RoadBookPrintState();
    if (!m_view)
        return;
    m_view->SetRoadBookPrinting(this);
    if (preview)
        m_view->OnFilePrintPreview();
    else
        m_view->OnFilePrint();
}

void CRoadBookPage::Paginate(wxDC&, ViewPrintInfo& info)
{
    PaginateRoadBook(m_state, m_legs.RowCount(), info.pageHeightMm, info.currentPage);
    info.minPage = 1;
    info.maxPage = m_state.pageCount;
}

void CRoadBookPage::BeginPrinting(wxDC& dc, ViewPrintInfo& info)
{
    if (m_state.rowsPerPage == 0)
        Paginate(dc, info);
}

void CRoadBookPage::PrintPage(wxDC& dc, ViewPrintInfo& info)
{
    PaginateRoadBook(m_state, m_legs.RowCount(), info.pageHeightMm, info.currentPage);
    CRoadBookCanvas canvas(dc, info);
    PrintRoadBookPage(canvas, m_legs, m_state);
}

void CRoadBookPage::ClearPrintFlag()
{
    if (m_view)
        m_view->SetRoadBookPrinting(nullptr);
}

void CRoadBookPage::EndPrinting(ViewPrintInfo&) { ClearPrintFlag(); }
void CRoadBookPage::EndPrintPreview() { ClearPrintFlag(); }

void CRoadBookPage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintFramedPanel(dc, GetClientSize(), kCorner, kFrame, kFace);
}
