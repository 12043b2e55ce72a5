#pragma once
// The seam between the renderer's GL context and a window system: a surface
// that GL draws on, with its pixel formats and rendering contexts. The window
// surface (wxGLCanvas, GLX) and the offscreen surface (EGL pbuffer) implement
// it; the renderer chooses neither.
#include <cstdint>

// Description of a pixel format, field for field that of the Windows pixel
// format descriptor, so that the report of what was obtained keeps its form.
struct GLPixelFormat {
    uint16_t size = 0;
    uint16_t version = 0;
    uint32_t flags = 0;
    uint8_t pixelType = 0;
    uint8_t colorBits = 0;
    uint8_t redBits = 0, redShift = 0;
    uint8_t greenBits = 0, greenShift = 0;
    uint8_t blueBits = 0, blueShift = 0;
    uint8_t alphaBits = 0, alphaShift = 0;
    uint8_t accumBits = 0;
    uint8_t accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    uint8_t depthBits = 0;
    uint8_t stencilBits = 0;
    uint8_t auxBuffers = 0;
    uint8_t layerType = 0;
    uint8_t reserved = 0;
    uint32_t layerMask = 0;
    uint32_t visibleMask = 0;
    uint32_t damageMask = 0;
};

constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr uint32_t PFD_STEREO = 0x00000002;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr uint32_t PFD_SUPPORT_GDI = 0x00000010;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr uint32_t PFD_GENERIC_FORMAT = 0x00000040;
constexpr uint32_t PFD_NEED_PALETTE = 0x00000080;
constexpr uint32_t PFD_NEED_SYSTEM_PALETTE = 0x00000100;
constexpr uint32_t PFD_SWAP_EXCHANGE = 0x00000200;
constexpr uint32_t PFD_SWAP_COPY = 0x00000400;
constexpr uint32_t PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr uint32_t PFD_STEREO_DONTCARE = 0x80000000;
constexpr uint8_t PFD_TYPE_RGBA = 0;
constexpr uint8_t PFD_TYPE_COLORINDEX = 1;
constexpr uint8_t PFD_MAIN_PLANE = 0;

// A rendering context of a surface; opaque to the renderer.
using GLContextHandle = void*;

class CGLSurface {
public:
    virtual ~CGLSurface() = default;

    // The format closest to the request (bit counts are minimums; a depth
    // the system cannot give falls back to the largest it has), 0 for none.
    virtual int ChoosePixelFormat(const GLPixelFormat& wanted) = 0;
    // A surface takes one pixel format for its life; false when refused.
    virtual bool SetPixelFormat(int format) = 0;
    virtual int GetPixelFormat() const = 0;
    // What the format really gives (queried from the system).
    virtual bool DescribePixelFormat(int format, GLPixelFormat& out) const = 0;

    // Rendering contexts: created for the surface's pixel format, made
    // current on this surface.
    virtual GLContextHandle CreateContext() = 0;
    virtual bool MakeCurrent(GLContextHandle context) = 0;
    virtual bool IsCurrent(GLContextHandle context) const = 0;
    virtual void ReleaseCurrent() = 0;
    virtual void DeleteContext(GLContextHandle context) = 0;

    virtual bool SwapBuffers() = 0;
    // The size in logical pixels, those of the toolkit and the mouse.
    virtual void GetSize(int& width, int& height) const = 0;
    // Device pixels a side of a logical pixel (2 on a screen scaled to
    // 200 %): the surface holds GetSize times this many pixels each way.
    virtual int PixelRatio() const { return 1; }
};
