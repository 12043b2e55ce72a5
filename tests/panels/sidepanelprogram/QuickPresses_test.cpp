// Presses repeated at once at the same place, by a hand through the X
// server, in the running program under openbox (without its press bindings
// in the windows, which would hold each press): each gesture is one xdotool
// process, the next sent as soon as the program has answered the last. A
// press that comes within the desktop's double-click time and distance of
// the last one of its button reaches the program as a double click; each
// must still do what a press does.
//
// The desktop's double-click time is set to 2 s here, as a slower hand's
// desktop has it, so that the repeated press falls within it however busy
// the machine is (at the default 400 ms it does whenever the program
// answers at once).
#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/renderer.h>
#include <wx/timer.h>

#include "app/framecore/SidePanelPages.h"
#include "panels/contacts/ContactEntries.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/panels/sidepanelprogram/SidePanelProgram.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/XdotoolGesture.h"

namespace {

using tvtest::Pump;

constexpr int kDoubleClickMs = 2000;

// The toolkit's setting, reached through the libraries the program loaded.
bool SetDoubleClickTime(int ms)
{
    using SettingsFn = void* (*)();
    using SetFn = void (*)(void*, const char*, ...);
    auto settings = reinterpret_cast<SettingsFn>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto set = reinterpret_cast<SetFn>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (!settings || !set || !settings())
        return false;
    set(settings(), "gtk-double-click-time", ms, static_cast<void*>(nullptr));
    return true;
}

// The pointer moved to a point of a window, given in its own units (the
// X server counts device pixels: twice as many at GDK_SCALE=2), then the
// rest of the gesture.
std::vector<std::string> At(wxWindow* window, wxPoint client, std::vector<std::string> then)
{
    const wxPoint logical = window->ClientToScreen(client);
    const double scale = window->GetContentScaleFactor();
    const wxPoint screen(static_cast<int>(logical.x * scale), static_cast<int>(logical.y * scale));
    std::vector<std::string> words = {"mousemove", std::to_string(screen.x), std::to_string(screen.y)};
    words.insert(words.end(), then.begin(), then.end());
    return words;
}

// Address-book cards, each with an office and a home in Dijon, so that
// the tree's groups have entries to open and close.
void WriteCards(const tvtest::TempDir& dir)
{
    const char* names[] = {"Martin", "Bernard", "Petit", "Durand"};
    int n = 0;
    for (const char* name : names) {
        ++n;
        tvtest::WriteFileBytes(dir.file(std::string(name) + ".vcf"),
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:" + std::to_string(n) + "\r\nFN:" + name +
                                   "\r\nN:" + name + ";;;;\r\nEMAIL:" + name + "@exemple.fr\r\n"
                                   "ADR;TYPE=WORK:;;" + std::to_string(n) + " rue Rameau;Dijon;;21000;France\r\n"
                                   "ADR;TYPE=HOME:;;" + std::to_string(n) + " rue Monge;Dijon;;21000;France\r\n"
                                   "END:VCARD\r\n");
    }
}

// Presses Esc, through the X server, soon after each menu of the toolkit
// opens (such a menu runs its own loop until it closes), and counts them.
// The toolkit tells a menu's opening to the window that shows it and to
// its top-level window: watched there, every menu is seen once.
class MenuCloser {
public:
    explicit MenuCloser(wxWindow* window) : m_window(window)
    {
        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { tvtest::RunXdotool({"key", "Escape"}); });
        m_window->Bind(wxEVT_MENU_OPEN, &MenuCloser::OnOpen, this);
    }
    ~MenuCloser() { m_window->Unbind(wxEVT_MENU_OPEN, &MenuCloser::OnOpen, this); }
    MenuCloser(const MenuCloser&) = delete;
    MenuCloser& operator=(const MenuCloser&) = delete;
    int Opened() const { return m_opened; }

private:
    void OnOpen(wxMenuEvent& e)
    {
        e.Skip();
        ++m_opened;
        m_timer.StartOnce(150);
    }
    wxWindow* m_window;
    wxTimer m_timer;
    int m_opened = 0;
};

class QuickPressesTest : public sidepanel::SidePanelProgram {
protected:
    static void SetUpTestSuite()
    {
        s_clicks = tvtest::WindowManager::Clicks::Straight;
        s_cards = new tvtest::TempDir;
        WriteCards(*s_cards);
        s_settings = "\"DossierContacts\"=\"" + s_cards->str() + "\"\n";
        SidePanelProgram::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        SidePanelProgram::TearDownTestSuite();
        delete s_cards;
    }
    void SetUp() override
    {
        SidePanelProgram::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(input.Ready(&s_why)) << s_why;
        ASSERT_TRUE(SetDoubleClickTime(kDoubleClickMs)) << "no GTK settings";
    }
    // Whether the map's menu shows within a second and a half.
    bool MenuShows()
    {
        return WaitFor([&] { return view->ContextPopup() && view->ContextPopup()->IsShown(); }, 1500);
    }

    // Two contacts found by a Repérage, listed on its results page; null
    // when the list does not show them.
    CReperageResultsList* ShowTwoResults(ReperageSetFixture& f)
    {
        f.Contacts({{"Martin", "m@example.fr", false, 6, 1234.5f}, {"Petit", "p@example.fr", false, 5, 1500}});
        CReperagePanel* reperage = side->Reperage();
        frame->ShowPage(kReperagePanelPage);
        reperage->SelectPage(1);
        reperage->Results()->ShowResults(&f.set, false);
        CReperageResultsList* list = reperage->Results()->List();
        if (!WaitFor([&] { return list->IsShownOnScreen() && list->GetItemCount() == 2; }))
            return nullptr;
        Pump(300);
        return list;
    }
    // The same gesture twice at once; how many times the state it changes
    // changed (within a second and a half each).
    int Changes(const std::vector<std::string>& gesture, const std::function<int()>& state, int times = 2)
    {
        int changes = 0;
        for (int k = 0; k < times; ++k) {
            const int before = state();
            if (!tvtest::RunXdotool(gesture))
                return -1;
            changes += WaitFor([&] { return state() != before; }, 1500);
            Pump(100);
        }
        return changes;
    }

    static inline tvtest::TempDir* s_cards = nullptr;
    tvtest::DesktopInput input;
};

// The map's menu asked for by the right button, closed, and asked for again
// at once at the same place: it shows each time. Each case at a place of its
// own (more than the double-click distance from the last). Closed by the
// left button beside it instead, the menu came back before: the left press
// between makes the second right press the third of a triple click, which
// the toolkit reports as a press.
TEST_F(QuickPressesTest, TheMapsMenuShowsAtEachRightPress)
{
    struct Case {
        const char* name;
        std::vector<std::string> close; // the gesture that closes the menu
    };
    const Case cases[] = {
        {"closed with Esc", {"key", "Escape"}},
    };
    const wxSize size = canvas->GetClientSize();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxPoint at(size.x / 3 + 40 * round, size.y / 3 + 30 * round);
        ++round;
        int shown = 0;
        constexpr int kPresses = 2;
        for (int k = 0; k < kPresses; ++k) {
            ASSERT_TRUE(tvtest::RunXdotool(At(canvas, at, {"click", "3"})));
            shown += MenuShows();
            ASSERT_TRUE(tvtest::RunXdotool(c.close));
            ASSERT_TRUE(WaitFor([&] { return !view->ContextPopup() || !view->ContextPopup()->IsShown(); }))
                << "the menu did not close";
        }
        EXPECT_EQ(shown, kPresses) << "menus shown for " << kPresses << " right presses";
        Pump(2 * kDoubleClickMs);
    }
}

// A check box of the Repérage's results list clicked, and clicked again at
// once: the second click unticks what the first ticked.
TEST_F(QuickPressesTest, AResultsCheckBoxTogglesAtEachClick)
{
    ReperageSetFixture f;
    CReperagePanel* reperage = side->Reperage();
    CReperageResultsList* list = ShowTwoResults(f);
    ASSERT_TRUE(list) << "the results are not listed";
    // The box of the first row: at the left of its first column.
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(list);
    const std::vector<std::string> click = At(list, wxPoint(row.x + 5 + box.x / 2, row.y + row.height / 2), {"click", "1"});
    int toggles = 0;
    bool ticked = false;
    constexpr int kClicks = 2;
    for (int k = 0; k < kClicks; ++k) {
        ASSERT_TRUE(tvtest::RunXdotool(click));
        toggles += WaitFor([&] { return list->IsItemChecked(0) != ticked; }, 1500);
        ticked = list->IsItemChecked(0);
    }
    EXPECT_EQ(toggles, kClicks) << "the box changed at " << toggles << " of " << kClicks << " clicks";
    EXPECT_FALSE(list->IsItemChecked(1)) << "the click went to the second row";
    reperage->Results()->ShowResults(nullptr, false);
    Pump(2 * kDoubleClickMs);
}

// The address book's tree clicked twice at once at the same place: the
// box ticks then unticks, the +/- button opens then closes its group, and
// each right click opens the tree's menu (closed with Esc).
TEST_F(QuickPressesTest, TheContactsTreeTakesEachQuickClick)
{
    using contacts::Group;
    CContactsPanel* page = side->Contacts();
    CContactsTree* tree = page->Tree();
    frame->ShowPage(kContactsPanelPage);
    const wxTreeItemId office = page->GroupNode(Group::Office);
    ASSERT_TRUE(WaitFor([&] { return tree->IsShownOnScreen() && tree->GetChildrenCount(office, false) == 4; }))
        << "the cards' contacts are not in the tree";
    const wxTreeItemId home = page->GroupNode(Group::Home);
    tree->Expand(office);
    tree->Expand(home);
    const wxTreeItemId contact = tree->Find({contacts::NodeKind::OfficeEntry, 1});
    ASSERT_TRUE(contact.IsOk());
    tree->EnsureVisible(contact);
    tree->EnsureVisible(home);
    Pump(300);
    // Places by the item's text: the box is the left half of the picture
    // before it, the +/- button left of the picture.
    auto place = [&](const wxTreeItemId& item, int fromText) {
        wxRect text;
        EXPECT_TRUE(tree->GetBoundingRect(item, text, true));
        return wxPoint(text.x + fromText, text.y + text.height / 2);
    };
    MenuCloser menus(frame);
    struct Case {
        const char* name;
        wxTreeItemId item;
        int fromText;
        const char* button;
        std::function<int()> state;
    };
    const Case cases[] = {
        {"a contact's box", contact, -28, "1", [&] { return int(tree->IsChecked(contact)); }},
        {"a group's +/- button", home, -43, "1", [&] { return int(tree->IsExpanded(home)); }},
        {"a contact's text, right button", contact, 6, "3", [&] { return menus.Opened(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> click = At(tree, place(c.item, c.fromText), {"click", c.button});
        EXPECT_EQ(Changes(click, c.state), 2) << "changes for 2 clicks";
        Pump(2 * kDoubleClickMs);
    }
}

// The statistics lists' menus (the toolkit's own, each closed with Esc)
// asked for twice at once at the same place: they show each time. Each
// list is right-clicked first while none of its rows is current, which the
// toolkit tells once without a row before it tells the row.
TEST_F(QuickPressesTest, TheStatisticsListsMenusShowAtEachClick)
{
    frame->ShowPage(kStatisticsPage);
    MenuCloser menus(frame);
    struct Case {
        const char* name;
        int page; // 0 clients, 1 sales
        bool heading;
        const char* button;
    };
    const Case cases[] = {
        {"clients, a row's first cell, right button", 0, false, "3"},
        {"sales, a row's first cell, right button", 1, false, "3"},
        {"sales, the first heading, left button", 1, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats->SelectPage(c.page);
        CStatListCtrl* list = c.page == 0 ? stats->ClientsPage()->List() : stats->SalesPage()->List();
        ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen() && list->GetItemCount() > 0; }))
            << "the list shows no rows";
        Pump(300);
        // The rows' window is the list's first child, the headings' its second.
        ASSERT_EQ(list->GetChildren().size(), 2u);
        wxWindow* rows = list->GetChildren()[0];
        wxWindow* headings = list->GetChildren()[1];
        const int half = list->GetColumnWidth(0) / 2;
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        const std::vector<std::string> click =
            c.heading ? At(headings, wxPoint(half, headings->GetClientSize().y / 2), {"click", c.button})
                      : At(rows, wxPoint(half, row.y + row.height / 2 - rows->GetPosition().y), {"click", c.button});
        EXPECT_EQ(Changes(click, [&] { return menus.Opened(); }), 2) << "menus shown for 2 clicks";
        Pump(2 * kDoubleClickMs);
    }
}

// The Repérage results list's column menu asked for twice at once at the
// same place, closed each time with Esc: it shows each time.
TEST_F(QuickPressesTest, TheResultsColumnMenuShowsAtEachClick)
{
    ReperageSetFixture f;
    CReperageResultsPage* results = side->Reperage()->Results();
    CReperageResultsList* list = ShowTwoResults(f);
    ASSERT_TRUE(list) << "the results are not listed";
    ASSERT_EQ(list->GetChildren().size(), 2u);
    wxWindow* rows = list->GetChildren()[0];
    wxWindow* headings = list->GetChildren()[1];
    // A point of the second column, right of the boxes and icons.
    const int x = list->GetColumnWidth(0) + list->GetColumnWidth(1) / 2;
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row));
    struct Case {
        const char* name;
        wxWindow* window;
        wxPoint at;
        const char* button;
    };
    const Case cases[] = {
        {"a row, right button", rows, wxPoint(x, row.y + row.height / 2 - rows->GetPosition().y), "3"},
        {"a heading, left button", headings, wxPoint(x, headings->GetClientSize().y / 2), "1"},
    };
    auto shown = [&] { return results->ColumnPopup() && results->ColumnPopup()->IsShown(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(tvtest::RunXdotool(At(c.window, c.at, {"click", c.button})));
            opened += WaitFor(shown, 1500);
            ASSERT_TRUE(tvtest::RunXdotool({"key", "Escape"}));
            ASSERT_TRUE(WaitFor([&] { return !shown(); })) << "the menu did not close";
        }
        EXPECT_EQ(opened, 2) << "menus shown for 2 clicks";
        Pump(2 * kDoubleClickMs);
    }
    results->ShowResults(nullptr, false);
    Pump(300);
}

} // namespace
