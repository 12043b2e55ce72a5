// The window surface under a real X server (Xvfb): a frame whose canvas is
// painted through the GL context, probed before the swap.
#include "mapengine/render/GLContext.h"
#include "platform/messages/MessageSink.h"
#include "platform/wx/gl/WxGLSurface.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Keeps every message the GL context reports, so a failed Create can show the last one and the
// test can check that exactly one came.
struct RecordingSink : CMessageSink {
    std::vector<std::string> messages;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

using Rgba = std::array<int, 4>;

struct PaintResult {
    bool painted = false;
    Rgba centre{}, corner{};
    std::string version, renderer;
    int width = 0, height = 0;
};

// Starts wxWidgets once for the suite; s_ok is asserted first in the test, so a missing display
// fails with a message.
class WxApp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        static char name[] = "WxGLSurface_test";
        static char* argv[] = {name, nullptr};
        // The application object is installed before wxEntryStart, which initialises the toolkit
        // around it.
        wxApp::SetInstance(new wxApp);
        s_ok = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }
    static void TearDownTestSuite()
    {
        if (wxTheApp)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    static bool s_ok;
};
bool WxApp::s_ok = false;

} // namespace

TEST_F(WxApp, WindowSurfacePaintsThroughTheGLContext)
{
    ASSERT_TRUE(s_ok) << "wxWidgets did not start (no display?)";
    // The frame is heap-allocated and ends through Destroy at the end of the test, as top-level wx
    // windows are not deleted directly.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "GL", wxDefaultPosition, wxSize(240, 180));
    CWxGLSurface surface(frame);
    RecordingSink sink;
    CGLContext context;
    context.SetMessageSink(&sink);
    context.SetDebugGL(true);
    ASSERT_TRUE(context.Create(&surface, 32, 32, 8, true, true, false))
        << (sink.messages.empty() ? "" : sink.messages.back());
    // Create gave the surface its canvas; the paint handler below draws on it.
    ASSERT_NE(surface.GetCanvas(), nullptr);

    // What the window got: a double-buffered RGBA visual with depth and
    // stencil; 32 depth bits are not offered, 24 are.
    const GLPixelFormat& f = context.GetPixelFormatDescriptor();
    EXPECT_TRUE(f.flags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(f.flags & PFD_DRAW_TO_WINDOW);
    EXPECT_EQ(f.redBits, 8);
    EXPECT_GE(f.depthBits, 24);
    EXPECT_GE(f.stencilBits, 8);
    EXPECT_TRUE(context.GetPalette().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    std::printf("%s", sink.messages[0].c_str());

    PaintResult result;
    wxGLCanvas* canvas = surface.GetCanvas();
    canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        // A paint handler has to create a wxPaintDC even though drawing goes through GL.
        wxPaintDC dc(canvas);
        if (!context.MakeCurrent())
            return;
        canvas->GetClientSize(&result.width, &result.height);
        // The viewport takes the right and bottom edges, not the size: a client 238 wide spans 0
        // to 237.
        context.SetViewportRect(0, 0, result.width - 1, result.height - 1);
        context.ResetState();
        context.ClearToWhite();
        // Depth testing is turned off so the square is drawn whatever depth state the reset left.
        glDisable(GL_DEPTH_TEST);
        glColor3ub(255, 0, 0);
        // The red square must cover the centre but not the pixel at (2, 2), which keeps the white
        // clear colour.
        glRectf(-20, -20, 20, 20);
        // Drawing is finished and read before SwapBuffers, since the back buffer's content is
        // undefined after a swap.
        glFinish();
        uint8_t p[4];
        glReadPixels(result.width / 2, result.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        result.centre = {p[0], p[1], p[2], p[3]};
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        result.corner = {p[0], p[1], p[2], p[3]};
        result.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        result.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        context.SwapBuffers();
        result.painted = true;
    });
    frame->Show();

    wxStopWatch clock;
    // A repaint is asked for and events pumped every 10 ms until the handler has run, for at most
    // 10 s.
    while (!result.painted && clock.Time() < 10000) {
        canvas->Refresh();
        canvas->Update();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // An X screen without GL (8-bit Xvfb) runs without painting: that fails.
    ASSERT_TRUE(result.painted) << "the GL canvas never painted";
    std::printf("GL_VERSION %s\nGL_RENDERER %s\n", result.version.c_str(), result.renderer.c_str());
    EXPECT_GT(result.width, 40);
    EXPECT_EQ(result.width, frame->GetClientSize().x) << "the canvas fills its window";
    EXPECT_EQ(result.height, frame->GetClientSize().y);
    EXPECT_EQ(result.centre, (Rgba{255, 0, 0, 255}));
    // Only the corner's colour is checked, not its alpha.
    EXPECT_EQ(result.corner[0], 255);
    EXPECT_EQ(result.corner[1], 255);
    EXPECT_EQ(result.corner[2], 255);
    EXPECT_FALSE(result.version.empty());

    // The context is released before its window goes away; the last Yield lets wx carry out the
    // pending destroy.
    context.Release();
    frame->Destroy();
    wxTheApp->Yield(true);
}
