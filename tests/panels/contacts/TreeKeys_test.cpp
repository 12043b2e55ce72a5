// The contacts tree's keys without a window: where each key takes the
// selection and which nodes it opens or closes, and the letters typed that
// go to the next row beginning with them.
#include "panels/contacts/TreeKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contacts::ContactsTreeModel;
using contacts::NodeKind;
using contacts::TreeItem;
using contacts::TreeKey;

const TreeItem kRoot{NodeKind::Root, -1}, kOutlook{NodeKind::Outlook, -1}, kHome{NodeKind::Home, -1},
    kOffice{NodeKind::Office, -1}, kOther{NodeKind::Other, -1}, kBase{NodeKind::BaseNode, -1};
const TreeItem kHome0{NodeKind::HomeEntry, 0}, kHome1{NodeKind::HomeEntry, 1}, kOffice0{NodeKind::OfficeEntry, 0};
// kP3 exists because Filled gives the base four companies.
const TreeItem kP0{NodeKind::Point, 0}, kP1{NodeKind::Point, 1}, kP2{NodeKind::Point, 2}, kP3{NodeKind::Point, 3};

// Rows when every node is open: Contacts, Outlook, Domicile, Émile Zola,
// Bernard, Professionnel, Garage, Autres, Base, then the four companies.
ContactsTreeModel Filled()
{
    ContactsTreeModel model;
    // Every entry is ticked here. Only the rows and their labels matter to these tests.
    model.SetChildren(NodeKind::Home, {{1, 3, true}, {0, 4, true}}, 2);
    model.SetChildren(NodeKind::Office, {{0, 5, true}}, 1);
    model.SetChildren(NodeKind::BaseNode, {{0, 13, true}, {1, 13, true}, {2, 13, true}, {3, 13, true}}, 4);
    model.SetLabel(NodeKind::Root, "Contacts");
    model.SetLabel(NodeKind::Outlook, "Outlook");
    model.SetLabel(NodeKind::Home, "Domicile");
    model.SetLabel(NodeKind::Office, "Professionnel");
    model.SetLabel(NodeKind::Other, "Autres");
    model.SetLabel(NodeKind::BaseNode, "Base");
    model.SetEntryLabels([](const TreeItem& item) -> std::string {
        switch (item.kind) {
        // The first label begins with an accented capital that the type-ahead folds to 'e'. The
        // other home entry begins with 'b', like Base and three of the companies.
        case NodeKind::HomeEntry: return item.index == 1 ? "\xC9mile Zola" : "Bernard";
        case NodeKind::OfficeEntry: return "Garage";
        default: {
            // Labels are picked by record index, so Point 3's label begins with a parenthesis and
            // no letter reaches it.
            const char* companies[] = {"Bazar Carnot", "Bazar Nord", "Boulangerie", "(21000) Epicerie"};
            return companies[item.index];
        }
        }
    });
    // Rows: Root 0, Outlook 1, Home 2, first home entry 3, Bernard 4, Office 5, Garage 6, Other 7,
    // Base 8, companies 9 to 12.
    for (NodeKind node : {NodeKind::Root, NodeKind::Outlook, NodeKind::Home, NodeKind::Office, NodeKind::BaseNode})
        model.SetExpanded(node, true);
    return model;
}

TEST(TreeKeys, EachKeyMovesTheSelectionOrOpensAndClosesAsTheDesktopTreesDo)
{
    struct Case {
        const char* name;
        std::vector<NodeKind> closed; // before the key
        TreeItem selected;
        TreeKey key;
        TreeItem after;
        std::vector<NodeKind> open, shut; // after the key
    };
    // In "a page down", Root at row 0 moves five rows to Office at row 5. In "a page up", Bernard
    // at row 4 cannot go up five, so it stops at Root. In "nothing shown selected", closing
    // Outlook hides the selected entry, so Down starts from row 0.
    const Case cases[] = {
        {"down to the next row", {}, kHome1, TreeKey::Down, kHome0, {}, {}},
        {"down from a node enters it", {}, kOffice, TreeKey::Down, kOffice0, {}, {}},
        {"down stops at the last row", {}, kP3, TreeKey::Down, kP3, {}, {}},
        {"up over a closed node", {NodeKind::Home}, kOffice, TreeKey::Up, kHome, {}, {}},
        {"up stops at the first row", {}, kRoot, TreeKey::Up, kRoot, {}, {}},
        {"a page down", {}, kRoot, TreeKey::PageDown, kOffice, {}, {}},
        {"a page up stops at the top", {}, kHome0, TreeKey::PageUp, kRoot, {}, {}},
        {"home", {}, kP2, TreeKey::Home, kRoot, {}, {}},
        {"end", {NodeKind::BaseNode}, kHome0, TreeKey::End, kBase, {}, {}},
        {"nothing shown selected: the first row", {NodeKind::Outlook}, kHome0, TreeKey::Down, kRoot, {}, {}},
        {"left closes an open node", {}, kBase, TreeKey::Left, kBase, {}, {NodeKind::BaseNode}},
        {"left on a closed node goes to its parent", {NodeKind::Home}, kHome, TreeKey::Left, kOutlook, {}, {}},
        {"left on an entry goes to its group", {}, kP2, TreeKey::Left, kBase, {NodeKind::BaseNode}, {}},
        {"left on the root stays", {NodeKind::Root}, kRoot, TreeKey::Left, kRoot, {}, {}},
        {"right opens a closed node", {NodeKind::Home}, kHome, TreeKey::Right, kHome, {NodeKind::Home}, {}},
        {"right on an open node goes to its first child", {}, kHome, TreeKey::Right, kHome1, {}, {}},
        {"right on an entry stays", {}, kHome1, TreeKey::Right, kHome1, {}, {}},
        {"right on an empty group stays", {}, kOther, TreeKey::Right, kOther, {}, {}},
        {"plus opens", {NodeKind::BaseNode}, kBase, TreeKey::Expand, kBase, {NodeKind::BaseNode}, {}},
        {"minus closes", {}, kOutlook, TreeKey::Collapse, kOutlook, {}, {NodeKind::Outlook}},
        {"minus on an entry changes nothing", {}, kP1, TreeKey::Collapse, kP1, {NodeKind::BaseNode}, {}},
        {"star opens every node under it",
         {NodeKind::Root, NodeKind::Outlook, NodeKind::Home, NodeKind::Office, NodeKind::BaseNode},
         kRoot,
         TreeKey::ExpandAll,
         kRoot,
         {NodeKind::Root, NodeKind::Outlook, NodeKind::Home, NodeKind::Office, NodeKind::BaseNode},
         {}},
        {"star under the book leaves the base", {NodeKind::Outlook, NodeKind::Home, NodeKind::BaseNode}, kOutlook,
         TreeKey::ExpandAll, kOutlook, {NodeKind::Outlook, NodeKind::Home}, {NodeKind::BaseNode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactsTreeModel model = Filled();
        for (NodeKind node : c.closed)
            model.SetExpanded(node, false);
        // The last argument sets how far PageDown and PageUp jump, as the two page cases trace.
        EXPECT_EQ(contacts::ApplyTreeKey(model, c.selected, c.key, 5), c.after);
        for (NodeKind node : c.open)
            EXPECT_TRUE(model.IsExpanded(node)) << static_cast<int>(node);
        for (NodeKind node : c.shut)
            EXPECT_FALSE(model.IsExpanded(node)) << static_cast<int>(node);
    }
}

TEST(TreeKeys, LabelsBeginWithTheTypedTextWhateverTheCaseAndAccents)
{
    // Matching ignores case and folds the accented capital to 'e'. Punctuation must match as
    // typed, and a text longer than the label, or empty, never matches.
    EXPECT_TRUE(contacts::LabelBeginsWith("\xC9mile Zola", "em"));
    EXPECT_TRUE(contacts::LabelBeginsWith("Bazar Nord", "BAZAR N"));
    EXPECT_TRUE(contacts::LabelBeginsWith("(21000) Epicerie", "(21"));
    EXPECT_FALSE(contacts::LabelBeginsWith("(21000) Epicerie", ")21"));
    EXPECT_FALSE(contacts::LabelBeginsWith("Bazar", "Bazars"));
    EXPECT_FALSE(contacts::LabelBeginsWith("Bazar", ""));
}

TEST(TreeKeys, TypedLettersGoToTheNextRowThatBeginsWithThem)
{
    const ContactsTreeModel model = Filled();
    // Rows are asked of the model so that the cases follow its order.
    const int bernard = model.RowOf(kHome0), garage = model.RowOf(kOffice0), base = model.RowOf(kBase);
    const int carnot = model.RowOf(kP0), nord = model.RowOf(kP1), boulangerie = model.RowOf(kP2);
    struct Step {
        char c;
        int64_t ms;
        int expected; // -1: no row begins with the text
    };
    struct Case {
        const char* name;
        int from;
        std::vector<Step> steps;
    };
    // 'b' from Bernard skips Bernard itself and reaches Base. "baz" first fits Bazar Carnot, and
    // "bazar n" moves on to Bazar Nord.
    const Case cases[] = {
        {"one letter: the next row after the selection", bernard, {{'b', 0, base}}},
        {"letters in a row make a word", bernard, {{'b', 0, base}, {'a', 300, base}, {'z', 600, carnot},
                                                   {'a', 900, carnot}, {'r', 1200, carnot}, {' ', 1500, carnot},
                                                   {'n', 1800, nord}}},
        {"the same letter again goes on", base, {{'b', 0, carnot}, {'b', 200, nord}, {'b', 400, boulangerie}}},
        {"round from the last rows", boulangerie, {{'g', 0, garage}}},
        {"without a pause the text goes on", garage, {{'b', 0, base}, {'o', 500, boulangerie}}},
        {"after a pause the text starts again", garage, {{'b', 0, base}, {'o', 2000, model.RowOf(kOutlook)}}},
        {"accents folded", base, {{'e', 0, model.RowOf(kHome1)}}},
        {"nothing begins with it", bernard, {{'q', 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        contacts::TreeTypeAhead typing;
        int row = c.from;
        for (const Step& s : c.steps) {
            // Every step time is shifted by 10000 ms; the gaps inside each case stay the same.
            const int found = typing.Type(model, row, s.c, s.ms + 10000);
            EXPECT_EQ(found, s.expected) << "after '" << typing.Typed() << "'";
            // The next letter searches after the row just found. When nothing matches, the row
            // stays where it was.
            if (found >= 0)
                row = found;
        }
    }
}

} // namespace
