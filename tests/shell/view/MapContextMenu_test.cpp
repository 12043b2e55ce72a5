// The map's context menu in the running program on a generated street map
// (geographic, 1 m per pixel): its items' states, a route step on the
// numbered street and away from any road, and a Repérage at the cursor.
#include <gtest/gtest.h>

#include <wx/glcanvas.h>

#include "shell/controls/OwnerDrawPopup.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "tests/shell/viewmap/StreetMap.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

// Keeps every message the program shows, in order, so a case can check what was said or that
// nothing was; SetUp empties it before each case.
struct RecordingSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

// Positions of items in the popup, as passed to its Choose below.
constexpr int kRouteStepItem = 3;
constexpr int kReperageItem = 1;

class MapContextMenuTest : public ::testing::Test {
protected:
    // Set up once for the suite: the stored view places the street map near longitude 2.35,
    // latitude 48.85 on format 0, so the map positions used below fall inside the window.
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        streetmap::UseStreetMap(s_dir->str(), "\"Position2D\"=\"0,WGS84,1.0000,+2.350000,+48.850000\"\n"
                                              "\"Format2D\"=\"0\"\n");
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        ASSERT_NE(canvas, nullptr);
        // Format 0 again for each case, since the statistics case switches to format 2.
        view->SetFormat(0);
        s_sink.said.clear();
    }

    // The window pixel (top-down) of a map position.
    wxPoint WindowPoint(float x, float y)
    {
        // MapToScreen gives a bottom-up y; the window counts from the top, so y becomes height - 1
        // - y, each coordinate rounded to the nearest pixel (a 600-pixel canvas turns wy 99.6 into
        // 600 - 1 - 100 = 499).
        float wx, wy;
        view->Engine().MapToScreen(x, y, wx, wy);
        return wxPoint(static_cast<int>(wx + 0.5f), canvas->GetClientSize().y - 1 - static_cast<int>(wy + 0.5f));
    }
    void Mouse(wxEventType type, wxPoint at)
    {
        wxMouseEvent e(type);
        e.SetEventObject(canvas);
        e.SetPosition(at);
        canvas->GetEventHandler()->ProcessEvent(e);
    }
    void RightClick(wxPoint at)
    {
        // The motion comes first so the view holds the cursor at the point before the button goes
        // down; the menu event then carries screen coordinates, hence ClientToScreen.
        Mouse(wxEVT_MOTION, at);
        Mouse(wxEVT_RIGHT_DOWN, at);
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
        menu.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(menu);
    }
    // Looks the command up in the context menu's first submenu and tests the MF_GRAYED bit of its
    // flags.
    bool Grayed(unsigned command) { return (view->ContextMenu()->GetSubMenu(0)->FindCommand(command)->flags & MF_GRAYED) != 0; }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline RecordingSink s_sink;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
};

TEST_F(MapContextMenuTest, RouteStepOnTheStreetTakesTheHouseNumberOfTheClickedSide)
{
    std::vector<RouteStepPlacement> steps;
    std::vector<const CMapCountry*> countries;
    // The hook receives each placed step with its road segment, so the case reads the side,
    // fraction, house number and country chosen.
    view->SetRouteStepHook([&](const RoadSegment& segment, const RouteStepPlacement& s) {
        steps.push_back(s);
        countries.push_back(segment.Country());
    });

    // Just south of the street's middle: the right-hand side, numbers 2 to 100.
    RightClick(WindowPoint(2.35f, streetmap::kStreetY - 0.00003f));
    ASSERT_NE(view->ContextPopup(), nullptr);
    EXPECT_TRUE(view->ContextPopup()->IsShown());
    // The message gives the reason 32860 is grayed: no contact lies under the cursor.
    EXPECT_TRUE(Grayed(32860)) << "no contact under the cursor";
    EXPECT_FALSE(Grayed(32838));
    EXPECT_FALSE(Grayed(32843));
    ASSERT_TRUE(view->ContextPopup()->Choose(kRouteStepItem));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].rightSide);
    // The click is at the street's middle longitude, so the step sits about halfway along the
    // segment.
    EXPECT_NEAR(steps[0].fraction, 0.5f, 0.02f);
    EXPECT_EQ(steps[0].houseNumber, 50); // 51 moved to the even side
    EXPECT_NE(countries[0], nullptr) << "the step's segment names its country (for its names and localities)";
    EXPECT_EQ(frame->SidePanel()->Current(), 3);
    EXPECT_TRUE(s_sink.said.empty());

    // 100 m north: no road within 10 pixels.
    RightClick(WindowPoint(2.35f, streetmap::kStreetY + 0.0009f));
    // Choose still succeeds away from a road, but no step is added and exactly one message is
    // shown.
    ASSERT_TRUE(view->ContextPopup()->Choose(kRouteStepItem));
    EXPECT_EQ(steps.size(), 1u);
    ASSERT_EQ(s_sink.said.size(), 1u);
    EXPECT_EQ(s_sink.said[0], "Pas de route affich\xE9" "e \xE0 cet endroit.");
}

TEST_F(MapContextMenuTest, StatisticsFormatsOfferNoRouteStep)
{
    std::vector<RouteStepPlacement> steps;
    view->SetRouteStepHook([&steps](const RoadSegment&, const RouteStepPlacement& s) { steps.push_back(s); });
    // Format 2 is a statistics format here: the route-step command is grayed and Choose refuses
    // its item.
    view->SetFormat(2);
    RightClick(WindowPoint(2.35f, streetmap::kStreetY - 0.00003f));
    EXPECT_TRUE(Grayed(32843));
    EXPECT_FALSE(view->ContextPopup()->Choose(kRouteStepItem));
    // Dismiss closes the popup still open after the refused choice; RunCommand then sends the
    // command without the menu.
    view->ContextPopup()->Dismiss();
    view->RunCommand(32843); // ignored as well when it comes another way
    EXPECT_TRUE(steps.empty());
}

TEST_F(MapContextMenuTest, ReperageTakesThePointUnderTheCursor)
{
    float hookX = 0, hookY = 0;
    view->SetReperageHook([&](float x, float y) {
        hookX = x;
        hookY = y;
    });
    // A point just east and north of the stored centre; the tolerance of 2e-5 degrees, about two
    // metres, covers WindowPoint's rounding to whole pixels.
    const wxPoint at = WindowPoint(2.3505f, 48.8502f);
    RightClick(at);
    ASSERT_TRUE(view->ContextPopup()->Choose(kReperageItem));
    EXPECT_NEAR(hookX, 2.3505f, 2e-5);
    EXPECT_NEAR(hookY, 48.8502f, 2e-5);
    // The Repérage opens side panel page 2, where a route step opens page 3.
    EXPECT_EQ(frame->SidePanel()->Current(), 2);
}

} // namespace
