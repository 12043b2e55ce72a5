#pragma once
// The program's small pictures drawn in code: shapes in a unit square (y
// down) rasterised at the pixels' centres, so that one drawing serves every
// size (16 x 16 in lists and on buttons, 32 x 32 on printed pages). Pixels
// left in kPictureKey are transparent.
#include <vector>

#include "shell/controls/core/SkinPixmap.h"

namespace tvc {

inline constexpr Rgb kPictureKey{255, 0, 255};

struct SketchPoint {
    float x, y;
};

// A point at `angle` degrees clockwise from straight up, at distance r.
SketchPoint Toward(SketchPoint from, float angle, float r);

class CPictureSketch {
public:
    explicit CPictureSketch(int size);

    // A stroke `width` of the square wide (at least 1.5 pixels).
    void Line(SketchPoint a, SketchPoint b, float width, Rgb c);
    void Path(const std::vector<SketchPoint>& points, float width, Rgb c);
    // The path with an arrow head on its last point.
    void Arrow(std::vector<SketchPoint> points, float width, Rgb c);
    void Polygon(const std::vector<SketchPoint>& v, Rgb c);
    void Box(float left, float top, float right, float bottom, Rgb c);
    void Ring(SketchPoint centre, float r, float width, Rgb c);
    void Disc(SketchPoint centre, float r, Rgb c);
    Pixmap Done() { return std::move(m_pix); }

private:
    template <class Inside> void Each(Inside inside, Rgb c);

    Pixmap m_pix;
    int m_size;
};

} // namespace tvc
