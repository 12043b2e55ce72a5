/*
 * Uploads one image to a named texture with nearest sampling and edge clamping, inside a push and
 * pop of the texture and client pixel-store attributes, so the caller's binding and unpack
 * settings are back afterwards.
 */
#include "mapengine/render/GLTextureUpload.h"

void UploadNearestTexture(GLuint name, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                          const void* texels, bool sameSize)
{
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Alignment 1 with zero row length and skips reads the texels as tightly packed rows from the
    // pointer: an RGB row 5 texels wide is 15 bytes, not padded to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The sub-image path keeps the existing storage and needs level 0 already defined at exactly
    // this size.
    if (sameSize)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, texels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    glPopClientAttrib();
    glPopAttrib();
}
