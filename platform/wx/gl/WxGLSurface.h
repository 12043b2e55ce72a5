#pragma once
// The GL surface of a window: a wxGLCanvas child of the given window,
// created when the pixel format is set (a window takes one format for its
// life), with wxGLContext rendering contexts. Pixel formats are GLX
// framebuffer configs, named by their id.
#include "platform/gl/GLSurface.h"

class wxWindow;
class wxGLCanvas;

class CWxGLSurface : public CGLSurface {
public:
    explicit CWxGLSurface(wxWindow* parent);
    ~CWxGLSurface() override;
    CWxGLSurface(const CWxGLSurface&) = delete;
    CWxGLSurface& operator=(const CWxGLSurface&) = delete;

    // The canvas, once the pixel format is set: the view paints on it.
    wxGLCanvas* GetCanvas() const { return m_canvas; }

    int ChoosePixelFormat(const GLPixelFormat& wanted) override;
    bool SetPixelFormat(int format) override;
    int GetPixelFormat() const override { return m_format; }
    bool DescribePixelFormat(int format, GLPixelFormat& out) const override;

    GLContextHandle CreateContext() override;
    bool MakeCurrent(GLContextHandle context) override;
    bool IsCurrent(GLContextHandle context) const override;
    void ReleaseCurrent() override;
    void DeleteContext(GLContextHandle context) override;

    bool SwapBuffers() override;
    void GetSize(int& width, int& height) const override;
    // The toolkit's scale of the canvas's screen (GTK's is a whole number).
    int PixelRatio() const override;

private:
    wxWindow* m_parent;
    wxGLCanvas* m_canvas = nullptr;
    int m_format = 0;
    GLContextHandle m_current = nullptr;
    void* m_currentGlx = nullptr; // GLXContext
};
