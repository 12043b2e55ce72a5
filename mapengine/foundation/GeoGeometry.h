#pragma once
// The small geometry shared by the map database, the renderer, the geocoder
// and route planning: a bounding box in map units and functions over
// polylines given as two parallel float arrays of x and y owned by the caller.
//
// The geographic functions treat coordinates as degrees of longitude (x) and
// latitude (y) and measure in metres with one local approximation: a
// displacement (dx, dy) in degrees measures sqrt((cos(phi) dx)^2 + dy^2) *
// kMetresPerDegree, phi being a reference latitude (the first point's for a
// polyline, ymin for a box). The planar functions use plain numbers.

namespace geo {

constexpr double kMetresPerDegree = 111111.111;
constexpr double kDegreesPerMetre = 9.000000009e-6; // 1 / kMetresPerDegree
constexpr double kDegToRad = 0.017453292519943295;
// The factor of the nearest-point search, as the stored data were measured with it.
constexpr double kNearestMetresPerDegree = 111111.11;
// Diameter of the sphere of the great-circle distance, in metres.
constexpr double kEarthDiameter = 12756274.0;

} // namespace geo

// A float box in map units: xmin, ymin, xmax, ymax, in this order. Cleared
// means all zeros; nothing enforces xmin <= xmax.
struct CGeoBox {
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;

    void Clear() { xmin = ymin = xmax = ymax = 0; }
    // The box of n points; false, box unchanged, when n < 1 or an array is null.
    bool SetFromPoints(int n, const float* x, const float* y);
    void Union(const CGeoBox& other);
    float Width() const { return xmax - xmin; }
    float Height() const { return ymax - ymin; }
    float Perimeter() const { return 2 * (Width() + Height()); }
    // Borders included.
    bool Contains(float x, float y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
    // Touching boxes intersect.
    bool Intersects(const CGeoBox& other) const
    {
        return other.xmax >= xmin && other.ymax >= ymin && other.xmin <= xmax && other.ymin <= ymax;
    }
    // Whether (x, y) lies within radius metres of the box's centre; on success
    // radius receives the distance.
    bool IsNear(float x, float y, float& radius) const;
};

// Length in metres: false (length 0) for no point or a null array; one point is 0.
bool GeoLength(double& length, const float* x, const float* y, int n);
// Euclidean length in map units, same rules.
bool PlanarLength(double& length, const float* x, const float* y, int n);

// The point at fraction f (0..1) of the geographic length, moved offset metres
// sideways (positive: to the right of the direction of travel).
bool PointAtFraction(float& outX, float& outY, const float* x, const float* y, int n, float f, float offset);
// The point at fraction f of the planar length, the segment holding it, the
// lengths from the segment's start to the point (before) and from the point to
// the segment's end (after), and target = f * total length.
bool PointAtFractionPlanar(float& outX, float& outY, int& segment, float& before, float& after, float& target,
                           const float* x, const float* y, int n, float f);
// The segment (0-based) on which the point at fraction f of the geographic
// length lies.
void VertexCountAtFraction(float f, int& index, const float* x, const float* y, int n);
bool PolylineBox(float& xmin, float& ymin, float& xmax, float& ymax, const float* x, const float* y, int n);

// Metres between two positions in degrees, along a sphere.
double GreatCircleDistance(double lon1, double lat1, double lon2, double lat2);
// Even-odd rule over the closed ring of n points.
bool PointInPolygon(float x, float y, int n, const float* xs, const float* ys);
// The nearest point of the polyline to (x, y) and its distance in metres; also
// the fraction of the length at which it lies, whether it is a vertex, the
// polyline's length in metres and whether (x, y) is on the right of it.
// One point gives that point; no point (or a null array) returns -1.
double NearestPointOnPolyline(float x, float y, const float* xs, const float* ys, int n, float& nearX, float& nearY,
                              float& fraction, bool& atVertex, float& length, bool& rightSide);
