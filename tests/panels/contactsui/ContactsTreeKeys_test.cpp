// The contacts tree in the running program under a window manager, driven
// by a hand through the X server: a click selects a company, then the keys
// move in the tree as in the desktop's own trees (the arrows, the keypad's
// + and -, letters, Enter) and none of them moves or zooms the map.
#include <X11/keysym.h>

#include "app/ui/SidePanel.h"
#include "tests/app/contactbase/ProgramOnDesktop.h"

namespace {

using contacts::NodeKind;
using tvtest::Pump;

// Four companies in Dijon.
const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;;03 80 41 00 00\r\n"
                    "Auberge du Parc;;21850;Saint-Apollinaire;France;03 80 72 00 01\r\n"
                    "Bureau Zola;;21000;Dijon;France;03 80 00 00 02\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France;03 80 30 00 08\r\n";
const char* const kGarage = "Garage Carnot";
const char* const kAuberge = "Auberge du Parc";
const char* const kBureau = "Bureau Zola";
const char* const kAtelier = "Atelier Rameau";

class ContactsTreeKeysTest : public basetest::ProgramOnDesktop {
protected:
    static void SetUpTestSuite() { StartOnDesktop(kCsv); }

    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        if (!frame->ContactBase())
            Command(cmd::kLoadContactBase);
        ASSERT_NE(frame->ContactBase(), nullptr);
        page = frame->SidePanel()->Contacts();
        tree = page->Tree();
        frame->ShowPage(5);
        ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
    }

    // The pointer's left button pressed and released on the item's text.
    void ClickOnText(const wxTreeItemId& item)
    {
        tree->EnsureVisible(item);
        Pump(100);
        wxRect text;
        ASSERT_TRUE(tree->GetBoundingRect(item, text, true));
        const wxPoint at = tree->ClientToScreen(wxPoint(text.x + 4, text.y + text.height / 2));
        input.MoveTo(at.x, at.y);
        Pump(100);
        input.Click(1);
        Pump(200);
    }
    void Press(KeySym key)
    {
        input.Press(key);
        Pump(150);
    }
    int RecordIndex(const char* name) const
    {
        const CContactBase* base = frame->ContactBase();
        for (int i = 0; i < base->GetCount(); ++i)
            if (std::string(base->GetRecord(i)->name) == name)
                return i;
        ADD_FAILURE() << name << " is not in the base";
        return -1;
    }
    wxTreeItemId Point(const char* name) const { return page->PointOf(RecordIndex(name)); }

    CContactsPanel* page = nullptr;
    CContactsTree* tree = nullptr;
};

TEST_F(ContactsTreeKeysTest, TheKeysMoveInTheTreeAndNeverReachTheMap)
{
    ClickOnText(Point(kGarage));
    ASSERT_EQ(tree->GetSelection(), Point(kGarage));
    ASSERT_TRUE(tree->HasFocus()) << "the click did not give the tree the focus";
    // The companies stand in the base's order (by name) until a sort.
    ASSERT_EQ(tree->ChildLabels(page->BaseNode()),
              (std::vector<std::string>{kAtelier, kAuberge, kBureau, kGarage}));
    const float x = view->Engine().GetView().CenterX(), y = view->Engine().GetView().CenterY();
    const float scale = view->Engine().GetScale();
    const auto mapUnmoved = [&] {
        return view->Engine().GetView().CenterX() == x && view->Engine().GetView().CenterY() == y &&
               view->Engine().GetScale() == scale;
    };
    const wxTreeItemId base = page->BaseNode();

    struct Step {
        const char* what;
        KeySym key;
        wxTreeItemId selected;
        bool baseOpen;
        int pauseMs = 0; // before the key
    };
    const Step steps[] = {
        {"up: the company before", XK_Up, Point(kBureau), true},
        {"down: back", XK_Down, Point(kGarage), true},
        {"left on a company: its node", XK_Left, base, true},
        {"left on an open node closes it", XK_Left, base, false},
        {"right on a closed node opens it", XK_Right, base, true},
        {"right on an open node: its first child", XK_Right, Point(kAtelier), true},
        {"left again", XK_Left, base, true},
        {"keypad minus closes", XK_KP_Subtract, base, false},
        {"keypad plus opens", XK_KP_Add, base, true},
        {"a letter: the next row that begins with it", XK_a, Point(kAtelier), true},
        {"the same letter again: the one after", XK_a, Point(kAuberge), true},
        {"after a pause a new letter", XK_b, Point(kBureau), true, 1200},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Pump(s.pauseMs);
        Press(s.key);
        EXPECT_EQ(tree->GetSelection(), s.selected);
        EXPECT_EQ(tree->IsExpanded(base), s.baseOpen);
        EXPECT_TRUE(mapUnmoved()) << "the key reached the map";
    }
    // The details follow the selection.
    EXPECT_EQ(page->Selected().kind, NodeKind::Point);
    EXPECT_EQ(page->Selected().index, RecordIndex(kBureau));

    // Enter does what a double click does: the map centred on the company.
    ClickOnText(Point(kAtelier));
    const ContactBaseRecord& atelier = *frame->ContactBase()->GetRecord(RecordIndex(kAtelier));
    ASSERT_GE(atelier.level, 2);
    Press(XK_Return);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), atelier.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), atelier.y);
}

} // namespace
