#pragma once
// The view state of the map engine and its arithmetic, without OpenGL: the
// centre, the scale in metres per pixel and its clamps, the coordinate mode
// and datum, pixels per map unit, the visible box, pan and drag, and the
// matrices of the map projection through which screen and map positions are
// converted. The engine reads the viewport from its GL context and hands it in.
#include <cstdint>

namespace mapview {

constexpr float kMinScale = 0.25f;
constexpr float kMaxScale = 6250.0f;
// One degree of latitude in metres, and its reciprocal.
constexpr double kMetresPerDegree = 111212.38;
constexpr double kDegreesPerMetre = 8.991804689370014e-6;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Depth at which the paint places the map plane.
constexpr double kMapDepth = 100.0;
// Geographic pans keep the centre inside these bounds.
constexpr float kMaxLongitude = 180.0f;
constexpr float kMaxLatitude = 75.0f;

// Metres per pixel clamped to [0.25, 6250]; NaN gives 0.25.
float ClampScale(float scale);

// Inclusive pixel bounds of a viewport.
struct ViewportRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

// Shrinks the rectangle, keeping it centred, until its area is at most
// maxPixels: even steps move x0 and y0 in, odd steps x1 and y1. Stops when
// the rectangle has become empty, whatever the limit.
void LimitViewportArea(ViewportRect& rect, int64_t maxPixels);

// 4 x 4 matrices in OpenGL's column-major order.
using Matrix4 = double[16];

// The projection and modelview of the map projection for a viewport of
// w x h pixels (an orthographic box of the viewport in pixels, the map
// scaled to pixels and pushed to depth), and the half extents of the
// visible box in map units.
void MapProjectionMatrices(bool metric, float centreY, float scale, int w, int h, double depth,
                           Matrix4 modelview, Matrix4 projection, double& halfWidth,
                           double& halfHeight);

// gluProject and gluUnProject in plain arithmetic; false when the point
// cannot be mapped (w of 0, singular matrices or an empty viewport).
bool ProjectPoint(double x, double y, double z, const Matrix4 modelview, const Matrix4 projection,
                  const int viewport[4], double& wx, double& wy, double& wz);
bool UnprojectPoint(double wx, double wy, double wz, const Matrix4 modelview,
                    const Matrix4 projection, const int viewport[4], double& x, double& y,
                    double& z);

class CMapView {
public:
    CMapView();

    // Mode, datum (at most 15 characters kept), clamped scale and centre;
    // the caller then updates the view.
    void Set(int mode, const char* datum, float scale, float x, float y);
    // A change of either during a drag (the wheel's zoom) goes on with the
    // drag from there.
    void SetScale(float scale)
    {
        m_scale = ClampScale(scale);
        RebaseDrag();
    }
    void SetCenter(float x, float y)
    {
        m_centre[0] = x;
        m_centre[1] = y;
        RebaseDrag();
    }
    // Clamp, pixels per unit and visible box for a viewport of w x h pixels.
    // Until the first paint stores its matrices, also the matrices that paint
    // would make, so that conversions work before anything was drawn.
    void Update(int w, int h);

    // Moves the centre by whole pixels (dx right, dy down) and updates;
    // false, nothing moved, while a drag is active.
    bool PanBy(int dx, int dy, int w, int h);
    void BeginDrag(int x, int y);
    // Follows the mouse while a drag is active; returns the drag flag. The
    // centre is the drag's start moved by the whole travel from the press,
    // so where a drag ends depends on the press and that point alone, never
    // on the moves seen on the way.
    bool DragTo(int x, int y, int w, int h);
    void EndDrag() { m_dragging = false; }
    bool IsDragging() const { return m_dragging; }

    // Map position to viewport pixel (OpenGL window coordinates, y up).
    void MapToScreen(float x, float y, const ViewportRect& viewport, float& wx, float& wy) const;
    // Viewport pixel to map position through the stored matrices.
    void ScreenToMap(float wx, float wy, const int viewport[4], float& x, float& y) const;

    // The matrices and viewport of the last full paint.
    void StorePaintMatrices(const Matrix4 modelview, const Matrix4 projection, const int viewport[4]);
    bool HasPaintMatrices() const { return m_paintMatrices; }
    const double* Modelview() const { return m_modelview; }
    const double* Projection() const { return m_projection; }
    const int* StoredViewport() const { return m_viewport; }
    void SetVisibleBox(const float box[4]);

    float GetScale() const { return m_scale; }
    // Vertical pixels per unit over horizontal ones.
    float GetAspect() const;
    // The scale shown to the user, in the toolbar's field and under the scale
    // bar: the ground length of 100 pixels across the centre, in metres. The
    // map has the same metres per pixel across and up there, so it holds in
    // every mode; the aspect would make it 1 / cos(latitude) too long in a
    // geographic view.
    float GetDisplayScale() const { return m_scale * 100.0f; }
    bool IsAtMinScale() const { return m_scale <= kMinScale; }
    bool IsAtMaxScale() const { return m_scale >= kMaxScale; }
    float CenterX() const { return m_centre[0]; }
    float CenterY() const { return m_centre[1]; }
    int GetMode() const { return m_mode; }
    const char* GetDatum() const { return m_datum; }
    float PixelsPerUnitX() const { return m_pixelsPerUnit[0]; }
    float PixelsPerUnitY() const { return m_pixelsPerUnit[1]; }
    const float* VisibleBox() const { return m_box; }

private:
    void PanPixels(float dx, float dy);
    void RebaseDrag();
    // The centre's longitude that keeps the point taken at the press under
    // the pointer at x, the latitude already moved.
    void KeepGrabbedLongitude(int x, int w);

    float m_centre[2] = {0, 0};
    float m_scale = 0;
    int32_t m_mode = 0;
    char m_datum[16] = {};
    float m_pixelsPerUnit[2] = {0, 0};
    float m_box[4] = {0, 0, 0, 0};
    bool m_dragging = false;
    // Where the drag's button went down (or the view last changed under it),
    // the centre then, and the last point the drag was taken to.
    int m_dragPress[2] = {0, 0};
    int m_lastMouse[2] = {0, 0};
    float m_dragCentre[2] = {0, 0};
    double m_modelview[16];
    double m_projection[16];
    int m_viewport[4] = {0, 0, 1, 1};
    bool m_paintMatrices = false;
};

} // namespace mapview
