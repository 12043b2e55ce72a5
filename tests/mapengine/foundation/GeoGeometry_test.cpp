/*
 * Tests the geometry helpers on longitude and latitude in degrees. CGeoBox intersects and contains
 * with its borders included, and IsNear measures a radius from the box's centre. Line lengths
 * scale longitudes by the cosine of the first point's latitude. Other tests take points at a
 * fraction of a line, with an offset to the right or left of its direction, and its segment and
 * lengths around the point; they also cover the box of a polyline, great-circle distances,
 * even-odd point-in-polygon, and the nearest point on a polyline. Most tests are case tables, each
 * case pairing an input with its expected outputs.
 */
#include "mapengine/foundation/GeoGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// K turns expected lengths in degrees into metres.
constexpr double K = geo::kMetresPerDegree;

struct Line {
    std::vector<float> x, y;
    // Gives the point count as the int the functions take. x and y always have the same size here.
    int n() const { return static_cast<int>(x.size()); }
};

// ---- CGeoBox ---------------------------------------------------------------

TEST(GeoBox, IntersectsAndContainsIncludeBorders)
{
    const CGeoBox box{0, 0, 10, 10};
    struct Case {
        CGeoBox other;
        bool intersects;
    };
    const Case cases[] = {
        {{10, 0, 20, 10}, true},   // shares the east edge
        {{10, 10, 20, 20}, true},  // shares the north-east corner
        {{-5, -5, 0, 0}, true},    // shares the south-west corner
        {{2, 2, 3, 3}, true},      // inside
        {{-5, -5, 20, 20}, true},  // around
        {{10.01f, 0, 20, 10}, false},
        {{0, -5, 10, -0.01f}, false},
    };
    // Each case is run both ways round, since sharing an edge or a corner must intersect whichever
    // box asks.
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(c.other), c.intersects) << c.other.xmin << "," << c.other.ymin;
        EXPECT_EQ(c.other.Intersects(box), c.intersects) << c.other.xmin << "," << c.other.ymin;
    }
    EXPECT_TRUE(box.Contains(10, 5));
    EXPECT_TRUE(box.Contains(0, 0));
    EXPECT_FALSE(box.Contains(10.001f, 5));
    EXPECT_FALSE(box.Contains(5, -0.001f));
}

TEST(GeoBox, FromPointsUnionAndMeasures)
{
    CGeoBox box{1, 2, 3, 4};
    const float x[] = {5, -1, 2};
    const float y[] = {7, 9, 8};
    // Zero points or a null array is refused, and the box keeps its earlier bounds of 1, 2, 3, 4.
    EXPECT_FALSE(box.SetFromPoints(0, x, y));
    EXPECT_FALSE(box.SetFromPoints(3, nullptr, y));
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.ymax, 4);

    ASSERT_TRUE(box.SetFromPoints(3, x, y));
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.ymin, 7);
    EXPECT_EQ(box.xmax, 5);
    EXPECT_EQ(box.ymax, 9);
    // Worked: x runs from -1 to 5 and y from 7 to 9, so the width is 6, the height 2 and the
    // perimeter 2 * (6 + 2) = 16.
    EXPECT_EQ(box.Width(), 6);
    EXPECT_EQ(box.Height(), 2);
    EXPECT_EQ(box.Perimeter(), 16);

    // The union grows only xmin (to -3) and ymax (to 12). The box already covers the other bounds.
    box.Union({-3, 8, 0, 12});
    EXPECT_EQ(box.xmin, -3);
    EXPECT_EQ(box.ymin, 7);
    EXPECT_EQ(box.xmax, 5);
    EXPECT_EQ(box.ymax, 12);

    box.Clear();
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.Perimeter(), 0);
}

TEST(GeoBox, IsNearAtLatitude60)
{
    // At 60 degrees a degree of longitude is half a degree of latitude.
    const CGeoBox box{2, 60, 2, 60};
    // 1000 m at latitude 60 is 1000 / (K * 0.5) degrees of longitude.
    const float oneKmEast = static_cast<float>(2 + 1000 / (K * 0.5));

    // On success IsNear writes the distance found into radius. The 0.5 m above 1000 leaves room
    // for float rounding.
    float radius = 1000.5f;
    ASSERT_TRUE(box.IsNear(oneKmEast, 60, radius));
    EXPECT_NEAR(radius, 1000.0, 0.05);

    radius = 1000;
    // 0.02 degrees east at half scale is about 0.01 * K, near 1113 m. A refusal leaves radius as
    // it was.
    EXPECT_FALSE(box.IsNear(2.02f, 60, radius)); // about 1.1 km
    EXPECT_EQ(radius, 1000);

    radius = 1000;
    ASSERT_TRUE(box.IsNear(2, 60.005f, radius)); // 555 m north
    EXPECT_NEAR(radius, 0.005 * K, 0.5);
}

TEST(GeoBox, IsNearMeasuresFromTheCentreNotTheBorder)
{
    // A 5 km box: a point just outside its corner passes the quick test
    // (the box grown by the radius) but lies far from the centre.
    const CGeoBox box{2, 45, 2.1f, 45.05f};
    // The box's centre is (2.05, 45.025). The point lies about 0.05 degrees east (times cos 45)
    // and 0.0255 degrees north of it, several kilometres away, although the box grown by 200 m
    // nearly reaches it.
    float radius = 200;
    EXPECT_FALSE(box.IsNear(2.1005f, 45.0505f, radius));
    EXPECT_EQ(radius, 200);
    radius = 200;
    EXPECT_TRUE(box.IsNear(2.05f, 45.025f, radius));
    EXPECT_LT(radius, 1);
}

// ---- Lengths ---------------------------------------------------------------

TEST(GeoLength, Cases)
{
    struct Case {
        const char* name;
        Line line;
        bool ok;
        double metres;
    };
    // Worked: "east then south" adds 0.5 * K for one degree east at 60 and 60 * K south. "north
    // then west" starts at latitude 0, so its west degree counts a full K even though it runs at
    // 60: 60 * K + K.
    const Case cases[] = {
        {"no point", {{}, {}}, false, 0},
        {"one point", {{2}, {48}}, true, 0},
        {"a degree along a meridian", {{2, 2}, {45, 46}}, true, K},
        {"a degree east at 60", {{0, 1}, {60, 60}}, true, 0.5 * K},
        // The first point's latitude is the reference for the whole line.
        {"east then south", {{0, 1, 1}, {60, 60, 0}}, true, 60.5 * K},
        {"north then west", {{1, 1, 0}, {0, 60, 60}}, true, 61 * K},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that even the refused empty line gets a length of 0 written.
        double length = -1;
        EXPECT_EQ(GeoLength(length, c.line.x.data(), c.line.y.data(), c.line.n()), c.ok) << c.name;
        EXPECT_NEAR(length, c.metres, 1e-6) << c.name;
    }
    const float p[] = {1, 2};
    double length = -1;
    EXPECT_FALSE(GeoLength(length, nullptr, p, 2));
    EXPECT_FALSE(GeoLength(length, p, nullptr, 2));
}

TEST(PlanarLength, PlainEuclidean)
{
    const float x[] = {0, 3, 3};
    // (0, 60) to (3, 64) is 5 units and then 4 down, 9 in all: no cosine is applied.
    const float y[] = {60, 64, 60};
    double length = 0;
    ASSERT_TRUE(PlanarLength(length, x, y, 3));
    EXPECT_DOUBLE_EQ(length, 9.0);
    // A refusal also writes 0.
    EXPECT_FALSE(PlanarLength(length, x, y, 0));
    EXPECT_EQ(length, 0);
}

// ---- Points along a polyline -----------------------------------------------

TEST(PointAtFraction, AlongAndBesideTheLine)
{
    // The first point's latitude gives the scale.
    const double c45 = std::cos(45 * geo::kDegToRad);
    // The southbound case starts at 46, so its offset uses cos 46.
    const double c46 = std::cos(46 * geo::kDegToRad);
    struct Case {
        const char* name;
        Line line;
        float f, offset;
        double x, y;
    };
    // A positive offset goes to the right of the direction of travel. In "second segment" the line
    // is 3 long, so half falls at 1.5, on the segment from 1 to 3.
    const Case cases[] = {
        {"middle of a meridian", {{2, 2}, {45, 46}}, 0.5f, 0, 2, 45.5},
        {"start", {{2, 2}, {45, 46}}, 0, 0, 2, 45},
        {"end", {{2, 2}, {45, 46}}, 1, 0, 2, 46},
        {"second segment", {{0, 0, 0}, {0, 1, 3}}, 0.5f, 0, 0, 1.5},
        {"northbound, 10 m right is east", {{2, 2}, {45, 46}}, 0.5f, 10, 2 + 10 * geo::kDegreesPerMetre / c45, 45.5},
        {"southbound, 10 m right is west", {{2, 2}, {46, 45}}, 0.5f, 10, 2 - 10 * geo::kDegreesPerMetre / c46, 45.5},
        {"eastbound, 10 m right is south", {{2, 3}, {45, 45}}, 0.5f, 10, 2.5, 45 - 10 * geo::kDegreesPerMetre},
        {"eastbound, 10 m left is north", {{2, 3}, {45, 45}}, 0.5f, -10, 2.5, 45 + 10 * geo::kDegreesPerMetre},
        {"one point", {{7}, {43}}, 0.3f, 25, 7, 43},
        // A repeated first point has no direction: no offset, no undefined value.
        {"repeated start", {{2, 2, 2}, {45, 45, 46}}, 0, 10, 2, 45},
        {"line of no length", {{2, 2}, {45, 45}}, 1, 10, 2, 45},
    };
    for (const Case& c : cases) {
        // Set to -999 so an output left unwritten shows.
        float x = -999, y = -999;
        ASSERT_TRUE(PointAtFraction(x, y, c.line.x.data(), c.line.y.data(), c.line.n(), c.f, c.offset)) << c.name;
        EXPECT_NEAR(x, c.x, 2e-6) << c.name;
        EXPECT_NEAR(y, c.y, 2e-6) << c.name;
    }
}

TEST(PointAtFraction, FractionOneEndsOnTheLastPoint)
{
    // Lengths summed segment by segment may round past the total at f = 1.
    const float x[] = {2.3512f, 2.35129f, 2.3520f, 2.35311f, 2.35402f, 2.3555f};
    // A line of six segments whose summed float lengths can land just past the total.
    const float y[] = {48.8566f, 48.85701f, 48.8581f, 48.85802f, 48.8591f, 48.86031f};
    float px, py;
    ASSERT_TRUE(PointAtFraction(px, py, x, y, 6, 1.0f, 0));
    EXPECT_FLOAT_EQ(px, x[5]);
    EXPECT_FLOAT_EQ(py, y[5]);
}

TEST(PointAtFraction, Refusals)
{
    const float x[] = {2, 2};
    const float y[] = {45, 46};
    float px = 5, py = 5;
    // Refused: no points, a fraction outside 0..1, a null array and NaN. The outputs keep 5 and 5.
    EXPECT_FALSE(PointAtFraction(px, py, x, y, 0, 0.5f, 0));
    EXPECT_FALSE(PointAtFraction(px, py, x, y, 2, -0.01f, 0));
    EXPECT_FALSE(PointAtFraction(px, py, x, y, 2, 1.01f, 0));
    EXPECT_FALSE(PointAtFraction(px, py, nullptr, y, 2, 0.5f, 0));
    EXPECT_FALSE(PointAtFraction(px, py, x, y, 2, std::nanf(""), 0));
    EXPECT_EQ(px, 5);
    EXPECT_EQ(py, 5);
}

TEST(PointAtFractionPlanar, SegmentAndLengthsAroundThePoint)
{
    // (0,0) -> (4,0) -> (4,4): 8 units.
    const float x[] = {0, 4, 4};
    // The line is 8 long. "before" and "after" measure from the point to its segment's ends, and
    // "target" is its distance along the whole line. Worked: f = 0.75 gives target 6, on segment 1
    // (from 4 to 8), with 2 on each side.
    const float y[] = {0, 0, 4};
    struct Case {
        float f;
        float x, y;
        int segment;
        float before, after, target;
    };
    const Case cases[] = {
        {0.25f, 2, 0, 0, 2, 2, 2},
        {0.75f, 4, 2, 1, 2, 2, 6},
        {0, 0, 0, 0, 0, 4, 0},
        {1, 4, 4, 1, 4, 0, 8},
        {0.5f, 4, 0, 0, 4, 0, 4}, // on the vertex: the segment that ends there
    };
    for (const Case& c : cases) {
        float px, py, before, after, target;
        int segment = -1;
        ASSERT_TRUE(PointAtFractionPlanar(px, py, segment, before, after, target, x, y, 3, c.f)) << c.f;
        EXPECT_NEAR(px, c.x, 1e-5) << c.f;
        EXPECT_NEAR(py, c.y, 1e-5) << c.f;
        EXPECT_EQ(segment, c.segment) << c.f;
        EXPECT_NEAR(before, c.before, 1e-5) << c.f;
        EXPECT_NEAR(after, c.after, 1e-5) << c.f;
        EXPECT_NEAR(target, c.target, 1e-5) << c.f;
    }

    float px, py, before = 9, after = 9, target = 9;
    int segment = 9;
    // A single point gives that point, segment 0 and lengths of 0 whatever the fraction.
    ASSERT_TRUE(PointAtFractionPlanar(px, py, segment, before, after, target, x, y, 1, 0.7f));
    EXPECT_EQ(px, 0);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(before + after + target, 0);
    EXPECT_FALSE(PointAtFractionPlanar(px, py, segment, before, after, target, x, y, 3, 1.5f));
    EXPECT_FALSE(PointAtFractionPlanar(px, py, segment, before, after, target, x, y, 0, 0.5f));
}

TEST(VertexCountAtFraction, Cases)
{
    // Five points one degree apart along a meridian: four equal segments.
    const Line line{{1, 1, 1, 1, 1}, {40, 41, 42, 43, 44}};
    // Three equal points: a line with no length.
    const Line still{{1, 1, 1}, {40, 40, 40}};
    struct Case {
        const Line* line;
        int n;
        float f;
        int index;
    };
    // Worked: f = 0.3 is 1.2 of 4 degrees, inside segment 1. f = 0.55 is 2.2, inside segment 2.
    // The result stays within 0..n-2: f below 0 gives 0, and f of 1 or 2 gives 3.
    const Case cases[] = {
        {&line, 5, 1, 3},     {&line, 5, 0, 0},     {&line, 5, -0.5f, 0}, {&line, 5, 0.3f, 1},
        {&line, 5, 0.5f, 1},  // the point ends segment 1 exactly
        {&line, 5, 0.55f, 2}, {&line, 5, 0.99f, 3}, {&line, 5, 2, 3},     {&line, 1, 0.5f, 0},
        {&still, 3, 0.5f, 0}, {&still, 3, 1, 0}, // no length
    };
    for (const Case& c : cases) {
        int index = -1;
        VertexCountAtFraction(c.f, index, c.line->x.data(), c.line->y.data(), c.n);
        EXPECT_EQ(index, c.index) << "n=" << c.n << " f=" << c.f;
    }
    int index = -1;
    // A null array writes 0 rather than leaving -1.
    VertexCountAtFraction(0.5f, index, nullptr, line.y.data(), 5);
    EXPECT_EQ(index, 0);
}

TEST(PolylineBox, BoundsOfThePoints)
{
    const float x[] = {3, -2, 8, 1};
    const float y[] = {5, 6, -1, 9};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(PolylineBox(x0, y0, x1, y1, x, y, 4));
    EXPECT_EQ(x0, -2);
    EXPECT_EQ(y0, -1);
    EXPECT_EQ(x1, 8);
    EXPECT_EQ(y1, 9);
    // Zero points is refused.
    EXPECT_FALSE(PolylineBox(x0, y0, x1, y1, x, y, 0));
}

// ---- Sphere and polygon ----------------------------------------------------

TEST(GreatCircleDistance, Cases)
{
    struct Case {
        double lon1, lat1, lon2, lat2;
        double metres, tolerance;
    };
    // One degree is about 111319.5 m on the sphere the function uses. 180 degrees along the
    // equator is half its circumference. The Paris - Marseille tolerance is wide because the
    // expected figure is rounded.
    const Case cases[] = {
        {2, 46, 2, 47, 111319.5, 3},          // a degree of latitude
        {0, 0, 1, 0, 111319.5, 3},            // a degree of longitude on the equator
        {2.35, 48.85, 2.35, 48.85, 0, 0.01},  // same point
        {2.35, 48.85, 5.37, 43.30, 660500, 2000}, // Paris - Marseille
        {0, 0, 180, 0, 20037508, 10},         // antipodes stay defined
    };
    for (const Case& c : cases) {
        const double d = GreatCircleDistance(c.lon1, c.lat1, c.lon2, c.lat2);
        EXPECT_NEAR(d, c.metres, c.tolerance) << c.lon1 << "," << c.lat1 << " -> " << c.lon2 << "," << c.lat2;
    }
}

TEST(PointInPolygon, EvenOddWithHalfOpenEdges)
{
    const float sx[] = {0, 10, 10, 0};
    const float sy[] = {0, 0, 10, 10};
    // A triangle whose vertex (10, 5) lies at the height of the test points.
    const float tx[] = {0, 10, 0};
    const float ty[] = {0, 5, 10};
    struct Case {
        const char* name;
        const float* xs;
        const float* ys;
        int n;
        float x, y;
        bool inside;
    };
    // Edges hold their lower end and not their upper one. A point on the bottom edge is inside and
    // one on the top edge is not. At the triangle's vertex (10, 5), the two edges that meet there
    // give a single crossing. Inside stays inside, and the points to either side keep an even
    // count of crossings.
    const Case cases[] = {
        {"square centre", sx, sy, 4, 5, 5, true},
        {"right of the square", sx, sy, 4, 15, 5, false},
        {"left of the square", sx, sy, 4, -5, 5, false},
        {"on the bottom edge", sx, sy, 4, 5, 0, true}, // the horizontal edge does not flip
        {"on the top edge", sx, sy, 4, 5, 10, false},
        {"inside, level with the vertex", tx, ty, 3, 5, 5, true},
        {"left, level with the vertex", tx, ty, 3, -5, 5, false},
        {"right, level with the vertex", tx, ty, 3, 15, 5, false},
        {"no ring", sx, sy, 0, 5, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(c.x, c.y, c.n, c.xs, c.ys), c.inside) << c.name;
}

// ---- Nearest point ---------------------------------------------------------

struct Nearest {
    // Holds every output of NearestPointOnPolyline. The distance is its return value.
    double distance;
    float x, y, fraction, length;
    bool atVertex, right;
};

Nearest FindNearest(const Line& line, float x, float y)
{
    Nearest r{};
    r.distance = NearestPointOnPolyline(x, y, line.x.data(), line.y.data(), line.n(), r.x, r.y, r.fraction,
                                        r.atVertex, r.length, r.right);
    return r;
}

TEST(NearestPointOnPolyline, Cases)
{
    // Expected distances and lengths are in degrees times KN.
    constexpr double KN = geo::kNearestMetresPerDegree;
    const Line north{{0, 0}, {0, 1}};
    const Line roof{{-1, 0, 1}, {0, 1, 0}};
    const Line east60{{0, 1}, {60, 60}};
    const Line repeated{{0, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* name;
        const Line* line;
        float x, y;
        double distance;
        float nearX, nearY, fraction;
        bool atVertex, right;
        double length;
    };
    // Worked: (0.3, -0.4) is sqrt(0.09 + 0.16) = 0.5 degrees from the start. A point held to an
    // end is atVertex, but one projecting straight onto the start is not. "right" is the side of
    // travel the point lies on. The length is always the whole line's.
    const Case cases[] = {
        {"beyond the end", &north, 0, 2, KN, 0, 1, 1, true, true, KN},
        {"before the start, east", &north, 0.3f, -0.4f, 0.5 * KN, 0, 0, 0, true, true, KN},
        {"before the start, west", &north, -0.3f, -0.4f, 0.5 * KN, 0, 0, 0, true, false, KN},
        {"level with the start, west", &north, -0.5f, 0, 0.5 * KN, 0, 0, 0, false, false, KN},
        {"east of a northbound line", &north, 0.5f, 0.25f, 0.5 * KN, 0, 0.25f, 0.25f, false, true, KN},
        {"west of a northbound line", &north, -0.5f, 0.75f, 0.5 * KN, 0, 0.75f, 0.75f, false, false, KN},
        // Equally near both slopes of the roof: the earlier segment wins.
        {"between two segments", &roof, 0, 0, std::sqrt(0.5) * KN, -0.5f, 0.5f, 0.25f, false, true,
         2 * std::sqrt(2.0) * KN},
        // Longitudes are scaled by cos(60) = 0.5.
        {"north of an eastbound line", &east60, 0.5f, 60.0625f, 0.0625 * KN, 0.5f, 60, 0.5f, false, false, 0.5 * KN},
        {"after a repeated point", &repeated, 0.5f, 0.5f, 0.5 * KN, 0, 0.5f, 0.5f, false, true, KN},
        {"single point", nullptr, 3, 4, 5 * KN, 0, 0, 0, true, true, 0},
    };
    // Cases with no line use this single point at (0, 0), 5 degrees from (3, 4).
    const Line single{{0}, {0}};
    for (const Case& c : cases) {
        const Nearest r = FindNearest(c.line ? *c.line : single, c.x, c.y);
        EXPECT_NEAR(r.distance, c.distance, 0.05) << c.name;
        EXPECT_NEAR(r.x, c.nearX, 1e-5) << c.name;
        EXPECT_NEAR(r.y, c.nearY, 1e-5) << c.name;
        EXPECT_NEAR(r.fraction, c.fraction, 1e-5) << c.name;
        EXPECT_EQ(r.atVertex, c.atVertex) << c.name;
        EXPECT_EQ(r.right, c.right) << c.name;
        EXPECT_NEAR(r.length, c.length, 0.05) << c.name;
    }
    const Line empty{{}, {}};
    // An empty line gives a negative distance.
    EXPECT_LT(FindNearest(empty, 0, 0).distance, 0);
}

} // namespace
