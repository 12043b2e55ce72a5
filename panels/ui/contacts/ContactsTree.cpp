#include "panels/ui/contacts/ContactsTree.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "panels/contacts/ContactEntries.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/LevelIcons.h"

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

// An icon with the check box on its left, as one 32 x 16 picture.
wxBitmap WithBox(const wxBitmap& icon, bool ticked)
{
    wxBitmap bitmap(32, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kTreeBackground));
    dc.Clear();
    dc.DrawBitmap(CheckBox(ticked), 0, 0);
    if (icon.IsOk())
        dc.DrawBitmap(icon, 16, 0);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The 20 icons in the order the rules number them.
std::vector<wxBitmap> Icons()
{
    std::vector<wxBitmap> icons;
    icons.push_back(NodeIcon(wxColour(240, 200, 80))); // the three groups
    for (int level = 0; level <= 6; ++level)
        icons.push_back(tvc::PrecisionLevelIcon(tvc::LevelIconShape::Circle, level));
    icons.push_back(wxBitmap());                         // 8: no icon
    icons.push_back(NodeIcon(wxColour(70, 130, 200)));  // 9: Outlook, other bases
    icons.push_back(NodeIcon(wxColour(120, 90, 180)));  // 10: base kind 3
    icons.push_back(NodeIcon(wxColour(200, 80, 80)));   // 11: base kind 2
    icons.push_back(NodeIcon(wxColour(80, 170, 90)));   // 12: CSV base
    for (int level = 0; level <= 6; ++level)
        icons.push_back(tvc::PrecisionLevelIcon(tvc::LevelIconShape::Square, level));
    return icons;
}

// The icons with an empty box, then with a ticked one.
wxImageList* TreeImages()
{
    const std::vector<wxBitmap> icons = Icons();
    auto* list = new wxImageList(32, 16, false, 2 * CContactsTree::kImageCount);
    for (bool ticked : {false, true})
        for (const wxBitmap& icon : icons)
            list->Add(WithBox(icon, ticked));
    return list;
}

} // namespace

CContactsTree::CContactsTree(wxWindow* parent, const wxPoint& at, const wxSize& size)
    : wxTreeCtrl(parent, kId, at, size, wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_FULL_ROW_HIGHLIGHT | wxSUNKEN_BORDER)
{
    SetBackgroundColour(kTreeBackground);
    // Each level a little less indented than the toolkit's 15 pixels: the
    // labels of the base and its companies keep their ends in the pane.
    SetIndent(kLevelIndent);
    AssignImageList(TreeImages());
    Bind(wxEVT_LEFT_DOWN, &CContactsTree::OnLeftDown, this);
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
    const int shown = (image < 0 ? kNoIcon : image) + (checked ? kCheckedImages : 0);
    auto* data = new ContactTreeItem(kind, index);
    return parent.IsOk() ? AppendItem(parent, text, shown, shown, data) : AddRoot(text, shown, shown, data);
}

void CContactsTree::SetImages(const wxTreeItemId& item, int image)
{
    SetItemImage(item, image, wxTreeItemIcon_Normal);
    SetItemImage(item, image, wxTreeItemIcon_Selected);
}

bool CContactsTree::IsChecked(const wxTreeItemId& item) const
{
    return item.IsOk() && GetItemImage(item) >= kCheckedImages;
}

void CContactsTree::SetChecked(const wxTreeItemId& item, bool checked)
{
    if (item.IsOk() && IsChecked(item) != checked)
        SetImages(item, IconOf(item) + (checked ? kCheckedImages : 0));
}

int CContactsTree::IconOf(const wxTreeItemId& item) const
{
    return item.IsOk() ? GetItemImage(item) % kCheckedImages : -1;
}

void CContactsTree::SetIcon(const wxTreeItemId& item, int icon)
{
    if (item.IsOk())
        SetImages(item, icon + (IsChecked(item) ? kCheckedImages : 0));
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

void CContactsTree::OnLeftDown(wxMouseEvent& e)
{
    e.Skip();
    int flags = 0;
    const wxTreeItemId item = HitTest(e.GetPosition(), flags);
    wxRect text;
    // The box is the left half of the item's picture.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMICON) && GetBoundingRect(item, text, true) &&
        e.GetPosition().x < text.x - 20)
        ToggleChecked(item);
}
