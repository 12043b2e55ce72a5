#pragma once
// The contacts page's tree: each item's picture is its check box beside its
// icon (the box is part of the image, so that filling the tree measures
// nothing item by item), and the children of a node are appended in our own
// label order, so that every toolkit lists them alike.
#include <wx/treectrl.h>

#include "panels/contacts/ContactCommands.h"

// What an item stands for: a fixed node, or an entry by its contact's or
// company's index in the book or base as they are now (never a pointer:
// the tree is rebuilt whenever either is reloaded).
struct ContactTreeItem : wxTreeItemData {
    ContactTreeItem(contacts::NodeKind k, int i) : kind(k), index(i) {}
    contacts::NodeKind kind;
    int index;
};

class CContactsTree : public wxTreeCtrl {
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

    wxTreeItemId Append(const wxTreeItemId& parent, const std::string& label, int image, contacts::NodeKind kind,
                        int index, bool checked);
    bool IsChecked(const wxTreeItemId& item) const;
    void SetChecked(const wxTreeItemId& item, bool checked);
    void ToggleChecked(const wxTreeItemId& item) { SetChecked(item, !IsChecked(item)); }
    // The item's icon (0 to 19) whatever its box.
    int IconOf(const wxTreeItemId& item) const;
    void SetIcon(const wxTreeItemId& item, int icon);
    // The item's kind and index; None and -1 for an item without data.
    contacts::NodeKind KindOf(const wxTreeItemId& item) const;
    int IndexOf(const wxTreeItemId& item) const;
    // The labels of a node's children in tree order (Windows-1252).
    std::vector<std::string> ChildLabels(const wxTreeItemId& parent) const;

private:
    void SetImages(const wxTreeItemId& item, int image);
    void OnLeftDown(wxMouseEvent& e);
};
