/*
 * Implements the surface interface with an EGL pbuffer on Mesa's surfaceless platform, where each
 * pixel format is an EGL config id and every call maps that id back to its config by searching all
 * configs. ChoosePixelFormat picks an id and SetPixelFormat creates the pbuffer once.
 * CreateContext and MakeCurrent then work only after that, because they need m_config and
 * m_surface. All instances share one process-wide display. The destructor frees only the surface,
 * so each context must be freed with DeleteContext.
 */
#include "platform/gl/EglOffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <vector>

namespace {

// One display for the process, initialised on first use; EGL keeps it.
EGLDisplay Display()
{
    // A function-local static is initialised once and thread-safely, so a failure (EGL_NO_DISPLAY)
    // is also kept and never retried.
    static EGLDisplay display = [] {
        // The platform-display entry point is an extension, so it is fetched at run time and is
        // null where EGL lacks it.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr))
            return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

EGLint Attrib(EGLConfig config, EGLint name)
{
    EGLint value = 0;
    // If the query fails, value stays 0, so a failed query reads as an attribute of 0.
    eglGetConfigAttrib(Display(), config, name, &value);
    return value;
}

std::vector<EGLConfig> AllConfigs()
{
    EGLDisplay d = Display();
    EGLint count = 0;
    // Called with a null array, eglGetConfigs only reports how many configs there are.
    if (d == EGL_NO_DISPLAY || !eglGetConfigs(d, nullptr, 0, &count) || count <= 0)
        return {};
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglGetConfigs(d, configs.data(), count, &count);
    // The second call may fill fewer entries than the first counted.
    configs.resize(static_cast<size_t>(count));
    return configs;
}

// Returns nullptr for an id that no config has, and lists every config again on each call.
EGLConfig ConfigById(int id)
{
    for (EGLConfig c : AllConfigs())
        if (Attrib(c, EGL_CONFIG_ID) == id)
            return c;
    return nullptr;
}

// Channel size wanted for a colour depth: 8 bits for true colour.
int ChannelBits(int colourBits) { return colourBits >= 24 ? 8 : colourBits >= 15 ? 5 : 3; }

// Keeps only desktop-OpenGL, pbuffer-capable RGB configs without multisampling.
bool Usable(EGLConfig c)
{
    return (Attrib(c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) &&
           (Attrib(c, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) &&
           Attrib(c, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER && Attrib(c, EGL_SAMPLES) == 0;
}

} // namespace

// A non-positive size becomes 1, and a ratio below 2 becomes 1.
CEglOffscreenSurface::CEglOffscreenSurface(int width, int height, int pixelRatio)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1), m_ratio(pixelRatio > 1 ? pixelRatio : 1)
{
}

CEglOffscreenSurface::~CEglOffscreenSurface()
{
    if (m_surface)
        eglDestroySurface(Display(), m_surface);
}

bool CEglOffscreenSurface::IsAvailable()
{
    // Needs a display and at least one config.
    return Display() != EGL_NO_DISPLAY && !AllConfigs().empty();
}

int CEglOffscreenSurface::ChoosePixelFormat(const GLPixelFormat& wanted)
{
    const int channel = ChannelBits(wanted.colorBits);
    // Alpha is wanted only from 32 bits up: 32 gives channel 8 and alpha 8, while 24 gives 8 and
    // 0.
    const int alpha = wanted.colorBits >= 32 ? 8 : 0;
    // Bit counts are minimums. When no config has the depth asked for (Mesa
    // tops out at 24), the deepest one is taken instead.
    EGLConfig best = nullptr;
    long bestScore = -1;
    for (EGLConfig c : AllConfigs()) {
        if (!Usable(c) || Attrib(c, EGL_RED_SIZE) != channel || Attrib(c, EGL_GREEN_SIZE) != channel ||
            Attrib(c, EGL_BLUE_SIZE) != channel || Attrib(c, EGL_STENCIL_SIZE) < wanted.stencilBits)
            continue;
        const int depth = Attrib(c, EGL_DEPTH_SIZE);
        long score = 0;
        // For a wanted depth of 24, depth 24 scores 97600, depth 32 scores 96800 and depth 16
        // scores 1600, so any sufficient depth outranks every insufficient one.
        score += depth >= wanted.depthBits ? 100000 - depth * 100 : depth * 100; // enough and least, else most
        // 50 is less than one depth step of 100, so depth decides first, then alpha, then the
        // smallest stencil.
        score += Attrib(c, EGL_ALPHA_SIZE) == alpha ? 50 : 0;
        score -= Attrib(c, EGL_STENCIL_SIZE);
        // Strict comparison: among equal scores, the config that comes first wins.
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best ? Attrib(best, EGL_CONFIG_ID) : 0;
}

bool CEglOffscreenSurface::SetPixelFormat(int format)
{
    // Once a format is set, only setting the same id again succeeds.
    if (m_format)
        return format == m_format;
    EGLConfig config = ConfigById(format);
    if (!config || !Usable(config))
        return false;
    // The pbuffer is sized in device pixels: 800x600 at ratio 2 gives 1600x1200.
    const EGLint attribs[] = {EGL_WIDTH, m_width * m_ratio, EGL_HEIGHT, m_height * m_ratio, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(Display(), config, attribs);
    if (surface == EGL_NO_SURFACE)
        return false;
    // Members are stored only after success, so a failed call leaves the surface unset and the
    // call can be repeated.
    m_config = config;
    m_surface = surface;
    m_format = format;
    return true;
}

bool CEglOffscreenSurface::DescribePixelFormat(int format, GLPixelFormat& out) const
{
    EGLConfig c = ConfigById(format);
    if (!c)
        return false;
    // Resets the struct so that accumulation, aux and mask fields read 0.
    out = GLPixelFormat{};
    out.size = 40;
    out.version = 1;
    out.flags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_BITMAP; // a pbuffer: one buffer, no window
    out.pixelType = PFD_TYPE_RGBA;
    out.redBits = static_cast<uint8_t>(Attrib(c, EGL_RED_SIZE));
    out.greenBits = static_cast<uint8_t>(Attrib(c, EGL_GREEN_SIZE));
    out.blueBits = static_cast<uint8_t>(Attrib(c, EGL_BLUE_SIZE));
    out.alphaBits = static_cast<uint8_t>(Attrib(c, EGL_ALPHA_SIZE));
    // colorBits counts red, green and blue only, not alpha.
    out.colorBits = static_cast<uint8_t>(out.redBits + out.greenBits + out.blueBits);
    // Mesa lays pbuffer pixels out as (A)RGB words: blue lowest.
    out.blueShift = 0;
    // For 8/8/8/8 this gives blue 0, green 8, red 16 and alpha 24.
    out.greenShift = out.blueBits;
    out.redShift = static_cast<uint8_t>(out.blueBits + out.greenBits);
    out.alphaShift = out.alphaBits ? static_cast<uint8_t>(out.redShift + out.redBits) : 0;
    out.depthBits = static_cast<uint8_t>(Attrib(c, EGL_DEPTH_SIZE));
    out.stencilBits = static_cast<uint8_t>(Attrib(c, EGL_STENCIL_SIZE));
    out.layerType = PFD_MAIN_PLANE;
    return true;
}

GLContextHandle CEglOffscreenSurface::CreateContext()
{
    // eglCreateContext uses the API bound on the calling thread.
    if (!m_config || !eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    EGLContext context = eglCreateContext(Display(), m_config, EGL_NO_CONTEXT, nullptr);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool CEglOffscreenSurface::MakeCurrent(GLContextHandle context)
{
    if (!context || !m_surface)
        return false;
    // The bound API is per thread, so it is bound again on whichever thread calls.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(Display(), m_surface, m_surface, context) == EGL_TRUE;
}

bool CEglOffscreenSurface::IsCurrent(GLContextHandle context) const
{
    eglBindAPI(EGL_OPENGL_API);
    return context && eglGetCurrentContext() == context;
}

void CEglOffscreenSurface::ReleaseCurrent()
{
    eglBindAPI(EGL_OPENGL_API);
    // Releases whatever context is current on this thread, not only this surface's.
    eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void CEglOffscreenSurface::DeleteContext(GLContextHandle context)
{
    if (context)
        eglDestroyContext(Display(), context);
}

void CEglOffscreenSurface::GetSize(int& width, int& height) const
{
    // Logical size; the pbuffer is this times m_ratio.
    width = m_width;
    height = m_height;
}
