/*
 * Holds, for each thread, the device pixels of one logical pixel and applies that ratio to the GL
 * calls that take pixel sizes, so callers keep working in logical pixels.
 */
#include "mapengine/render/GLPixelRatio.h"

#include <GL/gl.h>

namespace glpixels {
namespace {

thread_local int t_ratio = 1;

} // namespace

void SetRatio(int ratio)
{
    // Ratios below 1 become 1.
    t_ratio = ratio > 1 ? ratio : 1;
}

int Ratio()
{
    return t_ratio;
}

void Viewport(int x, int y, int width, int height)
{
    glViewport(x * t_ratio, y * t_ratio, width * t_ratio, height * t_ratio);
}

void Scissor(int x, int y, int width, int height)
{
    glScissor(x * t_ratio, y * t_ratio, width * t_ratio, height * t_ratio);
}

void LineWidth(float width)
{
    glLineWidth(width * static_cast<float>(t_ratio));
}

void PointSize(float size)
{
    glPointSize(size * static_cast<float>(t_ratio));
}

void LineStipple(int factor, unsigned short pattern)
{
    // GL takes factors of 1 to 256.
    const int steps = factor * t_ratio;
    // Example: factor 200 at ratio 2 gives 400, which is clamped to 256.
    glLineStipple(steps < 256 ? steps : 256, pattern);
}

void ImageZoom(bool on)
{
    const float zoom = on ? static_cast<float>(t_ratio) : 1.0f;
    glPixelZoom(zoom, zoom);
}

} // namespace glpixels
