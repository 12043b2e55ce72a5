// The statistics panel as a window over a sales folder located on the
// geocoder's small map: the folder handed through SetSalesFolder fills the
// pages, the choices rebuild the lists, the settings come back, and the
// options page's fields keep only numbers.
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <wx/imaglist.h>
#include <wx/menu.h>

#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/StatisticsPanel.h"
#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/panels/statistics/LocatedSalesFolder.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/GeoTestMapFolder.h"
#include "platform/messages/MessageSink.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

// Adds a frame to the located folder fixture so panels are built as its children; the frame
// outlives any panel a test destroys, which lets a test build a fresh panel and check what it
// reads back.
class StatisticsPanelWindow : public statstest::LocatedSalesFolder {
protected:
    void SetUp() override
    {
        LocatedSalesFolder::SetUp();
        // A skipped or failed base setup leaves frame null, and TearDown's null check then skips
        // the Destroy.
        if (IsSkipped() || HasFatalFailure())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "stats", wxDefaultPosition, wxSize(420, 600));
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // wxWidgets deletes a destroyed top-level window later rather than inside Destroy, so the
        // pump follows it to let that deletion happen within this test.
        tvtest::Pump();
    }
    // Each panel is sized to the frame's client area; calling this again after destroying a panel
    // gives a new one that loads its saved settings, as two tests check.
    CStatisticsPanel* NewPanel()
    {
        auto* panel = new CStatisticsPanel(frame, "Trevolunde");
        panel->SetSize(frame->GetClientSize());
        return panel;
    }
    template <class T>
    static T* Control(wxWindow* w, int id)
    {
        // A missing or wrongly typed control is reported as a non-fatal failure with its id and
        // yields null, so callers ASSERT on the result before using it.
        T* c = dynamic_cast<T*>(w->FindWindow(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static void Choose(wxChoice* choice, const char* label)
    {
        // A label not in the choice gives wxNOT_FOUND, which clears the selection instead of
        // choosing something.
        choice->SetSelection(choice->FindString(tvc::ToWx(label)));
        // SetSelection raises no event, so wxEVT_CHOICE is sent by hand for the panel's handlers
        // to run as after a user's choice.
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        choice->ProcessWindowEvent(e);
    }

    // Owned by wxWidgets once created; TearDown destroys it and with it every panel NewPanel made.
    wxFrame* frame = nullptr;
};

TEST_F(StatisticsPanelWindow, TheFolderFillsThePagesAndTheCategoryComesBack)
{
    CStatisticsPanel* panel = NewPanel();
    // The category choice exists before any folder is set, but stays disabled and the client list
    // empty until SetSalesFolder.
    auto* category = Control<wxChoice>(panel->ClientsPage(), CClientStatsPage::kCategory);
    ASSERT_TRUE(category);
    EXPECT_FALSE(category->IsEnabled()) << "no folder: disabled";
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 0);

    panel->SetSalesFolder(&folder);
    EXPECT_TRUE(category->IsEnabled());
    ASSERT_EQ(category->GetCount(), 4u);
    EXPECT_EQ(category->GetString(0), "Tous");
    // All 7 clients of the fixture are listed, the first row carrying the folder's first client's
    // name.
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 7);
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemText(0, 0), tvc::ToWx(folder.GetClient(0)->name));
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 3) << "1 January 2000 to today";
    EXPECT_STREQ(panel->Model().ClientStatistics().title, "R\xE9partition des 7 clients");

    Choose(category, "Commerce");
    // Choosing a category rebuilds the list from the model: 4 of the 7 clients remain and the
    // model's subtitle names the category.
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 4);
    EXPECT_STREQ(panel->Model().ClientStatistics().subtitle, "Cat\xE9gorie : Commerce");

    // Typing a name selects the nearest row without showing it.
    auto* name = Control<wxTextCtrl>(panel->ClientsPage(), CClientStatsPage::kName);
    name->SetValue("zzz");
    // With four rows, a name sorting after every entry lands on index 3, and "a", before every
    // entry, on index 0.
    EXPECT_EQ(panel->ClientsPage()->SelectedRow(), 3) << "after every name: the last row";
    name->SetValue("a");
    EXPECT_EQ(panel->ClientsPage()->SelectedRow(), 0);

    // The salesman's sales only.
    auto* object = Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kObject);
    auto* salesman = Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kSalesman);
    // The salesman choice stays disabled until the sales object is per salesman; one salesman then
    // leaves a single row whose third column reads 1234.50.
    EXPECT_FALSE(salesman->IsEnabled());
    Choose(object, "Ventes par commercial");
    EXPECT_TRUE(salesman->IsEnabled());
    Choose(salesman, "Alain Petit");
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 1);
    EXPECT_EQ(panel->SalesPage()->List()->GetItemText(0, 2), "1234.50");
    EXPECT_STREQ(panel->Model().SalesStatistics().title, "R\xE9partition du Chiffre d'Affaires (Alain Petit)");

    // A new panel given the same folder must restore the category, sales object and salesman
    // chosen above, read back from saved settings rather than from the destroyed panel.
    panel->Destroy();
    panel = NewPanel();
    panel->SetSalesFolder(&folder);
    category = Control<wxChoice>(panel->ClientsPage(), CClientStatsPage::kCategory);
    EXPECT_EQ(category->GetStringSelection(), "Commerce") << "StatClass kept";
    EXPECT_EQ(Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kSalesman)->GetStringSelection(),
              "Alain Petit");
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 1) << "StatObjet and StatCom kept";
    // Clearing the folder empties the client list and brings the model's grand total back to 0.
    panel->SetSalesFolder(nullptr);
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 0);
    EXPECT_EQ(panel->Model().ClientStatistics().grandTotal, 0);
}

TEST_F(StatisticsPanelWindow, TheOptionsKeepNumbersAndTheTabsChooseTheType)
{
    CStatisticsPanel* panel = NewPanel();
    panel->SetSalesFolder(&folder);
    // Page 1 sets the statistic type to 1; page 2, the options page, leaves the type as it was and
    // shows the profile of that type.
    panel->SelectPage(1);
    EXPECT_EQ(panel->GetStatType(), 1);
    panel->SelectPage(2);
    EXPECT_EQ(panel->GetStatType(), 1) << "Options keeps the type";
    EXPECT_EQ(panel->OptionsPage()->Profile(), 1);
    auto* maximum = Control<wxTextCtrl>(panel->OptionsPage(), CStatOptionsPage::kMaximum);
    ASSERT_TRUE(maximum);
    // Profile 1's maximum keeps a decimal: the typed comma becomes a point and the model holds
    // 12.5. Profile 0's same input is cut to 12, so what a field keeps depends on the selected
    // profile.
    maximum->SetValue("12,5");
    EXPECT_EQ(maximum->GetValue(), "12.5");
    EXPECT_FLOAT_EQ(panel->Model().Appearance(1).maximum, 12.5f);
    panel->OptionsPage()->SelectProfile(0);
    maximum->SetValue("12,5");
    EXPECT_EQ(maximum->GetValue(), "12");
    EXPECT_FLOAT_EQ(panel->Model().Appearance(0).maximum, 12.f);
    panel->SelectPage(0);
    EXPECT_EQ(panel->GetStatType(), 0);
}

// The map side of the panel, recording where a chosen client takes the map.
struct RecordingMap : IStatisticsMap {
    void SetStatisticsLayer(const CAreaStatistics*, const CColourScale*) override {}
    void SetClientSelection(const std::vector<SalesClientRecord*>*, CSalesFolder*, bool) override {}
    // Each call overwrites the last position and kind, so tests check both the count and the
    // latest values.
    void ShowClientPosition(float px, float py, int kind) override
    {
        ++moves;
        x = px, y = py, markerKind = kind;
    }
    // Counted so a test can check that selecting by name clears the previous client's marker
    // exactly once.
    void RemoveCentredTarget() override { ++targetRemovals; }
    int moves = 0, targetRemovals = 0;
    float x = 0, y = 0;
    int markerKind = -9;
};

// One expected column menu: for the column at position, whether the move-right and move-left items
// are enabled.
struct MenuCase {
    int position;
    bool right, left; // the moves enabled
};

// A click on a check title, as the mouse gives it.
void ClickTitle(CStatOptionsPage* page, int id)
{
    // The event goes to the title control itself, as the mouse would send it; id must name an
    // existing child of page, since both FindWindow results are used unchecked.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(page->FindWindow(id));
    page->FindWindow(id)->ProcessWindowEvent(click);
}

TEST_F(StatisticsPanelWindow, CheckTitlesToggleTheProfileAndTheirFieldsFolderOrNot)
{
    CStatisticsPanel* panel = NewPanel();
    CStatOptionsPage* page = panel->OptionsPage();
    auto* minimum = Control<wxTextCtrl>(page, CStatOptionsPage::kMinimum);
    auto* classStep = Control<wxChoice>(page, CStatOptionsPage::kClassStep);
    ASSERT_TRUE(minimum && classStep);
    // No folder: the fields are greyed, the check titles still toggle the profile.
    EXPECT_FALSE(minimum->IsEnabled());
    EXPECT_FALSE(page->FindWindow(1067)->IsEnabled()) << "the group frame";
    EXPECT_TRUE(page->FindWindow(CStatOptionsPage::kAutoMinimum)->IsEnabled());
    // The title shows the page's state (the profile is loaded only with a folder).
    const bool before = page->IsChecked(CStatOptionsPage::kAutoMinimum);
    ClickTitle(page, CStatOptionsPage::kAutoMinimum);
    EXPECT_EQ(page->IsChecked(CStatOptionsPage::kAutoMinimum), !before);
    EXPECT_EQ(panel->Model().Appearance(0).automaticMinimum, before ? 0 : 1);
    // The minimum field's enabled state after the click equals the check state before it.
    EXPECT_EQ(minimum->IsEnabled(), before) << "its edit follows";
    // The second click restores the starting value, so the folder half starts from the same
    // profile.
    ClickTitle(page, CStatOptionsPage::kAutoMinimum);
    EXPECT_EQ(panel->Model().Appearance(0).automaticMinimum, before ? 1 : 0);

    // With a folder: "Auto" on greys the minimum, "Par tranche" off greys the step and keeps it.
    panel->SetSalesFolder(&folder);
    panel->SelectPage(2);
    // Clicks are made only when needed, to reach a known state: automatic minimum off, stepped on.
    if (page->IsChecked(CStatOptionsPage::kAutoMinimum))
        ClickTitle(page, CStatOptionsPage::kAutoMinimum);
    EXPECT_TRUE(minimum->IsEnabled());
    ClickTitle(page, CStatOptionsPage::kAutoMinimum);
    EXPECT_FALSE(minimum->IsEnabled());
    EXPECT_EQ(panel->Model().Appearance(0).automaticMinimum, 1);
    if (!page->IsChecked(CStatOptionsPage::kStepped))
        ClickTitle(page, CStatOptionsPage::kStepped);
    classStep->SetSelection(3);
    // As with Choose, the event is sent by hand; the model then stores selection 3 as stepExponent
    // 3.
    wxCommandEvent chosen(wxEVT_CHOICE, CStatOptionsPage::kClassStep);
    chosen.SetEventObject(classStep);
    classStep->ProcessWindowEvent(chosen);
    EXPECT_EQ(panel->Model().Appearance(0).stepExponent, 3);
    // Turning stepped off disables the step choice but leaves its selection at 3, while the
    // model's roundToClasses becomes 0.
    ClickTitle(page, CStatOptionsPage::kStepped);
    EXPECT_FALSE(classStep->IsEnabled());
    EXPECT_EQ(classStep->GetSelection(), 3);
    EXPECT_EQ(panel->Model().Appearance(0).roundToClasses, 0);
}

TEST_F(StatisticsPanelWindow, TheColumnMenuMovesTheFixedColumnsAndTheOrderIsKept)
{
    CStatisticsPanel* panel = NewPanel();
    panel->SetSalesFolder(&folder);
    CStatListCtrl* list = panel->ClientsPage()->List();
    ASSERT_NE(list->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 7) << "one icon per precision level";
    // Positions 0, 3 and 7 are the first, a middle and the last of the client list's 8 ordered
    // columns: the first cannot move left, the last cannot move right.
    for (const MenuCase& c : {MenuCase{0, true, false}, MenuCase{3, true, true}, MenuCase{7, false, true}}) {
        std::unique_ptr<wxMenu> menu = list->BuildColumnMenu(c.position);
        ASSERT_TRUE(menu) << c.position;
        EXPECT_EQ(menu->IsEnabled(WxIdOf(CStatListCtrl::kMoveRight)), c.right) << c.position;
        EXPECT_EQ(menu->IsEnabled(WxIdOf(CStatListCtrl::kMoveLeft)), c.left) << c.position;
    }
    EXPECT_FALSE(list->BuildColumnMenu(8)) << "extra columns have no menu";
    // On the sales list, position 10 still gets a menu, with move-right disabled as at the last
    // client column.
    std::unique_ptr<wxMenu> last = panel->SalesPage()->List()->BuildColumnMenu(10);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->IsEnabled(WxIdOf(CStatListCtrl::kMoveRight)));

    // "Nom" moves right: "CP" comes first and the cells follow their headings.
    list->BuildColumnMenu(0);
    wxCommandEvent move(wxEVT_MENU, WxIdOf(CStatListCtrl::kMoveRight));
    list->ProcessWindowEvent(move);
    wxListItem heading;
    // Only the heading text is asked for; after the move, "CP" is heading 0 and each row's cells
    // follow, postcode at 0 and name at 1.
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(0, heading));
    EXPECT_EQ(heading.GetText(), "CP");
    EXPECT_EQ(list->GetItemText(0, 1), tvc::ToWx(folder.GetClient(0)->name));
    EXPECT_EQ(list->GetItemText(0, 0), tvc::ToWx(folder.GetClient(0)->postCode));

    panel->Destroy();
    panel = NewPanel();
    // The new panel reads the order back with columns 0 and 1 swapped; moving position 1 left
    // again gives the order ParseColumnOrder returns for an empty string and 8 columns.
    EXPECT_EQ(panel->ClientsPage()->ColumnOrder(), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7})) << "OrdreScl kept";
    panel->ClientsPage()->List()->BuildColumnMenu(1);
    wxCommandEvent back(wxEVT_MENU, WxIdOf(CStatListCtrl::kMoveLeft));
    panel->ClientsPage()->List()->ProcessWindowEvent(back);
    EXPECT_EQ(panel->ClientsPage()->ColumnOrder(), ParseColumnOrder("", 8));
}

TEST_F(StatisticsPanelWindow, AChosenClientGoesToTheMapAndItsMailToTheMailClient)
{
    CStatisticsPanel* panel = NewPanel();
    RecordingMap map;
    panel->SetGeocoder(&geocoder.database.Geocoder());
    panel->SetSalesFolder(&folder);
    // The recording map is attached to the model, which is where client positions are sent once a
    // row is selected.
    panel->Model().SetMap(&map);
    CClientStatsPage* page = panel->ClientsPage();
    const auto& listed = panel->Model().ListedClients();
    // Turns a client code into its row in the model's listed order; a code not listed gives
    // listed.size(), past the last row.
    auto rowOf = [&](const char* code) {
        const auto it = std::find(listed.begin(), listed.end(), Client(code));
        return static_cast<long>(it - listed.begin());
    };
    auto* name = Control<wxTextCtrl>(page, CClientStatsPage::kName);

    // Records each message and answers no to every question, so no dialog blocks the test.
    struct : CMessageSink {
        void ShowMessage(const std::string& text) override { said.push_back(text); }
        bool AskYesNo(const std::string&) override { return false; }
        std::vector<std::string> said;
    } messages;
    panel->SetMessageSink(&messages);
    // A located client: no message, the map on its position with its marker.
    page->List()->SetItemState(rowOf("C002"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tvtest::Pump(100);
    int status = 0;
    float x = 0, y = 0;
    // The expected position and level are read from the folder itself, not written as constants.
    const int level = folder.GetClientLocationOf(Client("C002"), status, x, y);
    EXPECT_EQ(map.moves, 1);
    EXPECT_EQ(map.x, x);
    EXPECT_EQ(map.y, y);
    EXPECT_EQ(map.markerKind, level - 4);
    EXPECT_EQ(name->GetValue(), "Garage Carnot");
    EXPECT_EQ(page->SelectedRow(), rowOf("C002"));
    EXPECT_TRUE(messages.said.empty());

    // A client off the map: the message box, and the map stays.
    page->List()->SetItemState(rowOf("DE01"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tvtest::Pump(200);
    ASSERT_EQ(messages.said.size(), 1u);
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with that line.
    EXPECT_EQ(messages.said[0].rfind("La position du client n'est pas connue.\n", 0), 0u);
    EXPECT_EQ(map.moves, 1);

    // Typing a name moves the selection without moving the map.
    name->SetValue("Garage");
    // Typing selects the matching row but leaves the map where it was; only the previous client's
    // marker is removed.
    EXPECT_EQ(page->SelectedRow(), rowOf("C002"));
    EXPECT_EQ(map.moves, 1);
    EXPECT_EQ(map.targetRemovals, 1) << "the marker of the client shown before";

    // A sale chosen on the sales page shows its client, once per row.
    const auto& sales = panel->Model().ListedSales();
    // The sale is found by client code in the model's listed sales, and its index there is its row
    // on the sales list.
    const auto sale = std::find_if(sales.begin(), sales.end(),
                                   [&](const SaleRecord* r) { return r->clientCode == Client("C002")->clientCode; });
    ASSERT_NE(sale, sales.end());
    CStatListCtrl* saleList = panel->SalesPage()->List();
    saleList->SetItemState(sale - sales.begin(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tvtest::Pump(100);
    // Choosing that sale moves the map a second time, to the same position as its client.
    EXPECT_EQ(map.moves, 2);
    EXPECT_EQ(map.x, x);
    EXPECT_EQ(map.y, y);

    // The map's "Ecrire un message à ce client" reaches the mail client.
    tvtest::FakeProgram mailClient("xdg-email");
    page->EmailClient(Client("C001"));
    const auto runs = mailClient.Runs();
    ASSERT_EQ(runs.size(), 1u);
    // The first launch's arguments must include C001's address.
    EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), "C001@exemple.invalid"), runs[0].end());
    EXPECT_TRUE(frame->IsEnabled()) << "enabled again once the mail is handed over";
    // A null client launches nothing, so the run count stays at 1.
    page->EmailClient(nullptr);
    EXPECT_EQ(mailClient.Runs().size(), 1u) << "no client, no mail";
    // The map and sink are detached before these locals go out of scope, since the panel lives on
    // until TearDown destroys the frame.
    panel->Model().SetMap(nullptr);
    panel->SetMessageSink(nullptr);
}

} // namespace
