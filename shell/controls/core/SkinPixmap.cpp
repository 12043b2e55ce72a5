/*
 * Implements a clipped RGB pixel buffer and the two colour blends the skinned looks use. Pixels
 * are stored row by row. Every drawing method writes through Set and so inherits its clipping,
 * while Get returns black outside the surface.
 */
#include "shell/controls/core/SkinPixmap.h"

#include <algorithm>
#include <cstdlib>

namespace tvc {
namespace {

uint8_t Channel(float v)
{
    // Truncation toward zero, then the limits of a channel.
    int i = static_cast<int>(v);
    return static_cast<uint8_t>(std::clamp(i, 0, 255));
}

} // namespace

Rgb Tint(Rgb c, float k)
{
    // Moves each channel toward white by the fraction k: 100 with k = 0.5 gives 177.5, truncated
    // to 177; k = 0 keeps the colour and k = 1 gives 255.
    auto one = [k](uint8_t x) { return Channel(x + (255 - x) * k); };
    Rgb out;
    out.r = one(c.r);
    out.g = one(c.g);
    out.b = one(c.b);
    return out;
}

Rgb Shade(Rgb x, Rgb y, float t)
{
    // The difference is taken as int so that a darker target gives a negative step: a = 200, b =
    // 100 and t = 0.25 give 175.
    auto one = [t](uint8_t a, uint8_t b) { return Channel(a + (static_cast<int>(b) - a) * t); };
    Rgb out;
    out.r = one(x.r, y.r);
    out.g = one(x.g, y.g);
    out.b = one(x.b, y.b);
    return out;
}

// Negative sizes become 0, which makes the surface empty and every access a no-op.
Pixmap::Pixmap(int width, int height, Rgb fill)
    : m_w(std::max(0, width)), m_h(std::max(0, height)),
      m_px(static_cast<size_t>(m_w) * static_cast<size_t>(m_h), fill)
{
}

Rgb Pixmap::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return Rgb{};
    return m_px[static_cast<size_t>(y) * m_w + x];
}

void Pixmap::Set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    m_px[static_cast<size_t>(y) * m_w + x] = c;
}

void Pixmap::HRun(int x0, int x1, int y, Rgb c)
{
    for (int x = x0; x <= x1; ++x)
        Set(x, y, c);
}

void Pixmap::VRun(int x, int y0, int y1, Rgb c)
{
    for (int y = y0; y <= y1; ++y)
        Set(x, y, c);
}

void Pixmap::Fill(int left, int top, int right, int bottom, Rgb c)
{
    // An empty rectangle (right <= left or bottom <= top) draws nothing, because the loops never
    // run.
    for (int y = top; y < bottom; ++y)
        HRun(left, right - 1, y, c);
}

void Pixmap::Frame(int left, int top, int right, int bottom, Rgb c)
{
    if (right <= left || bottom <= top)
        return;
    HRun(left, right - 1, top, c);
    HRun(left, right - 1, bottom - 1, c);
    VRun(left, top, bottom - 1, c);
    VRun(right - 1, top, bottom - 1, c);
}

void Pixmap::Polyline(const std::vector<std::pair<int, int>>& points, Rgb c)
{
    // Bresenham segments; each segment leaves out its end point, which the
    // next segment starts with, so only the polyline's last point is missing.
    for (size_t i = 1; i < points.size(); ++i) {
        // A single point or a zero-length segment draws nothing, because the while loop never
        // runs.
        int x = points[i - 1].first, y = points[i - 1].second;
        const int x1 = points[i].first, y1 = points[i].second;
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int err = dx + dy;
        while (x != x1 || y != y1) {
            Set(x, y, c);
            // err tracks the error of both axes at once, with dy negative; when both tests pass,
            // the step is diagonal.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
}

void Pixmap::Blit(const Pixmap& src, int sx, int sy, int w, int h, int dx, int dy)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int fx = sx + x, fy = sy + y;
            // Source pixels outside src are skipped rather than copied as black, and Set clips the
            // destination.
            if (fx < 0 || fy < 0 || fx >= src.m_w || fy >= src.m_h)
                continue;
            Set(dx + x, dy + y, src.Get(fx, fy));
        }
    }
}

} // namespace tvc
