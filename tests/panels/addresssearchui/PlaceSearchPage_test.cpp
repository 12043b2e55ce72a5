// The place search page of the running program on the demo map of France:
// typing the start of a commune's name selects the first commune so named
// and Enter centres the map on it with the target marker; the sub-page and
// the level are kept for the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <wx/choice.h>
#include <wx/glcanvas.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/TextHelpers.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/controls/ControlSupport.h"
#include "shell/view/TibravelView.h"
#include "tests/panels/addresssearchui/DemoMapApp.h"

namespace {

// The level index that SelectLevel takes to list communes; the agglomération test uses 3 and then
// comes back to this one.
constexpr int kCommuneLevel = 2;

class PlaceSearchPageTest : public tvtest::AddressPanelTest {
protected:
    // The stored settings start the program with a level of 7 and sub-page 5; the first test
    // checks that these out-of-range values still open the places sub-page, keep the level as
    // stored and leave the list empty.
    static void SetUpTestSuite() { s_run.Start("\"RecNiv\"=\"7\"\n\"RecPage\"=\"5\"\n\"AppPage\"=\"0\"\n"); }
    void SetUp() override
    {
        tvtest::AddressPanelTest::SetUp();
        // When the base fixture is not ready, page stays null.
        if (Ready())
            page = panel->PlacePage();
    }

    CPlaceSearchPage* page = nullptr;
};

TEST_F(PlaceSearchPageTest, StoredValuesOutsideTheirRangesShowThePlacesWithoutColumns)
{
    EXPECT_EQ(panel->CurrentPage(), CAddressSearchPanel::kPlacesPage);
    EXPECT_TRUE(panel->SubPage(CAddressSearchPanel::kPlacesPage)->IsShown());
    EXPECT_EQ(page->Places().Level(), 7);
    // The out-of-range level builds no columns and no rows, so the list stays empty rather than
    // showing some other level's data.
    EXPECT_EQ(page->List()->GetColumnCount(), 0);
    EXPECT_EQ(page->List()->GetItemCount(), 0);
}

TEST_F(PlaceSearchPageTest, TypingSelectsTheFirstCommuneSoNamedAndEnterCentresOnIt)
{
    ASSERT_GT(page->BaseCombo()->GetCount(), 0u) << "the address database has no country";
    page->SelectBase(0);
    page->SelectLevel(kCommuneLevel);
    ASSERT_EQ(page->List()->GetColumnCount(), 4);
    ASSERT_GT(page->List()->GetItemCount(), 1000);
    // The selection is read right after SetValue, with no Pump, so the page must select the
    // matching row while it handles the text-change event itself.
    page->NameEdit()->SetValue("saint-e");
    const int row = page->SelectedRow();
    ASSERT_GE(row, 0);
    const std::string name = page->Places().RowName(row);
    // Only the first 7 characters are compared, the length of "saint-e", with case folded, so a
    // row such as "Saint-Étienne" matches.
    EXPECT_EQ(CompareFoldedN("saint-e", name.c_str(), 7), 0) << name;
    // The row must not be the first one, so that the row above it exists and can be checked.
    ASSERT_GT(row, 0);
    // The row above must not match, which shows that the selected row is the first commune so
    // named and not just any match.
    EXPECT_NE(CompareFoldedN("saint-e", page->Places().RowName(row - 1).c_str(), 7), 0);
    EXPECT_EQ(page->List()->GetItemState(row, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    float x = 0, y = 0;
    // The row's own map point is read before OK, so the centre can later be compared with it on
    // the screen.
    ASSERT_TRUE(page->Places().PlacePoint(row, x, y));
    page->OnOK();
    tvtest::Pump(200);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    wxGLCanvas* canvas = view->GLCanvas();
    const wxSize size = canvas->GetClientSize();
    float wx = 0, wy = 0;
    view->Engine().MapToScreen(x, y, wx, wy);
    // MapToScreen turns the row's map point into canvas pixels; after OnOK it must lie within 2
    // pixels of the canvas centre on each axis.
    EXPECT_NEAR(wx, size.x / 2.0f, 2.0f);
    EXPECT_NEAR(wy, size.y / 2.0f, 2.0f);
}

// A double click on an agglomération with no point of its own moves the map
// to its commune, marks it, and the status line says why.
TEST_F(PlaceSearchPageTest, ADoubleClickOnAnAgglomerationMovesTheMapAndSaysWhere)
{
    ASSERT_GT(page->BaseCombo()->GetCount(), 0u) << "the address database has no country";
    page->SelectBase(0);
    page->SelectLevel(3);
    page->NameEdit()->SetValue("Corny");
    const int row = page->SelectedRow();
    ASSERT_GE(row, 0);
    ASSERT_EQ(page->Places().RowName(row), "Corny");
    // The map is moved away first, so the centre check below cannot pass just because the map
    // already sat on the place.
    view->CenterOn(0, 0);
    // The activation event is sent straight to the list's handler, with m_itemIndex set to the
    // row, so no mouse input is needed.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, page->List()->GetId());
    activated.m_itemIndex = row;
    page->List()->GetEventHandler()->ProcessEvent(activated);
    tvtest::Pump(200);
    // CentringOf gives the point the page moves to for this row; moves must be true, or the centre
    // checks below would prove nothing.
    const PlaceCentring expected = page->Places().CentringOf(row);
    ASSERT_TRUE(expected.moves);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), expected.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), expected.y);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    const std::string said = tvc::FromWx(frame->GetStatusBar()->GetStatusText(0));
    EXPECT_NE(said.find("Corny"), std::string::npos) << said;
    // The status text must also hold the row's column-1 text after "sa commune, ", so the note
    // names where the map went.
    EXPECT_NE(said.find("sa commune, " + page->Places().CellText(row, 1)), std::string::npos) << said;

    // A commune with its own point clears the note.
    page->SelectLevel(kCommuneLevel);
    page->NameEdit()->SetValue("Metz");
    page->OnOK();
    // OK on a commune that has its own point must empty the status line that the agglomération
    // left.
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).empty());
}

TEST_F(PlaceSearchPageTest, TabButtonsSwitchTheSubPage)
{
    panel->SelectPage(CAddressSearchPanel::kAddressesPage);
    EXPECT_TRUE(panel->SubPage(CAddressSearchPanel::kAddressesPage)->IsShown());
    EXPECT_FALSE(panel->SubPage(CAddressSearchPanel::kPlacesPage)->IsShown());
    // An index outside the tabs falls back to the places sub-page and shows it.
    panel->SelectPage(-1);
    EXPECT_EQ(panel->CurrentPage(), CAddressSearchPanel::kPlacesPage);
    EXPECT_TRUE(panel->SubPage(CAddressSearchPanel::kPlacesPage)->IsShown());
}

} // namespace
