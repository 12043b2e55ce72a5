// The hover bubble of the running program's map view over a generated street
// map: the lines of a street and its town, the stay-put rule, the timer that
// hides the bubble once the cursor has left the map, and the dialogs that
// hide it when they open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <wx/glcanvas.h>

#include <functional>

#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/TibravelView.h"
#include "tests/shell/viewmap/StreetMap.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/NativeDialogCanceller.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using tvtest::Pump;

struct QuietSink : CMessageSink {
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
};

class ViewHoverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        streetmap::UseStreetMap(s_dir->str());
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        view = s_app->MainFrame() ? s_app->MainFrame()->ActiveView() : nullptr;
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        ASSERT_NE(canvas, nullptr);
        // The street in the middle of the map at 1 m per pixel, on the map's
        // one format.
        view->SetFormat(0);
        view->Engine().SetScale(1);
        view->CenterOn(streetmap::kStreetX0 + 0.001f, streetmap::kStreetY);
        Pump(100);
    }

    // The canvas pixel (y downwards) of a map position.
    wxPoint PixelOf(float x, float y) const
    {
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        return {static_cast<int>(std::lround(wx)),
                canvas->GetClientSize().y - 1 - static_cast<int>(std::lround(wy))};
    }
    // The pointer moved there, as the user would.
    void MoveMouse(wxPoint p)
    {
        canvas->WarpPointer(p.x, p.y);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(p);
        move.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(move);
    }
    // The pointer kept at a point of the canvas's coordinates for two timer
    // periods (other tests on the display may move it meanwhile).
    void HoldPointerAt(wxPoint p)
    {
        for (int i = 0; i < 20; ++i) {
            canvas->WarpPointer(p.x, p.y);
            Pump(25);
        }
    }
    CMapTooltipDialog* Bubble() const { return view->Bubble(); }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
    static inline QuietSink s_sink;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
};

constexpr float kAlong = streetmap::kStreetX0 + 0.55f * (streetmap::kStreetX1 - streetmap::kStreetX0);

TEST_F(ViewHoverTest, StreetAndTownUnderTheCursor)
{
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    ASSERT_NE(Bubble(), nullptr);
    ASSERT_TRUE(Bubble()->IsShown());
    EXPECT_EQ(Bubble()->GetLines().Lines(), (Lines{"56, Rue de Rivoli", "75002 Paris 2e"}));
    EXPECT_EQ(Bubble()->GetBackground(), 0xFFFFFFu);
    // Above and to the right of the cursor, on the screen.
    const wxPoint cursor = canvas->ClientToScreen(PixelOf(kAlong, streetmap::kStreetY));
    EXPECT_EQ(Bubble()->GetScreenPosition().x, cursor.x + 25);

    // A button pressed on the map hides it; the view still takes the press.
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetPosition(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    press.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(Bubble()->IsShown());
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    ASSERT_TRUE(Bubble()->IsShown());

    // Nothing under the cursor: hidden.
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 40));
    EXPECT_FALSE(Bubble()->IsShown());
}

TEST_F(ViewHoverTest, UnchangedBubbleStaysPutUntilTheCursorMovesFar)
{
    // Along the avenue without house numbers the text stays the same.
    const wxPoint start = PixelOf(streetmap::kStreetX0 + 0.0005f, streetmap::kAvenueY) + wxPoint(0, 2);
    MoveMouse(start);
    ASSERT_TRUE(Bubble() && Bubble()->IsShown());
    EXPECT_EQ(Bubble()->GetLines().Lines(), (Lines{"Avenue de l'Op\xE9ra", "75002 Paris 2e"}));
    const wxPoint laidOut = Bubble()->GetScreenPosition();
    MoveMouse(start + wxPoint(10, 0));
    EXPECT_EQ(Bubble()->GetScreenPosition(), laidOut);
    MoveMouse(start + wxPoint(30, 0));
    EXPECT_EQ(Bubble()->GetScreenPosition(), laidOut + wxPoint(30, 0));
}

TEST_F(ViewHoverTest, TimerHidesTheBubbleOnceTheCursorLeavesTheMap)
{
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    ASSERT_TRUE(Bubble() && Bubble()->IsShown());
    // Over the bubble itself: it stays.
    const wxRect bubble = Bubble()->GetScreenRect();
    HoldPointerAt(canvas->ScreenToClient(bubble.GetPosition()) +
                  wxPoint(bubble.width / 2, bubble.height / 2));
    EXPECT_TRUE(Bubble()->IsShown());
    // Left of the map, over the side panel.
    HoldPointerAt(wxPoint(-30, 100));
    EXPECT_FALSE(Bubble()->IsShown());
}

// A popup stays above every managed window: a bubble left shown would cover
// the dialog (and, left where it was, stand far from the pointer once the
// dialog is gone). Each dialog is ended by the test once it has shown.
struct DialogCase {
    const char* name;
    std::function<void(CMainFrame&)> open;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class BubbleAndDialogTest : public ViewHoverTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(BubbleAndDialogTest, TheBubbleHidesWhenTheDialogOpens)
{
    const DialogCase& c = GetParam();
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    ASSERT_TRUE(Bubble() && Bubble()->IsShown());
    int seen = 0;
    bool shownOverDialog = false;
    auto inspect = [&] {
        ++seen;
        shownOverDialog = shownOverDialog || Bubble()->IsShown();
    };
    {
        tvtest::NativeDialogCanceller native(inspect);
        tvtest::ModalCloser ours([&](wxDialog&) { inspect(); });
        c.open(*s_app->MainFrame());
        Pump(100);
    }
    EXPECT_EQ(seen, 1) << "the dialog did not show";
    EXPECT_FALSE(shownOverDialog) << "the bubble stayed over the dialog";
    // Over the map again, the bubble comes back beside the pointer.
    MoveMouse(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    ASSERT_TRUE(Bubble()->IsShown());
    const wxPoint cursor = canvas->ClientToScreen(PixelOf(kAlong, streetmap::kStreetY) + wxPoint(0, 3));
    EXPECT_EQ(Bubble()->GetScreenPosition().x, cursor.x + 25);
}

void RunCommand(CMainFrame& frame, int command)
{
    wxCommandEvent e(wxEVT_MENU, WxIdOf(command));
    frame.GetEventHandler()->ProcessEvent(e);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, BubbleAndDialogTest,
    ::testing::Values(
        // The program's message box, as the help's failure shows it.
        DialogCase{"MessageBox",
                   [](CMainFrame&) { CWxMessageSink().ShowMessage("L'aide n'a pas pu \xEAtre affich\xE9" "e."); }},
        DialogCase{"PrintDialog", [](CMainFrame& frame) { RunCommand(frame, cmd::kPrint); }},
        DialogCase{"AboutBox", [](CMainFrame& frame) { RunCommand(frame, cmd::kAbout); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
