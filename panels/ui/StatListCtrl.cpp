#include "panels/ui/StatListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"

CStatListCtrl::CStatListCtrl(wxWindow* parent, wxWindowID id, long extraStyle)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | extraStyle)
{
    // A right click or a heading's click repeated at once opens the menu again.
    tvc::SendListDoubleClicksAsPresses(this);
}

void CStatListCtrl::SetupColumns(const std::vector<Column>& fixed, const std::vector<int>& order,
                                 const std::vector<std::string>& extra)
{
    DeleteAllColumns();
    m_setWidths.clear();
    int position = 0;
    for (int code : order) {
        const bool known = code >= 0 && code < static_cast<int>(fixed.size());
        const Column c = known ? fixed[static_cast<std::size_t>(code)] : Column{"", 0, false};
        InsertColumn(position++, tvc::ToWx(c.heading), c.right ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, c.width);
        m_setWidths.push_back(c.width);
    }
    for (const std::string& name : extra) {
        InsertColumn(position++, tvc::ToWx(name), wxLIST_FORMAT_LEFT, 90);
        m_setWidths.push_back(90);
    }
    FitColumns();
}

namespace {

// Rows looked at for the widths: a screen's worth many times over, and a
// bounded cost however many sales a folder holds.
constexpr long kFittedRows = 1000;
// The longest texts of a column (in characters) that are measured.
constexpr std::size_t kMeasuredTexts = 3;
// Room beside a cell's text, and beside the first column's icon.
constexpr int kCellMargin = 14;
constexpr int kIconRoom = 22;

} // namespace

void CStatListCtrl::FitColumns()
{
    const int columns = GetColumnCount();
    if (!m_text || columns == 0)
        return;
    // The longest texts of each column, by length: only those are measured.
    std::vector<std::vector<std::string>> longest(static_cast<std::size_t>(columns));
    const long rows = std::min<long>(GetItemCount(), kFittedRows);
    for (long row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            std::vector<std::string>& kept = longest[static_cast<std::size_t>(column)];
            std::string text = m_text(row, column);
            if (kept.size() == kMeasuredTexts && text.size() <= kept.back().size())
                continue;
            kept.insert(std::upper_bound(kept.begin(), kept.end(), text,
                                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); }),
                        std::move(text));
            if (kept.size() > kMeasuredTexts)
                kept.pop_back();
        }
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    for (int column = 0; column < columns; ++column) {
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        GetColumn(column, heading);
        int width = dc.GetTextExtent(heading.GetText()).x + kCellMargin;
        for (const std::string& text : longest[static_cast<std::size_t>(column)])
            width = std::max(width, dc.GetTextExtent(tvc::ToWx(text)).x + kCellMargin + (column == 0 ? kIconRoom : 0));
        if (column < static_cast<int>(m_setWidths.size()))
            width = std::max(width, m_setWidths[static_cast<std::size_t>(column)]);
        if (width != GetColumnWidth(column))
            SetColumnWidth(column, width);
    }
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
    // The toolkit tells a right press while no row is current once without
    // a row, then with its row when it is on one: only the row's opens the menu.
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        if (e.GetIndex() >= 0)
            ShowColumnMenu(tvc::ListColumnAt(this, e.GetIndex(), ScreenToClient(wxGetMousePosition()).x));
    });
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

