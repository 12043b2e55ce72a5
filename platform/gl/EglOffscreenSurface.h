#pragma once
// An offscreen GL surface: an EGL pbuffer on Mesa's surfaceless platform.
// Needs no display and no GPU (llvmpipe); used by the tests, the benchmarks
// and the image export. Pixel formats are EGL configs, named by config id.
#include "platform/gl/GLSurface.h"

#include <string>

class CEglOffscreenSurface : public CGLSurface {
public:
    // width x height logical pixels, each pixelRatio device pixels a side.
    CEglOffscreenSurface(int width, int height, int pixelRatio = 1);
    ~CEglOffscreenSurface() override;
    CEglOffscreenSurface(const CEglOffscreenSurface&) = delete;
    CEglOffscreenSurface& operator=(const CEglOffscreenSurface&) = delete;

    // False when the machine has no usable EGL (no surfaceless platform).
    static bool IsAvailable();

    int ChoosePixelFormat(const GLPixelFormat& wanted) override;
    bool SetPixelFormat(int format) override;
    int GetPixelFormat() const override { return m_format; }
    bool DescribePixelFormat(int format, GLPixelFormat& out) const override;

    GLContextHandle CreateContext() override;
    bool MakeCurrent(GLContextHandle context) override;
    bool IsCurrent(GLContextHandle context) const override;
    void ReleaseCurrent() override;
    void DeleteContext(GLContextHandle context) override;

    bool SwapBuffers() override { return true; } // a pbuffer has no front buffer to show
    void GetSize(int& width, int& height) const override;
    int PixelRatio() const override { return m_ratio; }

private:
    int m_width;
    int m_height;
    int m_ratio;
    int m_format = 0;
    void* m_config = nullptr;  // EGLConfig
    void* m_surface = nullptr; // EGLSurface
};
