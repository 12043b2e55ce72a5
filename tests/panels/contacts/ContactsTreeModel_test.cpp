// The contacts tree's rows without a window: which items are shown as the
// nodes open and close, the row of each item and the item of each row,
// children set, reordered and dropped, and their icons and boxes kept by
// index across a new order.
#include "panels/contacts/ContactsTreeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contacts::ContactsTreeModel;
using contacts::NodeKind;
using contacts::TreeChild;
using contacts::TreeItem;

// Two home entries (contacts 1 and 0, in that order), one office entry and
// three companies listed 2, 0, 1; every node open.
ContactsTreeModel Filled()
{
    // Each triple is read back as index, image and tick: below, Point 2 gives image 13 and is
    // ticked, as {2, 13, true} says. Home's entries are listed contact 1 first, so that order is
    // the row order.
    ContactsTreeModel model;
    model.SetChildren(NodeKind::Home, {{1, 3, true}, {0, 4, false}}, 2);
    model.SetChildren(NodeKind::Office, {{0, 5, true}}, 2);
    model.SetChildren(NodeKind::BaseNode, {{2, 13, true}, {0, 14, false}, {1, 15, true}}, 3);
    // Other is left out because it has no children and cannot be opened (see
    // ANodeWithoutChildrenStaysClosed); with these five open there are 12 rows.
    for (NodeKind node : {NodeKind::Root, NodeKind::Outlook, NodeKind::Home, NodeKind::Office, NodeKind::BaseNode})
        model.SetExpanded(node, true);
    // Each entry is labelled with its own index as text, so Label({Point, 2}) is "2".
    model.SetEntryLabels([](const TreeItem& item) { return std::to_string(item.index); });
    return model;
}

// Walks ItemAt from row 0 to RowCount() - 1, giving the shown items in display order.
std::vector<TreeItem> Rows(const ContactsTreeModel& model)
{
    std::vector<TreeItem> rows;
    for (int row = 0; row < model.RowCount(); ++row)
        rows.push_back(model.ItemAt(row));
    return rows;
}

TEST(ContactsTreeModel, RowsFollowTheOpenNodesBothWays)
{
    // Group nodes carry index -1; entries carry the contact or record index.
    const TreeItem root{NodeKind::Root, -1}, outlook{NodeKind::Outlook, -1}, home{NodeKind::Home, -1},
        office{NodeKind::Office, -1}, other{NodeKind::Other, -1}, base{NodeKind::BaseNode, -1};
    const TreeItem home1{NodeKind::HomeEntry, 1}, home0{NodeKind::HomeEntry, 0}, office0{NodeKind::OfficeEntry, 0};
    const TreeItem p2{NodeKind::Point, 2}, p0{NodeKind::Point, 0}, p1{NodeKind::Point, 1};
    struct Case {
        const char* name;
        std::vector<NodeKind> closed;
        std::vector<TreeItem> rows;
    };
    // Closing Outlook hides Home, Office and Other with their entries but keeps Base, so Base sits
    // beside Outlook under Root. Other is always shown as an empty row.
    const Case cases[] = {
        {"all open", {}, {root, outlook, home, home1, home0, office, office0, other, base, p2, p0, p1}},
        {"home closed", {NodeKind::Home}, {root, outlook, home, office, office0, other, base, p2, p0, p1}},
        {"book closed", {NodeKind::Outlook}, {root, outlook, base, p2, p0, p1}},
        {"base closed", {NodeKind::BaseNode}, {root, outlook, home, home1, home0, office, office0, other, base}},
        {"root closed", {NodeKind::Root}, {root}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactsTreeModel model = Filled();
        for (NodeKind node : c.closed)
            model.SetExpanded(node, false);
        EXPECT_EQ(Rows(model), c.rows);
        // RowOf must invert ItemAt for every shown row.
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row)
            EXPECT_EQ(model.RowOf(c.rows[static_cast<std::size_t>(row)]), row);
        // One past the last row and -1 both give an item that is not Ok.
        EXPECT_FALSE(model.ItemAt(static_cast<int>(c.rows.size())).IsOk());
        EXPECT_FALSE(model.ItemAt(-1).IsOk());
    }
    ContactsTreeModel model = Filled();
    model.SetExpanded(NodeKind::Outlook, false);
    EXPECT_EQ(model.RowOf(home1), -1) << "hidden under a closed node";
    model.ExpandParents(home1);
    // ExpandParents reopened Outlook, so the rows are Root 0, Outlook 1, Home 2, and home1 is back
    // at 3.
    EXPECT_EQ(model.RowOf(home1), 3);
}

TEST(ContactsTreeModel, ANodeWithoutChildrenStaysClosed)
{
    ContactsTreeModel model = Filled();
    // Opening a node with no children is ignored.
    model.SetExpanded(NodeKind::Other, true);
    EXPECT_FALSE(model.IsExpanded(NodeKind::Other));
    EXPECT_FALSE(model.HasChildren({NodeKind::Other, -1}));
    // Dropping the children also closes the node: 12 rows minus Base's three points gives 9.
    model.ClearChildren(NodeKind::BaseNode);
    EXPECT_FALSE(model.IsExpanded(NodeKind::BaseNode));
    EXPECT_EQ(model.RowCount(), 9);
}

TEST(ContactsTreeModel, EntriesExistOnlyWhereSetAndKeepTheirBoxAcrossAnOrder)
{
    ContactsTreeModel model = Filled();
    EXPECT_TRUE(model.Exists({NodeKind::HomeEntry, 0}));
    // An entry exists only if it was given to SetChildren under its own group. Point 3 lies past
    // the three companies, and -1 only marks group nodes.
    EXPECT_FALSE(model.Exists({NodeKind::OfficeEntry, 1})) << "contact 1 has no office entry";
    EXPECT_FALSE(model.Exists({NodeKind::OtherEntry, 0}));
    EXPECT_FALSE(model.Exists({NodeKind::Point, 3}));
    EXPECT_FALSE(model.Exists({NodeKind::Point, -1}));
    EXPECT_EQ(model.Label({NodeKind::Point, 3}), "");

    // The box is unticked before the new order, to check that ticks follow the index and not the
    // position.
    model.SetChecked({NodeKind::Point, 1}, false);
    model.Reorder(NodeKind::BaseNode, {0, 1, 2});
    EXPECT_EQ(model.ChildOrder(NodeKind::BaseNode), (std::vector<int32_t>{0, 1, 2}));
    // With order 0, 1, 2 and Base at row 8, Point 0 is row 9 and Point 2 row 11.
    EXPECT_EQ(model.RowOf({NodeKind::Point, 0}), 9);
    EXPECT_EQ(model.ItemAt(11), (TreeItem{NodeKind::Point, 2}));
    EXPECT_EQ(model.Image({NodeKind::Point, 2}), 13);
    EXPECT_TRUE(model.IsChecked({NodeKind::Point, 2}));
    // Point 0 was set up unticked in Filled.
    EXPECT_FALSE(model.IsChecked({NodeKind::Point, 0}));
    EXPECT_FALSE(model.IsChecked({NodeKind::Point, 1}));
    EXPECT_EQ(model.Label({NodeKind::Point, 2}), "2");
}

TEST(ContactsTreeModel, ChildrenCountedAloneOrWithTheirOwn)
{
    const ContactsTreeModel model = Filled();
    // With its own children, Outlook counts 3 groups + 2 home + 1 office = 6. Root counts every
    // row but itself: 12 - 1 = 11.
    EXPECT_EQ(model.ChildCount({NodeKind::Outlook, -1}, true), 6u);
    EXPECT_EQ(model.ChildCount({NodeKind::Outlook, -1}, false), 3u);
    EXPECT_EQ(model.ChildCount({NodeKind::Root, -1}, true), 11u);
    EXPECT_EQ(model.ChildCount({NodeKind::BaseNode, -1}, false), 3u);
    EXPECT_EQ(model.ChildCount({NodeKind::Point, 0}, true), 0u);
    // Root 0, Outlook 1, Home 2, entry 3; a point is at 2 because Base hangs directly from Root.
    EXPECT_EQ(model.Depth({NodeKind::HomeEntry, 0}), 3);
    EXPECT_EQ(model.Depth({NodeKind::Point, 0}), 2);
    EXPECT_EQ(model.Depth({NodeKind::Root, -1}), 0);
}

} // namespace
