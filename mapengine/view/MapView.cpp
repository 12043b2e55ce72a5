/*
 * Arithmetic behind the map view: scale clamping, viewport shrinking, a column-major 4x4 matrix
 * kit and the map projection built from it. CMapView keeps the centre and scale. Update derives
 * pixels per unit, the visible box and, until a paint stores its own, the matrices that
 * ScreenToMap inverts. Every drag step starts again from the centre and pointer saved at the press
 * or the last rebase, which SetScale and SetCenter redo mid-drag.
 */
#include "mapengine/view/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mapview {

float ClampScale(float scale)
{
    if (scale > kMaxScale)
        return kMaxScale;
    if (!(scale >= kMinScale)) // NaN too
        return kMinScale;
    return scale;
}

void LimitViewportArea(ViewportRect& r, int64_t maxPixels)
{
    for (int i = 0;; ++i) {
        // Widths are widened to int64 before the product. Example: x and y 0..3 (16 pixels) with
        // limit 9: step 0 moves x0 and y0 to 1, giving 3 x 3 = 9, and it stops.
        const int64_t w = r.Width(), h = r.Height();
        // An emptied rectangle has no area left to shrink; a negative limit
        // must not loop on inverted bounds.
        if (w <= 0 || h <= 0 || w * h <= maxPixels)
            return;
        if (i % 2 == 0) {
            ++r.x0;
            ++r.y0;
        } else {
            --r.x1;
            --r.y1;
        }
    }
}

namespace {

void Identity(Matrix4 m)
{
    std::fill(m, m + 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

// out = a * b, column-major.
void Multiply(const double* a, const double* b, double* out)
{
    // Element (row, col) sits at col * 4 + row; the product goes through r first, so out may be a
    // or b itself.
    double r[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = s;
        }
    std::copy(r, r + 16, out);
}

void Transform(const double* m, const double in[4], double out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// Gauss-Jordan inversion with partial pivoting; false when singular.
bool Invert(const double* m, double* out)
{
    // Augmented rows [M | I], transposed from column-major so that each array row is a matrix row;
    // after elimination the right half holds the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        // The largest magnitude in the column is chosen as pivot; only an exactly zero pivot
        // counts as singular.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (a[pivot][c] == 0.0)
            return false;
        std::swap(a[c], a[pivot]);
        const double d = a[c][c];
        for (double& v : a[c])
            v /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = a[r][c + 4];
    return true;
}

} // namespace

void MapProjectionMatrices(bool metric, float centreY, float scale, int w, int h, double depth,
                           Matrix4 modelview, Matrix4 projection, double& halfWidth,
                           double& halfHeight)
{
    // The paint's GL matrices are single precision; computing in float keeps
    // these equal to what it reads back.
    const float zNear = 0.1f, zFar = 10000.0f;
    // Orthographic about the origin: x from -w/2 to w/2 pixels maps to -1..1, so map positions
    // must already be relative to the centre; eye depth -0.1 to -10000 maps to -1..1.
    Identity(projection);
    projection[0] = 2.0 / w;
    projection[5] = 2.0 / h;
    projection[10] = -2.0 / (double(zFar) - double(zNear));
    projection[14] = -(double(zFar) + double(zNear)) / (double(zFar) - double(zNear));

    double dx, dy;
    // Example: metric at 10 m per pixel and w = 800 gives dx = 10 and halfWidth 4000 m. Geographic
    // at latitude 60, cos is 0.5, so dx = 2 * dy.
    if (metric) {
        dx = dy = scale;
    } else {
        dy = scale * kDegreesPerMetre;
        dx = dy / std::cos(centreY * kRadiansPerDegree);
    }
    Identity(modelview);
    modelview[0] = static_cast<float>(1.0 / dx);
    modelview[5] = static_cast<float>(1.0 / dy);
    modelview[14] = -depth;
    halfWidth = w * dx / 2;
    halfHeight = h * dy / 2;
}

bool ProjectPoint(double x, double y, double z, const Matrix4 modelview, const Matrix4 projection,
                  const int viewport[4], double& wx, double& wy, double& wz)
{
    const double in[4] = {x, y, z, 1.0};
    double eye[4], clip[4];
    Transform(modelview, in, eye);
    Transform(projection, eye, clip);
    if (clip[3] == 0.0)
        return false;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    wx = viewport[0] + (nx + 1) * viewport[2] / 2;
    wy = viewport[1] + (ny + 1) * viewport[3] / 2;
    wz = (nz + 1) / 2;
    return true;
}

bool UnprojectPoint(double wx, double wy, double wz, const Matrix4 modelview,
                    const Matrix4 projection, const int viewport[4], double& x, double& y,
                    double& z)
{
    // A zero-size viewport would divide by zero below.
    if (viewport[2] == 0 || viewport[3] == 0)
        return false;
    double pm[16], inverse[16];
    Multiply(projection, modelview, pm);
    if (!Invert(pm, inverse))
        return false;
    const double in[4] = {(wx - viewport[0]) * 2 / viewport[2] - 1,
                          (wy - viewport[1]) * 2 / viewport[3] - 1, 2 * wz - 1, 1.0};
    double out[4];
    Transform(inverse, in, out);
    if (out[3] == 0.0)
        return false;
    x = out[0] / out[3];
    y = out[1] / out[3];
    z = out[2] / out[3];
    return true;
}

CMapView::CMapView()
{
    Identity(m_modelview);
    Identity(m_projection);
}

void CMapView::Set(int mode, const char* datum, float scale, float x, float y)
{
    m_mode = mode;
    // Zeroing first and copying at most 15 bytes keeps the datum NUL-terminated; a null datum
    // leaves it empty.
    std::memset(m_datum, 0, sizeof m_datum);
    if (datum)
        std::strncpy(m_datum, datum, sizeof m_datum - 1);
    m_scale = ClampScale(scale);
    SetCenter(x, y);
}

void CMapView::Update(int w, int h)
{
    m_scale = ClampScale(m_scale);
    // Every mode but the geographic one is metric here.
    if (m_mode != 0) {
        m_pixelsPerUnit[0] = m_pixelsPerUnit[1] = 1.0f / m_scale;
    } else {
        // Example: 10 m per pixel at latitude 60 gives about 5560.6 pixels per degree of longitude
        // and 11121.2 per degree of latitude, so 800 pixels span about 0.144 degrees.
        m_pixelsPerUnit[0] = static_cast<float>(
            std::cos(m_centre[1] * kRadiansPerDegree) * kMetresPerDegree / m_scale);
        m_pixelsPerUnit[1] = static_cast<float>(kMetresPerDegree / m_scale);
    }
    const float hw = w * 0.5f / m_pixelsPerUnit[0];
    const float hh = h * 0.5f / m_pixelsPerUnit[1];
    m_box[0] = m_centre[0] - hw;
    m_box[1] = m_centre[1] - hh;
    m_box[2] = m_centre[0] + hw;
    m_box[3] = m_centre[1] + hh;

    // Once a paint has stored matrices they are left alone here; a zero size would put infinite
    // entries in the projection.
    if (!m_paintMatrices && w > 0 && h > 0) {
        double halfWidth, halfHeight;
        MapProjectionMatrices(m_mode != 0, m_centre[1], m_scale, w, h, kMapDepth, m_modelview,
                              m_projection, halfWidth, halfHeight);
        m_viewport[0] = m_viewport[1] = 0;
        m_viewport[2] = w;
        m_viewport[3] = h;
    }
}

void CMapView::PanPixels(float dx, float dy)
{
    // Only mode 1 pans in metres; every other mode in degrees.
    if (m_mode == 1) {
        // Screen y grows downward and map y upward, hence the minus.
        m_centre[0] += dx * m_scale;
        m_centre[1] -= dy * m_scale;
        return;
    }
    const double latitude = m_centre[1];
    // Example: at latitude 60 and 10 m per pixel, 100 pixels right move the centre about 0.018
    // degrees of longitude.
    m_centre[0] += static_cast<float>(dx * m_scale /
                                      (std::cos(latitude * kRadiansPerDegree) * kMetresPerDegree));
    m_centre[1] -= static_cast<float>(dy * m_scale * kDegreesPerMetre);
    m_centre[0] = std::clamp(m_centre[0], -kMaxLongitude, kMaxLongitude);
    m_centre[1] = std::clamp(m_centre[1], -kMaxLatitude, kMaxLatitude);
}

bool CMapView::PanBy(int dx, int dy, int w, int h)
{
    if (m_dragging)
        return false;
    PanPixels(static_cast<float>(dx), static_cast<float>(dy));
    Update(w, h);
    return true;
}

void CMapView::BeginDrag(int x, int y)
{
    m_lastMouse[0] = x;
    m_lastMouse[1] = y;
    // The flag must be set first, because RebaseDrag does nothing outside a drag.
    m_dragging = true;
    RebaseDrag();
}

void CMapView::RebaseDrag()
{
    if (!m_dragging)
        return;
    // The last pointer becomes the new press and the current centre its start, so the travel after
    // a zoom is measured from there.
    m_dragPress[0] = m_lastMouse[0];
    m_dragPress[1] = m_lastMouse[1];
    m_dragCentre[0] = m_centre[0];
    m_dragCentre[1] = m_centre[1];
}

bool CMapView::DragTo(int x, int y, int w, int h)
{
    if (m_dragging) {
        // The map follows the mouse: the centre moves against it, in one
        // step from where it was at the press. Steps from each move to the
        // next would each take the longitude at a latitude of their own.
        m_centre[0] = m_dragCentre[0];
        m_centre[1] = m_dragCentre[1];
        // A pointer moved 50 pixels right gives dx = -50: the centre moves left and the map
        // follows the pointer.
        PanPixels(static_cast<float>(m_dragPress[0] - x), static_cast<float>(m_dragPress[1] - y));
        if (m_mode == 0)
            KeepGrabbedLongitude(x, w);
        m_lastMouse[0] = x;
        m_lastMouse[1] = y;
        Update(w, h);
    }
    return m_dragging;
}

void CMapView::KeepGrabbedLongitude(int x, int w)
{
    // In degrees a pixel's longitude follows the centre's latitude, which a
    // drag up or down changes: the point taken at the press stays under the
    // pointer only if each end of the travel is measured at its own centre's
    // latitude. A drag and the drag back then cancel out exactly; measured
    // at the press's latitude alone, a slanted drag there and back at the
    // France view came back pixels aside.
    const double centreX = (w - 1) / 2.0;
    const double degrees = m_scale / kMetresPerDegree;
    const double pressCos = std::cos(m_dragCentre[1] * kRadiansPerDegree);
    const double nowCos = std::cos(m_centre[1] * kRadiansPerDegree);
    // A cosine that is not positive leaves the plain pan's longitude in place.
    if (pressCos <= 0 || nowCos <= 0)
        return;
    // The longitude under pixel p is centre + (p - centreX) * degrees / cos(latitude); setting the
    // press pixel at the press centre equal to pixel x at the new centre gives this.
    const double longitude =
        m_dragCentre[0] + ((m_dragPress[0] - centreX) / pressCos - (x - centreX) / nowCos) * degrees;
    m_centre[0] = static_cast<float>(std::clamp(longitude, static_cast<double>(-kMaxLongitude),
                                                static_cast<double>(kMaxLongitude)));
}

void CMapView::MapToScreen(float x, float y, const ViewportRect& v, float& wx, float& wy) const
{
    // Linear about the viewport's middle: bounds 0 and 799 give 399.5.
    wx = (x - m_centre[0]) * m_pixelsPerUnit[0] + (v.x0 + v.x1) / 2.0f;
    wy = (y - m_centre[1]) * m_pixelsPerUnit[1] + (v.y0 + v.y1) / 2.0f;
}

void CMapView::ScreenToMap(float wx, float wy, const int viewport[4], float& x, float& y) const
{
    double ox, oy, depth;
    double mx = 0, my = 0, mz = 0;
    // The matrices' origin is the view's centre; projecting it gives the map plane's window depth,
    // at which the pixel is unprojected. If the projection fails, the result is the centre.
    if (ProjectPoint(0, 0, 0, m_modelview, m_projection, viewport, ox, oy, depth))
        UnprojectPoint(wx, wy, depth, m_modelview, m_projection, viewport, mx, my, mz);
    x = static_cast<float>(m_centre[0] + mx);
    y = static_cast<float>(m_centre[1] + my);
}

void CMapView::StorePaintMatrices(const Matrix4 modelview, const Matrix4 projection,
                                  const int viewport[4])
{
    std::copy(modelview, modelview + 16, m_modelview);
    std::copy(projection, projection + 16, m_projection);
    std::copy(viewport, viewport + 4, m_viewport);
    // From here on Update keeps these matrices; nothing in CMapView clears the flag.
    m_paintMatrices = true;
}

void CMapView::SetVisibleBox(const float box[4])
{
    // Holds until the next Update recomputes the box.
    std::copy(box, box + 4, m_box);
}

float CMapView::GetAspect() const
{
    // Before the first Update both are 0 and the aspect is 1; geographic at latitude 60 gives 2.
    return m_pixelsPerUnit[0] != 0 ? m_pixelsPerUnit[1] / m_pixelsPerUnit[0] : 1.0f;
}

} // namespace mapview
