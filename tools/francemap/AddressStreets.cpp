/*
 * Adds to a road network the streets that address points need but that no road of the map carries.
 * AddAddressStreets builds an AddressStreetBuilder once and runs it. The constructor groups the
 * addresses by street key and post code and gathers the names of car roads near them. For each
 * group that no road matches, Run tries a renaming, then the street file's lines, then a line
 * traced through the points. Added roads are held aside until every group has been tried and are
 * only then appended, so each step measures against the map as it was. TraceStreet works in metres
 * in a local frame: it centres the points across the street, links them in a spanning forest, and
 * turns each part's longest path into a simplified line.
 */
#include "tools/francemap/AddressStreets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tools/francemap/HouseNumbers.h"
#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/StreetEnds.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

using geoimport::Path;
using geoimport::Point;
using geoimport::RoadEdge;

namespace {

// Wider than a street between the facades of its two sides (a Paris street
// is 10 to 20 m across): the reach over which its addresses are averaged.
constexpr double kAcrossMetres = 20;
// The traced line keeps its bends of more than this.
constexpr double kTraceToleranceMetres = 2;


// The minimum spanning tree of the points (Prim), without its links longer
// than maxLink: the neighbours of each point.
std::vector<std::vector<size_t>> SpanningForest(const std::vector<Point>& p, double maxLink)
{
    // Plain Prim in O(n^2) over all the points; TraceStreet only calls it with two or more points.
    const size_t n = p.size();
    std::vector<std::vector<size_t>> next(n);
    std::vector<double> best(n, std::numeric_limits<double>::infinity());
    std::vector<size_t> from(n, 0);
    std::vector<bool> in(n, false);
    // Point 0 is the root; each later pick is the nearest point not yet in the tree.
    best[0] = 0;
    for (size_t step = 0; step < n; ++step) {
        size_t u = n;
        for (size_t v = 0; v < n; ++v)
            if (!in[v] && (u == n || best[v] < best[u]))
                u = v;
        in[u] = true;
        // A link over maxLink is dropped, but its point still joins the tree so the picks go on.
        // With points at 0, 50 and 400 m along a line and maxLink 200, the link 0–50 is kept and
        // the 350 m link from 50 to 400 is dropped, which leaves two parts.
        if (step > 0 && best[u] <= maxLink) {
            // Links are stored both ways so that a walk from any point reaches its whole part.
            next[u].push_back(from[u]);
            next[from[u]].push_back(u);
        }
        // Relaxation: each point outside the tree keeps its smallest distance to the tree and the
        // point that distance comes from.
        for (size_t v = 0; v < n; ++v)
            if (!in[v] && LocalFrame::Distance(p[u], p[v]) < best[v]) {
                best[v] = LocalFrame::Distance(p[u], p[v]);
                from[v] = u;
            }
    }
    return next;
}

// From a point of a tree: the distance to every point of its part (-1 for
// the others) and the point each is reached from.
void TreeDistances(const std::vector<Point>& p, const std::vector<std::vector<size_t>>& next, size_t start,
                   std::vector<double>& distance, std::vector<size_t>& parent)
{
    // -1 marks the points of other parts; parent defaults to start.
    distance.assign(p.size(), -1);
    parent.assign(p.size(), start);
    distance[start] = 0;
    std::vector<size_t> stack{start};
    // Depth-first over a tree: each point is reached once along its only path, so the summed link
    // lengths are the path length.
    while (!stack.empty()) {
        const size_t u = stack.back();
        stack.pop_back();
        for (size_t v : next[u])
            if (distance[v] < 0) {
                distance[v] = distance[u] + LocalFrame::Distance(p[u], p[v]);
                parent[v] = u;
                stack.push_back(v);
            }
    }
}

// The longest path of the tree part holding start, end to end.
std::vector<size_t> LongestPath(const std::vector<Point>& p, const std::vector<std::vector<size_t>>& next, size_t start)
{
    // Two sweeps: the farthest point a from start is one end of the part's longest path, and the
    // farthest point b from a is the other end.
    std::vector<double> distance;
    std::vector<size_t> parent;
    TreeDistances(p, next, start, distance, parent);
    // Points of other parts hold -1 and never win; among equal distances the lowest index does.
    const size_t a = static_cast<size_t>(std::max_element(distance.begin(), distance.end()) - distance.begin());
    TreeDistances(p, next, a, distance, parent);
    size_t b = static_cast<size_t>(std::max_element(distance.begin(), distance.end()) - distance.begin());
    std::vector<size_t> path{b};
    // Walks the parents from b back to a, the root of the second sweep, so the path runs from b to
    // a.
    while (b != a) {
        b = parent[b];
        path.push_back(b);
    }
    return path;
}

// Each point moved to the mean of the points within kAcrossMetres: the
// two rows of a street's houses meet on its middle line, so that the line
// linking them runs along the street, not from one side to the other.
std::vector<Point> Centred(const std::vector<Point>& points)
{
    // count is at least one, since each point lies 0 m from itself.
    std::vector<Point> out;
    for (const Point& p : points) {
        Point mean{0, 0};
        double count = 0;
        for (const Point& q : points)
            if (LocalFrame::Distance(p, q) <= kAcrossMetres) {
                mean.x += q.x;
                mean.y += q.y;
                ++count;
            }
        const Point m{mean.x / count, mean.y / count};
        // Means closer than 1 m to one already kept are dropped, so points that share the same
        // neighbours give one point, not several.
        if (std::none_of(out.begin(), out.end(), [&](const Point& o) { return LocalFrame::Distance(o, m) < 1; }))
            out.push_back(m);
    }
    return out;
}

// The first and the last word of a street key: its kind and its surname.
std::pair<std::string, std::string> KindAndSurname(const std::string& key)
{
    // Splits on whitespace: for "rue louis puteaux" the pair is ("rue", "puteaux"). A one-word key
    // leaves the surname empty, and NameRoads refuses such a pair.
    std::istringstream words(key);
    std::string first, word, last;
    words >> first;
    while (words >> word)
        last = word;
    return {first, last};
}

bool IsRoadForCars(const RoadEdge& e) { return RoadLayerOf(e.highway) != 0 && !IsClosedToCars(e.highway); }

geoimport::Box BoxAround(const std::vector<const AddressPoint*>& points, double metres)
{
    geoimport::Box box;
    for (const AddressPoint* a : points)
        box.Add(Point{a->lon, a->lat});
    // An empty box is returned as it is, without a margin.
    if (box.Valid()) {
        // dy turns metres into degrees of latitude. dx divides by the cosine of the latitude
        // farthest from the equator, where a degree of longitude is shortest, so the margin is at
        // least metres everywhere on the box: at 60° a 100 m margin takes twice as many degrees of
        // longitude as of latitude.
        const double dy = metres / geoimport::kMetresPerDegree,
                     dx = dy / std::cos(std::max(std::fabs(box.ymin), std::fabs(box.ymax)) * M_PI / 180);
        box.Add(Point{box.xmin - dx, box.ymin - dy});
        box.Add(Point{box.xmax + dx, box.ymax + dy});
    }
    return box;
}

class AddressStreetBuilder {
public:
    // The builder keeps pointers into addresses and references to both networks, so all of them
    // must outlive it.
    AddressStreetBuilder(geoimport::RoadNetwork& network, const std::vector<AddressPoint>& addresses,
                         const geoimport::RoadNetwork& streetLines, AddressStreetStats& stats)
        : m_network(network), m_lines(streetLines), m_stats(stats), m_usedLines(streetLines.edges.size())
    {
        // Groups by the street key plus the post code, so one street in two post codes is handled
        // as two streets.
        for (const AddressPoint& a : addresses)
            m_streets[StreetKey(a.street) + "|" + a.postCode].push_back(&a);
        std::vector<const AddressPoint*> all;
        for (const AddressPoint& a : addresses)
            all.push_back(&a);
        // The area of all the addresses, widened by kStreetOnMapMetres, bounds both the candidate
        // roads and the index built in Run.
        m_area = BoxAround(all, kStreetOnMapMetres);
        for (const RoadEdge& e : network.edges) {
            geoimport::Box box;
            for (const Point& p : e.points)
                box.Add(p);
            // Only named car roads that meet the address area become candidates, grouped by kind
            // and surname so that NameRoads can look them up directly.
            if (!e.name.empty() && IsRoadForCars(e) && box.Intersects(m_area))
                m_namesByKind[KindAndSurname(StreetKey(e.name))].insert(e.name);
        }
    }

    void Run()
    {
        // Built once, before any street is renamed or added.
        const HouseNumberIndex index(m_network, &m_area);
        std::vector<RoadEdge> added;
        // Groups run in key order. The first of the three steps that succeeds is counted, and a
        // street already on the map counts in none.
        for (const auto& [key, points] : m_streets) {
            if (OnMap(index, points))
                continue;
            if (NameRoads(index, points))
                ++m_stats.aliases;
            else if (AddLines(points, added))
                ++m_stats.lines;
            else if (Trace(points, added))
                ++m_stats.traced;
        }
        // The roads the streets added meet: those of the map before them.
        const RoadsAhead roads(m_network, m_area);
        // Each road has its ends joined before it is moved into the network; joined sums the ends
        // carried on.
        for (RoadEdge& e : added) {
            m_stats.joined += roads.JoinEnds(e);
            m_network.edges.push_back(std::move(e));
        }
    }

private:
    static bool OnMap(const HouseNumberIndex& index, const std::vector<const AddressPoint*>& points)
    {
        // A single address found within kStreetOnMapMetres of a road of its street is enough to
        // treat the whole group as on the map.
        AddressMatch m;
        return std::any_of(points.begin(), points.end(),
                           [&](const AddressPoint* a) { return index.Match(*a, kStreetOnMapMetres, m); });
    }

    // A road of the street's kind and surname along most of its addresses
    // takes its name, where they lie.
    bool NameRoads(const HouseNumberIndex& index, const std::vector<const AddressPoint*>& points)
    {
        // The key comes from the first address; the whole group shares it, since the groups are
        // built on it.
        const std::string key = StreetKey(points.front()->street);
        const auto kind = KindAndSurname(key);
        auto it = m_namesByKind.find(kind);
        if (kind.second.empty() || it == m_namesByKind.end())
            return false;
        // Candidate names are tried in set order, and the first that matches half or more of the
        // addresses wins.
        for (const std::string& name : it->second) {
            std::set<size_t> edges;
            size_t matched = 0;
            for (const AddressPoint* a : points) {
                // A copy that carries the candidate name, so the index matches the address as if
                // it were spelled like the road.
                AddressPoint as = *a;
                as.street = name;
                AddressMatch m;
                if (index.Match(as, kAddressMatchMetres, m)) {
                    edges.insert(m.edge);
                    ++matched;
                }
            }
            // Half is enough: with 5 addresses, 3 matches pass (6 ≥ 5) and 2 do not (4 < 5).
            if (2 * matched < points.size())
                continue;
            // Every road the matches landed on gets the address base's spelling as another name,
            // added only once.
            for (size_t e : edges) {
                std::vector<std::string>& other = m_network.edges[e].otherNames;
                if (std::find(other.begin(), other.end(), points.front()->street) == other.end())
                    other.push_back(points.front()->street);
            }
            return true;
        }
        return false;
    }

    // The street file's lines of the street near its addresses.
    bool AddLines(const std::vector<const AddressPoint*>& points, std::vector<RoadEdge>& added)
    {
        // A line counts when its key equals the street's key and its box meets the addresses' box
        // widened by kStreetOnMapMetres.
        const std::string key = StreetKey(points.front()->street);
        const geoimport::Box near = BoxAround(points, kStreetOnMapMetres);
        bool any = false;
        for (size_t i = 0; i < m_lines.edges.size(); ++i) {
            const RoadEdge& line = m_lines.edges[i];
            geoimport::Box box;
            for (const Point& p : line.points)
                box.Add(p);
            if (!box.Intersects(near) || StreetKey(line.name) != key)
                continue;
            // A line already added for another group still makes this group succeed, but it is not
            // added twice, because m_usedLines is kept per line of the street file.
            any = true;
            if (!m_usedLines[i]) {
                m_usedLines[i] = true;
                added.push_back(line);
            }
        }
        return any;
    }

    static bool Trace(const std::vector<const AddressPoint*>& points, std::vector<RoadEdge>& added)
    {
        std::vector<Point> at;
        for (const AddressPoint* a : points)
            at.push_back(Point{a->lon, a->lat});
        // Uses TraceStreet's default link length.
        const std::vector<Path> lines = TraceStreet(at);
        for (const Path& line : lines) {
            RoadEdge& e = added.emplace_back();
            // The added roads take the first address's spelling and the pedestrian highway.
            e.name = points.front()->street;
            e.highway = "pedestrian";
            e.points = line;
        }
        // No line at all (fewer than two distinct points, or all of them merged by centring)
        // leaves the street uncounted and off the map.
        return !lines.empty();
    }

    geoimport::RoadNetwork& m_network;
    const geoimport::RoadNetwork& m_lines;
    AddressStreetStats& m_stats;
    // One flag per line of the street file, set once that line has been added.
    std::vector<bool> m_usedLines;
    geoimport::Box m_area;
    // By street key and post code: a street of two arrondissements is two.
    std::map<std::string, std::vector<const AddressPoint*>> m_streets;
    // Names of the car roads near the addresses, keyed by the first and last word of their street
    // key.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> m_namesByKind;
};

} // namespace

std::vector<Path> TraceStreet(const std::vector<Point>& points, double maxLinkMetres)
{
    // Removes exact duplicates in quadratic time and keeps the order, so the frame's origin is the
    // first address.
    std::vector<Point> distinct;
    for (const Point& p : points)
        if (std::find(distinct.begin(), distinct.end(), p) == distinct.end())
            distinct.push_back(p);
    if (distinct.size() < 2)
        return {};
    // The frame centred on the first point turns degrees into metres and back.
    const LocalFrame frame(distinct.front());
    std::vector<Point> metres;
    for (const Point& p : distinct)
        metres.push_back(frame.ToMetres(p));
    metres = Centred(metres);
    // Centring can merge every point into one: two houses 15 m apart both average to their
    // midpoint.
    if (metres.size() < 2)
        return {};
    const auto next = SpanningForest(metres, maxLinkMetres);
    std::vector<bool> done(metres.size(), false);
    std::vector<Path> lines;
    // Each unvisited point starts a part, and TreeDistances marks that whole part as done, so each
    // part yields at most one line.
    for (size_t start = 0; start < metres.size(); ++start) {
        if (done[start])
            continue;
        std::vector<double> distance;
        std::vector<size_t> parent;
        TreeDistances(metres, next, start, distance, parent);
        for (size_t i = 0; i < metres.size(); ++i)
            if (distance[i] >= 0)
                done[i] = true;
        Path line;
        // Only the longest path is kept; the branches of the tree off it are dropped.
        for (size_t i : LongestPath(metres, next, start))
            line.push_back(metres[i]);
        if (line.size() < 2)
            continue;
        // Simplified at 2 m while still in metres, before the line goes back to degrees.
        line = geoimport::SimplifyLine(line, kTraceToleranceMetres);
        // A line that simplifies to a single point, or whose ends coincide, is dropped.
        if (line.size() < 2 || LocalFrame::Distance(line.front(), line.back()) == 0)
            continue;
        Path degrees;
        for (const Point& m : line)
            degrees.push_back(frame.ToDegrees(m));
        lines.push_back(std::move(degrees));
    }
    return lines;
}

void AddAddressStreets(geoimport::RoadNetwork& network, const std::vector<AddressPoint>& addresses,
                       const geoimport::RoadNetwork& streetLines, AddressStreetStats* stats)
{
    // The stats start from zero on each call, and an empty address list leaves them all zero
    // without building anything.
    AddressStreetStats s;
    if (!addresses.empty())
        AddressStreetBuilder(network, addresses, streetLines, s).Run();
    if (stats)
        *stats = s;
}

} // namespace francemap
