#include "panels/ui/contacts/ContactsTree.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "panels/contacts/ContactEntries.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/LevelIcon.h"

namespace {

const wxColour kTreeBackground(250, 250, 250);

// A check box of the state list, ticked or not.
wxBitmap CheckBox(bool ticked)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kTreeBackground));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 2, 12, 12);
    if (ticked) {
        dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
        dc.DrawLine(4, 8, 7, 11);
        dc.DrawLine(7, 11, 12, 4);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A plain picture for the nodes: a rounded block of one colour.
wxBitmap NodeIcon(const wxColour& face)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    dc.SetBrush(wxBrush(face));
    dc.DrawRoundedRectangle(1, 3, 14, 11, 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The 20 images in the order the rules number them.
wxImageList* TreeImages()
{
    auto* list = new wxImageList(16, 16, true, 20);
    list->Add(NodeIcon(wxColour(240, 200, 80))); // the three groups
    for (int level = 0; level <= 6; ++level)
        list->Add(tvc::LevelIcon(tvc::LevelShape::Circle, level));
    list->Add(NodeIcon(wxColour(255, 255, 255)));                                 // 8: no node
    list->Add(NodeIcon(wxColour(70, 130, 200)));                                  // 9: Outlook, other bases
    list->Add(NodeIcon(wxColour(120, 90, 180)));                                  // 10: base kind 3
    list->Add(NodeIcon(wxColour(200, 80, 80)));                                   // 11: base kind 2
    list->Add(NodeIcon(wxColour(80, 170, 90)));                                   // 12: CSV base
    for (int level = 0; level <= 6; ++level)
        list->Add(tvc::LevelIcon(tvc::LevelShape::Square, level));
    return list;
}

} // namespace

CContactsTree::CContactsTree(wxWindow* parent, const wxPoint& at, const wxSize& size)
    : wxTreeCtrl(parent, kId, at, size, wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_FULL_ROW_HIGHLIGHT | wxSUNKEN_BORDER)
{
    SetBackgroundColour(kTreeBackground);
    AssignImageList(TreeImages());
    auto* states = new wxImageList(16, 16, true, 2);
    states->Add(CheckBox(false));
    states->Add(CheckBox(true));
    AssignStateImageList(states);
    Bind(wxEVT_TREE_STATE_IMAGE_CLICK, &CContactsTree::OnStateClick, this);
    // The space bar toggles the selected item's box, as the native check-box
    // tree does; the flags follow at the next button release.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_SPACE && GetSelection().IsOk())
            ToggleChecked(GetSelection());
        else
            e.Skip();
    });
}

wxTreeItemId CContactsTree::Append(const wxTreeItemId& parent, const std::string& label, int image,
                                   contacts::NodeKind kind, int index, bool checked)
{
    const wxString text = tvc::ToWx(label);
    auto* data = new ContactTreeItem(kind, index, label);
    const wxTreeItemId item =
        parent.IsOk() ? AppendItem(parent, text, image, image, data) : AddRoot(text, image, image, data);
    SetChecked(item, checked);
    return item;
}

void CContactsTree::SetLabel(const wxTreeItemId& item, const std::string& label)
{
    if (!item.IsOk())
        return;
    SetItemText(item, tvc::ToWx(label));
    if (auto* data = static_cast<ContactTreeItem*>(GetItemData(item)))
        data->key = contacts::MakeLabelKey(label);
}

bool CContactsTree::IsChecked(const wxTreeItemId& item) const
{
    return item.IsOk() && GetItemState(item) == 1;
}

void CContactsTree::SetChecked(const wxTreeItemId& item, bool checked)
{
    if (item.IsOk())
        SetItemState(item, checked ? 1 : 0);
}

contacts::NodeKind CContactsTree::KindOf(const wxTreeItemId& item) const
{
    const auto* data = item.IsOk() ? static_cast<ContactTreeItem*>(GetItemData(item)) : nullptr;
    return data ? data->kind : contacts::NodeKind::None;
}

int CContactsTree::IndexOf(const wxTreeItemId& item) const
{
    const auto* data = item.IsOk() ? static_cast<ContactTreeItem*>(GetItemData(item)) : nullptr;
    return data ? data->index : -1;
}

std::vector<std::string> CContactsTree::ChildLabels(const wxTreeItemId& parent) const
{
    std::vector<std::string> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = GetFirstChild(parent, cookie); c.IsOk(); c = GetNextChild(parent, cookie))
        labels.push_back(tvc::FromWx(GetItemText(c)));
    return labels;
}

int CContactsTree::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    const auto* da = static_cast<ContactTreeItem*>(GetItemData(a));
    const auto* db = static_cast<ContactTreeItem*>(GetItemData(b));
    if (!da || !db)
        return 0;
    if (da->key < db->key)
        return -1;
    if (db->key < da->key)
        return 1;
    // Equal labels keep the order of the book or base.
    return da->index < db->index ? -1 : da->index > db->index ? 1 : 0;
}

void CContactsTree::OnStateClick(wxTreeEvent& e)
{
    // The flags follow at the button's release (the page reads every box).
    ToggleChecked(e.GetItem());
}
