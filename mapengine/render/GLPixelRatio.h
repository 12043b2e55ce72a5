#pragma once
// Logical and device pixels. The map engine measures everything in logical
// pixels, those of the toolkit and the mouse: viewport, matrices, labels,
// markers, hover. On a screen scaled by a whole factor r (200 %: r = 2) the
// surface holds r x r device pixels for each of them, and the GL calls that
// take window pixels take device ones: viewport and scissor boxes, line and
// point widths, stipple steps, raster images and pixel reads. They go through
// here, with the ratio of the surface the current context draws on, set as
// the context is made current on it (one context current a thread, as GL).
namespace glpixels {

void SetRatio(int ratio);
int Ratio();

void Viewport(int x, int y, int width, int height);
void Scissor(int x, int y, int width, int height);
void LineWidth(float width);
void PointSize(float size);
void LineStipple(int factor, unsigned short pattern);
// Images drawn by glDrawPixels or glBitmap at their logical size: each of
// their pixels r x r device ones (ImageZoom(false) puts 1 back).
void ImageZoom(bool on);

} // namespace glpixels
