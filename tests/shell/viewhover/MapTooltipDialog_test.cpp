// The bubble window on the X display: where it goes, when it stays put and
// what it paints.
#include "shell/view/MapTooltipDialog.h"
#include "tests/support/WxPump.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace {

using tvtest::Pump;

class TooltipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static char name[] = "bubble";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "no display (run under xvfb-run)";
        m_frame = new wxFrame(nullptr, wxID_ANY, "Carte", wxPoint(0, 0), wxSize(600, 500));
        m_frame->Show();
        m_font = wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Arial"));
        m_bubble = new CMapTooltipDialog(m_frame, m_font);
        m_lines.Add("52, Rue de Rivoli");
        m_lines.Add("75002 Paris 2e");
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        Pump(20);
    }

    static inline bool s_started = false;
    wxFrame* m_frame = nullptr;
    wxFont m_font;
    CMapTooltipDialog* m_bubble = nullptr;
    CHoverLines m_lines;
    const wxRect m_map{100, 80, 400, 300}; // the map's client area on the screen
};

TEST_F(TooltipTest, LaidOutAboveRightOfTheCursorAndStaysPutUntilItMovesFar)
{
    m_bubble->Show(m_map, 50, 100, 25, -25, m_lines, true);
    ASSERT_TRUE(m_bubble->IsShown());
    EXPECT_EQ(m_bubble->GetPosition(), wxPoint(100 + 75, 80 + 75));
    // Two lines in the 11-pixel font, plus the frame and margins.
    const wxSize size = m_bubble->GetSize();
    EXPECT_GT(size.x, 60);
    EXPECT_GE(size.y, 2 * 11 + 3);
    EXPECT_LE(size.y, 2 * 20 + 3);

    m_bubble->Show(m_map, 60, 110, 25, -25, m_lines, true);
    EXPECT_EQ(m_bubble->GetPosition(), wxPoint(175, 155));
    EXPECT_EQ(m_bubble->AnchorX(), 50);
    m_bubble->Show(m_map, 80, 100, 25, -25, m_lines, true);
    EXPECT_EQ(m_bubble->GetPosition(), wxPoint(205, 155));

    // New text is laid out again even close by.
    CHoverLines other;
    other.Add("Paris");
    m_bubble->Show(m_map, 82, 100, 25, -25, other, true);
    EXPECT_EQ(m_bubble->GetPosition(), wxPoint(207, 155));
    EXPECT_EQ(m_bubble->GetLines(), other);
    // Hidden, the same text at the same place shows again.
    m_bubble->Hide();
    m_bubble->Show(m_map, 82, 100, 25, -25, other, true);
    EXPECT_TRUE(m_bubble->IsShown());

    // Near the map's top: below the cursor instead.
    m_bubble->Show(m_map, 50, 10, 25, -25, m_lines, true);
    EXPECT_EQ(m_bubble->GetPosition(), wxPoint(175, 80 + 10 + 25));
}

TEST_F(TooltipTest, PaintsTheBackgroundAndABlackFrame)
{
    m_bubble->SetBackground(0xFFDCDC);
    m_bubble->Show(m_map, 50, 100, 25, -25, m_lines, true);
    // Drawn off the screen: other tests' windows may lie over the bubble.
    const wxRect r = m_bubble->GetScreenRect();
    wxBitmap shot(r.width, r.height, 24);
    {
        wxMemoryDC mem(shot);
        mem.SetBackground(*wxGREEN_BRUSH);
        mem.Clear();
        m_bubble->Draw(mem);
    }
    const wxImage image = shot.ConvertToImage();
    auto rgb = [&](int x, int y) {
        return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
    };
    const int right = r.width - 1, bottom = r.height - 1;
    for (wxPoint p : {wxPoint(0, 0), wxPoint(0, bottom), wxPoint(right, 0), wxPoint(right, bottom),
                      wxPoint(right / 2, 0), wxPoint(0, bottom / 2)})
        EXPECT_LT(image.GetRed(p.x, p.y) + image.GetGreen(p.x, p.y) + image.GetBlue(p.x, p.y), 32)
            << p.x << "," << p.y; // black, the line ends antialiased
    EXPECT_EQ(rgb(1, 1), 0xFFDCDC);
    EXPECT_EQ(rgb(right - 1, bottom - 1), 0xFFDCDC);
    // Some text is drawn in the middle of the first line.
    bool dark = false;
    for (int x = 2; x < right - 1; ++x)
        for (int y = 2; y < bottom / 2; ++y)
            dark = dark || image.GetRed(x, y) < 100;
    EXPECT_TRUE(dark);
}

} // namespace

// Shifted inside the map near its edges, the bubble may lie under the
// pointer: the pointer's window there is the map's, so a press reaches the map.
TEST_F(TooltipTest, TakesNoPointerInputThePressGoesToTheWindowUnder)
{
    m_bubble->Show(m_map, 380, 280, 25, -25, m_lines, true);
    Pump(50);
    ASSERT_TRUE(m_bubble->IsShown());
    const wxRect r = m_bubble->GetScreenRect();
    ASSERT_TRUE(m_frame->GetScreenRect().Contains(r.GetPosition() + r.GetSize() / 2));
    Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window root = DefaultRootWindow(d);
    XWarpPointer(d, None, root, 0, 0, 0, 0, r.x + r.width / 2, r.y + r.height / 2);
    XSync(d, False);
    Window rootOut = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ASSERT_TRUE(XQueryPointer(d, root, &rootOut, &child, &rx, &ry, &wx, &wy, &mask));
    const Window bubble = gdk_x11_window_get_xid(gtk_widget_get_window(m_bubble->GetHandle()));
    const Window frame = gdk_x11_window_get_xid(gtk_widget_get_window(m_frame->GetHandle()));
    EXPECT_NE(child, bubble);
    EXPECT_EQ(child, frame);
}
