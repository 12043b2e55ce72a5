// The Repérage panel in a window of its own: the stored page, the tabs, the
// sub-pages' place, Esc; and the criteria page's name field over the
// fixtures' sales folder, written by the page without running the name
// search and searched when the user types.
#include "panels/ui/reperage/ReperagePanel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "platform/settings/SettingsStore.h"
#include "shell/controls/SkinStatic.h"
#include "tests/panels/statistics/LocatedSalesFolder.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/RecordingSink.h"

namespace {

// Holds the panel in a frame of its own with settings in memory. The stored page is written before
// the panel is built, because the panel picks it up when it is created, as the first test shows.
struct PanelWindow {
    explicit PanelWindow(const char* storedPage = nullptr)
        : settings(std::make_shared<tvsettings::MemorySettingsStore>())
    {
        settings.SetKey(HKEY_CURRENT_USER, "Software\\Test\\Reperage");
        if (storedPage)
            settings.SetString("Settings", "RepPage", storedPage);
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(400, 700));
        panel = new CReperagePanel(frame, settings, &sink);
        frame->Show();
        tvtest::Pump();
    }
    ~PanelWindow()
    {
        // Destroy is deferred, so the pump lets the frame and its child panel go before the next
        // case.
        frame->Destroy();
        tvtest::Pump();
    }
    CRegistrySettings settings;
    tvtest::RecordingSink sink;
    wxFrame* frame = nullptr;
    CReperagePanel* panel = nullptr;
};

TEST(ReperagePanel, TheStoredPageOpensWithItsTabSelected)
{
    struct Case {
        const char* stored;
        int page;
    };
    // "1" opens page 1, while "7", "" and "0" all open page 0. The checks cover which tab button
    // is selected and which page is shown.
    for (const Case& c : {Case{"1", 1}, Case{"7", 0}, Case{"", 0}, Case{"0", 0}}) {
        PanelWindow w(c.stored);
        EXPECT_EQ(w.panel->CurrentPage(), c.page) << c.stored;
        EXPECT_EQ(w.panel->TabButton(c.page)->State().Selected(), true) << c.stored;
        EXPECT_EQ(w.panel->TabButton(1 - c.page)->State().Selected(), false) << c.stored;
        EXPECT_EQ(w.panel->Results()->IsShown(), c.page == 1) << c.stored;
        EXPECT_EQ(w.panel->Criteria()->IsShown(), c.page == 0) << c.stored;
    }
}

TEST(ReperagePanel, TabsPlaceEscAndTheNextStart)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    {
        PanelWindow w;
        // A press on the tab, as the toolkit delivers it.
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        // A point inside the tab button, sent to its handler as a real left press.
        press.SetPosition(wxPoint(5, 5));
        press.SetEventObject(w.panel->TabButton(1));
        w.panel->TabButton(1)->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(w.panel->CurrentPage(), 1);
        // An out-of-range page falls back to page 0, the criteria page.
        w.panel->SelectPage(5);
        EXPECT_EQ(w.panel->CurrentPage(), 0);
        EXPECT_TRUE(w.panel->Criteria()->IsShown());

        w.panel->SetSize(300, 500);
        tvtest::Pump();
        // At 300 by 500 the criteria page sits 12 px in from each side (300 - 276 = 24) and 47 px
        // from the top, which leaves 40 px below it (500 - 47 - 413).
        EXPECT_EQ(w.panel->Criteria()->GetPosition(), wxPoint(12, 47));
        EXPECT_EQ(w.panel->Criteria()->GetSize(), wxSize(276, 413));

        w.panel->SelectPage(1);
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        // Esc raised inside the results page does not hide the panel.
        w.panel->Results()->GetEventHandler()->ProcessEvent(esc); // from inside the page
        EXPECT_TRUE(w.panel->IsShown()) << "Esc leaves the page where the side panel can show it";
        // This command on the results page brings back the criteria page.
        wxCommandEvent newSearch(wxEVT_MENU, 1232); // "Nouveau repérage"
        w.panel->Results()->GetEventHandler()->ProcessEvent(newSearch);
        EXPECT_EQ(w.panel->CurrentPage(), 0);
        w.panel->SelectPage(1);
        // The page shown last is stored when the panel goes.
        w.panel->Destroy();
        tvtest::Pump();
        EXPECT_EQ(w.settings.GetString("Settings", "RepPage", "?"), "1");
        w.panel = nullptr;
    }
}

// Opens the panel over the located sales folder. It gives the criteria page the geocoder and the
// panel the folder, unless the base setup was skipped or failed.
class ReperageNameField : public statstest::LocatedSalesFolder {
protected:
    void SetUp() override
    {
        LocatedSalesFolder::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        w = std::make_unique<PanelWindow>();
        page = w->panel->Criteria();
        page->SetGeocoder(&geocoder.database.Geocoder());
        w->panel->SetSalesFolder(&folder);
    }
    // Destroys the panel window before the folder fixture goes.
    void TearDown() override { w.reset(); }
    std::unique_ptr<PanelWindow> w;
    CReperageCriteriaPage* page = nullptr;
};

TEST_F(ReperageNameField, ThePagesOwnWritesDoNotRunTheNameSearch)
{
    SalesClientRecord* carnot = Client("C002");
    // SetCentre and SelectCentreClient written by the page put the client's name in the field and
    // keep that client as the centre, without running the name search.
    page->SetCentre(carnot, 0, 0);
    page->SelectCentreClient(carnot);
    EXPECT_EQ(page->NameField()->GetValue(), "Garage Carnot");
    EXPECT_EQ(page->Model().CentreClient(), carnot);

    // The map's "Repérage sur ce point": the field is emptied by the page.
    page->SetCentre(nullptr, 5.03f, 47.33f);
    // A null client empties the field and leaves a point centre whose label is the formatted
    // coordinates, not the folder's first client.
    page->SelectCentreClient(nullptr);
    EXPECT_EQ(page->NameField()->GetValue(), "");
    EXPECT_EQ(page->Model().CentreClient(), nullptr) << "not the folder's first client";
    EXPECT_TRUE(page->Model().PointCentre());
    EXPECT_EQ(page->CentreLabel()->State().Text(), "E 5.03000 - N 47.33000");

    // What the user types is searched.
    page->NameField()->SetValue("libr");
    EXPECT_EQ(page->Model().CentreClient(), Client("C001"));
    EXPECT_EQ(page->CentreLabel()->State().Text(), "Librairie Libert\xE9");
    EXPECT_EQ(page->NameField()->GetValue(), "libr") << "the field keeps the typing";
}

TEST_F(ReperageNameField, ASetWhoseRecordsWereReloadedLeavesTheResultsPage)
{
    page->SetCentre(Client("C002"), 0, 0);
    page->RadiusField()->SetValue("30");
    // A 30 radius around C002 fills the results and switches to the results page, and a second
    // check finds nothing stale.
    page->OnCalculate();
    ASSERT_NE(w->panel->Results()->Shown(), nullptr);
    EXPECT_EQ(w->panel->CurrentPage(), CReperagePanel::kResultsPage);
    EXPECT_FALSE(w->panel->DropStaleResults()) << "nothing changed";

    // The folder read again in place: the entries' clients are new records.
    bool aborted = false;
    // Opening the folder again replaces the records the entries point at, so the set is dropped
    // and the list is emptied.
    ASSERT_TRUE(folder.Open(dir.file("t").c_str(), "Essai", aborted));
    EXPECT_TRUE(w->panel->DropStaleResults());
    EXPECT_EQ(w->panel->Results()->Shown(), nullptr);
    EXPECT_EQ(w->panel->Results()->List()->GetItemCount(), 0);
}

} // namespace
