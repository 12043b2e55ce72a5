/*
 * Tests the pieces around a computed route: CRouteResult's segment list filled from the back, and
 * RoutePoint copies that keep their own segment. It runs ComputeRouteLeg end to end on a two-road
 * map, including a vehicle the roads refuse. It also tests the end labels from FormatRouteLabel
 * and NoteEndDistances, and the flag masks and cost checks derived from RouteOptions.
 */
#include "routing/core/RouteResult.h"

#include <gtest/gtest.h>

#include "routing/core/RouteLeg.h"
#include "mapengine/mapdb/RoutePoint.h"
#include "tests/routing/core/MapNet.h"

using namespace routetest;

TEST(RouteResult, PushSegmentFillsFromTheEndAndNeverPastTheStart)
{
    const auto segs = MakeSegments({Way(1, 5, 47, 5.01f, 47, 100), Way(2, 5.01f, 47, 5.02f, 47, 100)});
    CRouteResult r;
    // With room for two, pushes fill the last slot first, so the driving order comes out right
    // after pushing backwards.
    r.AllocateSegments(2);
    r.PushSegment(&segs[1], 1);
    r.PushSegment(&segs[0], 0);
    r.PushSegment(&segs[1], 1); // past the start: nothing
    EXPECT_EQ(r.segments, (std::vector<const RoadSegment*>{&segs[0], &segs[1]}));
    // Each slot keeps the direction it was pushed with.
    EXPECT_EQ(r.directions, (std::vector<uint8_t>{0, 1}));
    r.SetStartLabel("A");
    r.SetEndLabel(nullptr);
    EXPECT_STREQ(r.startLabel, "A");
    // FreeSegments clears the count and the labels. A later push without new room is ignored.
    r.FreeSegments();
    EXPECT_EQ(r.segmentCount, 0);
    EXPECT_STREQ(r.startLabel, "");
    r.PushSegment(&segs[0], 0); // no arrays: nothing
    EXPECT_TRUE(r.segments.empty());
}

TEST(RoutePoint, ACopyOwnsItsSegment)
{
    auto source = std::make_unique<RoutePoint>();
    source->segment = MakeSegments({Way(9, 5, 47, 5.01f, 47, 100)})[0];
    source->houseNumber = 12;
    source->fraction = 0.25f;
    RoutePoint copy(*source);
    // The source is destroyed before the copy is read, so the copy's coordinates must be its own.
    source.reset();
    EXPECT_EQ(copy.segment.id, 9);
    EXPECT_EQ(copy.houseNumber, 12);
    ASSERT_NE(copy.segment.X(), nullptr);
    EXPECT_FLOAT_EQ(copy.segment.X()[1], 5.01f);
    const RoutePoint empty;
    // A default point sits at fraction 0.5 with an empty segment.
    EXPECT_FLOAT_EQ(empty.fraction, 0.5f);
    EXPECT_EQ(empty.segment.pointCount, 0);
}

TEST(RouteLeg, ComputesALegAndForgetsTheSelectionsSegmentsAfterIt)
{
    Road a{Way(1, 5.0f, 47.0f, 5.01f, 47.0f, 760)}, b{Way(2, 5.01f, 47.0f, 5.02f, 47.0f, 760)};
    a.type = b.type = "Rue";
    a.name = "Haute";
    b.name = "Basse";
    MapNet net({a, b});
    ASSERT_TRUE(net.ok);
    RoutePoint from, to;
    from.segment = *net.Segment(1);
    from.side = 1;
    from.houseNumber = 12;
    to.segment = *net.Segment(2);
    to.side = 1;
    // Both fractions keep their default of 0.5, so the leg runs from the middle of road 1 to the
    // middle of road 2: 380 + 380 = 760 m.
    from.segment.PointAtFraction(from.x, from.y, from.fraction);
    to.segment.PointAtFraction(to.x, to.y, to.fraction);
    CRouteResult result;
    std::vector<float> polyline;
    std::vector<std::string> steps;
    RouteLegHooks hooks;
    // step receives each progress message and locality supplies the place name for the labels.
    hooks.step = [&](const char* s) { steps.push_back(s); };
    hooks.locality = [](const RoutePoint&) { return std::string("Dijon"); };
    // A result of 0 means success. The result keeps its count of two segments, but each pointer is
    // null once the leg's selection is gone.
    ASSERT_EQ(ComputeRouteLeg(net.Geocoder(), from, to, RouteOptions{}, result, polyline, nullptr, hooks), 0);
    EXPECT_EQ(result.segmentCount, 2);
    for (const RoadSegment* s : result.segments)
        EXPECT_EQ(s, nullptr); // the selection that held them is gone
    // Two street lines and the arrival.
    ASSERT_EQ(result.GetInstructionCount(), 3);
    EXPECT_FLOAT_EQ(result.GetInstruction(2)->totalDistance, 760);
    EXPECT_STREQ(result.startLabel, "12 Rue Haute (Dijon)");
    EXPECT_STREQ(result.endLabel, "Rue Basse (Dijon)");
    EXPECT_EQ(steps.back(), "D\xE9" "chargement du r\xE9seau routier...");
    // Six floats are three x, y pairs.
    EXPECT_EQ(polyline.size(), 6u);

    // A vehicle the roads do not admit: the departure is not in the graph.
    RouteOptions emergency;
    emergency.vehicleType = kUrgence;
    CRouteResult refused;
    // The test expects kRouteNoDeparture, no instructions and the polyline emptied.
    EXPECT_EQ(ComputeRouteLeg(net.Geocoder(), from, to, emergency, refused, polyline, nullptr), kRouteNoDeparture);
    EXPECT_EQ(refused.GetInstructionCount(), 0);
    EXPECT_TRUE(polyline.empty());
}

// The street-type words carry their own blank: the label keeps single blanks
// and glues a word that ends in an apostrophe to the name.
TEST(RouteLabel, SingleBlanksAndNoEmptyBrackets)
{
    const struct {
        const char* name;
        int32_t number;
        const char* before;
        const char* street;
        const char* after;
        const char* locality;
        const char* label;
    } cases[] = {
        {"numbered street", 29, "Rue ", "de Rivoli", "", "Paris", "29 Rue de Rivoli (Paris)"},
        {"no number", 0, "Rue ", "de Rivoli", "", "Paris", "Rue de Rivoli (Paris)"},
        {"type word after", 0, "", "Grande", " Rue", "Villeneuve", "Grande Rue (Villeneuve)"},
        {"apostrophe", 3, "Avenue d'", "Italie", "", "Paris", "3 Avenue d'Italie (Paris)"},
        {"road number only", 0, "", "D 86", "", "Mende", "D 86 (Mende)"},
        {"no locality", 12, "Rue ", "Haute", "", "", "12 Rue Haute"},
        {"blank locality", 0, "Rue ", "Haute", "", "  ", "Rue Haute"},
        {"blanks inside", 0, "Rue  ", " du  Bac ", "", " Paris ", "Rue du Bac (Paris)"},
        {"nothing", 0, "", "", "", "", ""},
    };
    // Blanks are trimmed and squeezed to one. An empty or blank locality drops the brackets, and a
    // zero number is left out.
    for (const auto& c : cases)
        EXPECT_EQ(FormatRouteLabel(c.number, c.before, c.street, c.after, c.locality), c.label) << c.name;
}

// An end that lies more than a few hundred metres from its point says how
// far in its label; one on its point says nothing.
TEST(RouteLabels, AFarEndSaysHowFarItLiesFromItsPoint)
{
    const float kMetreY = 1 / 111195.0f; // degrees of latitude per metre
    const struct {
        const char* name;
        float offMetres; // from the polyline's start to the departure's point, northwards
        const char* label;
    } cases[] = {
        {"on its point", 0, "Rue Haute (Dijon)"},
        {"280 m away: near enough", 280, "Rue Haute (Dijon)"},
        {"460 m away", 460, "Rue Haute (Dijon), \xE0 460 m du point demand\xE9"},
        {"4.8 km away", 4800, "Rue Haute (Dijon), \xE0 4.8 km du point demand\xE9"},
    };
    // The start moves north while the polyline stays put. Beyond the threshold between 280 and 460
    // m the label gains the distance, in metres below a kilometre and in kilometres with one
    // decimal above.
    for (const auto& c : cases) {
        CRouteResult result;
        result.SetStartLabel("Rue Haute (Dijon)");
        result.SetEndLabel("Rue Basse (Dijon)");
        const std::vector<float> polyline = {5.0f, 47.0f, 5.01f, 47.0f};
        NoteEndDistances(result, polyline, 5.0f, 47.0f + c.offMetres * kMetreY, 5.01f, 47.0f);
        EXPECT_STREQ(result.startLabel, c.label) << c.name;
        // The arrival lies on the polyline's end, so its label never changes.
        EXPECT_STREQ(result.endLabel, "Rue Basse (Dijon)") << c.name;
    }
}

TEST(RouteOptions, MasksAndCosts)
{
    RouteOptions o;
    // By default cars and paved roads are required and car trains are refused.
    EXPECT_EQ(RequiredFlags(o), RoadFlag::Cars | RoadFlag::Paved);
    EXPECT_EQ(ExcludedFlags(o), RoadFlag::CarTrain);
    o.vehicleType = 7; // any other value: Voiture
    o.allowUnpaved = true;
    o.allowToll = o.allowFerry = o.allowRestricted = false;
    o.allowRail = true;
    EXPECT_EQ(RequiredFlags(o), RoadFlag::Cars);
    // Refusing tolls, ferries and restricted roads adds Toll, Ferry and the two reserved bits.
    // Allowing rail drops the CarTrain exclusion.
    EXPECT_EQ(ExcludedFlags(o), RoadFlag::Toll | RoadFlag::Ferry | RoadFlag::Reserved11 | RoadFlag::Reserved19);
    EXPECT_EQ(VehicleBit(kCamion), RoadFlag::Trucks);
    EXPECT_EQ(VehicleBit(kUrgence), RoadFlag::Emergency);
    o.mode = kCheapest;
    EXPECT_TRUE(RouteCostsUsable(o));
    // In cheapest mode a zero rail cost makes the costs unusable.
    o.costRail = 0;
    EXPECT_FALSE(RouteCostsUsable(o));
    o.costPerHour = 0;
    o.costRail = 40;
    EXPECT_TRUE(RouteCostsUsable(o)); // the cost per hour is not checked
    o.costTown = 0;
    o.mode = kFastest;
    // With kFastest a zero town cost is still accepted.
    EXPECT_TRUE(RouteCostsUsable(o));
}
