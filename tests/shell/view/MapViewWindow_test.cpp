// The map view in the running program on a generated metric map (1 m per
// pixel at scale 1): the map drawn in its window, the hand and zoom tools
// and the wheel through mouse events sent to the canvas, a quick drag made
// by a hand through the X server, the keyboard and toolbar commands through
// the frame, the scroll bars and a resize.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <GL/gl.h>

#include <wx/glcanvas.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/MapOverlayText.h"
#include "mapengine/mapdb/MapCountry.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/core/ScaleList.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelView.h"
#include "shell/viewcore/ViewCommands.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/RunningApp.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"
#include "tools/mapres/Markers.h"

namespace {

using namespace std::chrono_literals;

struct QuietSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

// Markers on a grid over the whole window and around it, at street level.
class MarkerCarpet : public IMapMarkerSource {
public:
    explicit MarkerCarpet(int side) : m_side(side) {}
    void SetSide(int side) { m_side = side; }
    bool IsShown() const override { return true; }
    int GetMarkerCount() const override { return m_side * m_side; }
    bool GetMarker(int index, Marker& out) const override
    {
        const float step = 2400.0f / static_cast<float>(m_side);
        out.x = -1200 + step * static_cast<float>(index % m_side);
        out.y = -1200 + step * static_cast<float>(index / m_side);
        out.level = 5 + index % 2;
        out.name = "Soci\xE9t\xE9";
        out.value = 0;
        return true;
    }

private:
    int m_side;
};

// Where the hand goes, in pixels from where the button is pressed.
constexpr int kSteps = 4;
constexpr int kStepX = 50, kStepY = 20;

class MapViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        // Centred on the red square at 1 m per pixel; frames presented by a
        // copy, so that the back buffer keeps the last render for the probes.
        viewtest::UseViewTestMap(*s_dir, "\"DblBufferAuto\"=\"0\"\n");
        for (const auto& [name, bytes] : mapres::BuildMarkerFiles())
            tvtest::WriteFileBytes(s_dir->file("carto/Format/Res/" + name), bytes);
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        ASSERT_NE(canvas, nullptr) << "no GL canvas";
        // Each case starts from the same view.
        view->Engine().SetScale(1);
        view->CenterOn(0, 0);
    }
    void TearDown() override
    {
        if (view)
            view->Engine().SetContactBaseMarkers(nullptr);
    }

    void Mouse(wxEventType type, int x, int y, int wheel = 0)
    {
        wxMouseEvent e(type);
        e.SetEventObject(canvas);
        e.SetPosition(wxPoint(x, y));
        e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        e.m_wheelRotation = wheel;
        e.m_wheelDelta = 120;
        canvas->GetEventHandler()->ProcessEvent(e);
    }
    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        frame->GetEventHandler()->ProcessEvent(e);
    }
    float X() const { return view->Engine().GetView().CenterX(); }
    float Y() const { return view->Engine().GetView().CenterY(); }
    float Scale() const { return view->Engine().GetScale(); }
    // The colour of a window pixel (top-down) in the back buffer.
    std::array<int, 3> Pixel(int x, int y)
    {
        EXPECT_TRUE(view->Engine().GetContext().MakeCurrent());
        uint8_t p[3] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, canvas->GetClientSize().y - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline QuietSink s_sink;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
    MarkerCarpet carpet{500};
};

TEST_F(MapViewTest, TheMapIsDrawnInTheWindow)
{
    EXPECT_GT(view->Window()->PaintCount(), 0);
    const wxSize size = canvas->GetClientSize();
    ASSERT_GT(size.x, 2 * viewtest::kSquareHalf + 40);
    ASSERT_GT(size.y, 2 * viewtest::kSquareHalf + 40);
    // The viewport fills the canvas; the map rectangle says so top-down.
    EXPECT_EQ(view->MapRect()[2], size.x - 1);
    EXPECT_EQ(view->MapRect()[3], size.y - 1);
    const int cx = size.x / 2, cy = size.y / 2;
    const std::array<int, 3> red = {viewtest::kRed[0], viewtest::kRed[1], viewtest::kRed[2]};
    const std::array<int, 3> white = {255, 255, 255};
    EXPECT_EQ(Pixel(cx, cy), red);
    EXPECT_EQ(Pixel(cx + viewtest::kSquareHalf - 5, cy - viewtest::kSquareHalf + 5), red);
    EXPECT_EQ(Pixel(cx + viewtest::kSquareHalf + 10, cy), white);
    EXPECT_TRUE(view->Engine().IsRestoreOnly()) << "a full render request leaves the flag set";
}

TEST_F(MapViewTest, HandToolDragsTheMapAndTheWheelZooms)
{
    ASSERT_EQ(frame->CurrentTool(), 0);
    const int paints = view->Window()->PaintCount();
    Mouse(wxEVT_LEFT_DOWN, 200, 200);
    Mouse(wxEVT_MOTION, 250, 230);
    Mouse(wxEVT_LEFT_UP, 250, 230);
    // The map follows the mouse: 50 px right and 30 px down at 1 m a pixel.
    EXPECT_NEAR(X(), -50, 1e-3);
    EXPECT_NEAR(Y(), 30, 1e-3);
    EXPECT_GE(view->Window()->PaintCount(), paints + 2);
    EXPECT_FALSE(canvas->HasCapture());
    EXPECT_TRUE(view->Engine().IsRestoreOnly());

    // The wheel zooms about the point under the pointer: that map point
    // stays at (10, 10) of the window.
    const mapview::CMapView& v = view->Engine().GetView();
    const int h = canvas->GetClientSize().y;
    float cx = 0, cy = 0;
    view->Engine().MapToScreen(v.CenterX(), v.CenterY(), cx, cy);
    const float px = v.CenterX() + (10 - cx) / v.PixelsPerUnitX();
    const float py = v.CenterY() + (h - 1 - 10 - cy) / v.PixelsPerUnitY();
    Mouse(wxEVT_MOUSEWHEEL, 10, 10, 120);
    EXPECT_NEAR(Scale(), 1 / std::sqrt(2.0f), 1e-5);
    Mouse(wxEVT_MOUSEWHEEL, 10, 10, -120);
    Mouse(wxEVT_MOUSEWHEEL, 10, 10, -120);
    EXPECT_NEAR(Scale(), std::sqrt(2.0f), 1e-5);
    float sx = 0, sy = 0;
    view->Engine().MapToScreen(px, py, sx, sy);
    EXPECT_NEAR(sx, 10, 0.5f);
    EXPECT_NEAR(sy, h - 1 - 10, 0.5f);
    EXPECT_EQ(frame->ScaleCombo()->GetString(0), wxString(tvc::FormatMapWidth(view->MapWidthMetres())));
}

// A quick drag over a map carpeted with markers, made by a hand through the
// X server: the button pressed, four steps 50 ms apart while each frame takes
// about as long to draw, the button released and the pointer going on
// moving. After the release the map lies where the pointer left it, every
// time, and it moved only while the button was down.
TEST_F(MapViewTest, AQuickDragEndsWhereThePointerLeftTheMapAndOnlyWhileTheButtonIsDown)
{
    tvtest::DesktopInput input;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    // The frames must take about as long as a step for the drag to be quick:
    // the carpet grows until they do on this machine (a quiet one draws
    // 2.8 million markers in 14-18 ms).
    std::chrono::steady_clock::duration frame{};
    for (int side = 500; side <= 4000 && frame <= 20ms; side = side * 3 / 2) {
        carpet.SetSide(side);
        view->Engine().SetContactBaseMarkers(&carpet);
        view->CenterOn(0, 0);
        while (view->IsFrameUnderWay())
            tvtest::Pump(1);
        const auto before = std::chrono::steady_clock::now();
        view->CenterOn(0, 0);
        while (view->IsFrameUnderWay())
            tvtest::Pump(1);
        frame = std::chrono::steady_clock::now() - before;
    }
    ASSERT_GT(frame, 20ms) << "the frames are drawn too fast: the test shows nothing";

    const wxPoint start = canvas->ClientToScreen(wxPoint(canvas->GetClientSize().x / 3, canvas->GetClientSize().y / 3));
    for (int drag = 0; drag < 4; ++drag) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        view->CenterOn(0, 0);
        input.MoveTo(start.x, start.y);
        tvtest::Pump(150);
        ASSERT_FLOAT_EQ(X(), 0);
        // The hand on another connection to the X server, at its own pace,
        // while the program draws.
        float farthestX = 0;
        std::atomic<bool> done{false};
        std::thread hand([&] {
            tvtest::DesktopInput h;
            h.ButtonDown(1);
            for (int k = 1; k <= kSteps; ++k) {
                std::this_thread::sleep_for(50ms);
                h.MoveTo(start.x + k * kStepX, start.y + k * kStepY);
            }
            std::this_thread::sleep_for(10ms);
            h.ButtonUp(1);
            for (int k = 1; k <= 6; ++k) {
                std::this_thread::sleep_for(15ms);
                h.MoveTo(start.x + (kSteps + k) * kStepX, start.y + (kSteps + k) * kStepY);
            }
            done = true;
        });
        while (!done) {
            tvtest::Pump(5);
            farthestX = std::min(farthestX, X());
        }
        hand.join();
        for (int i = 0; i < 60; ++i) {
            tvtest::Pump(5);
            farthestX = std::min(farthestX, X());
        }
        // At 1 m a pixel the centre moves against the hand.
        EXPECT_NEAR(X(), -kSteps * kStepX, 0.5f);
        EXPECT_NEAR(Y(), kSteps * kStepY, 0.5f);
        EXPECT_GE(farthestX, -kSteps * kStepX - 0.5f) << "the map followed the pointer after the release";
        EXPECT_FALSE(canvas->HasCapture());
    }
}

// A full frame drawn in parts: a wheel notch, queued at the X server while
// the frame's first part draws, is handled through the program's loop before
// the frame is shown; meanwhile the window shows the last whole frame, and
// the frame shown at last is the one a paint in one call draws. (A motion
// would do as well, but GTK holds motions until its next frame clock tick.)
TEST_F(MapViewTest, InputQueuedDuringAFrameIsHandledBetweenItsParts)
{
    tvtest::DesktopInput input;
    tvtest::ScreenPixels screen;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    view->Engine().SetContactBaseMarkers(&carpet);
    view->CenterOn(0, 0);
    while (view->IsFrameUnderWay())
        tvtest::Pump(5);
    const wxSize size = canvas->GetClientSize();
    const wxPoint corner = canvas->ClientToScreen(wxPoint(0, 0));
    const wxPoint over = canvas->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    input.MoveTo(over.x, over.y);
    tvtest::Pump(150);
    const std::vector<uint32_t> shownBefore = screen.Pixels(corner.x, corner.y, size.x, size.y);

    struct Seen {
        int notches = 0, paints = -1;
        bool wholeFrameShown = false;
    } seen;
    // The notch is taken here, before the view's own handler: it zooms
    // nothing.
    auto onWheel = [&](wxMouseEvent&) {
        if (seen.notches++ == 0) {
            seen.paints = view->Window()->PaintCount();
            seen.wholeFrameShown = screen.Pixels(corner.x, corner.y, size.x, size.y) == shownBefore;
        }
    };
    canvas->Bind(wxEVT_MOUSEWHEEL, onWheel);
    view->SetPaintPart(0ms);
    // The notch waits at the X server before the frame is asked for.
    input.Click(4);
    std::this_thread::sleep_for(50ms);
    const int paints = view->Window()->PaintCount();
    view->Engine().SetScale(2);
    view->CenterOn(30, 20);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while ((view->IsFrameUnderWay() || seen.notches == 0) && std::chrono::steady_clock::now() < end)
        tvtest::Pump(1);
    canvas->Unbind(wxEVT_MOUSEWHEEL, onWheel);
    view->SetPaintPart(35ms);

    EXPECT_GT(seen.notches, 0) << "the notch never came";
    EXPECT_EQ(seen.paints, paints) << "the notch was handled only once the frame was shown";
    EXPECT_TRUE(seen.wholeFrameShown) << "a part of the frame was shown before its end";
    EXPECT_EQ(view->Window()->PaintCount(), paints + 1);
    // The frame shown is the frame drawn at once, and another than before.
    const std::vector<uint32_t> shown = screen.Pixels(corner.x, corner.y, size.x, size.y);
    EXPECT_FALSE(shown == shownBefore);
    view->RenderAtOnce();
    EXPECT_TRUE(screen.Pixels(corner.x, corner.y, size.x, size.y) == shown);
}

// A window of the desktop over the map, in a colour of its own, on a
// connection of its own to the X server; taken away, it leaves the map's
// window exposed.
class CoverWindow {
public:
    CoverWindow(wxPoint at, wxSize size) : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), at.x, at.y,
                                       static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), 0, 0, kColour);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(m_display, m_window, CWOverrideRedirect, &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~CoverWindow()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;
    void TakeAway()
    {
        XUnmapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    static constexpr uint32_t kColour = 0xFF00FF;

private:
    Display* m_display;
    Window m_window = 0;
};

// Frames presented by a copy (this suite's setting) with a frame drawn in
// parts, which leaves the back buffer half made until its end. An expose
// between two of its parts (a window over the map taken away) puts the last
// whole frame back: not what the window over it left, nor an older frame
// kept while frames were presented by a swap. A picture of the map taken
// meanwhile is a whole frame of the map as it stands.
TEST_F(MapViewTest, WhileAFrameIsDrawnInPartsAnExposePutsBackTheLastWholeFrame)
{
    tvtest::ScreenPixels screen;
    CAppUiServices& services = s_app->Services();
    ASSERT_FALSE(services.autoDoubleBuffer);
    const wxSize size = canvas->GetClientSize();
    const wxPoint corner = canvas->ClientToScreen(wxPoint(0, 0));
    auto shown = [&] { return screen.Pixels(corner.x, corner.y, size.x, size.y); };
    auto untilDrawn = [&] {
        while (view->IsFrameUnderWay())
            tvtest::Pump(1);
    };
    // An older frame, kept by a present that swapped.
    services.autoDoubleBuffer = true;
    view->Engine().SetCenter(-300, 0);
    frame->ReinitViewRenderer();
    services.autoDoubleBuffer = false;
    view->Engine().SetCenter(0, 0);
    frame->ReinitViewRenderer();
    view->Engine().SetContactBaseMarkers(&carpet);
    view->CenterOn(0, 0);
    untilDrawn();
    const std::vector<uint32_t> last = shown();
    const std::string drawnPicture = s_dir->file("drawn.bmp"), meanwhilePicture = s_dir->file("meanwhile.bmp");

    view->SetPaintPart(0ms);
    view->CenterOn(150, 60);
    ASSERT_TRUE(view->Engine().IsPaintUnderWay()) << "the frame was drawn in one part";
    {
        CoverWindow cover(corner, size);
        for (const auto end = std::chrono::steady_clock::now() + 5s;
             screen.Pixels(corner.x + size.x / 2, corner.y + size.y / 2, 1, 1) != std::vector<uint32_t>{CoverWindow::kColour} &&
             std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(5ms);
        cover.TakeAway();
        // The expose's paint, now, between two parts of the frame.
        canvas->Refresh(false);
        canvas->Update();
    }
    ASSERT_TRUE(view->Engine().IsPaintUnderWay()) << "the frame ended before the expose";
    EXPECT_TRUE(shown() == last) << "the expose put back another frame than the last whole one";

    view->SetPaintPart(35ms);
    ASSERT_TRUE(view->ExportMapImageTo(meanwhilePicture));
    untilDrawn();
    ASSERT_TRUE(view->ExportMapImageTo(drawnPicture));
    const std::string drawn = tvtest::ReadFileBytes(drawnPicture);
    ASSERT_GT(drawn.size(), 54u);
    EXPECT_TRUE(tvtest::ReadFileBytes(meanwhilePicture) == drawn) << "the picture taken meanwhile is not the whole frame";
    EXPECT_FALSE(shown() == last) << "the frame of the new place was not shown";
}

TEST_F(MapViewTest, ZoomBandZoomsOnItsMiddleAndAClickOnlyReturnsToTheHandTool)
{
    Command(cmd::kZoomTool);
    ASSERT_EQ(frame->CurrentTool(), 1);
    // A click without a drag.
    Mouse(wxEVT_LEFT_DOWN, 120, 90);
    Mouse(wxEVT_LEFT_UP, 120, 90);
    EXPECT_EQ(frame->CurrentTool(), 0);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(Y(), 0);

    // A band 100 px wide (its height plays no part) around window pixel (150, 125).
    Command(cmd::kZoomTool);
    view->Engine().SetScale(4);
    view->RequestFullRender();
    const int h = canvas->GetClientSize().y;
    float midX, midY;
    view->Engine().ScreenToMap(150, static_cast<float>(h - 125 - 1), midX, midY);
    int x0, y0, x1, y1;
    view->Engine().GetViewportRect(x0, y0, x1, y1);
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 200, 150);
    EXPECT_TRUE(view->IsBandActive());
    EXPECT_EQ(view->Engine().GetSelectionRect()[2], 200);
    EXPECT_EQ(view->Engine().GetSelectionRect()[3], h - 150 - 1);
    Mouse(wxEVT_LEFT_UP, 200, 150);
    EXPECT_FALSE(view->IsBandActive());
    EXPECT_NEAR(Scale(), 4 * 100.0f / static_cast<float>(x1 - x0), 1e-5);
    EXPECT_NEAR(X(), midX, 0.01);
    EXPECT_NEAR(Y(), midY, 0.01);
    EXPECT_EQ(view->Engine().GetSelectionRect()[2], 0);
    EXPECT_EQ(frame->CurrentTool(), 0);
}

TEST_F(MapViewTest, KeyboardPansAndHomeViews)
{
    view->Engine().SetScale(2);
    Command(cmd::kPanRight);
    EXPECT_NEAR(X(), 200, 1e-3);
    Command(cmd::kPanUpLeft);
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_NEAR(Y(), 200, 1e-3);

    // The country's home view.
    Command(cmd::kFullView);
    EXPECT_FLOAT_EQ(Scale(), viewtest::kHomeScale);
    EXPECT_FLOAT_EQ(X(), viewtest::kHomeX);
    EXPECT_FLOAT_EQ(Y(), viewtest::kHomeY);
    // Without a current country: a fixed scale, the centre stays.
    view->Engine().SetCurrentCountry(-1);
    view->CenterOn(7, 8);
    Command(cmd::kFullView);
    EXPECT_FLOAT_EQ(Scale(), 3125.125f);
    EXPECT_FLOAT_EQ(X(), 7);
    EXPECT_FLOAT_EQ(Y(), 8);
    view->Engine().SetCurrentCountry(0);

    // Zoom commands and their update rules, as the toolbar shows them.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kZoomIn)));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kFullView)));
    view->Engine().SetScale(0.25f);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(WxIdOf(cmd::kZoomIn)));
    wxUpdateUIEvent in(WxIdOf(cmd::kZoomIn)), out(WxIdOf(cmd::kZoomOut));
    frame->GetEventHandler()->ProcessEvent(in);
    frame->GetEventHandler()->ProcessEvent(out);
    EXPECT_FALSE(in.GetEnabled());
    EXPECT_TRUE(out.GetEnabled());
    Command(cmd::kZoomOut);
    EXPECT_NEAR(Scale(), 0.25f * std::sqrt(2.0f), 1e-6);
    Command(cmd::kZoomIn);
    EXPECT_NEAR(Scale(), 0.25f, 1e-6);
}

TEST_F(MapViewTest, ScrollThumbPansAndReturnsToTheMiddle)
{
    wxScrollBar* bar = view->Window()->ScrollBar(wxHORIZONTAL);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetThumbPosition(), 50);
    EXPECT_EQ(bar->GetRange(), 101);
    const int w = canvas->GetClientSize().x;
    bar->SetThumbPosition(60);
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), 60, wxHORIZONTAL);
    bar->GetEventHandler()->ProcessEvent(track);
    EXPECT_NEAR(X(), 10 * (w / 100), 1e-3);
    wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, bar->GetId(), 60, wxHORIZONTAL);
    bar->GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(bar->GetThumbPosition(), 50);
    EXPECT_NEAR(X(), 10 * (w / 100), 1e-3);

    wxScrollBar* vertical = view->Window()->ScrollBar(wxVERTICAL);
    wxScrollEvent page(wxEVT_SCROLL_PAGEDOWN, vertical->GetId(), 50, wxVERTICAL);
    vertical->GetEventHandler()->ProcessEvent(page);
    EXPECT_NEAR(Y(), -18 * (canvas->GetClientSize().y / 20), 1e-3);
}

TEST_F(MapViewTest, ScaleListZoomsToTheChosenWidthAndTheToolCommandsFollowTheFrame)
{
    wxCommandEvent choice(wxEVT_COMBOBOX, WxIdOf(cmd::kScaleCombo));
    choice.SetInt(7);
    choice.SetString("2,5 Km");
    frame->GetEventHandler()->ProcessEvent(choice);
    EXPECT_NEAR(view->MapWidthMetres(), 2500, 1e-2);
    EXPECT_EQ(frame->ScaleCombo()->GetString(0), "2,5 Km");
    // Entry 0 is the width shown: nothing happens.
    choice.SetInt(0);
    choice.SetString("100 m");
    frame->GetEventHandler()->ProcessEvent(choice);
    EXPECT_NEAR(view->MapWidthMetres(), 2500, 1e-2);

    Command(cmd::kZoomTool);
    EXPECT_EQ(frame->CurrentTool(), 1);
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(s_app->Services().zoomCursor));
    Command(cmd::kHandTool);
    EXPECT_EQ(frame->CurrentTool(), 0);
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(s_app->Services().handCursor));
}

// In a geographic view (a degree of longitude shorter than one of latitude)
// the toolbar's field and the scale bar measure the same 100 pixels:
// "100 Km" chosen, the bar reads 100 km; after a zoom they still agree.
TEST_F(MapViewTest, TheScaleFieldAndTheScaleBarGiveTheSameDistance)
{
    CMapEngine& engine = view->Engine();
    const int mode = engine.GetView().GetMode();
    const std::string datum = engine.GetView().GetDatum();
    engine.SetView(0, datum.c_str(), 50, 2.35f, 48.85f, view->GetFormatId());
    wxCommandEvent choice(wxEVT_COMBOBOX, WxIdOf(cmd::kScaleCombo));
    choice.SetInt(12);
    choice.SetString("100 Km");
    frame->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(ScaleBarText(engine.ScaleBarMetres()), "100,0 km");
    EXPECT_EQ(frame->ScaleCombo()->GetString(0), "100 Km");

    Mouse(wxEVT_MOUSEWHEEL, 10, 10, 120);
    const float field = WidthOfScaleText(tvc::FromWx(frame->ScaleCombo()->GetString(0)));
    EXPECT_NEAR(field, engine.ScaleBarMetres(), engine.ScaleBarMetres() * 0.005f)
        << "field " << frame->ScaleCombo()->GetString(0) << ", bar " << ScaleBarText(engine.ScaleBarMetres());
    engine.SetView(mode, datum.c_str(), 1, 0, 0, view->GetFormatId());
}

TEST_F(MapViewTest, ResizingRendersInFullAtTheNewSize)
{
    const wxSize before = canvas->GetClientSize();
    frame->SetSize(frame->GetSize() - wxSize(60, 40));
    tvtest::Pump(400);
    const wxSize after = canvas->GetClientSize();
    ASSERT_NE(after, before);
    int x0, y0, x1, y1;
    view->Engine().GetViewportRect(x0, y0, x1, y1);
    EXPECT_EQ(x1 - x0 + 1, after.x);
    EXPECT_EQ(y1 - y0 + 1, after.y);
    // The paints after a size change render in full until the next request.
    EXPECT_FALSE(view->Engine().IsRestoreOnly());
    const std::array<int, 3> red = {viewtest::kRed[0], viewtest::kRed[1], viewtest::kRed[2]};
    EXPECT_EQ(Pixel(after.x / 2, after.y / 2), red);
}

TEST_F(MapViewTest, VideoMemoryLimitShrinksTheMapAndPaintsTheRestInTheButtonFace)
{
    CAppUiServices& services = s_app->Services();
    const wxSize size = canvas->GetClientSize();
    services.videoMemoryLimit = true;
    services.maxPixelCount = size.x * size.y / 2;
    frame->ReinitViewRenderer();
    int x0, y0, x1, y1;
    view->Engine().GetViewportRect(x0, y0, x1, y1);
    EXPECT_LE((x1 - x0 + 1) * (y1 - y0 + 1), services.maxPixelCount);
    EXPECT_GT(x0, 0);
    EXPECT_NEAR(x0, size.x - 1 - x1, 1); // centred
    EXPECT_EQ(view->MapRect()[0], x0);
    EXPECT_EQ(view->MapRect()[1], size.y - 1 - y1);
    EXPECT_TRUE(view->Engine().IsRestoreOnly());
    const std::array<int, 3> red = {viewtest::kRed[0], viewtest::kRed[1], viewtest::kRed[2]};
    EXPECT_EQ(Pixel(size.x / 2, size.y / 2), red);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const std::array<int, 3> corner = Pixel(1, 1);
    EXPECT_NEAR(corner[0], face.Red(), 2);
    EXPECT_NEAR(corner[1], face.Green(), 2);
    EXPECT_NEAR(corner[2], face.Blue(), 2);

    services.videoMemoryLimit = false;
    frame->ReinitViewRenderer();
    view->Engine().GetViewportRect(x0, y0, x1, y1);
    EXPECT_EQ(x1 - x0 + 1, size.x);
}

TEST_F(MapViewTest, Z_ClosingKeepsTheViewInTheEngineSettings)
{
    view->Engine().SetScale(3);
    view->CenterOn(11, 12);
    frame->Close(true);
    tvtest::Pump(300);
    const CMapSettings& settings = s_app->EngineSettings();
    EXPECT_FLOAT_EQ(settings.m_scale, 3);
    EXPECT_FLOAT_EQ(settings.m_x, 11);
    EXPECT_FLOAT_EQ(settings.m_y, 12);
    EXPECT_EQ(settings.m_currentFormat, 0);
    s_started = false; // the window is gone
}

} // namespace
