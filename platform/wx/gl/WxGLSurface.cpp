/*
 * Maps the GL surface calls onto GLX and wxWidgets: formats are chosen and described by
 * framebuffer config id through a separate X connection, and SetPixelFormat then creates a
 * wxGLCanvas bound to that id. Contexts are wxGLContext objects made on that canvas, so
 * SetPixelFormat must succeed before CreateContext. MakeCurrent records both the handle and the
 * GLX context that is current after it, and IsCurrent compares against them.
 */
#include "platform/wx/gl/WxGLSurface.h"

#include <wx/glcanvas.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// A connection of our own to the display for choosing and describing
// formats: config ids are the server's, the same on wx's connection.
Display* XDisplay()
{
    // Opened once on first use; when no display opens it stays null, every config lookup fails and
    // ChoosePixelFormat gives 0.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

GLXFBConfig ConfigById(int id)
{
    Display* d = XDisplay();
    // Ids of 0 and below name no config, matching ChoosePixelFormat's 0 for none found.
    if (!d || id <= 0)
        return nullptr;
    const int attribs[] = {GLX_FBCONFIG_ID, id, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(d, DefaultScreen(d), attribs, &count);
    GLXFBConfig config = (configs && count > 0) ? configs[0] : nullptr;
    if (configs)
        XFree(configs);
    return config;
}

int Attrib(GLXFBConfig c, int name)
{
    // Starts at 0, so an attribute the query does not write reads as 0.
    int value = 0;
    glXGetFBConfigAttrib(XDisplay(), c, name, &value);
    return value;
}

uint8_t Shift(unsigned long mask)
{
    // A zero mask would loop forever below.
    if (!mask)
        return 0;
    uint8_t s = 0;
    // Counts the zero bits below the lowest set bit: a mask of 0xff0000 gives 16.
    while (!(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Per-channel bits for a total colour depth: 32 or 24 gives 8, 16 or 15 gives 5, anything below
// gives 3.
int ChannelBits(int colourBits) { return colourBits >= 24 ? 8 : colourBits >= 15 ? 5 : 3; }

} // namespace

CWxGLSurface::CWxGLSurface(wxWindow* parent) : m_parent(parent) {}

CWxGLSurface::~CWxGLSurface()
{
    // The canvas is a child window: its parent destroys it.
}

int CWxGLSurface::ChoosePixelFormat(const GLPixelFormat& wanted)
{
    Display* d = XDisplay();
    if (!d)
        return 0;
    const int channel = ChannelBits(wanted.colorBits);
    // Only a request of 32 bits or more asks for alpha, and a match only adds to the score below.
    const int alpha = wanted.colorBits >= 32 ? 8 : 0;
    const bool doubleBuffer = wanted.flags & PFD_DOUBLEBUFFER;
    const int attribs[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                           GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR,
                           GLX_DOUBLEBUFFER, doubleBuffer ? True : False,
                           GLX_STENCIL_SIZE, wanted.stencilBits, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(d, DefaultScreen(d), attribs, &count);
    // Bit counts are minimums; a depth the server lacks falls back to its
    // deepest, as on the offscreen surface.
    GLXFBConfig best = nullptr;
    long bestScore = -1;
    for (int i = 0; i < count; ++i) {
        GLXFBConfig c = configs[i];
        if (Attrib(c, GLX_RED_SIZE) != channel || Attrib(c, GLX_GREEN_SIZE) != channel ||
            Attrib(c, GLX_BLUE_SIZE) != channel || Attrib(c, GLX_SAMPLES) != 0)
            continue;
        const int depth = Attrib(c, GLX_DEPTH_SIZE);
        // With 24 depth bits wanted, depth 24 scores 97600 and depth 32 scores 96800, so the
        // shallowest depth that suffices wins; below the wanted depth, 16 scores 1600 and 8 scores
        // 800, always under any that suffices, so the deepest fallback wins.
        long score = depth >= wanted.depthBits ? 100000 - depth * 100 : depth * 100;
        // A matching alpha adds 50, half a depth step, and each stencil bit subtracts 1, favouring
        // the fewest stencil bits above the minimum asked.
        score += Attrib(c, GLX_ALPHA_SIZE) == alpha ? 50 : 0;
        score -= Attrib(c, GLX_STENCIL_SIZE);
        // The strict comparison keeps the earliest config of equal score.
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // 0 when no config had exactly the channel bits without multisampling.
    const int id = best ? Attrib(best, GLX_FBCONFIG_ID) : 0;
    if (configs)
        XFree(configs);
    return id;
}

bool CWxGLSurface::SetPixelFormat(int format)
{
    // A surface takes one format for life: once the canvas exists, only the format already set
    // succeeds.
    if (m_canvas)
        return format == m_format;
    if (!m_parent || !ConfigById(format))
        return false;
    wxGLAttributes attrs;
    attrs.AddAttribute(GLX_FBCONFIG_ID);
    attrs.AddAttribute(format);
    attrs.EndList();
    auto* canvas = new wxGLCanvas(m_parent, attrs, wxID_ANY, wxDefaultPosition, m_parent->GetClientSize(),
                                  wxFULL_REPAINT_ON_RESIZE);
    // A canvas without a framebuffer config is destroyed and the surface stays without a canvas,
    // so a later call can try again.
    if (!canvas->GetGLXFBConfig()) {
        canvas->Destroy();
        return false;
    }
    // The canvas fills its window, leaving the window's own layout alone.
    m_parent->Bind(wxEVT_SIZE, [canvas, parent = m_parent](wxSizeEvent& event) {
        canvas->SetSize(parent->GetClientSize());
        // Skip lets the parent's own size handlers run as well.
        event.Skip();
    });
    m_canvas = canvas;
    m_format = format;
    return true;
}

bool CWxGLSurface::DescribePixelFormat(int format, GLPixelFormat& out) const
{
    GLXFBConfig c = ConfigById(format);
    if (!c)
        return false;
    // Cleared first, so fields with no GLX counterpart, and the shifts when the config has no
    // visual, read as 0.
    out = GLPixelFormat{};
    out.size = 40;
    out.version = 1;
    out.flags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
    if (Attrib(c, GLX_DOUBLEBUFFER))
        out.flags |= PFD_DOUBLEBUFFER;
    if (Attrib(c, GLX_STEREO))
        out.flags |= PFD_STEREO;
    out.pixelType = PFD_TYPE_RGBA;
    out.redBits = static_cast<uint8_t>(Attrib(c, GLX_RED_SIZE));
    out.greenBits = static_cast<uint8_t>(Attrib(c, GLX_GREEN_SIZE));
    out.blueBits = static_cast<uint8_t>(Attrib(c, GLX_BLUE_SIZE));
    out.alphaBits = static_cast<uint8_t>(Attrib(c, GLX_ALPHA_SIZE));
    out.colorBits = static_cast<uint8_t>(out.redBits + out.greenBits + out.blueBits);
    if (XVisualInfo* vi = glXGetVisualFromFBConfig(XDisplay(), c)) {
        out.redShift = Shift(vi->red_mask);
        out.greenShift = Shift(vi->green_mask);
        out.blueShift = Shift(vi->blue_mask);
        XFree(vi);
    }
    if (out.alphaBits)
        out.alphaShift = static_cast<uint8_t>(out.redShift + out.redBits);
    out.accumRedBits = static_cast<uint8_t>(Attrib(c, GLX_ACCUM_RED_SIZE));
    out.accumGreenBits = static_cast<uint8_t>(Attrib(c, GLX_ACCUM_GREEN_SIZE));
    out.accumBlueBits = static_cast<uint8_t>(Attrib(c, GLX_ACCUM_BLUE_SIZE));
    out.accumAlphaBits = static_cast<uint8_t>(Attrib(c, GLX_ACCUM_ALPHA_SIZE));
    out.accumBits = static_cast<uint8_t>(out.accumRedBits + out.accumGreenBits + out.accumBlueBits +
                                         out.accumAlphaBits);
    out.depthBits = static_cast<uint8_t>(Attrib(c, GLX_DEPTH_SIZE));
    out.stencilBits = static_cast<uint8_t>(Attrib(c, GLX_STENCIL_SIZE));
    out.auxBuffers = static_cast<uint8_t>(Attrib(c, GLX_AUX_BUFFERS));
    out.layerType = PFD_MAIN_PLANE;
    return true;
}

GLContextHandle CWxGLSurface::CreateContext()
{
    // Needs the canvas from SetPixelFormat; the caller owns the context and gives it back through
    // DeleteContext.
    if (!m_canvas)
        return nullptr;
    auto* context = new wxGLContext(m_canvas);
    if (!context->IsOK()) {
        delete context;
        return nullptr;
    }
    return context;
}

bool CWxGLSurface::MakeCurrent(GLContextHandle context)
{
    // GLX needs the canvas's window to exist on the server (shown).
    if (!m_canvas || !context || !m_canvas->IsShownOnScreen() ||
        !m_canvas->SetCurrent(*static_cast<wxGLContext*>(context)))
        return false;
    // wxGLContext hides its GLX context: remember which one it made current.
    m_current = context;
    m_currentGlx = glXGetCurrentContext();
    return true;
}

bool CWxGLSurface::IsCurrent(GLContextHandle context) const
{
    // False for a context made current by any other route, such as another surface, since the
    // thread's GLX context then differs from the recorded one.
    return context && context == m_current && m_currentGlx &&
           glXGetCurrentContext() == static_cast<GLXContext>(m_currentGlx);
}

void CWxGLSurface::ReleaseCurrent()
{
    // Releases whatever context is current on this thread, not only one made current here.
    if (Display* d = glXGetCurrentDisplay())
        glXMakeCurrent(d, None, nullptr);
    m_current = nullptr;
    m_currentGlx = nullptr;
}

void CWxGLSurface::DeleteContext(GLContextHandle context)
{
    // Forgets the context when it is the recorded one, so IsCurrent cannot match a deleted handle.
    if (context == m_current) {
        m_current = nullptr;
        m_currentGlx = nullptr;
    }
    delete static_cast<wxGLContext*>(context);
}

bool CWxGLSurface::SwapBuffers()
{
    return m_canvas && m_canvas->SwapBuffers();
}

void CWxGLSurface::GetSize(int& width, int& height) const
{
    width = height = 0;
    if (m_canvas)
        m_canvas->GetClientSize(&width, &height);
}

int CWxGLSurface::PixelRatio() const
{
    const double scale = m_canvas ? m_canvas->GetContentScaleFactor() : 1.0;
    // Scales below 1.5 count as 1, others round to nearest: 1.25 gives 1, 2 gives 2, 2.5 gives 3.
    return scale >= 1.5 ? static_cast<int>(scale + 0.5) : 1;
}
