#pragma once
// The renderer's own images (glyph and marker atlases, the merged marker
// layer) as textures: rows tightly packed, sampled nearest and clamped, so
// that a quad on whole pixels shows each texel as one pixel.
#include <GL/gl.h>

// Binds name and gives it the image, or, when sameSize, replaces the
// contents of an image of that size; the texture and pixel-store state of
// the caller is kept.
void UploadNearestTexture(GLuint name, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                          const void* texels, bool sameSize = false);
