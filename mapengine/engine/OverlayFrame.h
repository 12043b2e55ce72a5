#pragma once
// GL frames of the paint's passes drawn in pixels rather than map units.
#include <GL/gl.h>

namespace overlayframe {

// Pushes an orthographic projection and a modelview translated to depth 100.
inline void PushOrtho(double left, double right, double bottom, double top, double zNear,
                      double zFar)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0, 0, -100);
}

inline void Pop()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The overlay frame for the scope: pixels with the origin at the viewport
// centre, y up, depth writes off; matrices and depth writes restored after.
class ScopedOverlayFrame {
public:
    ScopedOverlayFrame(int w, int h)
    {
        glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthWrites);
        PushOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, 0.1, 10000);
        glDepthMask(GL_FALSE);
    }
    ~ScopedOverlayFrame()
    {
        Pop();
        glDepthMask(m_depthWrites);
    }
    ScopedOverlayFrame(const ScopedOverlayFrame&) = delete;
    ScopedOverlayFrame& operator=(const ScopedOverlayFrame&) = delete;

private:
    GLboolean m_depthWrites = GL_TRUE;
};

// The overlay frame the marker passes draw in: over everything already drawn,
// blended, bitmaps in their own colours.
inline ScopedOverlayFrame MarkerFrame(int w, int h)
{
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 255);
    return ScopedOverlayFrame(w, h);
}

// An axis-aligned rectangle at depth z, filled or outlined in the current colour.
inline void Rect(float x0, float y0, float x1, float y1, float z, GLenum mode = GL_QUADS)
{
    glBegin(mode);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
}

inline void Line(float x0, float y0, float x1, float y1, float z)
{
    glBegin(GL_LINES);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y1, z);
    glEnd();
}

} // namespace overlayframe
