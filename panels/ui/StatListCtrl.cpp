#include "panels/ui/StatListCtrl.h"

#include "shell/controls/ControlSupport.h"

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
