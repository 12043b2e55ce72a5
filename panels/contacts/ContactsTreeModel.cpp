/*
 * Keeps the contacts tree as plain data: six fixed nodes, each with a label, icon, box and open
 * flag, and four child lists (home, office, other, base). Each list holds an order of indices plus
 * per-index position, icon and box arrays. The free functions map a child kind to its parent node
 * and back, and every lookup on an entry goes through its parent's list. Rows are never stored:
 * RowCount, ItemAt and RowOf walk the six fixed nodes in Layout order, skip those with a closed
 * ancestor, and pass over each open node's children in one step, so their cost does not grow with
 * the number of entries. A node reads as open only while it has children, so clearing a group
 * closes it on screen while its flag is kept.
 */
#include "panels/contacts/ContactsTreeModel.h"

namespace contacts {

namespace {

// Slot in m_nodes is the kind's distance from Root, so only fixed kinds give a slot from 0 to 5;
// callers test IsFixedNode first.
int FixedSlot(NodeKind kind)
{
    return static_cast<int>(kind) - static_cast<int>(NodeKind::Root);
}

// Slot in m_children for the four nodes that hold entries, in the order home, office, other, base;
// -1 for the others, which ChildrenOf turns into nullptr.
int ChildSlot(NodeKind node)
{
    switch (node) {
    case NodeKind::Home: return 0;
    case NodeKind::Office: return 1;
    case NodeKind::Other: return 2;
    case NodeKind::BaseNode: return 3;
    default: return -1;
    }
}

} // namespace

bool IsFixedNode(NodeKind kind)
{
    return kind >= NodeKind::Root && kind <= NodeKind::BaseNode;
}

NodeKind ParentNodeOf(NodeKind childKind)
{
    switch (childKind) {
    case NodeKind::HomeEntry: return NodeKind::Home;
    case NodeKind::OfficeEntry: return NodeKind::Office;
    case NodeKind::OtherEntry: return NodeKind::Other;
    case NodeKind::Point: return NodeKind::BaseNode;
    default: return NodeKind::None;
    }
}

NodeKind ChildKindOf(NodeKind node)
{
    switch (node) {
    case NodeKind::Home: return NodeKind::HomeEntry;
    case NodeKind::Office: return NodeKind::OfficeEntry;
    case NodeKind::Other: return NodeKind::OtherEntry;
    case NodeKind::BaseNode: return NodeKind::Point;
    default: return NodeKind::None;
    }
}

ContactsTreeModel::ContactsTreeModel() = default;

// The row walks depend on each node coming after its parent here, and on a node's entries being
// shown directly after its own row.
const std::vector<NodeKind>& ContactsTreeModel::Layout()
{
    static const std::vector<NodeKind> kLayout = {NodeKind::Root,   NodeKind::Outlook, NodeKind::Home,
                                                  NodeKind::Office, NodeKind::Other,   NodeKind::BaseNode};
    return kLayout;
}

ContactsTreeModel::Node& ContactsTreeModel::NodeOf(NodeKind kind)
{
    return m_nodes[FixedSlot(kind)];
}

const ContactsTreeModel::Node& ContactsTreeModel::NodeOf(NodeKind kind) const
{
    return m_nodes[FixedSlot(kind)];
}

ContactsTreeModel::Children* ContactsTreeModel::ChildrenOf(NodeKind node)
{
    const int slot = ChildSlot(node);
    return slot < 0 ? nullptr : &m_children[slot];
}

const ContactsTreeModel::Children* ContactsTreeModel::ChildrenOf(NodeKind node) const
{
    const int slot = ChildSlot(node);
    return slot < 0 ? nullptr : &m_children[slot];
}

void ContactsTreeModel::SetLabel(NodeKind node, std::string label)
{
    if (IsFixedNode(node))
        NodeOf(node).label = std::move(label);
}

void ContactsTreeModel::SetExpanded(NodeKind node, bool expanded)
{
    // As the toolkit's trees: a node without children does not open.
    if (IsFixedNode(node) && (!expanded || HasChildren({node, -1})))
        NodeOf(node).expanded = expanded;
}

// The flag alone is not enough. A group whose children were cleared reads as closed, and reads as
// open again once SetChildren gives it children, since the flag is left as it was.
bool ContactsTreeModel::IsExpanded(NodeKind node) const
{
    return IsFixedNode(node) && NodeOf(node).expanded && HasChildren({node, -1});
}

// Rebuilds the lists from scratch: position, image and checked are sized to indexCount and filled
// with -1, 0 and 0, so an index not in children reads as absent. Children with indices 5, 2, 9 and
// indexCount 8 give order {5, 2}, position[5] = 0 and position[2] = 1; 9 is dropped. A negative
// indexCount counts as 0 and drops every child.
void ContactsTreeModel::SetChildren(NodeKind node, const std::vector<TreeChild>& children, int indexCount)
{
    Children* c = ChildrenOf(node);
    if (!c)
        return;
    const auto count = static_cast<std::size_t>(indexCount < 0 ? 0 : indexCount);
    c->order.clear();
    c->order.reserve(children.size());
    c->position.assign(count, -1);
    c->image.assign(count, 0);
    c->checked.assign(count, 0);
    for (const TreeChild& child : children) {
        if (child.index < 0 || static_cast<std::size_t>(child.index) >= count)
            continue;
        const auto i = static_cast<std::size_t>(child.index);
        c->position[i] = static_cast<int32_t>(c->order.size());
        c->order.push_back(child.index);
        c->image[i] = static_cast<uint8_t>(child.image);
        c->checked[i] = child.checked ? 1 : 0;
    }
}

// Only order and position change; icons and boxes stay by index. A list whose length differs from
// the current order is ignored, and each position is rewritten from its index's new place.
void ContactsTreeModel::Reorder(NodeKind node, const std::vector<int32_t>& indices)
{
    Children* c = ChildrenOf(node);
    if (!c || indices.size() != c->order.size())
        return;
    c->order = indices;
    for (std::size_t p = 0; p < c->order.size(); ++p)
        c->position[static_cast<std::size_t>(c->order[p])] = static_cast<int32_t>(p);
}

// Every vector is emptied, so afterwards every entry of the node reads as absent and the node as
// closed.
void ContactsTreeModel::ClearChildren(NodeKind node)
{
    if (Children* c = ChildrenOf(node))
        *c = Children();
}

// A node without a child list gets a static empty vector, so the returned reference stays valid to
// read.
const std::vector<int32_t>& ContactsTreeModel::ChildOrder(NodeKind node) const
{
    static const std::vector<int32_t> kNone;
    const Children* c = ChildrenOf(node);
    return c ? c->order : kNone;
}

// Root always counts two children and the address book three groups, whatever is loaded;
// recursively adds the entries under them. With 4 home, 1 office, 0 other entries and 7 points,
// Root recursively gives 2 + (3 + 5) + 7 = 17. Entries count 0.
std::size_t ContactsTreeModel::ChildCount(const TreeItem& item, bool recursively) const
{
    switch (item.kind) {
    case NodeKind::Root:
        return 2 + (recursively ? ChildCount({NodeKind::Outlook, -1}, true) + ChildOrder(NodeKind::BaseNode).size() : 0);
    case NodeKind::Outlook: {
        std::size_t count = 3;
        if (recursively)
            for (NodeKind group : {NodeKind::Home, NodeKind::Office, NodeKind::Other})
                count += ChildOrder(group).size();
        return count;
    }
    default: return IsFixedNode(item.kind) ? ChildOrder(item.kind).size() : 0;
    }
}

// Fixed nodes use their stored label. An entry asks the callback set by SetEntryLabels, and gets
// an empty text when it does not exist or no callback is set.
std::string ContactsTreeModel::Label(const TreeItem& item) const
{
    if (IsFixedNode(item.kind))
        return NodeOf(item.kind).label;
    return Exists(item) && m_entryLabel ? m_entryLabel(item) : std::string();
}

// An entry exists while its index is inside its parent's position array and holds a place there,
// that is, the last SetChildren kept it.
bool ContactsTreeModel::Exists(const TreeItem& item) const
{
    if (IsFixedNode(item.kind))
        return true;
    const Children* c = ChildrenOf(ParentNodeOf(item.kind));
    return c && item.index >= 0 && static_cast<std::size_t>(item.index) < c->position.size() &&
           c->position[static_cast<std::size_t>(item.index)] >= 0;
}

// -1 marks an entry that does not exist; fixed nodes return their stored icon.
int ContactsTreeModel::Image(const TreeItem& item) const
{
    if (IsFixedNode(item.kind))
        return NodeOf(item.kind).image;
    return Exists(item) ? ChildrenOf(ParentNodeOf(item.kind))->image[static_cast<std::size_t>(item.index)] : -1;
}

// An entry's icon is kept in one byte; an entry that does not exist is ignored.
void ContactsTreeModel::SetImage(const TreeItem& item, int image)
{
    if (IsFixedNode(item.kind))
        NodeOf(item.kind).image = image;
    else if (Exists(item))
        ChildrenOf(ParentNodeOf(item.kind))->image[static_cast<std::size_t>(item.index)] = static_cast<uint8_t>(image);
}

bool ContactsTreeModel::IsChecked(const TreeItem& item) const
{
    if (IsFixedNode(item.kind))
        return NodeOf(item.kind).checked;
    return Exists(item) && ChildrenOf(ParentNodeOf(item.kind))->checked[static_cast<std::size_t>(item.index)] != 0;
}

void ContactsTreeModel::SetChecked(const TreeItem& item, bool checked)
{
    if (IsFixedNode(item.kind))
        NodeOf(item.kind).checked = checked;
    else if (Exists(item))
        ChildrenOf(ParentNodeOf(item.kind))->checked[static_cast<std::size_t>(item.index)] = checked ? 1 : 0;
}

bool ContactsTreeModel::HasChildren(const TreeItem& item) const
{
    return ChildCount(item, false) > 0;
}

// Root and kinds with no parent node give an item of kind None, which ends the upward walks in
// Depth, IsShown and ExpandParents.
TreeItem ContactsTreeModel::Parent(const TreeItem& item) const
{
    switch (item.kind) {
    case NodeKind::Outlook:
    case NodeKind::BaseNode: return {NodeKind::Root, -1};
    case NodeKind::Home:
    case NodeKind::Office:
    case NodeKind::Other: return {NodeKind::Outlook, -1};
    default: return {ParentNodeOf(item.kind), -1};
    }
}

// Counts steps up to Root: Root 0, the address book and base 1, a group 2, a group's entry 3, a
// point 2.
int ContactsTreeModel::Depth(const TreeItem& item) const
{
    int depth = 0;
    for (TreeItem p = Parent(item); p.IsOk(); p = Parent(p))
        ++depth;
    return depth;
}

// Only the nodes above count, not the node's own flag; Root has no parent and is always shown.
bool ContactsTreeModel::IsShown(NodeKind node) const
{
    for (TreeItem p = Parent({node, -1}); p.IsOk(); p = Parent(p))
        if (!IsExpanded(p.kind))
            return false;
    return true;
}

bool ContactsTreeModel::IsOpenPath(NodeKind node) const
{
    return IsShown(node) && IsExpanded(node);
}

// A node's rows of children are its list size when it and everything above it are open. Root and
// the address book have no list, so they give 0; the groups are rows of their own in Layout.
int ContactsTreeModel::ShownChildren(NodeKind node) const
{
    return ChildSlot(node) >= 0 && IsOpenPath(node) ? static_cast<int>(ChildOrder(node).size()) : 0;
}

// Each shown fixed node adds its own row plus its shown children.
int ContactsTreeModel::RowCount() const
{
    int rows = 0;
    for (NodeKind node : Layout())
        if (IsShown(node))
            rows += 1 + ShownChildren(node);
    return rows;
}

// Walks the shown fixed nodes, spending one row on each and passing its shown children in one
// step. Take the address book closed and the base open with 3 points: Root is row 0, the address
// book 1, the base 2 and the points 3 to 5. Row 4 leaves 3 after Root, 2 after the address book
// and 1 after the base, and returns the point at order[1]. A negative row or one past the end
// gives kind None.
TreeItem ContactsTreeModel::ItemAt(int row) const
{
    if (row < 0)
        return {};
    for (NodeKind node : Layout()) {
        if (!IsShown(node))
            continue;
        if (row == 0)
            return {node, -1};
        --row;
        const int children = ShownChildren(node);
        if (row < children)
            return {ChildKindOf(node), ChildOrder(node)[static_cast<std::size_t>(row)]};
        row -= children;
    }
    return {};
}

// Counts the rows of the shown fixed nodes before the item's node or its parent. An entry's row is
// its parent's row plus one plus its place in the order, and -1 when the parent is hidden or
// closed. In the ItemAt example the point at position 1 gives 2 + 1 + 1 = 4.
int ContactsTreeModel::RowOf(const TreeItem& item) const
{
    if (!Exists(item))
        return -1;
    const NodeKind parent = ParentNodeOf(item.kind);
    int row = 0;
    for (NodeKind node : Layout()) {
        if (!IsShown(node))
            continue;
        if (node == item.kind)
            return row;
        if (node == parent)
            return IsExpanded(parent)
                       ? row + 1 + ChildrenOf(parent)->position[static_cast<std::size_t>(item.index)]
                       : -1;
        row += 1 + ShownChildren(node);
    }
    return -1;
}

// SetExpanded opens only parents that have children; a parent without any stays closed.
void ContactsTreeModel::ExpandParents(const TreeItem& item)
{
    for (TreeItem p = Parent(item); p.IsOk(); p = Parent(p))
        SetExpanded(p.kind, true);
}

} // namespace contacts
