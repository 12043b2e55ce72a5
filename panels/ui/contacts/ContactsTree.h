#pragma once
// The contacts page's tree: a window that draws the rows of its model
// (panels/contacts/ContactsTreeModel) that are in view, and measures only
// those, so that a base of a million companies costs what a few of them do.
// Each item's picture is its check box beside its icon; a click on the box
// ticks or unticks it. Items are named by wxTreeItemId as in the toolkit's
// tree: the handle carries the item's kind and index, so it stays valid
// across sorts and names the same entry for as long as the entry exists.
#include <functional>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/scrolwin.h>
#include <wx/treebase.h>

#include "panels/contacts/ContactsTreeModel.h"
#include "panels/contacts/TreeKeys.h"

class CContactsTree : public wxScrolled<wxWindow> {
public:
    enum { kId = 1178 };
    // The icons of the rules (0 to 19); the same icons with a ticked box
    // follow at kCheckedImages.
    static constexpr int kImageCount = 20;
    static constexpr int kCheckedImages = kImageCount;
    // The root has no icon: only its box.
    static constexpr int kNoIcon = 8;
    static constexpr int kLevelIndent = 10;

    CContactsTree(wxWindow* parent, const wxPoint& at, const wxSize& size);

    contacts::ContactsTreeModel& Model() { return m_model; }
    const contacts::ContactsTreeModel& Model() const { return m_model; }
    // The handle of an item, and the item of a handle.
    static wxTreeItemId IdOf(const contacts::TreeItem& item);
    static contacts::TreeItem ItemOf(const wxTreeItemId& id);
    // The handle when the item exists, else a handle that is not ok.
    wxTreeItemId Find(const contacts::TreeItem& item) const;

    // The model changed: the rows are counted and drawn again.
    void Rebuild();

    bool IsChecked(const wxTreeItemId& item) const;
    void SetChecked(const wxTreeItemId& item, bool checked);
    void ToggleChecked(const wxTreeItemId& item) { SetChecked(item, !IsChecked(item)); }
    // The item's icon (0 to 19) whatever its box.
    int IconOf(const wxTreeItemId& item) const;
    void SetIcon(const wxTreeItemId& item, int icon);
    // The item's kind and index; None and -1 for a handle that is not ok.
    contacts::NodeKind KindOf(const wxTreeItemId& item) const;
    int IndexOf(const wxTreeItemId& item) const;
    // The labels of a node's children in tree order (Windows-1252).
    std::vector<std::string> ChildLabels(const wxTreeItemId& parent) const;

    wxString GetItemText(const wxTreeItemId& item) const;
    // A fixed node's text (the entries' texts come from the page).
    void SetItemText(const wxTreeItemId& item, const wxString& text);
    std::size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const;
    wxTreeItemId GetSelection() const;
    // Selects item and tells the selection hook, as a click does.
    void SelectItem(const wxTreeItemId& item);
    void Unselect();
    void Expand(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    bool IsExpanded(const wxTreeItemId& item) const;
    // Opens the item's parents and scrolls it into view.
    void EnsureVisible(const wxTreeItemId& item);
    // The item's row (or only its text) in client coordinates; false when a
    // parent is closed.
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
    // The row under a point of the client area; not ok below the last.
    wxTreeItemId HitTest(const wxPoint& at) const;

    // What the page does when the selection changes, on a double click or
    // Enter, and on a right click (the item is selected first).
    void SetSelectionHook(std::function<void()> hook) { m_onSelection = std::move(hook); }
    void SetActivationHook(std::function<void()> hook) { m_onActivation = std::move(hook); }
    void SetMenuHook(std::function<void(const wxTreeItemId&)> hook) { m_onMenu = std::move(hook); }
    // The height of a row, in pixels.
    int RowHeight() const { return m_rowHeight; }

private:
    struct RowLayout {
        int button, image, text; // x of the expand button, the picture and the text
    };
    RowLayout LayoutOf(int depth) const;
    int FirstShownRow() const;
    int TextWidth(const wxString& text) const;
    void UpdateScrollArea();
    void ScrollToRow(int row);
    void Toggle(const contacts::TreeItem& item);
    // The selection after a key of the tree, scrolled into view.
    void MoveTo(const contacts::TreeItem& item);
    // A key of the tree acted on; false for the keys it leaves to others.
    bool HandleKey(const wxKeyEvent& e);
    void OnCharHook(wxKeyEvent& e);
    void OnPaint(wxPaintEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    void OnDoubleClick(wxMouseEvent& e);
    void OnRightDown(wxMouseEvent& e);
    void OnKeyDown(wxKeyEvent& e);

    contacts::ContactsTreeModel m_model;
    contacts::TreeItem m_selection;
    contacts::TreeTypeAhead m_typing;
    wxImageList m_images;
    int m_rowHeight = 18;
    int m_widest = 0; // of the rows drawn so far
    std::function<void()> m_onSelection, m_onActivation;
    std::function<void(const wxTreeItemId&)> m_onMenu;
};
