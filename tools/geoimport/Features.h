#pragma once
// The small in-memory feature model that every importer fills: points, lines
// and polygons in degrees (longitude x, latitude y) with text properties in
// UTF-8, and road edges with the attributes the map database keeps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace geoimport {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

using Path = std::vector<Point>; // a line, or a ring (first point repeated at the end)

struct Polygon {
    std::vector<Path> rings; // rings[0] the outer ring, the others holes
};

struct Box {
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    bool Valid() const { return xmin <= xmax && ymin <= ymax; }
    void Add(const Point& p);
    void Add(const Box& b);
    bool Intersects(const Box& b) const;
    double Width() const { return Valid() ? xmax - xmin : 0; }
    double Height() const { return Valid() ? ymax - ymin : 0; }
};

struct Feature {
    std::map<std::string, std::string> properties;
    std::vector<Point> points;
    std::vector<Path> lines;
    std::vector<Polygon> polygons;

    // A property's text, or fallback when absent.
    std::string Get(const std::string& key, const std::string& fallback = "") const;
    Box Extent() const;
    bool Empty() const { return points.empty() && lines.empty() && polygons.empty(); }
};

struct FeatureCollection {
    std::vector<Feature> features;
    Box Extent() const;
};

// One stretch of road between two junctions (or a whole way), digitised
// from `from` to `to`.
struct RoadEdge {
    int64_t from = 0;
    int64_t to = 0;
    Path points;
    std::string name;    // street name, UTF-8, may be empty
    std::vector<std::string> otherNames; // the further names of an edge made of several streets
    std::string highway; // OpenStreetMap highway class (primary, residential...)
    std::string ref;     // road number ("D 989"), may be empty
    bool oneway = false; // open only in the digitised direction
    bool roundabout = false;
    bool toll = false;
    bool tunnel = false;
    bool bridge = false;
    double lengthMetres = 0; // from the source, else measured
    int maxspeed = 0;        // km/h, 0 when unknown
    bool builtUp = false;    // a street of a town's street data: a city speed at most
};

struct RoadNetwork {
    std::vector<RoadEdge> edges;
    Box Extent() const;
};

// Great-circle length of a path in metres.
double PathLengthMetres(const Path& path);

// Signed area of a ring in square degrees (positive when counter-clockwise).
double SignedArea(const Path& ring);

// Point-in-ring test (crossing number).
bool RingContains(const Path& ring, const Point& p);

// An interior point of a polygon for its label: the centre of the widest
// horizontal run through the outer ring at the middle latitude, moved off the
// holes when possible.
Point LabelPoint(const Polygon& polygon);

} // namespace geoimport
