/*
 * Keeps a vector of rows, each a text and a checked flag, and paints them itself in a vertically
 * scrolled canvas, one m_rowHeight band per row. LayoutCheckRows turns the rows into their looks
 * (level, icon, colours, x positions) at every paint, so a change to one row's check shows on
 * others after Refresh. Clicks and keys move m_current. A click on the box, or Space, goes through
 * Toggle, which sends wxEVT_LIST_ITEM_CHECKED or UNCHECKED; a click elsewhere sends
 * wxEVT_LIST_ITEM_SELECTED, so the owner handles rows as it would a list control's. Scrolling
 * counts in whole rows.
 */
#include "shell/controls/GroupCheckListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

#include "shell/controls/ControlSupport.h"

namespace {

constexpr int kExtendedWidth = 2048; // rows' backgrounds reach past the visible width

void DrawCheckIcon(wxWindow* win, wxDC& dc, CheckIcon icon, int x, int y)
{
    // The icon's enum value is passed as the resource id.
    const wxBitmap bmp = tvc::ResourceBitmap(static_cast<unsigned>(icon));
    if (bmp.IsOk()) {
        dc.DrawBitmap(bmp, x, y, true);
        return;
    }
    // Without the program's icons: the theme's check box in the same four states.
    int flags = 0;
    if (icon == CheckIcon::Checked || icon == CheckIcon::GreyChecked)
        flags |= wxCONTROL_CHECKED;
    if (icon == CheckIcon::GreyChecked || icon == CheckIcon::GreyUnchecked)
        flags |= wxCONTROL_DISABLED;
    // The 14 x 14 box is set one pixel in, inside the 16 x 16 square that a bitmap would take.
    wxRendererNative::Get().DrawCheckBox(win, dc, wxRect(x + 1, y + 1, 14, 14), flags);
}

} // namespace

CGroupCheckListCtrl::CGroupCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

bool CGroupCheckListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxScrolledCanvas::Create(parent, id, pos, size, wxVSCROLL | wxBORDER_SUNKEN))
        return false;
    // wxBG_STYLE_PAINT leaves the erasing to OnPaint, which clears to white itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one row, so in MoveTo GetViewStart gives the top row's index and Scroll
    // takes a row.
    SetScrollRate(0, m_rowHeight);
    Bind(wxEVT_PAINT, &CGroupCheckListCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CGroupCheckListCtrl::OnLeftDown, this);
    // GTK gives a quick second click as a double click: it is a click all the same.
    Bind(wxEVT_LEFT_DCLICK, &CGroupCheckListCtrl::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CGroupCheckListCtrl::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // Focus with no current row makes the first row current, so the keys and the focus
        // rectangle have a row to act on.
        if (m_current < 0 && GetItemCount() > 0)
            m_current = 0;
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    return true;
}

long CGroupCheckListCtrl::InsertItem(long index, const std::string& text)
{
    // Any index out of range appends: InsertItem(-1, ...) on 3 rows inserts at 3 and returns 3.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_rows.insert(m_rows.begin() + index, CheckRow{text, false});
    UpdateVirtualSize();
    Refresh();
    return index;
}

void CGroupCheckListCtrl::DeleteAllItems()
{
    m_rows.clear();
    m_current = -1;
    UpdateVirtualSize();
    Refresh();
}

std::string CGroupCheckListCtrl::GetItemText(long row) const
{
    return (row >= 0 && row < GetItemCount()) ? m_rows[row].text : std::string();
}

void CGroupCheckListCtrl::SetCheck(long row, bool checked)
{
    if (row < 0 || row >= GetItemCount())
        return;
    m_rows[row].checked = checked;
    // The greying of the rows below shows at the next paint.
    Refresh();
}

bool CGroupCheckListCtrl::IsItemChecked(long row) const
{
    return row >= 0 && row < GetItemCount() && m_rows[row].checked;
}

void CGroupCheckListCtrl::UpdateVirtualSize()
{
    // Height in pixels: 10 rows of 17 give 170. The width is left as it is.
    SetVirtualSize(-1, GetItemCount() * m_rowHeight);
}

void CGroupCheckListCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the origin by the scroll position, so rows are drawn at their unscrolled y.
    DoPrepareDC(dc);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Paint(dc);
}

void CGroupCheckListCtrl::Paint(wxDC& dc)
{
    const wxFont rowFont(wxFontInfo(wxSize(0, 11)).FaceName("MS Sans Serif"));
    const wxFont headerFont(wxFontInfo(wxSize(0, 12)).FaceName("Arial").Italic());
    // Laid out afresh at each paint from all rows, since checking one row changes how the rows
    // below it are drawn.
    const std::vector<CheckRowLook> looks = LayoutCheckRows(m_rows);
    const int width = GetClientSize().x + kExtendedWidth;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CheckRowLook& look = looks[i];
        const int top = static_cast<int>(i) * m_rowHeight;
        if (look.level == CheckRowLevel::Group) {
            // A group row's background is a band of one-pixel lines, one per colour HeaderBand
            // returns, drawn from one pixel above the row's top.
            const std::vector<tvc::Rgb> band = HeaderBand(m_rowHeight);
            for (size_t k = 0; k < band.size(); ++k) {
                dc.SetBrush(wxBrush(tvc::ToWxColour(band[k])));
                dc.DrawRectangle(0, top - 1 + static_cast<int>(k), width, 1);
            }
            dc.SetFont(headerFont);
        } else {
            dc.SetBrush(wxBrush(tvc::ToWxColour(kCheckRowBackground)));
            dc.DrawRectangle(0, top, width, m_rowHeight);
            dc.SetFont(rowFont);
        }
        DrawCheckIcon(this, dc, look.icon, look.iconX, top);
        dc.SetTextForeground(tvc::ToWxColour(look.text));
        dc.DrawText(tvc::ToWx(m_rows[i].text), look.textX, top);
    }
    // The focus rectangle is drawn only while focused; the Refresh on KILL_FOCUS removes it.
    if (HasFocus() && m_current >= 0 && m_current < GetItemCount())
        wxRendererNative::Get().DrawFocusRect(
            this, dc, wxRect(0, static_cast<int>(m_current) * m_rowHeight, GetClientSize().x, m_rowHeight));
}

void CGroupCheckListCtrl::OnKeyDown(wxKeyEvent& e)
{
    const long count = GetItemCount();
    // A page is one row fewer than those shown, and at least one: a 100-pixel client shows 5 rows
    // of 17 and pages by 4.
    const long page = std::max(1, GetClientSize().y / m_rowHeight - 1);
    const long at = m_current < 0 ? 0 : m_current;
    // Keys with modifiers, and every key on an empty list, go on unhandled.
    if (e.HasAnyModifiers() || count == 0) {
        e.Skip();
        return;
    }
    switch (e.GetKeyCode()) {
    case WXK_UP: MoveTo(at - 1); break;
    // Down with no current row starts at row 0 rather than row 1.
    case WXK_DOWN: MoveTo(m_current < 0 ? 0 : at + 1); break;
    case WXK_PAGEUP: MoveTo(at - page); break;
    case WXK_PAGEDOWN: MoveTo(at + page); break;
    case WXK_HOME: MoveTo(0); break;
    case WXK_END: MoveTo(count - 1); break;
    case WXK_SPACE: Toggle(at); break;
    default: e.Skip(); break;
    }
}

void CGroupCheckListCtrl::MoveTo(long row)
{
    // Clamped, so Up on row 0, or Page Down past the end, stays on the first or last row.
    m_current = std::clamp<long>(row, 0, GetItemCount() - 1);
    // The row is brought whole into view.
    int firstX = 0, first = 0;
    GetViewStart(&firstX, &first);
    const long shown = std::max(1, GetClientSize().y / m_rowHeight);
    // With 5 rows shown from row 0, current 7 scrolls so that row 3 is on top and row 7 is the
    // last shown. A current row above the top is scrolled to the top.
    if (m_current < first)
        Scroll(-1, static_cast<int>(m_current));
    else if (m_current >= first + shown)
        Scroll(-1, static_cast<int>(m_current - shown + 1));
    Refresh();
}

void CGroupCheckListCtrl::Toggle(long row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    m_current = row;
    SetCheck(row, !m_rows[row].checked);
    // Built after SetCheck, so the event reports the new state.
    wxListEvent n(m_rows[row].checked ? wxEVT_LIST_ITEM_CHECKED : wxEVT_LIST_ITEM_UNCHECKED, GetId());
    n.m_itemIndex = row;
    n.SetEventObject(this);
    GetEventHandler()->ProcessEvent(n);
}

void CGroupCheckListCtrl::OnLeftDown(wxMouseEvent& e)
{
    // Skipped so the canvas's default mouse handling still runs.
    e.Skip();
    SetFocus();
    // The position in the whole list, so the row index is right when scrolled.
    const wxPoint p = CalcUnscrolledPosition(e.GetPosition());
    const long row = p.y / m_rowHeight;
    // A press below the last row only takes the focus.
    if (p.y < 0 || row >= GetItemCount())
        return;
    const CheckRowLook look = LayoutCheckRows({m_rows[row]})[0];
    m_current = row;
    Refresh();
    // The list's own notifications, so the owner handles the row as it would a list's.
    if (p.x >= look.iconX && p.x < look.iconX + 16) {
        Toggle(row);
        return;
    }
    wxListEvent n(wxEVT_LIST_ITEM_SELECTED, GetId());
    n.m_itemIndex = row;
    n.SetEventObject(this);
    GetEventHandler()->ProcessEvent(n);
}
