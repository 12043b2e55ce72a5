// A quick drag with the hand tool over a map carpeted with markers, made by
// a hand through the X server: the button pressed, four 50-pixel steps 50 ms
// apart while each frame takes about as long to draw, the button released
// and the pointer going on moving. After the release the map lies where the
// pointer left it, every time, and it moved only while the button was down.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/glcanvas.h>

#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "mapengine/engine/MapMarkerSource.h"
#include "shell/view/TibravelView.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"
#include "tools/mapres/Markers.h"

namespace {

using namespace std::chrono_literals;

struct QuietSink : CMessageSink {
    void ShowMessage(const std::string&) override {}
};

// Markers on a grid over the whole window and around it, at street level.
class MarkerCarpet : public IMapMarkerSource {
public:
    explicit MarkerCarpet(int side) : m_side(side) {}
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

class FastDragTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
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
        std::string why;
        ASSERT_TRUE(input.Ready(&why)) << why;
        view = s_app->MainFrame()->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        ASSERT_NE(canvas, nullptr);
        view->Engine().SetContactBaseMarkers(&carpet);
    }
    void TearDown() override
    {
        if (view)
            view->Engine().SetContactBaseMarkers(nullptr);
    }

    float X() const { return view->Engine().GetView().CenterX(); }
    float Y() const { return view->Engine().GetView().CenterY(); }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline QuietSink s_sink;
    static inline bool s_started = false;
    tvtest::DesktopInput input;
    MarkerCarpet carpet{500};
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
};

TEST_F(FastDragTest, AQuickDragEndsWhereThePointerLeftTheMapAndOnlyWhileTheButtonIsDown)
{
    // The frames must take about as long as a step for the drag to be quick.
    view->CenterOn(0, 0);
    const auto before = std::chrono::steady_clock::now();
    view->CenterOn(0, 0);
    const auto frame = std::chrono::steady_clock::now() - before;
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

} // namespace
