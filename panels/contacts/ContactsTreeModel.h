#pragma once
// The contacts tree without its window: the fixed nodes (the root, the
// address book with its three groups, the base), the children of the groups
// and of the base in their order with their icons and boxes, which nodes
// are open, and the rows they make. A row is found from its number, and a
// number from its item, in constant time: the window draws and measures only
// the rows it shows, whatever the size of the base.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panels/contacts/ContactCommands.h"

namespace contacts {

// An item: a fixed node (index -1), or an entry of a group or a company of
// the base by its contact's or record's index.
struct TreeItem {
    NodeKind kind = NodeKind::None;
    int index = -1;
    bool IsOk() const { return kind != NodeKind::None; }
    bool operator==(const TreeItem&) const = default;
};

// A child as it is set: its index, icon (0 to 19) and box.
struct TreeChild {
    int index;
    int image;
    bool checked;
};

bool IsFixedNode(NodeKind kind);
// The node whose children are items of kind (a group for its entries, the
// base node for its points; None for a fixed node).
NodeKind ParentNodeOf(NodeKind childKind);
// The kind of the children of a fixed node that has entries (None for the
// others).
NodeKind ChildKindOf(NodeKind node);

class ContactsTreeModel {
public:
    ContactsTreeModel();

    // A fixed node's text, icon, box and whether it is open.
    void SetLabel(NodeKind node, std::string label);
    void SetExpanded(NodeKind node, bool expanded);
    bool IsExpanded(NodeKind node) const;

    // The children of a group or of the base node in the order given, every
    // index below indexCount; the node's children before are dropped.
    void SetChildren(NodeKind node, const std::vector<TreeChild>& children, int indexCount);
    // The same children in another order (each index once).
    void Reorder(NodeKind node, const std::vector<int32_t>& indices);
    void ClearChildren(NodeKind node);
    // The node's children in order (indices), for a group or the base node.
    const std::vector<int32_t>& ChildOrder(NodeKind node) const;
    // The children of item, with their own children when recursively.
    std::size_t ChildCount(const TreeItem& item, bool recursively) const;

    // The text of an entry or a point comes from the page (it follows the
    // labels' modes and the records as they are now).
    void SetEntryLabels(std::function<std::string(const TreeItem&)> label) { m_entryLabel = std::move(label); }
    std::string Label(const TreeItem& item) const;

    bool Exists(const TreeItem& item) const;
    int Image(const TreeItem& item) const;
    void SetImage(const TreeItem& item, int image);
    bool IsChecked(const TreeItem& item) const;
    void SetChecked(const TreeItem& item, bool checked);
    bool HasChildren(const TreeItem& item) const;
    TreeItem Parent(const TreeItem& item) const;
    int Depth(const TreeItem& item) const;

    // The rows shown: the items whose parents are all open, in tree order.
    int RowCount() const;
    TreeItem ItemAt(int row) const;
    // The row of item; -1 when it does not exist or a parent is closed.
    int RowOf(const TreeItem& item) const;
    // Opens every parent of item.
    void ExpandParents(const TreeItem& item);

private:
    struct Node {
        std::string label;
        int image = 0;
        bool checked = true;
        bool expanded = false;
    };
    struct Children {
        std::vector<int32_t> order;    // indices in tree order
        std::vector<int32_t> position; // by index: the place in order, -1 when absent
        std::vector<uint8_t> image;    // by index
        std::vector<uint8_t> checked;  // by index
    };
    // The fixed nodes in tree order; each is followed by its children when
    // it has any.
    static const std::vector<NodeKind>& Layout();
    Node& NodeOf(NodeKind kind);
    const Node& NodeOf(NodeKind kind) const;
    Children* ChildrenOf(NodeKind node);
    const Children* ChildrenOf(NodeKind node) const;
    // Whether the node and every node above it are open.
    bool IsOpenPath(NodeKind node) const;
    bool IsShown(NodeKind node) const;
    int ShownChildren(NodeKind node) const;

    Node m_nodes[6];
    Children m_children[4]; // home, office, other, base
    std::function<std::string(const TreeItem&)> m_entryLabel;
};

} // namespace contacts
