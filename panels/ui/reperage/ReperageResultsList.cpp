#include "panels/ui/reperage/ReperageResultsList.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/time.h>

#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageColumns.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/LevelIcons.h"
#include "sources/salesfolder/SalesFolder.h"

CReperageResultsList::CReperageResultsList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES)
{
    EnableCheckBoxes(true);
    SetBackgroundColour(*wxWHITE);
    // Images 0-7 clients, 8-15 address-book contacts, 16-23 companies.
    for (tvc::LevelIconShape shape :
         {tvc::LevelIconShape::Diamond, tvc::LevelIconShape::Circle, tvc::LevelIconShape::Square})
        for (int level = 0; level < 8; ++level)
            m_images.Add(tvc::PrecisionLevelIcon(shape, level));
    SetImageList(&m_images, wxIMAGE_LIST_SMALL);
    Bind(wxEVT_KEY_DOWN, &CReperageResultsList::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CReperageResultsList::OnChar, this);
    // The rows are drawn in a window of the list's own, made first, before
    // the headings' window.
    if (!GetChildren().empty()) {
        m_rows = GetChildren().front();
        m_rows->Bind(wxEVT_LEFT_DCLICK, &CReperageResultsList::OnRowsDoubleClick, this);
    }
    tvc::SendListDoubleClicksAsPresses(this);
}

// A click on a box soon after the last one there comes as a double click,
// which the list takes for the row's activation: it ticks or unticks the
// box as a click does. Elsewhere in the row it stays a double click.
void CReperageResultsList::OnRowsDoubleClick(wxMouseEvent& e)
{
    if (OnCheckBox(e.GetPosition()))
        tvc::SendAsPress(m_rows, e);
    else
        e.Skip();
}

bool CReperageResultsList::OnCheckBox(const wxPoint& inRows) const
{
    // Where the list draws a row's box: 5 pixels from the row's left, in
    // the middle of its height.
    constexpr int kBoxLeft = 5;
    int flags = 0;
    const long row = HitTest(inRows, flags);
    wxRect line;
    if (row < 0 || !GetItemRect(row, line))
        return false;
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(m_rows);
    const wxRect boxRect(line.x + kBoxLeft, line.y + (line.height - box.y) / 2, box.x, box.y);
    return boxRect.Contains(inRows + m_rows->GetPosition());
}

void CReperageResultsList::OnKeyDown(wxKeyEvent& e)
{
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (e.GetKeyCode() != WXK_SPACE || e.HasAnyModifiers() || row < 0 ||
        m_typeAhead.Typing(wxGetLocalTimeMillis().GetValue())) {
        e.Skip();
        return;
    }
    CheckItem(row, !IsItemChecked(row));
}

void CReperageResultsList::OnChar(wxKeyEvent& e)
{
    const int key = e.GetKeyCode();
    const long long now = wxGetLocalTimeMillis().GetValue();
    const bool blankInName = key == ' ' && m_typeAhead.Typing(now);
    if (!m_set || e.HasAnyModifiers() || (key <= ' ' && !blankInName) || key == WXK_DELETE || key >= WXK_START) {
        e.Skip();
        return;
    }
    // The name: the second column of every source (the first is the distance).
    constexpr int kNameColumn = 1;
    const auto at = std::find(m_order.begin(), m_order.end(), kNameColumn);
    const long column = at == m_order.end() ? 0 : at - m_order.begin();
    const char typed = tvc::FromWx(wxString(static_cast<wxChar>(e.GetUnicodeKey()))).c_str()[0];
    const int row = m_typeAhead.Type(typed, now, static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)),
                                     static_cast<int>(GetItemCount()),
                                     [&](int r) { return tvc::FromWx(OnGetItemText(r, column)); });
    if (row < 0)
        return;
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(row);
}

int CReperageResultsList::OnGetItemImage(long item) const
{
    const ReperageResult* e = m_set ? m_set->GetAt(static_cast<int>(item)) : nullptr;
    if (!e)
        return -1;
    return ResultImageIndex(m_set->source, e->level, e->status, item == 0 && m_set->centreClient != nullptr);
}

void CReperageResultsList::Show(ReperageResultSet* set, const CSalesFolder* folder, const std::vector<int>* order)
{
    m_set = set;
    m_folder = folder;
    m_order = order ? *order : std::vector<int>();
    SetItemCount(0);
    DeleteAllColumns();
    if (!set || !order)
        return;
    const auto& columns = ResultColumns(set->source);
    // A stored id that is not one of the source's shows no column.
    for (int id : m_order)
        if (id >= 0 && id < static_cast<int>(columns.size()))
            AppendColumn(tvc::ToWx(columns[static_cast<std::size_t>(id)].heading), wxLIST_FORMAT_LEFT,
                         FromDIP(columns[static_cast<std::size_t>(id)].width));
    if (set->source == kReperageClients && folder)
        for (int j = 0; j < folder->GetExtraColumnCount(); ++j)
            AppendColumn(tvc::ToWx(folder->GetExtraColumnName(j)), wxLIST_FORMAT_LEFT, FromDIP(90));
    SetItemCount(set->GetCount());
    FitColumnsToContent();
}

void CReperageResultsList::FitColumnsToContent()
{
    constexpr long kMeasuredRows = 200;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int padding = FromDIP(16);
    // The first column also holds the check box and the precision icon,
    // each with the margins the list draws around them.
    const int lead = wxRendererNative::Get().GetCheckBoxSize(this).x + m_images.GetSize().x + FromDIP(24);
    const long rows = std::min<long>(GetItemCount(), kMeasuredRows);
    for (int c = 0; c < GetColumnCount(); ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        GetColumn(c, column);
        int width = dc.GetTextExtent(column.GetText()).x + padding;
        for (long r = 0; r < rows; ++r)
            width = std::max(width, dc.GetTextExtent(OnGetItemText(r, c)).x + padding + (c == 0 ? lead : 0));
        SetColumnWidth(c, width);
    }
}

wxString CReperageResultsList::OnGetItemText(long item, long column) const
{
    const ReperageResult* e = m_set ? m_set->GetAt(static_cast<int>(item)) : nullptr;
    if (!e || column < 0)
        return {};
    const int fixed = static_cast<int>(m_order.size());
    if (column >= fixed)
        return tvc::ToWx(StatisticColumnText(*e, m_folder, static_cast<int>(column) - fixed));
    return tvc::ToWx(ResultColumnText(*e, m_set->source, m_order[static_cast<std::size_t>(column)]));
}

bool CReperageResultsList::OnGetItemIsChecked(long item) const
{
    const ReperageResult* e = m_set ? m_set->GetAt(static_cast<int>(item)) : nullptr;
    return e && e->checked;
}
