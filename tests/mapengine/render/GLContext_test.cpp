/*
 * Tests CGLContext in four ways. Its static helpers (palette components, whole palettes, viewport
 * fitting) are checked against tables of cases. Create is checked on a surface that offers or
 * refuses formats, then on an EGL offscreen surface whose obtained format is reported through the
 * message sink. On the OffscreenGL fixture, ClearToWhite and ResetState are checked, and the clear
 * is compared pixel for pixel, colour and depth, with white rows drawn by hand.
 */
#include "mapengine/render/GLContext.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <cmath>
#include <cstdio>
#include <utility>

TEST(GLContextPalette, ComponentsByBitCount)
{
    // PaletteComponent takes the given bits of the index at the given shift and scales them to
    // 0..255. With 2 bits, a value of 1 gives 85. With 3 bits, a value of 3 gives 109. A 4-bit or
    // 0-bit component reads 0 here.
    const struct {
        int index, bits, shift, value;
    } cases[] = {{1, 1, 0, 255}, {2, 1, 0, 0},   {2, 1, 1, 255}, {3, 2, 0, 255}, {6, 2, 1, 255},
                 {1, 2, 0, 85},  {2, 2, 0, 170}, {3, 3, 0, 109}, {7, 3, 0, 255}, {0x38, 3, 3, 255},
                 {0xC0, 2, 6, 255}, {5, 4, 0, 0}, {5, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CGLContext::PaletteComponent(c.index, c.bits, c.shift), c.value)
            << c.index << " " << c.bits << " " << c.shift;
}

TEST(GLContextPalette, Only8BitPaletteFormatsGetOneAnd332KeepsSystemColours)
{
    // This is the 3-3-2 layout: red has 3 bits at 0, green 3 bits at 3, and blue 2 bits at 6.
    GLPixelFormat f;
    f.flags = PFD_NEED_PALETTE;
    f.colorBits = 8;
    f.redBits = 3;
    f.greenBits = 3;
    f.greenShift = 3;
    f.blueBits = 2;
    f.blueShift = 6;
    const auto p332 = CGLContext::BuildPalette(f);
    ASSERT_EQ(p332.size(), 256u);
    auto rgb = [](const GLPaletteEntry& e) { return std::array<int, 3>{e.red, e.green, e.blue}; };
    // Index 3 would compute to red 109, yet it holds 128. In this layout some entries are replaced
    // by fixed colours.
    EXPECT_EQ(rgb(p332[3]), (std::array<int, 3>{128, 0, 0})) << "not the computed 109, 0, 0";
    EXPECT_EQ(rgb(p332[247]), (std::array<int, 3>{255, 251, 240}));
    EXPECT_EQ(rgb(p332[91]), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(rgb(p332[7]), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(p332[255]), (std::array<int, 3>{255, 255, 255}));

    // Another 8-bit layout is computed throughout.
    GLPixelFormat other = f;
    other.blueBits = 2;
    other.redShift = 5;
    other.greenShift = 2;
    other.blueShift = 0;
    const auto computed = CGLContext::BuildPalette(other);
    ASSERT_EQ(computed.size(), 256u);
    EXPECT_EQ(rgb(computed[3]), (std::array<int, 3>{0, 0, 255}));

    // True colour needs none.
    GLPixelFormat trueColour;
    trueColour.colorBits = 24;
    trueColour.redBits = trueColour.greenBits = trueColour.blueBits = 8;
    EXPECT_TRUE(CGLContext::BuildPalette(trueColour).empty());
    // A 24-bit format gets no palette even when its flags ask for one.
    trueColour.flags = PFD_NEED_PALETTE; // a bogus claim cannot ask for 2^24 entries
    EXPECT_TRUE(CGLContext::BuildPalette(trueColour).empty());
}

TEST(GLContextViewport, FitsUnderTheSystemMaximum)
{
    // Corners are inclusive, so 0..639 is 640 wide. An oversized side is centred on the midpoint
    // of its corners: (0 + 20000) / 2 - 16384 / 2 = 1808, and (0 + 5999) / 2 - 4096 / 2 = 951.
    const struct {
        int x0, y0, x1, y1, maxW, maxH;
        GLViewport expected;
    } cases[] = {
        {0, 0, 639, 479, 16384, 16384, {0, 0, 640, 480}},
        {10, 20, 109, 69, 1, 1, {10, 20, 100, 50}},       // no maximum known
        {0, 0, 20000, 99, 16384, 16384, {1808, 0, 16384, 100}}, // centred
        {-100, 0, 99, 5999, 100, 4096, {-50, 951, 100, 4096}},
    };
    for (const auto& c : cases) {
        const GLViewport v = CGLContext::FitViewport(c.x0, c.y0, c.x1, c.y1, c.maxW, c.maxH);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

namespace {

// A surface that offers no format, or refuses the one it offered.
struct FailingSurface : CGLSurface {
    // 0 means no format is offered. Any other value is offered, then refused by SetPixelFormat.
    int offered = 0;
    int ChoosePixelFormat(const GLPixelFormat&) override { return offered; }
    bool SetPixelFormat(int) override { return false; }
    int GetPixelFormat() const override { return 0; }
    bool DescribePixelFormat(int, GLPixelFormat&) const override { return false; }
    GLContextHandle CreateContext() override { return nullptr; }
    bool MakeCurrent(GLContextHandle) override { return false; }
    bool IsCurrent(GLContextHandle) const override { return false; }
    void ReleaseCurrent() override {}
    void DeleteContext(GLContextHandle) override {}
    bool SwapBuffers() override { return false; }
    void GetSize(int& w, int& h) const override { w = h = 0; }
};

} // namespace

TEST(GLContextCreate, FailuresAreToldAndLeaveNoDeviceContext)
{
    RecordingSink sink;
    CGLContext context;
    context.SetMessageSink(&sink);
    // With no surface, Create fails before saying anything.
    EXPECT_FALSE(context.Create(nullptr, 32, 32, 8, true, true, false));
    EXPECT_TRUE(sink.messages.empty());

    FailingSurface none;
    EXPECT_FALSE(context.Create(&none, 32, 32, 8, true, true, false));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Video mode non disponible!");
    EXPECT_FALSE(context.HasDeviceContext());

    FailingSurface refused;
    refused.offered = 7;
    // The same context reports the refusal as a second message, and still holds no device context.
    EXPECT_FALSE(context.Create(&refused, 32, 32, 8, true, true, false));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1], "Erreur de mode vid\xE9o");
    EXPECT_FALSE(context.HasDeviceContext());
}

TEST(GLContextCreate, OffscreenFormatReportsWhatWasObtained)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable());
    CEglOffscreenSurface surface(64, 64);
    RecordingSink sink;
    CGLContext context;
    context.SetMessageSink(&sink);
    context.SetDebugGL(true);
    // 32 depth bits do not exist here: the deepest (24) is taken.
    ASSERT_TRUE(context.Create(&surface, 32, 32, 8, true, false, true));
    const GLPixelFormat& f = context.GetPixelFormatDescriptor();
    EXPECT_EQ(f.depthBits, 24);
    EXPECT_EQ(f.stencilBits, 8);
    EXPECT_EQ(f.redBits, 8);
    EXPECT_EQ(f.alphaBits, 8);
    EXPECT_EQ(f.colorBits, 24);
    EXPECT_TRUE(f.flags & PFD_SUPPORT_OPENGL);
    EXPECT_TRUE(context.GetPalette().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    const std::string& report = sink.messages[0];
    // The report begins with the format number and the version line.
    EXPECT_EQ(report.rfind("Format " + std::to_string(surface.GetPixelFormat()) + "\nVersion    :   1\n", 0), 0u)
        << report;
    EXPECT_NE(report.find("\nZBufBits   : 24\n\nStencilBits: 8\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nRedBits    : 8\nRedPos     : 16\n"), std::string::npos) << report;
    EXPECT_NE(report.find("DamageMask : 00000000\n"), std::string::npos) << report;
    ASSERT_TRUE(context.MakeCurrent());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    std::printf("%sGL_VERSION %s\nGL_RENDERER %s\n", report.c_str(), version,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    context.Release();
    // After Release no context is current, so glGetString returns null.
    EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "no context is current after Release";
    EXPECT_FALSE(context.HasDeviceContext());
    EXPECT_FALSE(context.MakeCurrent());

    // Without DebugGL nothing is said.
    CEglOffscreenSurface quiet(8, 8);
    CGLContext other;
    other.SetMessageSink(&sink);
    ASSERT_TRUE(other.Create(&quiet, 24, 16, 0, false, false, true));
    // The sink still holds only the earlier report.
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_GE(other.GetPixelFormatDescriptor().depthBits, 16);
}

TEST_F(OffscreenGL, ClearToWhiteFillsTheWholeViewportOpaque)
{
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The red clear is left in place so that any pixel the white clear misses shows.
    m_context.ResetState();
    m_context.ClearToWhite();
    glFinish();
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t notWhite = 0;
    for (uint8_t v : pixels)
        notWhite += v != 255;
    EXPECT_EQ(notWhite, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OffscreenGL, ClearToWhiteCoversAnOddViewport)
{
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Inclusive corners: 3..103 is 101 pixels wide and 5..71 is 67 high.
    m_context.SetViewportRect(3, 5, 103, 71); // 101 x 67
    m_context.ResetState();
    m_context.ClearToWhite();
    glFinish();
    std::vector<uint8_t> pixels(101 * 67 * 4);
    glReadPixels(3, 5, 101, 67, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t notWhite = 0;
    for (uint8_t v : pixels)
        notWhite += v != 255;
    EXPECT_EQ(notWhite, 0u);
    // Nothing outside the viewport: below, left, right of it and above it.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{2, 30}, std::pair{104, 30}, std::pair{50, 72}}) {
        uint8_t outside[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
        EXPECT_EQ(outside[2], 255) << x << ", " << y;
        EXPECT_EQ(outside[0], 0) << x << ", " << y;
    }
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the caller's scissor state is kept";
}

namespace {

// The white pixel rows the clear stands for: blocks of (w + 1) x 5 from the
// viewport's corner at depth -1, the depth test passing always.
void WhiteRows(int w, int h)
{
    // The block is one pixel wider than the viewport. The scissor set by ClearedBy trims the extra
    // column.
    const std::vector<uint8_t> block(static_cast<size_t>(w + 1) * 5 * 4, 255);
    glDepthFunc(GL_ALWAYS);
    // Rows start at -h / 2 in the centred, one-unit-a-pixel space and run past the top. The
    // scissor keeps only the viewport.
    for (float y = -h / 2.0f; y < h; y += 5) {
        glRasterPos3f(-w / 2.0f, y, -1.0f);
        glDrawPixels(w + 1, 5, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    }
    // This restores the depth function that ResetState sets.
    glDepthFunc(GL_LEQUAL);
}

// Colour and depth of the viewport rectangle after a red frame of depth 0.5.
std::pair<std::vector<uint8_t>, std::vector<float>> ClearedBy(CGLContext& context, bool rows)
{
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    // A depth of 0.5 lets the comparison tell whether anything wrote depth over the frame.
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context.SetViewportRect(3, 5, 103, 71); // 101 x 67
    context.ResetState();
    // The scissor is set after ResetState and covers exactly the viewport.
    glEnable(GL_SCISSOR_TEST); // as the paint has it
    glScissor(3, 5, 101, 67);
    if (rows)
        WhiteRows(101, 67);
    else
        context.ClearToWhite();
    glFinish();
    std::vector<uint8_t> colour(101 * 67 * 4);
    std::vector<float> depth(101 * 67);
    glReadPixels(3, 5, 101, 67, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    glReadPixels(3, 5, 101, 67, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return {colour, depth};
}

} // namespace

TEST_F(OffscreenGL, ClearToWhiteGivesTheColourAndDepthOfWhitePixelRows)
{
    const auto expected = ClearedBy(m_context, true);
    const auto cleared = ClearedBy(m_context, false);
    EXPECT_EQ(cleared.first, expected.first);
    ASSERT_EQ(cleared.second.size(), expected.second.size());
    size_t apart = 0;
    for (size_t i = 0; i < expected.second.size(); ++i)
        apart += std::fabs(cleared.second[i] - expected.second[i]) > 1e-6f;
    EXPECT_EQ(apart, 0u) << "depth " << cleared.second[0] << " for " << expected.second[0];
    EXPECT_NE(expected.second[0], 0.5f) << "the rows write depth";
}

TEST_F(OffscreenGL, ResetStateSetsThePaintDefaults)
{
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    // The corners are inverted, x1 below x0, so the viewport reads back as zeros.
    m_context.SetViewportRect(10, 10, 5, 20); // inverted: stored as zeros
    m_context.ResetState();
    int x0, y0, x1, y1;
    m_context.GetViewportRect(x0, y0, x1, y1);
    EXPECT_EQ((std::array<int, 4>{x0, y0, x1, y1}), (std::array<int, 4>{0, 0, 0, 0}));

    m_context.SetViewportRect(0, 0, kWidth - 1, kHeight - 1);
    m_context.ResetState();
    int w, h;
    m_context.GetViewportSize(w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    GLint i = 0;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glGetIntegerv(GL_DEPTH_FUNC, &i);
    EXPECT_EQ(i, GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    glGetIntegerv(GL_STENCIL_FUNC, &i);
    EXPECT_EQ(i, GL_NEVER);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glGetIntegerv(GL_SHADE_MODEL, &i);
    EXPECT_EQ(i, GL_FLAT);
    glGetIntegerv(GL_DRAW_BUFFER, &i);
    EXPECT_EQ(i, GL_BACK);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // ResetState moves the view 15 units along z.
    EXPECT_FLOAT_EQ(m[14], -15.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // An orthographic scale of 2 / width maps one unit to one pixel.
    EXPECT_FLOAT_EQ(m[0], 2.0f / kWidth) << "orthographic, one unit a pixel";
    EXPECT_FLOAT_EQ(m[5], 2.0f / kHeight);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
