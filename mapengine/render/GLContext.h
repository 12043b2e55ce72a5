#pragma once
// The OpenGL context of the map view: pixel format, rendering context, the
// default state of every full paint, the white clear and the viewport.
#include "mapengine/render/GLFontCache.h"
#include "platform/gl/GLSurface.h"

#include <cstdint>
#include <string>
#include <vector>

class CMessageSink;

struct GLPaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// A viewport in GL form: lower-left corner and size.
struct GLViewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class CGLContext {
public:
    CGLContext();
    ~CGLContext();
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    // window is the surface of the view's window (or an offscreen one).
    bool Create(CGLSurface* window, int colourBits, int depthBits, int stencilBits,
                bool doubleBuffer, bool drawToWindow, bool drawToBitmap);
    bool SetPixelFormat(CGLSurface* dc, int colourBits, int depthBits, int stencilBits,
                        bool doubleBuffer, bool drawToWindow, bool drawToBitmap);
    // Makes the rendering context current on dc (the paint's), or on the
    // context's own surface when dc is null.
    bool MakeCurrent(CGLSurface* dc = nullptr);
    void ReleaseCurrent();
    void Release();
    bool SwapBuffers();

    bool IsDoubleBuffered() const { return m_doubleBuffered != 0; }
    // The display lists of the bitmap fonts made on this context.
    CGLFontCache& FontCache() { return m_fontCache; }
    void SetPrimitivesOnly(bool on) { m_primitivesOnly = on ? 1 : 0; }
    bool IsPrimitivesOnly() const { return m_primitivesOnly != 0; }
    bool HasDeviceContext() const { return m_hDC != nullptr; }
    CGLSurface* GetDeviceContext() const { return m_hDC; }
    const GLPixelFormat& GetPixelFormatDescriptor() const { return m_pixelFormat; }
    const std::vector<GLPaletteEntry>& GetPalette() const { return m_palette; }
    int GetDepthBits() const { return m_depthBits; }
    int GetStencilBits() const { return m_stencilBits; }

    void SetViewportRect(int x0, int y0, int x1, int y1);
    void GetViewportSize(int& w, int& h) const;
    void GetViewportRect(int& x0, int& y0, int& x1, int& y1) const;

    void ResetState();
    void ClearToWhite();
    void SetProjection(bool orthographic, double zNear, double zFar, double fieldOfView,
                       double xFactor, double yFactor);
    // The map projections of the paint (defined by the map engine,
    // mapengine/engine/MapProjection.cpp): the 2D map seen from depth, and
    // the window offset of a point relative to the view centre.
    void SetMapProjection2D(bool metric, float centreX, float centreY, double depth, float scale,
                            float& xmin, float& ymin, float& xmax, float& ymax);
    static bool ProjectToScreen(const double projection[16], const double modelview[16], int w,
                                int h, float x, float y, float z, float& wx, float& wy);

    // Where the failure messages and the pixel format report go, and whether
    // the report is shown (the application's DebugGL setting).
    void SetMessageSink(CMessageSink* sink) { m_messages = sink; }
    void SetDebugGL(bool on) { m_debugGL = on; }

    static uint8_t PaletteComponent(int index, int bitCount, int shift);
    // The logical palette of a format that needs one; empty otherwise.
    static std::vector<GLPaletteEntry> BuildPalette(const GLPixelFormat& format);
    static std::string PixelFormatReport(int format, const GLPixelFormat& pfd);
    // The viewport of a stored rectangle under the system's maximum size
    // (max 1 x 1: no maximum known).
    static GLViewport FitViewport(int x0, int y0, int x1, int y1, int maxWidth, int maxHeight);

private:
    void Message(const char* text) const;

    CGLSurface* m_clientDC = nullptr;
    CGLSurface* m_hDC = nullptr;
    GLContextHandle m_hRC = nullptr;
    GLPixelFormat m_pixelFormat;
    uint8_t m_doubleBuffered = 0;
    int32_t m_colourBits = 24;
    int32_t m_depthBits = 32;
    int32_t m_stencilBits = 1;
    uint8_t m_primitivesOnly = 0;
    std::vector<GLPaletteEntry> m_palette;
    int32_t m_viewport[4] = {0, 0, 0, 0};

    CMessageSink* m_messages = nullptr;
    bool m_debugGL = false;
    CGLFontCache m_fontCache;
};
