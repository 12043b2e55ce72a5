#include "panels/ui/contacts/ContactsTree.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/time.h>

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
void AddTreeImages(wxImageList& list)
{
    const std::vector<wxBitmap> icons = Icons();
    for (bool ticked : {false, true})
        for (const wxBitmap& icon : icons)
            list.Add(WithBox(icon, ticked));
}

// Pixels of a horizontal scroll step; the vertical step is a row.
constexpr int kScrollStep = 8;
constexpr int kButtonWidth = 10;
constexpr int kPictureWidth = 32;
constexpr int kBoxWidth = 16;
constexpr int kTextGap = 4;
constexpr int kLeftMargin = 2;

using contacts::NodeKind;
using contacts::TreeItem;

bool IsAncestor(const contacts::ContactsTreeModel& model, const TreeItem& node, TreeItem item)
{
    for (item = model.Parent(item); item.IsOk(); item = model.Parent(item))
        if (item == node)
            return true;
    return false;
}

} // namespace

CContactsTree::CContactsTree(wxWindow* parent, const wxPoint& at, const wxSize& size)
    : wxScrolled<wxWindow>(parent, kId, at, size, wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxWANTS_CHARS),
      m_images(kPictureWidth, 16, false, 2 * kImageCount)
{
    SetBackgroundColour(kTreeBackground);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    AddTreeImages(m_images);
    m_rowHeight = std::max(18, GetCharHeight() + 4);
    // Rows are drawn from the first one in view, not at their place in a
    // canvas as tall as every row (a million rows pass the drawing
    // library's coordinates): each scroll draws the window again.
    EnableScrolling(false, false);
    SetScrollRate(kScrollStep, m_rowHeight);
    Bind(wxEVT_PAINT, &CContactsTree::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CContactsTree::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CContactsTree::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CContactsTree::OnRightDown, this);
    // A right click soon after the last one there comes as a double click:
    // it opens the menu again as a click does.
    Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) { tvc::SendAsPress(this, e); });
    Bind(wxEVT_KEY_DOWN, &CContactsTree::OnKeyDown, this);
    Bind(wxEVT_CHAR_HOOK, &CContactsTree::OnCharHook, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        Refresh();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        Refresh();
    });
    UpdateScrollArea();
}

wxTreeItemId CContactsTree::IdOf(const TreeItem& item)
{
    if (!item.IsOk())
        return wxTreeItemId();
    const auto bits = (static_cast<uintptr_t>(item.kind) << 32) | static_cast<uint32_t>(item.index + 1);
    return wxTreeItemId(reinterpret_cast<void*>(bits));
}

TreeItem CContactsTree::ItemOf(const wxTreeItemId& id)
{
    if (!id.IsOk())
        return {};
    const auto bits = reinterpret_cast<uintptr_t>(id.GetID());
    return {static_cast<NodeKind>(bits >> 32), static_cast<int>(static_cast<uint32_t>(bits)) - 1};
}

wxTreeItemId CContactsTree::Find(const TreeItem& item) const
{
    return m_model.Exists(item) ? IdOf(item) : wxTreeItemId();
}

void CContactsTree::Rebuild()
{
    m_widest = 0;
    UpdateScrollArea();
    Refresh();
}

void CContactsTree::UpdateScrollArea()
{
    SetVirtualSize(m_widest + kLeftMargin, m_model.RowCount() * m_rowHeight);
}

bool CContactsTree::IsChecked(const wxTreeItemId& item) const
{
    return m_model.Exists(ItemOf(item)) && m_model.IsChecked(ItemOf(item));
}

void CContactsTree::SetChecked(const wxTreeItemId& item, bool checked)
{
    if (m_model.Exists(ItemOf(item)) && IsChecked(item) != checked) {
        m_model.SetChecked(ItemOf(item), checked);
        Refresh();
    }
}

int CContactsTree::IconOf(const wxTreeItemId& item) const
{
    return m_model.Exists(ItemOf(item)) ? m_model.Image(ItemOf(item)) : -1;
}

void CContactsTree::SetIcon(const wxTreeItemId& item, int icon)
{
    if (m_model.Exists(ItemOf(item))) {
        m_model.SetImage(ItemOf(item), icon < 0 ? kNoIcon : icon);
        Refresh();
    }
}

NodeKind CContactsTree::KindOf(const wxTreeItemId& item) const
{
    return m_model.Exists(ItemOf(item)) ? ItemOf(item).kind : NodeKind::None;
}

int CContactsTree::IndexOf(const wxTreeItemId& item) const
{
    return m_model.Exists(ItemOf(item)) ? ItemOf(item).index : -1;
}

std::vector<std::string> CContactsTree::ChildLabels(const wxTreeItemId& parent) const
{
    const TreeItem node = ItemOf(parent);
    std::vector<std::string> labels;
    for (int32_t index : m_model.ChildOrder(node.kind))
        labels.push_back(m_model.Label({contacts::ChildKindOf(node.kind), index}));
    return labels;
}

wxString CContactsTree::GetItemText(const wxTreeItemId& item) const
{
    return tvc::ToWx(m_model.Label(ItemOf(item)));
}

void CContactsTree::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    m_model.SetLabel(ItemOf(item).kind, tvc::FromWx(text));
    Refresh();
}

std::size_t CContactsTree::GetChildrenCount(const wxTreeItemId& item, bool recursively) const
{
    return m_model.Exists(ItemOf(item)) ? m_model.ChildCount(ItemOf(item), recursively) : 0;
}

wxTreeItemId CContactsTree::GetSelection() const
{
    return Find(m_selection);
}

void CContactsTree::SelectItem(const wxTreeItemId& item)
{
    if (!m_model.Exists(ItemOf(item)))
        return;
    m_selection = ItemOf(item);
    Refresh();
    if (m_onSelection)
        m_onSelection();
}

void CContactsTree::Unselect()
{
    m_selection = {};
    Refresh();
}

void CContactsTree::Expand(const wxTreeItemId& item)
{
    m_model.SetExpanded(ItemOf(item).kind, true);
    UpdateScrollArea();
    Refresh();
}

void CContactsTree::Collapse(const wxTreeItemId& item)
{
    const TreeItem node = ItemOf(item);
    m_model.SetExpanded(node.kind, false);
    // A selection that closes out of sight passes to the node.
    if (IsAncestor(m_model, node, m_selection))
        SelectItem(item);
    UpdateScrollArea();
    Refresh();
}

bool CContactsTree::IsExpanded(const wxTreeItemId& item) const
{
    return m_model.IsExpanded(ItemOf(item).kind);
}

void CContactsTree::Toggle(const TreeItem& item)
{
    if (IsExpanded(IdOf(item)))
        Collapse(IdOf(item));
    else
        Expand(IdOf(item));
}

int CContactsTree::FirstShownRow() const
{
    return GetViewStart().y;
}

void CContactsTree::ScrollToRow(int row)
{
    const int first = FirstShownRow();
    const int shown = std::max(1, GetClientSize().y / m_rowHeight);
    if (row < first)
        Scroll(-1, row);
    else if (row >= first + shown)
        Scroll(-1, row - shown + 1);
}

void CContactsTree::EnsureVisible(const wxTreeItemId& item)
{
    if (!m_model.Exists(ItemOf(item)))
        return;
    m_model.ExpandParents(ItemOf(item));
    UpdateScrollArea();
    ScrollToRow(m_model.RowOf(ItemOf(item)));
    Refresh();
}

CContactsTree::RowLayout CContactsTree::LayoutOf(int depth) const
{
    RowLayout layout;
    layout.button = kLeftMargin + depth * kLevelIndent - GetViewStart().x * kScrollStep;
    layout.image = layout.button + kButtonWidth + 2;
    layout.text = layout.image + kPictureWidth + kTextGap;
    return layout;
}

int CContactsTree::TextWidth(const wxString& text) const
{
    int width = 0, height = 0;
    GetTextExtent(text, &width, &height);
    return width;
}

bool CContactsTree::GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const
{
    const TreeItem it = ItemOf(item);
    const int row = m_model.RowOf(it);
    if (row < 0)
        return false;
    const int y = (row - FirstShownRow()) * m_rowHeight;
    if (!textOnly) {
        rect = wxRect(0, y, GetClientSize().x, m_rowHeight);
        return true;
    }
    rect = wxRect(LayoutOf(m_model.Depth(it)).text, y, TextWidth(GetItemText(item)), m_rowHeight);
    return true;
}

wxTreeItemId CContactsTree::HitTest(const wxPoint& at) const
{
    if (at.y < 0)
        return wxTreeItemId();
    return IdOf(m_model.ItemAt(FirstShownRow() + at.y / m_rowHeight));
}

void CContactsTree::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), client);
    const int first = FirstShownRow();
    const int last = std::min(m_model.RowCount(), first + client.y / m_rowHeight + 2);
    const int xOffset = GetViewStart().x * kScrollStep;
    const wxColour text = GetForegroundColour();
    const wxColour chosenText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    int widest = m_widest;
    for (int row = first; row < last; ++row) {
        const TreeItem item = m_model.ItemAt(row);
        const RowLayout at = LayoutOf(m_model.Depth(item));
        const int y = (row - first) * m_rowHeight;
        const bool chosen = item == m_selection;
        if (chosen)
            wxRendererNative::Get().DrawItemSelectionRect(this, dc, wxRect(0, y, client.x, m_rowHeight),
                                                          wxCONTROL_SELECTED | (HasFocus() ? wxCONTROL_FOCUSED : 0));
        if (m_model.HasChildren(item))
            wxRendererNative::Get().DrawTreeItemButton(
                this, dc, wxRect(at.button, y + (m_rowHeight - kButtonWidth) / 2, kButtonWidth, kButtonWidth),
                m_model.IsExpanded(item.kind) ? wxCONTROL_EXPANDED : 0);
        const int image = m_model.Image(item) + (m_model.IsChecked(item) ? kCheckedImages : 0);
        m_images.Draw(image, dc, at.image, y + (m_rowHeight - 16) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        const wxString label = tvc::ToWx(m_model.Label(item));
        const wxSize extent = dc.GetTextExtent(label);
        dc.SetTextForeground(chosen && HasFocus() ? chosenText : text);
        dc.DrawText(label, at.text, y + (m_rowHeight - extent.y) / 2);
        widest = std::max(widest, at.text + xOffset + extent.x);
    }
    if (widest > m_widest) {
        m_widest = widest;
        CallAfter([this] { UpdateScrollArea(); });
    }
}

void CContactsTree::OnLeftDown(wxMouseEvent& e)
{
    e.Skip();
    SetFocus();
    const wxTreeItemId id = HitTest(e.GetPosition());
    if (!id.IsOk())
        return;
    const TreeItem item = ItemOf(id);
    const RowLayout at = LayoutOf(m_model.Depth(item));
    const int x = e.GetPosition().x;
    if (x >= at.button && x < at.button + kButtonWidth && m_model.HasChildren(item)) {
        Toggle(item);
        return;
    }
    // The box is the left half of the item's picture.
    if (x >= at.image && x < at.image + kBoxWidth)
        ToggleChecked(id);
    if (!(item == m_selection))
        SelectItem(id);
}

// A click on the +/- button or the box soon after the last one there comes
// as a double click: it opens or closes the node, or ticks or unticks the
// box, as a click does. On the icon or the text it opens the row.
void CContactsTree::OnDoubleClick(wxMouseEvent& e)
{
    const wxTreeItemId id = HitTest(e.GetPosition());
    const TreeItem item = ItemOf(id);
    if (!id.IsOk())
        return;
    if (e.GetPosition().x < LayoutOf(m_model.Depth(item)).image + kBoxWidth) {
        tvc::SendAsPress(this, e);
        return;
    }
    if (!(item == m_selection))
        SelectItem(id);
    if (m_onActivation)
        m_onActivation();
}

void CContactsTree::OnRightDown(wxMouseEvent& e)
{
    SetFocus();
    const wxTreeItemId id = HitTest(e.GetPosition());
    if (id.IsOk() && m_onMenu)
        m_onMenu(id);
}

namespace {

// The tree's own keys: the arrows, the page keys, Home and End of both
// blocks, and the keypad's +, - and *.
bool TreeKeyOf(int code, contacts::TreeKey& key)
{
    using contacts::TreeKey;
    switch (code) {
    case WXK_UP: case WXK_NUMPAD_UP: key = TreeKey::Up; return true;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: key = TreeKey::Down; return true;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: key = TreeKey::PageUp; return true;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: key = TreeKey::PageDown; return true;
    case WXK_HOME: case WXK_NUMPAD_HOME: key = TreeKey::Home; return true;
    case WXK_END: case WXK_NUMPAD_END: key = TreeKey::End; return true;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: key = TreeKey::Left; return true;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: key = TreeKey::Right; return true;
    case WXK_ADD: case WXK_NUMPAD_ADD: key = TreeKey::Expand; return true;
    case WXK_SUBTRACT: case WXK_NUMPAD_SUBTRACT: key = TreeKey::Collapse; return true;
    case WXK_MULTIPLY: case WXK_NUMPAD_MULTIPLY: key = TreeKey::ExpandAll; return true;
    default: return false;
    }
}

} // namespace

void CContactsTree::MoveTo(const TreeItem& item)
{
    UpdateScrollArea();
    if (!(item == m_selection))
        SelectItem(IdOf(item));
    ScrollToRow(m_model.RowOf(item));
    Refresh();
}

bool CContactsTree::HandleKey(const wxKeyEvent& e)
{
    const wxTreeItemId selected = GetSelection();
    contacts::TreeKey key;
    if (TreeKeyOf(e.GetKeyCode(), key)) {
        const int page = std::max(1, GetClientSize().y / m_rowHeight - 1);
        MoveTo(contacts::ApplyTreeKey(m_model, m_selection, key, page));
        return true;
    }
    switch (e.GetKeyCode()) {
    // The space bar toggles the selected item's box, as the native
    // check-box tree does; the flags follow at the next button release.
    case WXK_SPACE:
        if (selected.IsOk())
            ToggleChecked(selected);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (selected.IsOk() && m_onActivation)
            m_onActivation();
        return true;
    default: break;
    }
    const wxChar typed = e.GetUnicodeKey();
    if (typed == WXK_NONE || typed < 32 || typed == WXK_DELETE)
        return false;
    const std::string text = tvc::FromWx(wxString(typed));
    if (text.size() != 1)
        return true; // a letter that Windows-1252 has not begins no label
    const int row = m_typing.Type(m_model, m_model.RowOf(m_selection), text[0], wxGetLocalTimeMillis().GetValue());
    if (row >= 0)
        MoveTo(m_model.ItemAt(row));
    return true;
}

// Sent before the frame's accelerators: the keys the tree takes (the
// arrows and the keypad pan and zoom the map elsewhere) stop here, so that
// none reaches the map while the tree has the focus. Keys with Ctrl or Alt,
// the function keys, Tab and Esc go on to the page and the frame.
void CContactsTree::OnCharHook(wxKeyEvent& e)
{
    const int code = e.GetKeyCode();
    const bool others = e.HasAnyModifiers() || code == WXK_TAB || code == WXK_ESCAPE ||
                        (code >= WXK_F1 && code <= WXK_F24);
    if (others || !HandleKey(e))
        e.Skip();
}

void CContactsTree::OnKeyDown(wxKeyEvent& e)
{
    if (e.HasAnyModifiers() || !HandleKey(e))
        e.Skip();
}
