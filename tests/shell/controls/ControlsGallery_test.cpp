/*
 * Drives the controls of a CControlsGallery dialog and checks what they send and what they paint.
 * The GalleryTest fixture creates, shows and initialises a fresh dialog for each test, then
 * destroys it afterwards, pumping events at both ends. Most tests feed synthetic mouse and key
 * events straight to a control's event handler, then read the dialog's recorded commands and
 * notices. Pixel checks call a control's own Paint into a white bitmap. One test instead moves the
 * real pointer through the X server.
 */
#include "shell/controls/ControlsGallery.h"

#include <memory>

#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/GroupCheckListCtrl.h"
#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/SkinStatic.h"
#include "tests/shell/controls/GuiTestApp.h"

using tvc::Rgb;

namespace {

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = new CControlsGallery(nullptr);
        dlg->Show();
        dlg->InitDialog();
        // Runs the events queued by showing and initialising, so layout and the first paints are
        // done before a test looks at the controls.
        tvtest::Pump();
    }
    void TearDown() override
    {
        dlg->Destroy();
        // Destroy only schedules the deletion; pumping lets it happen before the next test creates
        // its dialog.
        tvtest::Pump(2);
    }

    // Delivers the event synchronously, bypassing the windowing system. m_leftDown is set only on
    // a press, so a control that checks the button state sees it held during the press and
    // released on motion or release.
    static void Mouse(wxWindow* w, wxEventType type, int x, int y)
    {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(w);
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        w->GetEventHandler()->ProcessEvent(e);
    }

    // The control's own paint, into a bitmap of its size.
    template <class Control>
    static wxImage Render(Control* c)
    {
        // Pixels the control does not paint stay white from the cleared background.
        const wxSize s = c->GetClientSize();
        wxBitmap bmp(s.x, s.y, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            c->Paint(dc);
        }
        return bmp.ConvertToImage();
    }

    static Rgb Pixel(const wxImage& img, int x, int y)
    {
        return Rgb(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
    }

    CControlsGallery* dlg = nullptr;
};

} // namespace

TEST_F(GalleryTest, ClickOnSkinnedButtonSendsItsCommand)
{
    CSkinStatic* ok = dlg->OkButton();
    // Motion sets hover and the press sets pressed; the release inside the button then sends
    // exactly one ID_GALLERY_OK command.
    Mouse(ok, wxEVT_MOTION, 10, 8);
    EXPECT_TRUE(ok->State().Hover());
    Mouse(ok, wxEVT_LEFT_DOWN, 10, 8);
    EXPECT_TRUE(ok->State().Pressed());
    Mouse(ok, wxEVT_LEFT_UP, 10, 8);
    ASSERT_EQ(dlg->commands.size(), 1u);
    EXPECT_EQ(dlg->commands[0], CControlsGallery::ID_GALLERY_OK);

    // Press inside, release outside: nothing is sent.
    Mouse(ok, wxEVT_LEFT_DOWN, 10, 8);
    // The release comes 20 pixels beyond the right edge, so no command is sent and both pressed
    // and hover are cleared.
    Mouse(ok, wxEVT_LEFT_UP, ok->GetSize().x + 20, 8);
    EXPECT_EQ(dlg->commands.size(), 1u);
    EXPECT_FALSE(ok->State().Pressed() || ok->State().Hover());
    // The leftmost column does nothing.
    Mouse(ok, wxEVT_LEFT_DOWN, 0, 8);
    EXPECT_FALSE(ok->State().Pressed());
}

TEST_F(GalleryTest, RealPointerClickReachesTheButton)
{
    // GUI tests share one X server and may run side by side: another test's
    // window can cover ours for a moment, so the click is tried a few times
    // at different places of the screen.
    CSkinStatic* ok = dlg->OkButton();
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < 5 && dlg->commands.empty(); ++attempt) {
        // Each process and attempt gets a different place on screen. For a process id of 100,
        // attempt 0 puts the dialog at (40 + 3700 % 700, 40 + 5300 % 500) = (240, 340).
        dlg->Move(40 + (getpid() * 37 + attempt * 211) % 700, 40 + (getpid() * 53 + attempt * 157) % 500);
        dlg->Raise();
        tvtest::Pump();
        const wxPoint centre = ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
        sim.MouseMove(centre);
        tvtest::Pump();
        sim.MouseClick();
        // Up to 20 rounds of Pump(2), each sleeping at least 10 ms, wait about 200 ms for the
        // click before the next attempt.
        for (int i = 0; i < 20 && dlg->commands.empty(); ++i)
            tvtest::Pump(2);
    }
    ASSERT_EQ(dlg->commands.size(), 1u) << "the X server's test extension delivered no click";
    EXPECT_EQ(dlg->commands[0], CControlsGallery::ID_GALLERY_OK);
}

TEST_F(GalleryTest, StaticClicksOfTabsAndCheckTitle)
{
    // A press alone selects the tab, deselects the other one and reports STN_CLICKED as a notice.
    Mouse(dlg->Tab(1), wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_TRUE(dlg->Tab(1)->State().Selected());
    EXPECT_FALSE(dlg->Tab(0)->State().Selected());
    EXPECT_TRUE(dlg->commands.empty()); // tabs send no command of their own
    ASSERT_EQ(dlg->notices.size(), 1u);
    EXPECT_EQ(dlg->notices[0], STN_CLICKED);

    ASSERT_TRUE(dlg->showAll);
    // Each press on the check title toggles showAll. Pixel (5, 11) of its own paint is white
    // without the check mark and black with it.
    Mouse(dlg->CheckTitle(), wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_FALSE(dlg->showAll);
    wxImage img = Render(dlg->CheckTitle());
    EXPECT_EQ(Pixel(img, 5, 11), tvc::kWhite); // no check mark any more
    Mouse(dlg->CheckTitle(), wxEVT_LEFT_DOWN, 5, 5);
    img = Render(dlg->CheckTitle());
    EXPECT_EQ(Pixel(img, 5, 11), tvc::kBlack);
}

// A tab selected or left paints nothing at once, neither itself nor the
// window under it (whose other waiting parts an immediate repaint painted
// too): its look comes with the window's next paint.
TEST_F(GalleryTest, ATabsNewLookIsPaintedWithTheWindowsNextPaint)
{
    // Counts paints. Each handler calls Skip so the normal painting still runs.
    int tabPaints[2] = {}, windowPaints = 0;
    for (int i = 0; i < 2; ++i)
        dlg->Tab(i)->Bind(wxEVT_PAINT, [&tabPaints, i](wxPaintEvent& e) {
            ++tabPaints[i];
            e.Skip();
        });
    dlg->Bind(wxEVT_PAINT, [&windowPaints](wxPaintEvent& e) {
        ++windowPaints;
        e.Skip();
    });
    struct Step {
        const char* name;
        int selected; // the tab selected, the other left
    };
    const Step steps[] = {{"the second tab", 1}, {"the first again", 0}, {"the second again", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Lets paints left over from setup or the previous step finish before the counters are
        // reset.
        tvtest::Pump(2);
        tabPaints[0] = tabPaints[1] = windowPaints = 0;
        dlg->Tab(step.selected)->SetSelected(true);
        dlg->Tab(1 - step.selected)->SetSelected(false);
        // Right after SetSelected, before any event is pumped, no paint may have reached either
        // tab or the dialog.
        EXPECT_EQ(tabPaints[0] + tabPaints[1], 0) << "painted at once";
        EXPECT_EQ(windowPaints, 0) << "the window painted at once";
        // The window's next paint, however busy the machine (up to 5 s).
        for (int round = 0; round < 1000 && (tabPaints[0] == 0 || tabPaints[1] == 0); ++round)
            tvtest::Pump(1);
        EXPECT_GE(tabPaints[step.selected], 1) << "not painted with the next paint";
        EXPECT_GE(tabPaints[1 - step.selected], 1) << "not painted with the next paint";
        EXPECT_TRUE(dlg->Tab(step.selected)->State().Selected());
        EXPECT_FALSE(dlg->Tab(1 - step.selected)->State().Selected());
    }
}

TEST_F(GalleryTest, ResizeMovesAnchoredControls)
{
    const wxSize start = dlg->GetSize();
    const wxRect ok = dlg->FindWindow(CControlsGallery::IDC_OK)->GetRect();
    const wxRect list = dlg->FindWindow(CControlsGallery::IDC_CHECKLIST)->GetRect();
    const wxRect tree = dlg->FindWindow(CControlsGallery::IDC_TREE)->GetRect();
    const wxRect rounded = dlg->FindWindow(CControlsGallery::IDC_ROUNDED)->GetRect();
    const wxRect grip = dlg->SizeGrip()->GetRect();

    // After growing by 100 × 60, OK moves with the lower right corner and keeps its size. The
    // check list grows by both amounts, the tree grows only in height, and the size grip follows
    // the corner.
    dlg->SetSize(start.x + 100, start.y + 60);
    tvtest::Pump();
    ASSERT_EQ(dlg->GetSize(), wxSize(start.x + 100, start.y + 60));
    EXPECT_EQ(dlg->FindWindow(CControlsGallery::IDC_OK)->GetPosition(), ok.GetPosition() + wxPoint(100, 60));
    EXPECT_EQ(dlg->FindWindow(CControlsGallery::IDC_OK)->GetSize(), ok.GetSize());
    EXPECT_EQ(dlg->FindWindow(CControlsGallery::IDC_CHECKLIST)->GetSize(), list.GetSize() + wxSize(100, 60));
    EXPECT_EQ(dlg->FindWindow(CControlsGallery::IDC_TREE)->GetRect(),
              wxRect(tree.x, tree.y, tree.width, tree.height + 60));
    // The rounded control keeps its left edge at the same fraction of the width, since ratio /
    // (ratio + 1) equals rounded.x / start.x. For example, a 400-wide dialog with rounded.x = 100
    // gives ratio 1/3, and at width 500 expectX = 500 × 0.25 = 125.
    const double ratio = double(rounded.x) / (start.x - rounded.x);
    const int expectX = static_cast<int>((start.x + 100) * ratio / (ratio + 1));
    EXPECT_EQ(dlg->FindWindow(CControlsGallery::IDC_ROUNDED)->GetRect(),
              wxRect(expectX, rounded.y, rounded.width, rounded.height));
    EXPECT_EQ(dlg->SizeGrip()->GetPosition(), grip.GetPosition() + wxPoint(100, 60));

    // The minimum size is the size at initialisation.
    EXPECT_EQ(dlg->GetMinSize(), start);
    // Shrinking below the size at initialisation is refused, so both dimensions stay at least the
    // start size.
    dlg->SetSize(start.x - 50, start.y - 50);
    tvtest::Pump();
    EXPECT_GE(dlg->GetSize().x, start.x);
    EXPECT_GE(dlg->GetSize().y, start.y);
}

TEST_F(GalleryTest, PaintedButtonAndProgressPixels)
{
    CSkinStatic* ok = dlg->OkButton();
    // The button's face colour. Rows 0 and 2, and a pixel three columns in on the middle row, each
    // carry a different tint of it.
    const Rgb face(240, 130, 0);
    wxImage img = Render(ok);
    const int h = img.GetHeight() / 2;
    EXPECT_EQ(Pixel(img, 5, 0), tvc::Tint(face, 0.45f));
    EXPECT_EQ(Pixel(img, 5, 2), tvc::Tint(face, 0.85f));
    EXPECT_EQ(Pixel(img, 3, h), tvc::Tint(face, 0.10f));
    // The corner shows the dialog's background.
    EXPECT_EQ(Pixel(img, 0, 0), tvc::FromWxColour(dlg->GetBackgroundColour()));
    // Disabled: grey face.
    ok->Enable(false);
    img = Render(ok);
    EXPECT_EQ(Pixel(img, 5, 2), tvc::Tint(Rgb(128, 128, 128), 0.85f));
    ok->Enable(true);

    // The shaded bar: a third done, in the hover colour.
    CSkinStatic* bar = dlg->Progress();
    img = Render(bar);
    const int W = img.GetWidth(), H = img.GetHeight();
    // Column where the done third ends, measured inside a two-pixel border; for W = 124, P = 40.
    // The sample at x = 2 lies in the done part, and the one at P + 3 lies past its end.
    const int P = static_cast<int>((W - 4) * (1.0f / 3.0f));
    EXPECT_EQ(Pixel(img, 2, H - 3), tvc::Tint(Rgb(240, 130, 0), 0.18f));
    EXPECT_EQ(Pixel(img, P + 3, H - 3), tvc::Tint(Rgb(90, 90, 200), 0.18f));
    // The white text is drawn about the middle (antialiased: near white).
    auto whiteAt = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 2; y < H - 2; ++y) {
                const Rgb c = Pixel(img, x, y);
                if (c.r >= 240 && c.g >= 240 && c.b >= 240)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(whiteAt(W / 2 - 30, W / 2 + 30));
    EXPECT_FALSE(whiteAt(2, 20));
}

TEST_F(GalleryTest, EditReportsEnterOnce)
{
    // Sends a key-up with the given code straight to the edit control's handler.
    auto key = [&](int code) {
        wxKeyEvent e(wxEVT_KEY_UP);
        e.m_keyCode = code;
        e.SetEventObject(dlg->Edit());
        dlg->Edit()->GetEventHandler()->ProcessEvent(e);
    };
    key('A');
    EXPECT_TRUE(dlg->notices.empty());
    // Only Return produces WM_EDIT_ENTER, and the notice is recorded before ProcessEvent returns.
    key(WXK_RETURN);
    ASSERT_EQ(dlg->notices.size(), 1u); // synchronous
    EXPECT_EQ(dlg->notices[0], WM_EDIT_ENTER);
}

TEST_F(GalleryTest, TreeClickIsPostedAfterTheRelease)
{
    // Two releases give two WM_TREE_CLICK notices, but only once the queue is pumped.
    Mouse(dlg->Tree(), wxEVT_LEFT_UP, 10, 5);
    Mouse(dlg->Tree(), wxEVT_LEFT_UP, 10, 5);
    EXPECT_TRUE(dlg->notices.empty()); // posted, not sent
    tvtest::Pump();
    ASSERT_EQ(dlg->notices.size(), 2u);
    EXPECT_EQ(dlg->notices[0], WM_TREE_CLICK);
}

TEST_F(GalleryTest, HyperlinkOpensItsAddressOnlyFromTheLabel)
{
    std::vector<std::string> opened;
    auto saved = CHyperlinkStatic::s_openUrl;
    // The static hook is replaced so a click records the address instead of opening it. The saved
    // hook is put back at the end.
    CHyperlinkStatic::s_openUrl = [&](const std::string& url) { opened.push_back(url); };
    CHyperlinkStatic* link = dlg->Link();
    Render(link); // the first paint makes the underlined font
    Mouse(link, wxEVT_LEFT_DOWN, 2, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.example.org/");
    // A press near the right edge, past the label text, must open nothing.
    Mouse(link, wxEVT_LEFT_DOWN, link->GetSize().x - 1, 2); // right of "Site web"
    EXPECT_EQ(opened.size(), 1u);
    wxImage img = Render(link);
    bool blue = false;
    // Expects the label drawn in pure blue somewhere in its first 30 columns.
    for (int x = 0; x < 30 && !blue; ++x)
        for (int y = 0; y < img.GetHeight(); ++y)
            blue = blue || Pixel(img, x, y) == Rgb(0, 0, 255);
    EXPECT_TRUE(blue);
    CHyperlinkStatic::s_openUrl = saved;
}

TEST_F(GalleryTest, SwatchColourAndCancel)
{
    auto saved = CColorSwatch::s_chooseColour;
    CColorSwatch* sw = dlg->Swatch();
    EXPECT_EQ(Pixel(Render(sw), 3, 3), Rgb(0, 0, 128));
    // A chooser that returns false counts as a cancel, so m_color stays (0, 0, 128).
    CColorSwatch::s_chooseColour = [](Rgb&) { return false; };
    sw->PickColor();
    EXPECT_EQ(sw->m_color, Rgb(0, 0, 128));
    // A chooser that returns true with a colour makes the swatch paint that colour. Once disabled,
    // the swatch paints the system button face instead.
    CColorSwatch::s_chooseColour = [](Rgb& c) {
        c = Rgb(10, 200, 30);
        return true;
    };
    sw->PickColor();
    EXPECT_EQ(Pixel(Render(sw), 3, 3), Rgb(10, 200, 30));
    sw->Enable(false);
    EXPECT_EQ(Pixel(Render(sw), 3, 3), tvc::FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    CColorSwatch::s_chooseColour = saved;
}

TEST_F(GalleryTest, CheckListPaintsHeaderBandAndTogglesOnTheIcon)
{
    CGroupCheckListCtrl* list = dlg->CheckList();
    wxImage img = Render(list);
    // HeaderBand gives the header's colours row by row. Since row 0 starts one pixel up, canvas
    // row 3 falls on band entry 4.
    const auto band = HeaderBand(list->RowHeight());
    EXPECT_EQ(Pixel(img, img.GetWidth() - 2, 3), band[4]); // row 0 starts one pixel up
    EXPECT_EQ(Pixel(img, img.GetWidth() - 2, list->RowHeight() + 3), kCheckRowBackground);
    ASSERT_FALSE(list->IsItemChecked(4));
    // x = 25 in row 4, on the sub-group's icon, toggles item 4 from unchecked to checked.
    Mouse(list, wxEVT_LEFT_DOWN, 25, 4 * list->RowHeight() + 4); // the sub-group's icon
    EXPECT_TRUE(list->IsItemChecked(4));
}
