#pragma once
// The contacts page's tree: one check box per item (state images 0 and 1)
// and the children of a node sorted by our own label order, so that every
// toolkit lists them alike.
#include <wx/treectrl.h>

#include "panels/contacts/ContactCommands.h"

// What an item stands for: a fixed node, or an entry by its contact's or
// company's index in the book or base as they are now (never a pointer:
// the tree is rebuilt whenever either is reloaded).
struct ContactTreeItem : wxTreeItemData {
    ContactTreeItem(contacts::NodeKind k, int i, const std::string& label)
        : kind(k), index(i), key(contacts::MakeLabelKey(label))
    {
    }
    contacts::NodeKind kind;
    int index;
    contacts::LabelKey key; // the label's sort key, made when it is set
};

class CContactsTree : public wxTreeCtrl {
public:
    enum { kId = 1178 };
    CContactsTree(wxWindow* parent, const wxPoint& at, const wxSize& size);

    wxTreeItemId Append(const wxTreeItemId& parent, const std::string& label, int image, contacts::NodeKind kind,
                        int index, bool checked);
    // A new label (Windows-1252) and its sort key.
    void SetLabel(const wxTreeItemId& item, const std::string& label);
    bool IsChecked(const wxTreeItemId& item) const;
    void SetChecked(const wxTreeItemId& item, bool checked);
    void ToggleChecked(const wxTreeItemId& item) { SetChecked(item, !IsChecked(item)); }
    // The item's kind and index; None and -1 for an item without data.
    contacts::NodeKind KindOf(const wxTreeItemId& item) const;
    int IndexOf(const wxTreeItemId& item) const;
    // The labels of a node's children in tree order (Windows-1252).
    std::vector<std::string> ChildLabels(const wxTreeItemId& parent) const;

protected:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;

private:
    void OnStateClick(wxTreeEvent& e);
};
