#include "panels/ui/StatListCtrl.h"

#include <wx/menu.h>

#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"

CStatListCtrl::CStatListCtrl(wxWindow* parent, wxWindowID id, long extraStyle)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | extraStyle)
{
}

void CStatListCtrl::SetupColumns(const std::vector<Column>& fixed, const std::vector<int>& order,
                                 const std::vector<std::string>& extra)
{
    DeleteAllColumns();
    int position = 0;
    for (int code : order) {
        const bool known = code >= 0 && code < static_cast<int>(fixed.size());
        const Column c = known ? fixed[static_cast<std::size_t>(code)] : Column{"", 0, false};
        InsertColumn(position++, tvc::ToWx(c.heading), c.right ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, c.width);
    }
    for (const std::string& name : extra)
        InsertColumn(position++, tvc::ToWx(name), wxLIST_FORMAT_LEFT, 90);
}

wxString CStatListCtrl::OnGetItemText(long item, long column) const
{
    return m_text ? tvc::ToWx(m_text(item, column)) : wxString();
}

int CStatListCtrl::OnGetItemImage(long item) const
{
    return m_image ? m_image(item) : -1;
}

void CStatListCtrl::SetColumnMenu(int fixedCount, ColumnMove move)
{
    m_fixedCount = fixedCount;
    m_move = std::move(move);
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { ShowColumnMenu(e.GetColumn()); });
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& e) { ShowColumnMenu(e.GetColumn()); });
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
         [this](wxListEvent& e) { ShowColumnMenu(ColumnAt(e.GetIndex(), ScreenToClient(wxGetMousePosition()))); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunColumnMove(true); }, WxIdOf(kMoveRight));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunColumnMove(false); }, WxIdOf(kMoveLeft));
}

std::unique_ptr<wxMenu> CStatListCtrl::BuildColumnMenu(int position)
{
    if (position < 0 || position >= m_fixedCount)
        return nullptr;
    m_menuColumn = position;
    auto menu = std::make_unique<wxMenu>();
    menu->Append(WxIdOf(kMoveRight), tvc::ToWx("D\xE9placer la colonne vers la &droite"));
    menu->Append(WxIdOf(kMoveLeft), tvc::ToWx("D\xE9placer la colonne vers la &gauche"));
    menu->Enable(WxIdOf(kMoveRight), position < m_fixedCount - 1);
    menu->Enable(WxIdOf(kMoveLeft), position > 0);
    return menu;
}

void CStatListCtrl::ShowColumnMenu(int position)
{
    if (std::unique_ptr<wxMenu> menu = BuildColumnMenu(position))
        PopupMenu(menu.get());
}

void CStatListCtrl::RunColumnMove(bool right)
{
    if (m_move && m_menuColumn >= 0 && m_menuColumn < m_fixedCount)
        m_move(m_menuColumn, right);
}

int CStatListCtrl::ColumnAt(long item, const wxPoint& at)
{
    wxRect cell;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (GetSubItemRect(item, i, cell) && at.x >= cell.x && at.x < cell.x + cell.width)
            return i;
    return -1;
}
