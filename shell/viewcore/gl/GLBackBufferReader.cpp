/*
 * Hands out a reader that copies an RGB rectangle from the back buffer. It restores the read
 * buffer and pack alignment afterwards and reports whether the read raised a GL error.
 */
#include "shell/viewcore/gl/GLBackBufferReader.h"

#include <GL/gl.h>

namespace {

bool ReadBackBuffer(int x, int y, int w, int h, uint8_t* dest)
{
    // Pending errors are drained first, so the check after glReadPixels sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    GLint oldReadBuffer = 0, oldAlignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &oldReadBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    // A single-buffered surface (an offscreen pbuffer) draws into its only buffer.
    if (doubleBuffered)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glFinish();
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, dest);
    const bool ok = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
    glReadBuffer(static_cast<GLenum>(oldReadBuffer));
    return ok;
}

} // namespace

BackBufferReader GLBackBufferReader()
{
    return ReadBackBuffer;
}
