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

#include <string>
#include <vector>

#include <wx/renderer.h>

#include "app/framecore/SidePanelPages.h"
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

class QuickPressesTest : public sidepanel::SidePanelProgram {
protected:
    static void SetUpTestSuite()
    {
        s_clicks = tvtest::WindowManager::Clicks::Straight;
        SidePanelProgram::SetUpTestSuite();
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
    f.Contacts({{"Martin", "m@example.fr", false, 6, 1234.5f}, {"Petit", "p@example.fr", false, 5, 1500}});
    CReperagePanel* reperage = side->Reperage();
    frame->ShowPage(kReperagePanelPage);
    reperage->SelectPage(1);
    reperage->Results()->ShowResults(&f.set, false);
    CReperageResultsList* list = reperage->Results()->List();
    ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen() && list->GetItemCount() == 2; }));
    Pump(300);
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

} // namespace
