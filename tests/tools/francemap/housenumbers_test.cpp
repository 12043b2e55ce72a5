// House-number ranges of the demo map's road segments from address points:
// the readers of the address files, the street-name keys, the side and
// parity rules, the hold-out, and the placement of numbers on built segments.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "mapengine/foundation/GeoGeometry.h"
#include "tests/support/BuiltRoad.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/francemap/HouseNumbers.h"
#include "tools/geoimport/RoadImport.h"
#include "tools/mapbuilder/RoadWriter.h"

using namespace francemap;
using geoimport::Point;

namespace {

// The fixture's origin in degrees of latitude and longitude. kMetresPerDegree converts north
// offsets directly. An east offset is also divided by cos(latitude), because degrees of longitude
// shrink away from the equator. At 48.85 degrees that cosine is about 0.658, so 100 m east is
// about 100 / (111320 × 0.658) ≈ 0.00137 degrees.
constexpr double kLat = 48.85, kLon = 2.30;
constexpr double kMetresPerDegree = 111320.0;

// The position east and north metres from the fixture's origin.
Point At(double east, double north)
{
    // Point keeps longitude in x and latitude in y. Address() below stores p.x as lon and p.y as
    // lat, and Metres() passes them in that same order.
    return {kLon + east / (kMetresPerDegree * std::cos(kLat * M_PI / 180)), kLat + north / kMetresPerDegree};
}

// The order of the points fixes the edge's direction, and so which side is its left. The fixtures
// rely on this when an edge is digitised westwards.
geoimport::RoadEdge Edge(const std::string& name, std::vector<Point> points)
{
    geoimport::RoadEdge e;
    e.name = name;
    e.highway = "residential";
    e.points = std::move(points);
    return e;
}

// Without an explicit id the address is named "street#number", for example "Rue Inconnue#7", which
// the hold-out test looks for. Postcode, town and country are the same for every address built
// here, so only number, street and position vary.
AddressPoint Address(int number, const std::string& street, Point p, const std::string& id = "")
{
    AddressPoint a;
    a.id = id.empty() ? street + "#" + std::to_string(number) : id;
    a.number = number;
    a.street = street;
    a.postCode = "75016";
    a.town = "Paris";
    a.country = "France";
    a.lon = p.x;
    a.lat = p.y;
    return a;
}

// The geocoder's test of a number against one stored range: present when a
// bound is not 0, the parity of the larger bound, and within the bounds (the
// larger itself when the lower is 0).
bool RangeHolds(int start, int end, int n)
{
    // The order of start and end does not matter. RangeHolds(40, 2, 10) holds. RangeHolds(2, 40,
    // 17) fails on parity, because 17 is odd and 40 is even. RangeHolds(0, 7, 7) holds, but
    // RangeHolds(0, 7, 5) does not, because a lower bound of 0 admits only the upper bound itself.
    const int lo = std::min(start, end), hi = std::max(start, end);
    if (hi == 0 || (hi & 1) != (n & 1))
        return false;
    return lo == 0 ? n == hi : lo <= n && n <= hi;
}

bool SegmentHolds(const mapbuilder::RoadSpec& r, int n)
{
    // A number counts as held when either stored range holds it. Which of the two is the left side
    // plays no part here.
    return RangeHolds(r.firstRangeStart, r.firstRangeEnd, n) || RangeHolds(r.secondRangeStart, r.secondRangeEnd, n);
}

mapbuilder::RoadSpec RoadOf(const geoimport::RoadEdge& e, const EdgeHouseNumbers& numbers)
{
    mapbuilder::RoadSpec r;
    // Only the geometry and the ranges differ between the roads built here. The id, the byte
    // fields and the other direction bits are the same for each.
    r.id = 1;
    // Starting with FirstRangeLeft set lets a test see SetHouseNumbers clear it when the
    // right-hand range is stored first.
    r.direction = 0x30 | RoadDirection::FirstRangeLeft; // the ranges' layout decides bit 6
    r.startByte = r.endByte = 1;
    for (const Point& p : e.points) {
        // RoadSpec keeps float coordinates. Placed points therefore come back as floats and are
        // measured against the addresses' double positions.
        r.x.push_back(static_cast<float>(p.x));
        r.y.push_back(static_cast<float>(p.y));
    }
    // Writes the two sides of numbers into the first and second range fields and their layout bit.
    SetHouseNumbers(numbers, r);
    return r;
}

// Distance from a placed point to an address. The tests compare it with thresholds in metres.
double Metres(float x, float y, const Point& p) { return GreatCircleDistance(x, y, p.x, p.y); }

} // namespace

// Each pair must give one key: differences of case, accents, apostrophes and hyphens, the
// abbreviations of type words and titles, and the ordinal written as a word or as "1er" must all
// disappear.
TEST(HouseNumbers, StreetKeysMeetAcrossSpellings)
{
    const std::pair<const char*, const char*> same[] = {
        {"Rue de Rivoli", "RUE DE RIVOLI"},
        {"Avenue du Pr\xC3\xA9sident Wilson", "Av. du President-Wilson"},
        {"Av du Pr\xC3\xA9sident Wilson", "Avenue Pdt Wilson"},
        {"Boulevard Saint-Michel", "Bd St Michel"},
        {"Rue Sainte-Anne", "R. Ste Anne"},
        {"All\xC3\xA9" "e d'Orl\xC3\xA9" "ans", "ALLEE D\xE2\x80\x99ORLEANS"},
        {"Rue du Faubourg Saint-Honor\xC3\xA9", "Rue du Fg St-Honore"},
        {"Place de l'\xC3\x89toile", "Pl. de l Etoile"},
        {"Avenue Pierre Ier de Serbie", "Avenue Pierre 1er de Serbie"},
        {"Rue Fran\xC3\xA7ois Premier", "Rue Francois 1er"},
        {"Rue du Premier Mai", "Rue du 1er Mai"},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(StreetKey(a), StreetKey(b)) << a << " / " << b;
    // Each pair must give different keys. "Saint" is kept, so "Saint-Didier" differs from
    // "Didier". A different type word, "Rue" against "Place", separates two names. "1er" matches
    // only the whole words "Ier" and "Premier", not a plural, a feminine form or the end of
    // another word.
    const std::pair<const char*, const char*> different[] = {
        {"Rue de la Paix", "Rue de la Pompe"},
        {"Avenue Foch", "Avenue Hoche"},
        {"Rue de Passy", "Place de Passy"},
        {"Rue Saint-Didier", "Rue Didier"},
        {"Rue Av Foch", "Avenue Foch"}, // "Av" is a type word only when it opens the name
        // Only the words "Ier" and "Premier" are the ordinal.
        {"Rue des Premiers Secours", "Rue des 1er Secours"},
        {"Rue Campagne Premi\xC3\xA8re", "Rue Campagne 1er"},
        {"Rue Cuvier", "Rue Cuv 1er"},
    };
    for (const auto& [a, b] : different)
        EXPECT_NE(StreetKey(a), StreetKey(b)) << a << " / " << b;
    // A name with no letters or digits reduces to an empty key.
    EXPECT_EQ(StreetKey("  --  "), "");
}

// RangesOfSides takes each side as pairs of a number and its fraction along the segment. The
// range's start is the number nearest the segment's start. In "numbers falling", the right side 20
// at .2, 14 at .5 and 10 at .7 becomes 20→10. In "tie takes the parity", the left side holds one
// odd and one even number. The even 4 joins the all-even right side, giving 4→14, and 3 stays
// alone on the left.
TEST(HouseNumbers, SidesParityAndDirectionOfTheNumbers)
{
    struct Case {
        const char* name;
        SideNumbers left, right;
        SideRange wantLeft, wantRight;
        // How many numbers RangesOfSides discarded, reported through its optional pointer.
        size_t dropped;
    } cases[] = {
        {"odd left, even right, both growing", {{1, .1f}, {5, .5f}, {3, .3f}}, {{2, .1f}, {8, .9f}},
         {1, 5}, {2, 8}, 0},
        {"numbers falling along the segment", {{11, .1f}, {3, .9f}}, {{20, .2f}, {10, .7f}, {14, .5f}},
         {11, 3}, {20, 10}, 0},
        {"minority parity to an empty other side", {}, {{2, .1f}, {4, .3f}, {7, .5f}, {6, .7f}}, {7, 7}, {2, 6}, 0},
        {"minority parity far from the other side's numbers dropped", {{1, .1f}, {3, .3f}},
         {{2, .1f}, {4, .3f}, {99, .5f}, {6, .7f}}, {1, 3}, {2, 6}, 1},
        {"tie takes the parity the other side lacks", {{3, .2f}, {4, .4f}}, {{10, .1f}, {12, .6f}, {14, .9f}},
         {3, 3}, {4, 14}, 0},
        {"one parity on both sides joins the larger side", {{6, .9f}}, {{2, .1f}, {4, .5f}},
         {}, {2, 6}, 0},
        {"the larger side's other parity fills the emptied side", {{6, .9f}, {5, .7f}}, {{2, .1f}, {4, .5f}, {1, .2f}},
         {1, 5}, {2, 6}, 0},
        {"a single number", {{9, .4f}}, {}, {9, 9}, {}, 0},
        {"both sides run the way most numbers agree", {{1, .1f}, {3, .2f}, {5, .3f}, {7, .4f}, {9, .5f}},
         {{4, .1f}, {2, .5f}}, {1, 9}, {2, 4}, 0},
        {"no numbers", {}, {}, {}, {}, 0},
        {"a number far from its side's run dropped", {{1, .1f}, {3, .3f}},
         {{104, .1f}, {106, .3f}, {10, .05f}, {108, .5f}, {110, .7f}}, {1, 3}, {104, 110}, 1},
        {"sparse numbers, no run: all kept", {{1, .1f}, {45, .5f}, {93, .9f}}, {}, {1, 93}, {}, 0},
    };
    for (const Case& c : cases) {
        size_t dropped = 0;
        // The pointer receives the discard count. Each case here resets it to 0 first.
        const EdgeHouseNumbers got = RangesOfSides(c.left, c.right, &dropped);
        EXPECT_EQ(got.left.start, c.wantLeft.start) << c.name;
        EXPECT_EQ(got.left.end, c.wantLeft.end) << c.name;
        EXPECT_EQ(got.right.start, c.wantRight.start) << c.name;
        EXPECT_EQ(got.right.end, c.wantRight.end) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
    }
}

// FillRangeGaps widens consecutive ranges of one street side to cover the numbers missing between
// them. It splits each gap between the two neighbouring ranges. The lowest range reaches down to 1
// or 2. Odd side of A: 15 and 23 leave 17, 19 and 21 missing. The first range takes 17 and 19, and
// the second takes 21. The even gap 8 to 38 counts sixteen numbers, which exceeds the limit of 10
// passed here, so both ranges stay as they were.
TEST(HouseNumbers, GapsOfAStreetSideSplitBetweenItsSegments)
{
    // Marks a side descending when its start exceeds its end, as falling numbers are stored.
    auto side = [](uint16_t start, uint16_t end) { return SideRange{start, end, start > end}; };
    // Street A: 7-15 then 23-31 (odd, three missing between), 40-60 and 2-6
    // falling (even); 11-21 of street B; a range of no street.
    std::vector<EdgeHouseNumbers> ranges = {
        {side(7, 15), side(40, 60)}, {side(31, 23), side(6, 2)}, {side(11, 21), {}}, {side(3, 5), {}}};
    ranges[1].right.descending = true;
    // The street keys line up with the ranges by index. Ranges with the same key, such as
    // "A|Paris", are treated as one street, and an empty key joins no street.
    FillRangeGaps(ranges, {"A|Paris", "A|Paris", "B|Paris", ""}, 10);
    auto bounds = [](const SideRange& r) { return std::make_pair(int(r.start), int(r.end)); };
    EXPECT_EQ(bounds(ranges[0].left), std::make_pair(1, 19));   // from 1, and the lower half of 17-21
    EXPECT_EQ(bounds(ranges[1].left), std::make_pair(31, 21));  // the upper half, still falling
    EXPECT_EQ(bounds(ranges[1].right), std::make_pair(6, 2));
    EXPECT_EQ(bounds(ranges[0].right), std::make_pair(40, 60)); // 8-38: sixteen missing, too many
    EXPECT_EQ(bounds(ranges[2].left), std::make_pair(1, 21));   // its own street
    EXPECT_EQ(bounds(ranges[3].left), std::make_pair(3, 5));    // no street: left alone
}

// wantLow and wantHigh extend a side's number run to the segment's ends. For 2 to 8 at fractions
// .1 to .4 the step is 2 per .1, so at fraction 1 the run would reach 8 + 6 × 2 = 20. For 20 to 26
// at .2 to .8 the step is 2 per .2, so at fraction 0 it would be 18. The first segment's
// projection covers the whole gap, so 10 to 18 all go to it.
TEST(HouseNumbers, GapsSplitWhereTheNumbersPositionsPointTo)
{
    // 2-8 fill only the first half of their segment, 20-26 the second half
    // of theirs: the missing 10-18 belong to the first segment's end.
    std::vector<EdgeHouseNumbers> ranges = {
        RangesOfSides({}, {{2, .1f}, {4, .2f}, {6, .3f}, {8, .4f}}),
        RangesOfSides({}, {{20, .2f}, {22, .4f}, {24, .6f}, {26, .8f}})};
    EXPECT_EQ(ranges[0].right.wantHigh, 20);
    EXPECT_EQ(ranges[1].right.wantLow, 18);
    FillRangeGaps(ranges, {"A|Paris", "A|Paris"});
    EXPECT_EQ(ranges[0].right.start, 2);
    EXPECT_EQ(ranges[0].right.end, 18);
    EXPECT_EQ(ranges[1].right.start, 20);
    EXPECT_EQ(ranges[1].right.end, 26);
    // Numbers that fall as they go: no fit, the range itself.
    const EdgeHouseNumbers flat = RangesOfSides({}, {{2, .5f}, {4, .5f}});
    EXPECT_EQ(flat.right.wantLow, 2);
    EXPECT_EQ(flat.right.wantHigh, 4);
}

// The lowest range of a street side reaches down to 1 or 2 only from the end
// where the side's numbers begin: not when another range of the side lies
// behind that end (the Route de Suresnes: 17 and 21 at one end, 93 beyond
// them, 1 really at the far end).
TEST(HouseNumbers, TheLowestRangeReachesDownTo1OnlyWhereItsSideBegins)
{
    struct Number {
        int n;
        double east; // metres, 12 m north of the line (odd numbers)
    };
    // The three edges split the street at 0 m and 200 m, and the edge at index 2 runs from 400 m
    // back to 200 m. Addresses below 0 m fall on edge 0, those from 0 to 200 m on edge 1, and
    // those beyond 200 m on edge 2. Each case names the edge that ends up with the lowest odd
    // number.
    struct Case {
        const char* name;
        std::vector<Number> numbers;
        size_t edge;  // the edge of the lowest range
        int wantLow;  // its lowest number once the gaps are filled
    } cases[] = {
        {"numbers growing eastwards from the street's start", {{7, 20}, {9, 60}, {11, 120}, {21, 250}, {25, 300}}, 1, 1},
        {"a number of the side behind its low end", {{17, 20}, {21, 100}, {93, -150}}, 1, 17},
        {"falling along its line, growing from its first point",
         {{7, 380}, {9, 300}, {11, 220}, {21, 100}, {25, 50}}, 2, 1},
        {"falling along its line, the side's numbers behind its last point",
         {{7, 220}, {9, 300}, {11, 380}, {21, 100}, {25, 50}}, 2, 7},
        {"a single number: no direction of its own", {{7, 100}, {21, -150}}, 1, 1},
    };
    for (const Case& c : cases) {
        geoimport::RoadNetwork network;
        network.edges.push_back(Edge("Rue Longue", {At(-200, 0), At(0, 0)}));
        network.edges.push_back(Edge("Rue Longue", {At(0, 0), At(200, 0)}));
        network.edges.push_back(Edge("Rue Longue", {At(400, 0), At(200, 0)})); // digitised westwards
        std::vector<AddressPoint> addresses;
        for (const Number& n : c.numbers)
            addresses.push_back(Address(n.n, "Rue Longue", At(n.east, 12)));
        HouseNumberIndex index(network);
        const auto ranges = ComputeHouseNumbers(index, addresses);
        // The odd numbers stand 12 m north of the line. On the westwards edge that is its right
        // side, and on the others its left, so whichever side is not empty is taken.
        const SideRange& odd = ranges[c.edge].left.Empty() ? ranges[c.edge].right : ranges[c.edge].left;
        // A falling range stores its low bound as end, so the smaller of the two bounds is
        // compared.
        EXPECT_EQ(std::min(odd.start, odd.end), c.wantLow) << c.name;
    }
}

namespace {

// Two segments of one street, digitised east then west, a second street, and
// a street without addresses; the numbers grow eastwards, odd on the north.
struct FixtureStreet {
    // Tests index ranges by edge position. Edges 0 and 1 are Rue de la Tour, edge 2 is Rue
    // Vineuse, and edge 3 has no addresses.
    geoimport::RoadNetwork network;
    std::vector<AddressPoint> addresses;
    FixtureStreet()
    {
        network.edges.push_back(Edge("Rue de la Tour", {At(0, 0), At(100, 0), At(200, 0)}));
        network.edges.push_back(Edge("Rue de la Tour", {At(400, 0), At(300, 0), At(200, 0)}));
        network.edges.push_back(Edge("Rue Vineuse", {At(0, 40), At(200, 40)}));
        network.edges.push_back(Edge("Rue sans adresse", {At(0, -200), At(200, -200)}));
        // 2 to 40 on the south, 1 to 39 on the north, 10 m apart.
        for (int n = 1; n <= 40; ++n) {
            // Integer division pairs each odd number with the next even one. Numbers 1 and 2 sit 5
            // m east, 3 and 4 sit 15 m east, and 39 and 40 sit 195 m east, each 12 m from the
            // line.
            const double east = 10 * ((n - 1) / 2) + 5;
            addresses.push_back(Address(n, "Rue de la Tour", At(east, n % 2 ? 12 : -12)));
        }
        // Beyond 200 m east: the second segment, its numbers against its direction.
        for (int n = 41; n <= 80; ++n)
            addresses.push_back(Address(n, "rue de la tour", At(10 * ((n - 1) / 2) + 5, n % 2 ? 12 : -12)));
        // Far from its street: no segment.
        addresses.push_back(Address(101, "Rue de la Tour", At(100, 120)));
        // A street the map lacks.
        addresses.push_back(Address(7, "Rue Inconnue", At(50, 5)));
    }
};

} // namespace

// Only numbers 1 to 80 match. Address 101 and the unknown street do not, so stats.matched is 80,
// while stats.addresses counts every input row. stats.segments is 2 because only the two Rue de la
// Tour edges get a range.
TEST(HouseNumbers, AddressesGiveEachSideItsRangeAndNothingElse)
{
    FixtureStreet f;
    HouseNumberIndex index(f.network);
    HouseNumberStats stats;
    const auto ranges = ComputeHouseNumbers(index, f.addresses, &stats);
    ASSERT_EQ(ranges.size(), 4u);
    // Eastwards: the north is the left.
    EXPECT_EQ(ranges[0].left.start, 1);
    EXPECT_EQ(ranges[0].left.end, 39);
    EXPECT_EQ(ranges[0].right.start, 2);
    EXPECT_EQ(ranges[0].right.end, 40);
    // Westwards: the north is the right, and the numbers fall along it.
    EXPECT_EQ(ranges[1].right.start, 79);
    EXPECT_EQ(ranges[1].right.end, 41);
    EXPECT_EQ(ranges[1].left.start, 80);
    EXPECT_EQ(ranges[1].left.end, 42);
    // The point 120 m off its street and the unknown street placed nowhere;
    // the other streets keep no range.
    EXPECT_TRUE(ranges[2].Empty());
    EXPECT_TRUE(ranges[3].Empty());
    EXPECT_EQ(stats.addresses, f.addresses.size());
    EXPECT_EQ(stats.matched, 80u);
    EXPECT_EQ(stats.segments, 2u);

    mapbuilder::RoadSpec road = RoadOf(f.network.edges[0], ranges[0]);
    // The cleared bit goes with storing the right side's range, which starts at 2, as the first
    // range.
    EXPECT_EQ(road.direction & RoadDirection::FirstRangeLeft, 0);
    EXPECT_EQ(road.firstRangeStart, 2);  // the right-hand range first
    EXPECT_EQ(road.secondRangeStart, 1);
    mapbuilder::RoadSpec empty = RoadOf(f.network.edges[3], ranges[3]);
    // A segment with no numbers stores four zero bounds, which RangeHolds reads as no range at
    // all.
    EXPECT_EQ(empty.firstRangeStart + empty.firstRangeEnd + empty.secondRangeStart + empty.secondRangeEnd, 0);
}

TEST(HouseNumbers, BuiltSegmentsPlaceEachNumberNearItsAddress)
{
    FixtureStreet f;
    HouseNumberIndex index(f.network);
    const auto ranges = ComputeHouseNumbers(index, f.addresses);
    for (size_t e = 0; e < 2; ++e) {
        // The segment is built once for each edge. Every address the index assigns to that edge is
        // then placed on it.
        tvtest::BuiltRoad built(RoadOf(f.network.edges[e], ranges[e]));
        for (const AddressPoint& a : f.addresses) {
            AddressMatch m;
            // Only addresses matched to this edge are checked. Address 101 and Rue Inconnue fail
            // Match.
            if (!index.Match(a, kAddressMatchMetres, m) || m.edge != e)
                continue;
            EXPECT_TRUE(SegmentHolds(RoadOf(f.network.edges[e], ranges[e]), a.number)) << a.number;
            float x = 0, y = 0;
            // Each address stands 12 m off the line. A placement 5 m off the line on the same side
            // leaves 7 m across, so the 10 m bound allows only about 7 m of error along the line.
            ASSERT_TRUE(built.seg.PointForHouseNumber(x, y, a.number, 5));
            // 12 m off the centre line, placed 5 m off it on its own side.
            EXPECT_LT(Metres(x, y, {a.lon, a.lat}), 10) << "segment " << e << " number " << a.number;
            bool side = false;
            float fraction = 0;
            ASSERT_TRUE(built.seg.SideAndFraction(side, fraction, a.number));
            // The built segment's side for the number must agree with the side Match found for the
            // address; true means the right.
            EXPECT_EQ(side, m.right) << "segment " << e << " number " << a.number;
        }
    }
}

// With only odd numbers, all to the north of an eastward segment, the right side must stay empty.
// The left range must still place each number north of the line, whose latitude is kLat.
TEST(HouseNumbers, LeftOnlyOddNumbersArePlacedOnTheLeft)
{
    geoimport::RoadNetwork network;
    network.edges.push_back(Edge("Rue Nicolo", {At(0, 0), At(100, 0)}));
    std::vector<AddressPoint> addresses;
    for (int n = 1; n <= 9; n += 2)
        addresses.push_back(Address(n, "Rue Nicolo", At(10 * n, 10)));
    HouseNumberIndex index(network);
    const auto ranges = ComputeHouseNumbers(index, addresses);
    ASSERT_TRUE(ranges[0].right.Empty());
    tvtest::BuiltRoad built(RoadOf(network.edges[0], ranges[0]));
    for (const AddressPoint& a : addresses) {
        float x = 0, y = 0;
        ASSERT_TRUE(built.seg.PointForHouseNumber(x, y, a.number, 5));
        // The addresses are 10 m north and placements 5 m off the line, so 12 m allows about 5 m
        // across plus the error along the line.
        EXPECT_GT(y, kLat) << a.number; // north of the street, its left
        EXPECT_LT(Metres(x, y, {a.lon, a.lat}), 12) << a.number;
    }
}

TEST(AddressHoldout, StableFifthHeldOutAndNeverUsed)
{
    std::vector<AddressPoint> many;
    // The 5000 addresses differ only in id, so the hold-out choice can depend only on the id.
    // About a fifth of them, near 1000, must be held out.
    for (int i = 0; i < 5000; ++i)
        many.push_back(Address(2, "Rue X", At(0, 0), "75116_" + std::to_string(i)));
    size_t held = 0;
    for (const AddressPoint& a : many)
        held += IsHeldOut(a);
    EXPECT_GT(held, 850u);
    EXPECT_LT(held, 1150u);

    FixtureStreet f;
    std::vector<AddressPoint> heldOut, again;
    HouseNumberStats stats;
    // Two runs on the same input are compared element by element, so the held-out list must repeat
    // in membership and in order.
    NetworkHouseNumbers(f.network, f.addresses, &heldOut, &stats);
    NetworkHouseNumbers(f.network, f.addresses, &again, nullptr);
    ASSERT_FALSE(heldOut.empty());
    EXPECT_EQ(stats.heldOut, heldOut.size());
    std::set<std::string> ids;
    for (size_t i = 0; i < heldOut.size(); ++i) {
        EXPECT_TRUE(IsHeldOut(heldOut[i]));
        EXPECT_EQ(heldOut[i].id, again[i].id);
        ids.insert(heldOut[i].id);
    }
    // The unknown street is not on the map: never written.
    EXPECT_EQ(ids.count("Rue Inconnue#7"), 0u);
    // The held-out ones build nothing: ranges from the others alone are equal.
    std::vector<AddressPoint> used;
    for (const AddressPoint& a : f.addresses)
        if (!IsHeldOut(a))
            used.push_back(a);
    // stats.addresses counts only the addresses not held out.
    EXPECT_EQ(stats.addresses, used.size());
    HouseNumberIndex index(f.network);
    // Ranges built directly from the kept addresses must equal those built with the hold-out, so
    // held-out addresses add nothing to any range.
    const auto direct = ComputeHouseNumbers(index, used);
    const auto viaHoldout = NetworkHouseNumbers(f.network, f.addresses, &again, nullptr);
    for (size_t e = 0; e < direct.size(); ++e) {
        EXPECT_EQ(direct[e].left.start, viaHoldout[e].left.start);
        EXPECT_EQ(direct[e].left.end, viaHoldout[e].left.end);
        EXPECT_EQ(direct[e].right.start, viaHoldout[e].right.start);
        EXPECT_EQ(direct[e].right.end, viaHoldout[e].right.end);
    }
    // Without a hold-out every address is used.
    HouseNumberStats all;
    // A null held-out list turns the hold-out off, and every address is then counted.
    NetworkHouseNumbers(f.network, f.addresses, nullptr, &all);
    EXPECT_EQ(all.addresses, f.addresses.size());
}

// The file is semicolon-separated under one header. Number, suffix and street are joined with
// spaces into one field. Coordinates are written with seven decimals, so 7.4276 becomes 7.4276000.
// A field containing a quote or a semicolon is quoted, with its own quotes doubled.
TEST(AddressHoldout, FileHoldsOneRowPerAddressAsAUserTypesIt)
{
    tvtest::TempDir dir;
    AddressPoint a = Address(12, "Rue de la Tour", {2.2812345, 48.8612345});
    a.suffix = "bis";
    AddressPoint b = Address(4, "Avenue \"des; Spelugues\"", {7.4276, 43.7401});
    b.postCode = "98000";
    b.town = "Monaco";
    b.country = "Monaco";
    ASSERT_TRUE(WriteHoldoutFile(dir.file("h.csv"), {a, b}));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("h.csv")),
              "street;postcode;town;country;lon;lat\n"
              "12 bis Rue de la Tour;75016;Paris;France;2.2812345;48.8612345\n"
              "\"4 Avenue \"\"des; Spelugues\"\"\";98000;Monaco;Monaco;7.4276000;43.7401000\n");
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(WriteHoldoutFile(dir.file("no/such/folder/h.csv"), {a}));
}

// Of the twelve lines after the header, the blank one is not counted, which leaves 11 rows. Rows c
// to j are skipped, eight in all: a missing, non-numeric, zero or too large number, no position, a
// latitude out of range, no street, or a short row. Rows a, b and k remain. The byte-order mark
// and CRLF endings must not spoil the header or the fields. The plain and gzip files must read
// alike.
TEST(AddressFiles, BanRowsReadAndBadRowsSkipped)
{
    tvtest::TempDir dir;
    const std::string text =
        "\xEF\xBB\xBFid;numero;rep;nom_voie;code_postal;code_insee;nom_commune;lon;lat\r\n"
        "75116_a;12;bis;Rue de la Tour;75116;75116;Paris 16e Arrondissement;2.281;48.861\r\n"
        "75101_b;1;;\"Rue \"\"Rivoli; Louvre\"\"\";75001;75101;Paris 1er Arrondissement;2.33;48.86\n"
        "75116_c;;;Rue Vide;75116;75116;Paris;2.28;48.86\n"         // no number
        "75116_d;abc;;Rue X;75116;75116;Paris;2.28;48.86\n"         // not a number
        "75116_e;0;;Rue X;75116;75116;Paris;2.28;48.86\n"           // zero
        "75116_f;70000;;Rue X;75116;75116;Paris;2.28;48.86\n"       // beyond 65535
        "75116_g;3;;Rue X;75116;75116;Paris;nan;48.86\n"            // no position
        "75116_h;3;;Rue X;75116;75116;Paris;2.28;95\n"              // latitude out of range
        "75116_i;3;;;75116;75116;Paris;2.28;48.86\n"                // no street
        "75116_j;3;;Rue X\n"                                        // cut short
        "\n"
        "75056_k;7;;Rue de Meaux;75019;75056;Meudon;2.37;48.88\n";
    tvtest::WriteFileBytes(dir.file("ban.csv"), text);
    // The same, compressed.
    gzFile gz = gzopen(dir.file("ban.csv.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
    gzclose(gz);
    for (const char* file : {"ban.csv", "ban.csv.gz"}) {
        std::vector<AddressPoint> points;
        AddressReadStats stats;
        std::string error;
        ASSERT_TRUE(ReadBanAddresses(dir.file(file), points, stats, &error)) << error;
        EXPECT_EQ(stats.rows, 11u) << file;
        EXPECT_EQ(stats.skipped, 8u) << file;
        ASSERT_EQ(points.size(), 3u) << file;
        EXPECT_EQ(points[0].id, "75116_a");
        EXPECT_EQ(points[0].number, 12);
        EXPECT_EQ(points[0].suffix, "bis");
        // The arrondissement is dropped from the town, and the country is France although no
        // column gives it.
        EXPECT_EQ(points[0].town, "Paris");
        EXPECT_EQ(points[0].postCode, "75116");
        EXPECT_EQ(points[0].country, "France");
        EXPECT_DOUBLE_EQ(points[0].lon, 2.281);
        EXPECT_EQ(points[1].street, "Rue \"Rivoli; Louvre\"");
        EXPECT_EQ(points[1].town, "Paris");
        EXPECT_EQ(points[2].town, "Meudon");
    }
    // A file without one of the columns, or none at all.
    tvtest::WriteFileBytes(dir.file("short.csv"), "id;numero;nom_voie;lon;lat\n1;2;Rue X;2;48\n");
    std::vector<AddressPoint> points;
    AddressReadStats stats;
    std::string error;
    EXPECT_FALSE(ReadBanAddresses(dir.file("short.csv"), points, stats, &error));
    // The failure names the missing "rep" column. The code_insee column, absent here, is not what
    // is reported.
    EXPECT_NE(error.find("rep"), std::string::npos) << error;
    EXPECT_FALSE(ReadBanAddresses(dir.file("absent.csv"), points, stats, &error));
    tvtest::WriteFileBytes(dir.file("empty.csv"), "");
    // An empty file fails and leaves the output list empty.
    EXPECT_FALSE(ReadBanAddresses(dir.file("empty.csv"), points, stats, &error));
    EXPECT_TRUE(points.empty());
}

TEST(AddressFiles, OverlongLinesAreSkippedWhole)
{
    tvtest::TempDir dir;
    std::string text = "id;numero;rep;nom_voie;code_postal;nom_commune;lon;lat\n";
    // 3 << 20 is 3,145,728 characters in a single line. Only that row is lost, and row b after it
    // is still read.
    text += "a;1;;Rue " + std::string(3 << 20, 'x') + ";75016;Paris;2.28;48.86\n";
    text += "b;2;;Rue Y;75016;Paris;2.28;48.86\n";
    tvtest::WriteFileBytes(dir.file("long.csv"), text);
    std::vector<AddressPoint> points;
    AddressReadStats stats;
    ASSERT_TRUE(ReadBanAddresses(dir.file("long.csv"), points, stats));
    EXPECT_EQ(stats.skipped, 1u);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].id, "b");
}

// This reader uses comma-separated rows. Its id joins the OSM type and id with a slash, and
// "12bis" splits into 12 and "bis". Row 2 leaves postcode, city and country empty, yet ends with
// town and country Monaco. Row 3 has no number and is the one skipped.
TEST(AddressFiles, OsmAddressesTakeTheirCountry)
{
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("mc.csv"),
                           "osm_type,osm_id,housenumber,street,postcode,city,country,building,lon,lat\n"
                           "node,1,4,Avenue de la Madone,98000,Monaco,MC,,7.427968,43.7409119\n"
                           "way,2,12bis,\"Boulevard, Princesse Charlotte\",,,,yes,7.42,43.74\n"
                           "node,3,,Rue Grimaldi,98000,Monaco,MC,,7.42,43.73\n");
    std::vector<AddressPoint> points;
    AddressReadStats stats;
    ASSERT_TRUE(ReadOsmAddresses(dir.file("mc.csv"), "Monaco", points, stats));
    EXPECT_EQ(stats.skipped, 1u);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].id, "node/1");
    EXPECT_EQ(points[1].number, 12);
    EXPECT_EQ(points[1].suffix, "bis");
    EXPECT_EQ(points[1].street, "Boulevard, Princesse Charlotte");
    EXPECT_EQ(points[1].town, "Monaco");
    EXPECT_EQ(points[1].country, "Monaco");
}

// Spaces around the text are trimmed. Letters after the digits become the suffix. Numbers from 1
// to 65535 are accepted, and for "12-14" or "4 /6" only the first number is kept, with no suffix.
TEST(AddressFiles, NumbersAndTownsAsAUserWritesThem)
{
    struct Case {
        const char* text;
        bool ok;
        int number;
        const char* suffix;
    } cases[] = {{"16", true, 16, ""},  {" 16 B ", true, 16, "B"}, {"16bis", true, 16, "bis"},
                 {"65535", true, 65535, ""}, {"65536", false, 0, ""}, {"0", false, 0, ""},
                 {"bis", false, 0, ""}, {"", false, 0, ""},  {"12-14", true, 12, ""}, {"4 /6", true, 4, ""}};
    for (const Case& c : cases) {
        int n = 0;
        std::string suffix;
        EXPECT_EQ(ParseHouseNumber(c.text, n, suffix), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.text;
            EXPECT_EQ(suffix, c.suffix) << c.text;
        }
    }
    // The arrondissement part is removed after either "e" or "er". A name with nothing before
    // "Arrondissement" is returned unchanged.
    EXPECT_EQ(TownWithoutArrondissement("Paris 16e Arrondissement"), "Paris");
    EXPECT_EQ(TownWithoutArrondissement("Paris 1er Arrondissement"), "Paris");
    EXPECT_EQ(TownWithoutArrondissement("Lyon 3e Arrondissement"), "Lyon");
    EXPECT_EQ(TownWithoutArrondissement("Boulogne-Billancourt"), "Boulogne-Billancourt");
    EXPECT_EQ(TownWithoutArrondissement(" Arrondissement"), " Arrondissement");
}

namespace {

struct Percentiles {
    double median = 0, p90 = 0;
};

// The vector is taken by value, so sorting does not touch the caller's list. With 10 values,
// median is v[5] and p90 is v[9].
Percentiles Of(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

} // namespace

// On the Paris-Trocadéro street graph with the national address base: the
// ranges are built from four fifths of the addresses, and the held-out fifth
// must find a segment of its street whose range holds its number, placed
// near its true point.
TEST(HouseNumbersRealData, HeldOutParisAddressesLandOnSegmentsThatHoldThem)
{
    // The test is skipped when the shared data folder cannot be found.
    const auto shared = tvtest::SharedDataDir();
    if (shared.empty())
        GTEST_SKIP() << "../shared/data absent: the Paris address test is skipped";
    geoimport::RoadNetwork network;
    std::string error;
    ASSERT_TRUE(geoimport::ReadGraphMlFile((shared / "roads/paris-trocadero-drive.graphml").string(), network, &error))
        << error;
    std::vector<AddressPoint> addresses;
    AddressReadStats read;
    ASSERT_TRUE(ReadBanAddresses((shared / "addresses/ban-75-paris.csv.gz").string(), addresses, read, &error)) << error;
    EXPECT_GT(addresses.size(), 150000u);
    // Fewer than one row in a hundred of the national file may be skipped.
    EXPECT_LT(read.skipped, read.rows / 100);

    std::vector<AddressPoint> heldOut;
    HouseNumberStats stats;
    const auto ranges = NetworkHouseNumbers(network, addresses, &heldOut, &stats);
    HouseNumberIndex index(network);
    std::vector<mapbuilder::RoadSpec> roads;
    for (size_t e = 0; e < network.edges.size(); ++e)
        roads.push_back(RoadOf(network.edges[e], ranges[e]));

    // The addresses the ranges were built from: their own segment holds them.
    size_t used = 0, usedHeld = 0;
    for (const AddressPoint& a : addresses) {
        AddressMatch m;
        if (IsHeldOut(a) || !index.Match(a, kAddressMatchMetres, m))
            continue;
        ++used;
        // Each address the ranges were built from should be held by the very segment Match assigns
        // it, for more than 97 of every 100.
        usedHeld += SegmentHolds(roads[m.edge], a.number);
    }
    // The addresses counted here, kept and matched, must be exactly those the build counted as
    // matched.
    EXPECT_EQ(used, stats.matched);
    EXPECT_GT(usedHeld, used * 97 / 100);

    size_t onStreet = 0, heldByNearest = 0, heldByStreet = 0, ambiguous = 0;
    std::vector<double> errors;
    for (const AddressPoint& a : heldOut) {
        AddressMatch m;
        if (!index.Match(a, kAddressMatchMetres, m))
            continue;
        ++onStreet;
        heldByNearest += SegmentHolds(roads[m.edge], a.number);
        // As the geocoder searches: any segment of the street holding the number.
        const std::string key = StreetKey(a.street);
        double best = -1;
        size_t holding = 0;
        for (size_t e = 0; e < roads.size(); ++e) {
            if (StreetKey(network.edges[e].name) != key || !SegmentHolds(roads[e], a.number))
                continue;
            tvtest::BuiltRoad built(roads[e]);
            float x = 0, y = 0;
            ASSERT_TRUE(built.seg.PointForHouseNumber(x, y, a.number, 5));
            const double d = Metres(x, y, {a.lon, a.lat});
            ++holding;
            if (best < 0 || d < best)
                best = d;
        }
        ambiguous += holding > 1;

        if (best >= 0) {
            ++heldByStreet;
            errors.push_back(best);
        }
    }
    const Percentiles p = Of(errors);
    size_t beyond100 = std::count_if(errors.begin(), errors.end(), [](double d) { return d > 100; });
    // The summary reports the held-out count and how many lie near a street. It gives the shares
    // held by the nearest segment and by any segment of the street, the ambiguous count, the
    // median and p90 distances, and the share beyond 100 m. The max with 1 keeps each division
    // defined when a count is zero.
    std::printf("Paris-Trocad\xC3\xA9ro : %zu adresses mises de c\xC3\xB4t\xC3\xA9, %zu \xC3\xA0 moins de 60 m de leur rue ; "
                "tron\xC3\xA7on le plus proche qui tient le num\xC3\xA9ro : %.1f %% ; un tron\xC3\xA7on de la rue : %.1f %% ; "
                "plusieurs tron\xC3\xA7ons : %zu ; \xC3\xA9" "cart m\xC3\xA9" "dian %.1f m, p90 %.1f m, au-del\xC3\xA0 de 100 m %.1f %%\n",
                heldOut.size(), onStreet, 100.0 * heldByNearest / std::max<size_t>(1, onStreet),
                100.0 * heldByStreet / std::max<size_t>(1, onStreet), ambiguous, p.median, p.p90,
                100.0 * beyond100 / std::max<size_t>(1, errors.size()));
    // The bounds follow: at least three quarters of the held-out addresses found on their street,
    // fewer than 2% ambiguous, a median distance under 20 m, and fewer than 2% of distances over
    // 100 m.
    ASSERT_GT(onStreet, 300u);
    EXPECT_GT(stats.segments, 300u);
    EXPECT_GT(heldByStreet, onStreet * 3 / 4);
    EXPECT_LT(ambiguous, onStreet / 50);
    EXPECT_LT(p.median, 20);
    EXPECT_LT(beyond100, errors.size() / 50);
}
