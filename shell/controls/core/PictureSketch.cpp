/*
 * Rasterises simple shapes into a square pixmap. Each shape is given in unit-square coordinates
 * and becomes a test that Each applies at every pixel centre, painting the pixels that pass. The
 * pixmap starts filled with kPictureKey, and later shapes overwrite earlier ones. Done moves the
 * pixmap out, so each sketch yields one picture.
 */
#include "shell/controls/core/PictureSketch.h"

#include <algorithm>
#include <cmath>

namespace tvc {
namespace {

constexpr float kPi = 3.14159265f;

float Distance(SketchPoint p, SketchPoint a, SketchPoint b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // t is p's projection onto the segment, clamped to its ends. A zero-length segment measures
    // the distance to a.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

// With y pointing down, angle 0 goes up and 90 goes right: Toward({0.5, 0.5}, 90, 0.25) is (0.75,
// 0.5).
SketchPoint Toward(SketchPoint from, float angle, float r)
{
    const float a = angle * kPi / 180.0f;
    return {from.x + std::sin(a) * r, from.y - std::cos(a) * r};
}

CPictureSketch::CPictureSketch(int size) : m_pix(size, size, kPictureKey), m_size(size) {}

template <class Inside> void CPictureSketch::Each(Inside inside, Rgb c)
{
    // Pixels are sampled at their centres, so at size 16 the first test is at (0.03125, 0.03125).
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (inside(SketchPoint{(x + 0.5f) / m_size, (y + 0.5f) / m_size}))
                m_pix.Set(x, y, c);
}

void CPictureSketch::Line(SketchPoint a, SketchPoint b, float width, Rgb c)
{
    // The stroke is at least 1.5 pixels wide. Width 0.05 at size 16 is 0.8 pixels, raised to 1.5,
    // so half is 0.75 / 16 ≈ 0.047. At size 32 it is 1.6 pixels and half is 0.025.
    const float half = std::max(width * m_size, 1.5f) / 2.0f / m_size;
    Each([&](SketchPoint p) { return Distance(p, a, b) <= half; }, c);
}

void CPictureSketch::Path(const std::vector<SketchPoint>& points, float width, Rgb c)
{
    // Fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], width, c);
}

void CPictureSketch::Arrow(std::vector<SketchPoint> points, float width, Rgb c)
{
    // Needs at least two points. The last segment is cut back by the head length so the stroke
    // ends at the head's base. The head is a triangle 0.24 long and 0.34 wide.
    const SketchPoint tip = points.back(), before = points[points.size() - 2];
    const float len = std::hypot(tip.x - before.x, tip.y - before.y);
    if (len <= 0)
        return Path(points, width, c);
    const float ux = (tip.x - before.x) / len, uy = (tip.y - before.y) / len;
    const float head = 0.24f, half = 0.17f;
    const SketchPoint base{tip.x - ux * head, tip.y - uy * head};
    points.back() = base;
    Path(points, width, c);
    Polygon({tip, {base.x - uy * half, base.y + ux * half}, {base.x + uy * half, base.y - ux * half}}, c);
}

void CPictureSketch::Polygon(const std::vector<SketchPoint>& v, Rgb c)
{
    Each([&](SketchPoint p) {
        bool inside = false;
        // This is an even-odd crossing test. The first condition excludes horizontal edges, so the
        // division never sees a zero height.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        return inside;
    }, c);
}

void CPictureSketch::Box(float left, float top, float right, float bottom, Rgb c)
{
    Each([&](SketchPoint p) { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }, c);
}

void CPictureSketch::Ring(SketchPoint centre, float r, float width, Rgb c)
{
    const float half = std::max(width * m_size, 1.5f) / 2.0f / m_size;
    // A pixel is painted when its distance from the circle of radius r is within half the stroke,
    // which has the same 1.5-pixel minimum as Line.
    Each([&](SketchPoint p) { return std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - r) <= half; }, c);
}

void CPictureSketch::Disc(SketchPoint centre, float r, Rgb c)
{
    Each([&](SketchPoint p) { return std::hypot(p.x - centre.x, p.y - centre.y) <= r; }, c);
}

} // namespace tvc
