#pragma once
// A small RGB pixel surface with the GDI drawing rules the skinned controls
// rely on (exclusive rectangle edges, lines that leave out their end point),
// so that their looks are computed and tested without a display.
#include <cstdint>
#include <vector>

namespace tvc {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)), b(static_cast<uint8_t>(blue)) {}
    constexpr bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Per channel x + (255 - x) * k in single precision, truncated, limited to 255.
Rgb Tint(Rgb c, float k);
// Per channel x + (y - x) * t in single precision, truncated, limited to 0 ... 255.
Rgb Shade(Rgb x, Rgb y, float t);

class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height, Rgb fill = kWhite);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool Empty() const { return m_w <= 0 || m_h <= 0; }
    Rgb Get(int x, int y) const;
    // Writes outside the surface are dropped (clipping).
    void Set(int x, int y, Rgb c);
    // Inclusive run of pixels on one row / one column.
    void HRun(int x0, int x1, int y, Rgb c);
    void VRun(int x, int y0, int y1, Rgb c);
    // Rectangle with exclusive right and bottom edges, as FillRect.
    void Fill(int left, int top, int right, int bottom, Rgb c);
    // One-pixel outline of the rectangle (exclusive right and bottom), as FrameRect.
    void Frame(int left, int top, int right, int bottom, Rgb c);
    // A 1-pixel solid pen through the points; the last point is not drawn.
    void Polyline(const std::vector<std::pair<int, int>>& points, Rgb c);
    // Copies w x h pixels of src from (sx, sy) to (dx, dy), clipped on both sides.
    void Blit(const Pixmap& src, int sx, int sy, int w, int h, int dx, int dy);

    const std::vector<Rgb>& Pixels() const { return m_px; }

private:
    int m_w = 0, m_h = 0;
    std::vector<Rgb> m_px;
};

} // namespace tvc
