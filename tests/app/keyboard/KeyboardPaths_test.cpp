// A place search, a Repérage and a route made with the keyboard alone,
// through the X server, and the print preview closed with Esc: the page
// chosen from "Outils" takes the focus on its first field, Tab reaches the
// program's own buttons, Space and Return press them, Return in a field runs
// the page's default button, the menu key opens the map's menu at its
// centre, F6 goes from the map to the page.
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "app/framecore/SidePanelPages.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "routing/panel/RoutePanelModel.h"
#include "routing/ui/RoutePanel.h"
#include "shell/controls/SkinStatic.h"
#include "shell/pages/StreetSearchPage.h"
#include "shell/view/MapPrintout.h"
#include "tests/app/keyboard/KeyboardProgram.h"

namespace {

using tvtest::Pump;

class KeyboardPathsTest : public keystest::KeyboardProgram {
protected:
    // The contacts page shown at first (the menu must change it), the
    // places at the communes' level; the base of Dijon loaded. No company
    // lies under the map's centre.
    static void SetUpTestSuite()
    {
        StartProgram("\"AppPage\"=\"5\"\n\"RecPage\"=\"0\"\n\"RecNiv\"=\"2\"\n", true);
    }

    void SetUp() override
    {
        keystest::KeyboardProgram::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(frame->ContactBase(), nullptr) << "the base given at start was not loaded";
        // Every path starts from the map, as the program starts.
        view->GLCanvas()->SetFocus();
        Pump(200);
    }
};

TEST_F(KeyboardPathsTest, APlaceSearchFromTheOutilsMenu)
{
    CPlaceSearchPage* page = frame->SidePanel()->AddressSearch()->PlacePage();
    Key(XK_o, {XK_Alt_L}, 400);
    Key(XK_r, {}, 400); // "&Recherche d'adresse..."
    ASSERT_EQ(frame->SidePanel()->Current(), kAddressSearchPage);
    EXPECT_EQ(wxWindow::FindFocus(), page->BaseCombo()) << "the page's first field has no focus";
    // The "Base" list's second entry: France.
    Key(XK_Down, {}, 300);
    ASSERT_EQ(page->BaseCombo()->GetSelection(), 1);
    ASSERT_TRUE(TabTo(page->NameEdit()));
    ASSERT_TRUE(input.Type("marsannay"));
    Pump(300);
    ASSERT_GE(page->SelectedRow(), 0) << "the typed name found no place";
    EXPECT_EQ(page->Places().RowName(page->SelectedRow()).substr(0, 9), "Marsannay");
    const PlaceCentring expected = page->Places().CentringOf(page->SelectedRow());
    Key(XK_Return, {}, 400);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), expected.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), expected.y);
}

TEST_F(KeyboardPathsTest, AReperageAroundTheMapsCentre)
{
    CReperageCriteriaPage* criteria = frame->SidePanel()->Reperage()->Criteria();
    const float centreX = view->Engine().GetView().CenterX(), centreY = view->Engine().GetView().CenterY();
    // The map's menu from the keyboard, its first item that can be chosen:
    // "Repérage sur ce point et actions".
    KeysWhileRunning({{XK_Menu, 0}, {XK_Down, 600}, {XK_Return, 200}});
    ASSERT_EQ(frame->SidePanel()->Current(), kReperagePanelPage);
    ASSERT_TRUE(criteria->Model().CentreDefined()) << "the menu gave the page no centre";
    EXPECT_NEAR(criteria->Model().CentreX(), centreX, 1e-3);
    EXPECT_NEAR(criteria->Model().CentreY(), centreY, 1e-3);

    // F6 to the page's first field, the "Base" list: its second entry is
    // the contact base.
    Key(XK_F6, {}, 300);
    ASSERT_EQ(wxWindow::FindFocus(), criteria->FindWindow(CReperageCriteriaPage::kSourceListId))
        << "F6 did not reach the page";
    Key(XK_Down, {}, 300);
    ASSERT_EQ(criteria->Model().Selector(), 1);
    ASSERT_TRUE(TabTo(criteria->RadiusField())) << "Tab does not reach the radius";
    Key(XK_a, {XK_Control_L});
    ASSERT_TRUE(input.Type("20"));
    Key(XK_Return, {}, 800); // "Calculer"
    const ReperageResultSet* shown = frame->SidePanel()->Reperage()->Results()->Shown();
    ASSERT_NE(shown, nullptr) << "Return in the radius did not run \"Calculer\"";
    EXPECT_GT(shown->GetCount(), 0) << "centre " << criteria->Model().CentreX() << "," << criteria->Model().CentreY()
                                    << " radius " << criteria->RadiusField()->GetValue().ToStdString();
}

// The results list from the keyboard: letters typed go to the company whose
// name begins with them, Space ticks and unticks the row.
TEST_F(KeyboardPathsTest, TheResultsListFindsATypedNameAndTicksWithSpace)
{
    CReperagePanel* reperage = frame->SidePanel()->Reperage();
    CReperageCriteriaPage* criteria = reperage->Criteria();
    frame->OpenPage(kReperagePanelPage);
    criteria->Model().OnSourceChange(1);
    criteria->SetCentre(nullptr, view->Engine().GetView().CenterX(), view->Engine().GetView().CenterY());
    criteria->RadiusField()->SetValue("20");
    criteria->OnCalculate();
    Pump(300);
    const ReperageResultSet* shown = reperage->Results()->Shown();
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(shown->GetCount(), 8);
    reperage->SelectPage(CReperagePanel::kResultsPage);
    wxListCtrl* list = reperage->Results()->List();
    list->SetFocus();
    Pump(200);
    const auto selected = [&] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
    const auto nameOf = [&](long row) { return std::string(shown->GetAt(static_cast<int>(row))->GetName()); };

    ASSERT_TRUE(input.Type("societe 7"));
    Pump(300);
    ASSERT_GE(selected(), 0) << "typing selected no row";
    EXPECT_EQ(nameOf(selected()), "Soci\xE9t\xE9 7");
    const long row = selected();
    const bool before = shown->GetAt(static_cast<int>(row))->checked != 0;
    // Past the pause that ends a typed name, Space is the list's own.
    Pump(static_cast<int>(CTypeAhead::kResetMs) + 200);
    Key(XK_space, {}, 300);
    EXPECT_NE(shown->GetAt(static_cast<int>(row))->checked != 0, before) << "Space did not tick the row";
    EXPECT_EQ(list->IsItemChecked(row), !before);
    Key(XK_space, {}, 300);
    EXPECT_EQ(shown->GetAt(static_cast<int>(row))->checked != 0, before);
}

TEST_F(KeyboardPathsTest, ARouteFromTheOutilsMenu)
{
    CRoutePanel* route = frame->SidePanel()->Route();
    CStreetSearchPage* steps = route->StreetPage();
    Key(XK_o, {XK_Alt_L}, 400);
    Key(XK_i, {}, 400); // "Calcul d'&itinéraires..."
    ASSERT_EQ(frame->SidePanel()->Current(), kRoutePage);
    ASSERT_EQ(wxWindow::FindFocus(), steps->Edit(CStreetSearchPage::kNumberEditId))
        << "the page's first field has no focus";
    // Two steps on the rue de la Liberté, each searched with Return, its
    // street chosen in the list and added with "Ajouter".
    for (const char* number : {"3", "31"}) {
        ASSERT_TRUE(TabTo(steps->Edit(CStreetSearchPage::kNumberEditId), XK_Tab, {XK_Shift_L}));
        Key(XK_a, {XK_Control_L});
        ASSERT_TRUE(input.Type(number));
        Key(XK_Tab);
        Key(XK_a, {XK_Control_L});
        ASSERT_TRUE(input.Type("rue de la liberte"));
        Key(XK_Tab);
        Key(XK_a, {XK_Control_L});
        ASSERT_TRUE(input.Type("21000"));
        Key(XK_Tab);
        Key(XK_a, {XK_Control_L});
        ASSERT_TRUE(input.Type("dijon"));
        Key(XK_Return, {}, 600); // the exact search
        ASSERT_TRUE(WaitFor([&] { return steps->ResultList()->GetItemCount() > 0; })) << "nothing found";
        ASSERT_TRUE(TabTo(steps->ResultList())) << "Tab does not reach the streets found";
        Key(XK_Down);
        Key(XK_Up);
        ASSERT_TRUE(TabTo(route->Button(CRoutePanel::kAddId))) << "Tab does not reach \"Ajouter\"";
        Key(XK_space, {}, 400);
    }
    ASSERT_EQ(route->Model().PointCount(), 2);
    ASSERT_TRUE(TabTo(route->Button(CRoutePanel::kComputeId))) << "Tab does not reach \"Calculer\"";
    Key(XK_space, {}, 400);
    EXPECT_TRUE(WaitFor([&] { return route->Model().RouteComputed(); }, 10000)) << "no route was computed";
}

TEST_F(KeyboardPathsTest, EscClosesThePrintPreview)
{
    const auto preview = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<CMapPreviewFrame*>(w) && w->IsShown() && !w->IsBeingDeleted())
                return true;
        return false;
    };
    Key(XK_f, {XK_Alt_L}, 400);
    Key(XK_v, {}, 400); // "Aperçu a&vant impression"
    ASSERT_TRUE(WaitFor(preview)) << "no preview";
    Pump(500);
    Key(XK_Escape, {}, 300);
    EXPECT_TRUE(WaitFor([&] { return !preview(); })) << "Esc left the preview open";
}

} // namespace
