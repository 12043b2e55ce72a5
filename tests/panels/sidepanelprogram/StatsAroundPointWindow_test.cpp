// "Statistiques autour de ce point" in the running program under a window
// manager, by a hand through the X server: on the road map the command of
// the map's menu is greyed and its tip says why (a right click elsewhere
// while the menu is open opens it there); on a statistics map it opens
// a window that holds all its content and its title, and that Esc closes
// once the user has clicked in it or on its title bar.
#include <X11/keysym.h>

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "panels/ui/StatsAroundPointDialog.h"
#include "shell/controls/ControlSupport.h"
#include "shell/viewcore/MapContextMenu.h"
#include "tests/panels/sidepanelprogram/SidePanelProgram.h"
#include "tests/support/DesktopInput.h"

namespace {

using tvtest::Pump;

constexpr int kRoadFormat = 0;
constexpr int kStatisticsAroundPointItem = 8; // of the map's context menu
constexpr int kStatisticsPage = 1;

class StatsAroundPointWindowTest : public sidepanel::SidePanelProgram {
protected:
    void SetUp() override
    {
        sidepanel::SidePanelProgram::SetUp();
        ASSERT_TRUE(input.Ready(&s_why)) << s_why;
    }
    CStatsAroundPointDialog* Dialog() const
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CStatsAroundPointDialog*>(w))
                return d;
        return nullptr;
    }
    void MoveTo(wxWindow* window, wxPoint at)
    {
        const wxPoint screen = window->ClientToScreen(at);
        input.MoveTo(screen.x, screen.y);
        Pump(150);
    }
    // The map's menu opened by the right button at the canvas' centre, then
    // the pointer on the item and the left button there.
    void ClickTheCommand()
    {
        MoveTo(canvas, wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        input.Click(3);
        Pump(300);
        COwnerDrawPopup* popup = view->ContextPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsShown()) << "no menu under the right button";
        const wxRect item = popup->ItemRect(kStatisticsAroundPointItem);
        MoveTo(popup, wxPoint(item.x + item.width / 2, item.y + item.height / 2));
        tip = popup->GetToolTipText();
        input.Click(1);
        Pump(300);
    }

    tvtest::DesktopInput input;
    wxString tip;
};

TEST_F(StatsAroundPointWindowTest, GreyedOnTheRoadMapElseAWindowThatFitsAndClosesWithEsc)
{
    view->SetFormat(kRoadFormat);
    Pump(100);
    // A right click elsewhere while the menu is open opens it there.
    MoveTo(canvas, wxPoint(200, 200));
    input.Click(3);
    Pump(300);
    ASSERT_NE(view->ContextPopup(), nullptr);
    ASSERT_TRUE(view->ContextPopup()->IsShown());
    const wxPoint first = view->ContextPopup()->GetScreenPosition();
    MoveTo(canvas, wxPoint(400, 300));
    input.Click(3);
    Pump(300);
    EXPECT_TRUE(view->ContextPopup()->IsShown());
    EXPECT_NE(view->ContextPopup()->GetScreenPosition(), first);
    MoveTo(canvas, wxPoint(10, 10));
    input.Click(1);
    Pump(300);
    ASSERT_FALSE(view->ContextPopup()->IsShown());

    ClickTheCommand();
    CStatsAroundPointDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown()) << "the command ran on a map without statistics";
    EXPECT_EQ(tvc::FromWx(tip), kStatisticsAroundOnRoadMapTip);
    // The greyed item leaves the menu open; a click beside it closes it.
    ASSERT_TRUE(view->ContextPopup()->IsShown());
    MoveTo(canvas, wxPoint(10, 10));
    input.Click(1);
    Pump(200);
    ASSERT_FALSE(view->ContextPopup()->IsShown());

    frame->ShowSidePage(kStatisticsPage);
    stats->SelectPage(0);
    view->SetFormat(sidepanel::kDepartementsFormat);
    Pump(200);
    ClickTheCommand();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_TRUE(tip.empty()) << tvc::FromWx(tip);

    // Every control within the window, at its best size at least.
    const wxSize client = dialog->GetClientSize();
    for (int id : {CStatsAroundPointDialog::kRadiusLabel, CStatsAroundPointDialog::kRadius,
                   CStatsAroundPointDialog::kSpin, CStatsAroundPointDialog::kValueLabel,
                   CStatsAroundPointDialog::kValue}) {
        SCOPED_TRACE(id);
        wxWindow* control = dialog->FindWindow(id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->IsEnabled()) << "a statistic is shown";
        const wxRect r = control->GetRect();
        EXPECT_TRUE(wxRect(client).Contains(r)) << "cut by the window's edge";
        EXPECT_GE(r.width, control->GetBestSize().x);
        EXPECT_GE(r.height, control->GetBestSize().y);
    }
    // The title in the window manager's bold type, with its icon and close
    // box beside it.
    int width = 0, height = 0;
    const wxFont bold = dialog->GetFont().Bold();
    dialog->GetTextExtent(dialog->GetTitle(), &width, &height, nullptr, nullptr, &bold);
    EXPECT_GE(dialog->GetSize().x, width + 60) << "the title is cut";

    // A click in the window, then Esc.
    wxWindow* radius = dialog->FindWindow(CStatsAroundPointDialog::kRadius);
    MoveTo(radius, wxPoint(radius->GetClientSize().x / 2, radius->GetClientSize().y / 2));
    input.Click(1);
    Pump(200);
    input.Press(XK_Escape);
    Pump(200);
    EXPECT_FALSE(dialog->IsShown()) << "Esc did not close the window";

    // Opened again and activated by its title bar, then Esc.
    ClickTheCommand();
    ASSERT_TRUE(dialog->IsShown());
    const Window window = input.WindowOfProcess(getpid(), tvc::FromWx(dialog->GetTitle()));
    int x = 0, y = 0;
    ASSERT_TRUE(window && input.FrameCorner(window, &x, &y));
    input.MoveTo(x + dialog->GetSize().x / 2, y + 8);
    Pump(100);
    input.Click(1);
    Pump(300);
    input.Press(XK_Escape);
    Pump(200);
    EXPECT_FALSE(dialog->IsShown()) << "Esc did not close the window activated by its title";
}

} // namespace
