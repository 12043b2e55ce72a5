/*
 * Owns the map view's rendering context on a surface. Create chooses and sets a pixel format
 * through SetPixelFormat, which records the requested depths, builds a palette for colour-index
 * formats and creates the rendering context once. MakeCurrent binds that context and sets the
 * thread's pixel ratio. ResetState then sets the default state of a paint from the stored
 * viewport, while ClearToWhite and SetProjection read the GL viewport back in logical pixels.
 * Release deletes the font cache's lists in this context before the context itself is deleted.
 */
#include "mapengine/render/GLContext.h"

#include "mapengine/render/GLPixelRatio.h"

#include "platform/messages/MessageSink.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace {

// The 3-3-2 palette keeps the twenty static system colours where it can.
struct PaletteOverride {
    int entry;
    uint8_t red, green, blue;
};
constexpr PaletteOverride kSystemColours332[] = {
    {3, 128, 0, 0},     {24, 0, 128, 0},     {27, 128, 128, 0},   {64, 0, 0, 128},
    {67, 128, 0, 128},  {88, 0, 128, 128},   {173, 192, 192, 192}, {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
};

} // namespace

CGLContext::CGLContext() = default;

CGLContext::~CGLContext()
{
    Release();
}

void CGLContext::Message(const char* text) const
{
    if (m_messages)
        m_messages->ShowMessage(text);
}

bool CGLContext::Create(CGLSurface* window, int colourBits, int depthBits, int stencilBits,
                        bool doubleBuffer, bool drawToWindow, bool drawToBitmap)
{
    if (!window)
        return false;
    // Both surfaces are set before SetPixelFormat and cleared again if it fails, so a failed
    // Create leaves no surface and HasDeviceContext returns false.
    m_clientDC = window;
    m_hDC = window;
    if (!SetPixelFormat(m_hDC, colourBits, depthBits, stencilBits, doubleBuffer, drawToWindow,
                        drawToBitmap)) {
        m_clientDC = nullptr;
        m_hDC = nullptr;
        return false;
    }
    return true;
}

bool CGLContext::SetPixelFormat(CGLSurface* dc, int colourBits, int depthBits, int stencilBits,
                                bool doubleBuffer, bool drawToWindow, bool drawToBitmap)
{
    if (!dc)
        return false;
    // The requested depths are stored even when the format is refused; ResetState reads them to
    // choose the depth, stencil and alpha state.
    m_colourBits = colourBits;
    m_depthBits = depthBits;
    m_stencilBits = stencilBits;
    m_doubleBuffered = doubleBuffer ? 1 : 0;

    GLPixelFormat wanted;
    wanted.size = 40;
    wanted.version = 1;
    wanted.pixelType = PFD_TYPE_RGBA;
    wanted.flags = PFD_SUPPORT_OPENGL | PFD_SWAP_COPY | PFD_GENERIC_ACCELERATED | PFD_STEREO_DONTCARE;
    if (drawToWindow)
        wanted.flags |= PFD_DRAW_TO_WINDOW;
    if (doubleBuffer)
        wanted.flags |= PFD_DOUBLEBUFFER;
    if (drawToBitmap)
        wanted.flags |= PFD_DRAW_TO_BITMAP;
    wanted.colorBits = static_cast<uint8_t>(colourBits);
    wanted.depthBits = static_cast<uint8_t>(depthBits);
    wanted.stencilBits = static_cast<uint8_t>(stencilBits);
    wanted.layerType = PFD_MAIN_PLANE;

    const int format = dc->ChoosePixelFormat(wanted);
    if (format == 0) {
        Message("Video mode non disponible!");
        return false;
    }
    if (!dc->SetPixelFormat(format)) {
        Message("Erreur de mode vid\xE9o");
        return false;
    }
    // The format actually set on the surface is described, not the one requested, so the palette
    // and the report follow what the surface got.
    dc->DescribePixelFormat(dc->GetPixelFormat(), m_pixelFormat);
    if (m_debugGL)
        Message(PixelFormatReport(dc->GetPixelFormat(), m_pixelFormat).c_str());

    // Only a colour-index visual needs a palette; true colour has none.
    m_palette = BuildPalette(m_pixelFormat);

    // The rendering context is created only once; a later call on another surface keeps it and
    // only moves m_hDC, so the font lists made in it are not deleted.
    if (!m_hRC)
        m_hRC = dc->CreateContext();
    m_hDC = dc;
    return true;
}

bool CGLContext::MakeCurrent(CGLSurface* dc)
{
    CGLSurface* target = dc ? dc : m_hDC;
    if (!target || !m_hRC || !target->MakeCurrent(m_hRC))
        return false;
    // Every later glpixels call on this thread scales by this surface's ratio, so the ratio must
    // be set again at each switch of surface.
    glpixels::SetRatio(target->PixelRatio());
    return true;
}

void CGLContext::ReleaseCurrent()
{
    if (m_hDC && m_hRC && m_hDC->IsCurrent(m_hRC))
        m_hDC->ReleaseCurrent();
}

void CGLContext::Release()
{
    // The fonts' lists are deleted in this context, never in another one.
    m_fontCache.Release(m_hRC && m_hDC && (m_hDC->IsCurrent(m_hRC) || MakeCurrent()));
    // The font lists are deleted first, while the context still exists; only then is the context
    // unbound and deleted.
    ReleaseCurrent();
    if (m_hRC && m_hDC)
        m_hDC->DeleteContext(m_hRC);
    m_hRC = nullptr;
    m_clientDC = nullptr;
    m_hDC = nullptr;
}

bool CGLContext::SwapBuffers()
{
    return m_hDC && m_hDC->SwapBuffers();
}

void CGLContext::SetViewportRect(int x0, int y0, int x1, int y1)
{
    // An inverted rectangle becomes 0,0,0,0, which FitViewport turns into a 1 x 1 viewport at the
    // origin, since the corners are inclusive (width x1 - x0 + 1).
    if (x1 < x0 || y1 < y0)
        x0 = y0 = x1 = y1 = 0;
    m_viewport[0] = x0;
    m_viewport[1] = y0;
    m_viewport[2] = x1;
    m_viewport[3] = y1;
}

// GL holds the viewport in device pixels; it is read back in logical ones.
void CGLContext::GetViewportSize(int& w, int& h) const
{
    GLint v[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, v);
    const int r = glpixels::Ratio();
    // Integer division truncates: 801 device pixels at ratio 2 read as 400.
    w = v[2] / r;
    h = v[3] / r;
}

void CGLContext::GetViewportRect(int& x0, int& y0, int& x1, int& y1) const
{
    GLint v[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, v);
    const int r = glpixels::Ratio();
    for (GLint& value : v)
        value /= r;
    x0 = v[0];
    y0 = v[1];
    // The corners are inclusive: a device viewport of 0,0,800,600 at ratio 2 gives 0,0,399,299.
    x1 = v[0] + v[2] - 1;
    y1 = v[1] + v[3] - 1;
}

GLViewport CGLContext::FitViewport(int x0, int y0, int x1, int y1, int maxWidth, int maxHeight)
{
    GLViewport v{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Both maxima equal to 1 mean no maximum is known; ResetState passes 1 when GL reports nothing
    // above 1.
    if (maxWidth == 1 && maxHeight == 1)
        return v;
    // Too large a rectangle keeps its centre.
    if (v.width > maxWidth) {
        v.width = maxWidth;
        // Example: x0 0, x1 999 and maxWidth 800 give a width of 1000, cut to 800, with x = (0 +
        // 999 - 800) / 2 = 99, so 99..898 keeps the centre near 499.
        v.x = (x0 + x1 - maxWidth) / 2;
    }
    if (v.height > maxHeight) {
        v.height = maxHeight;
        v.y = (y0 + y1 - maxHeight) / 2;
    }
    return v;
}

void CGLContext::ResetState()
{
    GLint maxDims[2] = {1, 1};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxDims);
    const int r = glpixels::Ratio();
    // GL's maximum is in device pixels; dividing it by the ratio keeps the logical viewport within
    // it once glpixels::Viewport multiplies back.
    const GLViewport v = FitViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3],
                                     maxDims[0] > 1 ? maxDims[0] / r : 1, maxDims[1] > 1 ? maxDims[1] / r : 1);
    // The viewport must be set first, because SetProjection below sizes its box from GL_VIEWPORT.
    glpixels::Viewport(v.x, v.y, v.width, v.height);
    glpixels::LineWidth(1);
    glpixels::PointSize(1);

    if (m_depthBits) {
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearDepth(1.0);
    } else {
        glDisable(GL_DEPTH_TEST);
    }

    // Alpha is written only when colour bits were requested.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, m_colourBits != 0 ? GL_TRUE : GL_FALSE);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);

    if (m_stencilBits) {
        glEnable(GL_STENCIL_TEST);
        // The stencil state is prepared and the test left off; with GL_NEVER and GL_KEEP on
        // failure, a pass that enables the test writes nothing until it sets its own function.
        glStencilMask(~0u);
        glClearStencil(0);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilFunc(GL_NEVER, 0, ~0u);
        glDisable(GL_STENCIL_TEST); // the style drawing turns it on where it needs it
    }

    glDisable(GL_BLEND);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glDisable(GL_COLOR_MATERIAL);
    glShadeModel(GL_FLAT);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_FOG_HINT, GL_FASTEST);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // This builds an orthographic box of the viewport's logical size, centred on the origin, with
    // depth 0.1 to 100; the translation to -15 below puts z 0 inside it.
    SetProjection(true, 0.1, 100.0, 50.0, 1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -15.0f);

    // A single-buffered format draws to and reads from the front buffer.
    const GLenum buffer = m_doubleBuffered ? GL_BACK : GL_FRONT;
    glDrawBuffer(buffer);
    glReadBuffer(buffer);
}

void CGLContext::ClearToWhite()
{
    int w = 1, h = 1;
    GetViewportSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    glDrawBuffer(m_doubleBuffered ? GL_BACK : GL_FRONT);
    // One clear of the viewport in place of rows of white pixel rectangles
    // drawn at depth -1 with the depth test passing always: the same colour,
    // and the depth those rectangles wrote where the depth test is on. The
    // scissor keeps it to the viewport, whatever the caller's scissor state.
    GLbitfield buffers = GL_COLOR_BUFFER_BIT;
    GLfloat depth = 1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    if (glIsEnabled(GL_DEPTH_TEST)) {
        // The window depth of a raster position at the view's lower-left corner, at depth -1 under
        // the current matrices, is the depth the rectangles wrote; a clipped, invalid position
        // leaves the depth buffer uncleared.
        glRasterPos3f(-w / 2.0f, -h / 2.0f, -1.0f);
        GLint valid = 0;
        GLfloat raster[4] = {};
        glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        if (valid) {
            glClearDepth(raster[2]);
            buffers |= GL_DEPTH_BUFFER_BIT;
        }
    }
    // The caller's viewport, scissor box and clear colour are read so that the clear covers only
    // the viewport and everything is put back afterwards.
    GLint viewport[4], scissor[4];
    GLfloat colour[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(buffers);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClearDepth(depth);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored)
        glDisable(GL_SCISSOR_TEST);
    // The depth function is left at GL_LEQUAL, as ResetState sets it, whatever it was before.
    glDepthFunc(GL_LEQUAL);
}

void CGLContext::SetProjection(bool orthographic, double zNear, double zFar, double fieldOfView,
                               double xFactor, double yFactor)
{
    if (!m_hDC)
        return;
    int w = 1, h = 1;
    GetViewportSize(w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (orthographic) {
        // The box spans the logical viewport scaled by the factors: 800 x 600 with factors 1 gives
        // -400..400 by -300..300.
        glOrtho(-w * xFactor / 2, w * xFactor / 2, -h * yFactor / 2, h * yFactor / 2, zNear, zFar);
    } else {
        // A zero width takes an aspect of 1.
        const double aspect = w == 0 ? 1.0 : static_cast<double>(w) / h;
        gluPerspective(fieldOfView, aspect, zNear, zFar);
    }
    glMatrixMode(GL_MODELVIEW);
}

uint8_t CGLContext::PaletteComponent(int index, int bitCount, int shift)
{
    static const uint8_t k1[] = {0, 255};
    static const uint8_t k2[] = {0, 85, 170, 255};
    static const uint8_t k3[] = {0, 36, 73, 109, 146, 182, 219, 255};
    if (shift < 0 || shift > 31)
        return 0;
    // Example: index 181 with 3 bits and shift 3 gives 181 >> 3 = 22 and 22 & 7 = 6, so 219. Bit
    // counts other than 1 to 3 give 0.
    const unsigned v = static_cast<unsigned>(index) >> shift;
    switch (bitCount) {
    case 1: return k1[v & 1];
    case 2: return k2[v & 3];
    case 3: return k3[v & 7];
    default: return 0;
    }
}

std::vector<GLPaletteEntry> CGLContext::BuildPalette(const GLPixelFormat& f)
{
    // A palette has an entry per colour: only colour-index depths up to 8 bits.
    if (!(f.flags & PFD_NEED_PALETTE) || f.colorBits == 0 || f.colorBits > 8)
        return {};
    // 8 colour bits give 256 entries, each component read from the bits of its own index.
    std::vector<GLPaletteEntry> palette(size_t{1} << f.colorBits);
    for (size_t i = 0; i < palette.size(); ++i) {
        const int n = static_cast<int>(i);
        palette[i].red = PaletteComponent(n, f.redBits, f.redShift);
        palette[i].green = PaletteComponent(n, f.greenBits, f.greenShift);
        palette[i].blue = PaletteComponent(n, f.blueBits, f.blueShift);
    }
    // The fixed entries replace the computed ones only for this exact 3-3-2 layout, with red in
    // the low bits and blue in the high bits.
    if (f.colorBits == 8 && f.redBits == 3 && f.redShift == 0 && f.greenBits == 3 &&
        f.greenShift == 3 && f.blueBits == 2 && f.blueShift == 6) {
        for (const auto& o : kSystemColours332)
            palette[static_cast<size_t>(o.entry)] = GLPaletteEntry{o.red, o.green, o.blue, 0};
    }
    return palette;
}

std::string CGLContext::PixelFormatReport(int format, const GLPixelFormat& p)
{
    // snprintf cuts the report to the 1024-byte buffer and always ends it with a null.
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Format %ld\nVersion    :   %ld\nFlags      : %08X\n\nPixelType  : %08X\n"
                  "ColorBits  : %ld\nRedBits    : %ld\nRedPos     : %ld\nGreenBits  : %ld\n"
                  "GreenPos   : %ld\nBlueBit    : %ld\nBluePos    : %ld\nAlphaBit   : %ld\n"
                  "AlphaPos   : %ld\n\nAccBits    : %ld\nAccRBits   : %ld\nAccGBits    : %ld\n"
                  "AccBBits   : %ld\nAccABits   : %ld\n\nZBufBits   : %ld\n\nStencilBits: %ld\n\n"
                  "AuxLayer   : %ld\n\nLayerType  : %08X\nLayerMask  : %08X\nVisibleMask: %08X\n"
                  "DamageMask : %08X\n",
                  static_cast<long>(format), static_cast<long>(p.version), p.flags,
                  static_cast<unsigned>(p.pixelType), static_cast<long>(p.colorBits),
                  static_cast<long>(p.redBits), static_cast<long>(p.redShift),
                  static_cast<long>(p.greenBits), static_cast<long>(p.greenShift),
                  static_cast<long>(p.blueBits), static_cast<long>(p.blueShift),
                  static_cast<long>(p.alphaBits), static_cast<long>(p.alphaShift),
                  static_cast<long>(p.accumBits), static_cast<long>(p.accumRedBits),
                  static_cast<long>(p.accumGreenBits), static_cast<long>(p.accumBlueBits),
                  static_cast<long>(p.accumAlphaBits), static_cast<long>(p.depthBits),
                  static_cast<long>(p.stencilBits), static_cast<long>(p.auxBuffers),
                  static_cast<unsigned>(p.layerType), p.layerMask, p.visibleMask, p.damageMask);
    return text;
}
