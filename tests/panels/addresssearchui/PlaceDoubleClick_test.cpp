// The "Localités" list of the running program on the demo map, under a
// window manager: a double click made by a hand through the X server on a
// commune further down the list opens that commune, not the one that the
// first click's rewriting of the name field would scroll under the pointer.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "shell/controls/ControlSupport.h"
#include "tests/panels/addresssearchui/DemoMapApp.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"

namespace {

using tvtest::Pump;

class PlaceDoubleClickTest : public tvtest::AddressPanelTest {
protected:
    static void SetUpTestSuite()
    {
        s_wm = new tvtest::WindowManager;
        s_wmStarted = s_wm->Start(&s_why);
        // The places sub-page at the communes' level.
        s_run.Start("\"RecNiv\"=\"2\"\n\"RecPage\"=\"5\"\n\"AppPage\"=\"0\"\n");
    }
    static void TearDownTestSuite()
    {
        tvtest::AddressPanelTest::TearDownTestSuite();
        delete s_wm;
    }
    void SetUp() override
    {
        tvtest::AddressPanelTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(s_wmStarted) << s_why;
        ASSERT_TRUE(input.Ready(&s_why)) << s_why;
        page = panel->PlacePage();
        ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
    }

    static inline tvtest::WindowManager* s_wm = nullptr;
    static inline bool s_wmStarted = false;
    static inline std::string s_why;
    tvtest::DesktopInput input;
    CPlaceSearchPage* page = nullptr;
};

TEST_F(PlaceDoubleClickTest, ADoubleClickOpensTheRowItWasMadeOn)
{
    ASSERT_EQ(panel->CurrentPage(), CAddressSearchPanel::kPlacesPage);
    ASSERT_GT(page->BaseCombo()->GetCount(), 0u) << "the address database has no country";
    page->SelectBase(0);
    wxListCtrl* list = page->List();
    ASSERT_GT(list->GetItemCount(), 1000);
    // Typing brings the first "Nanteau" near the top; the row double-clicked
    // lies a few rows below it, where the first click's name would scroll.
    page->NameEdit()->SetValue("Nanteau");
    Pump(200);
    ASSERT_GE(page->SelectedRow(), 0);
    ASSERT_GE(list->GetCountPerPage(), 6) << "the list shows too few rows";
    const int target = page->SelectedRow() + 3;
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(target, rect));
    // The rectangle is in the list's pixels; its rows are found in those of
    // the window under its header.
    const wxPoint at = list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    const auto rowAt = [&] {
        int flags = 0;
        wxWindow* rows = wxFindWindowAtPoint(at);
        return rows && rows->GetParent() == list ? list->HitTest(rows->ScreenToClient(at), flags) : -1;
    };
    ASSERT_EQ(rowAt(), target) << "the row is not on the screen";
    const PlaceCentring expected = page->Places().CentringOf(target);
    ASSERT_TRUE(expected.moves) << page->Places().RowName(target);
    view->CenterOn(0, 0);

    input.MoveTo(at.x, at.y);
    Pump(100);
    input.Click(1);
    Pump(80);
    input.Click(1);
    Pump(300);

    EXPECT_EQ(page->SelectedRow(), target) << page->Places().RowName(page->SelectedRow());
    EXPECT_EQ(list->GetItemState(target, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(rowAt(), target) << "the list scrolled under the pointer";
    EXPECT_EQ(tvc::FromWx(page->NameEdit()->GetValue()), page->Places().RowName(target));
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), expected.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), expected.y);
}

} // namespace
