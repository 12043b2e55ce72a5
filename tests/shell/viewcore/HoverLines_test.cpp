/*
 * Checks the pieces of the map's hover bubble. HoverOnRoad finds where a cursor lies on a road
 * segment: its side, its fraction along the road, the house number and the town. AddStreetLines,
 * TownLine, AddAreaLines, AddPointOfInterestLines and ClientLine turn what was found into text
 * lines. CHoverLines bounds those lines in count and length. BubbleColour picks the background
 * from what was found, and PlaceBubble and BubbleOnScreen fit the bubble inside the map and the
 * screen. The road tests build a real segment through mapbuilder's RoadSpec and BuiltRoad, then
 * pass the hover result on to the line builders.
 */
#include "shell/viewcore/HoverLines.h"

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tests/support/BuiltRoad.h"
#include "tools/mapbuilder/RoadWriter.h"

#include <gtest/gtest.h>

namespace {

using tvtest::BuiltRoad;

// An eastward street: even numbers 2 to 100 on its right (south), odd 1 to 99
// on its left (north); towns 75101 on the left and 75102 on the right.
mapbuilder::RoadSpec RueDeRivoli()
{
    mapbuilder::RoadSpec r;
    r.id = 7;
    r.firstRangeStart = 2;
    r.firstRangeEnd = 100;
    r.secondRangeStart = 1;
    r.secondRangeEnd = 99;
    r.leftUnit = 75101;
    r.rightUnit = 75102;
    // The road runs level at y 48.8 from x 2.0 to 2.01, so a cursor at x 2.0051 lies 0.51 of the
    // way along.
    r.x = {2.0f, 2.01f};
    r.y = {48.8f, 48.8f};
    return r;
}

} // namespace

TEST(HoverLines, StreetAndTownOfABuiltRoad)
{
    BuiltRoad road(RueDeRivoli());
    // The first two names join into the street ("Rue de " + "Rivoli"). Later tests show the fourth
    // as a road number and the fifth as an exit.
    const SegmentNames names{"Rue de ", "Rivoli", "", "", ""};
    // On the right (south) side the even range 2..100 is used, and 0.51 of the way gives 52. On
    // the left the odd range 1..99 gives 51. Each side also has its own town.
    struct Case {
        float y;
        bool right;
        long number;
        int32_t town;
        const char* street;
    } cases[] = {{48.7999f, true, 52, 75102, "52, Rue de Rivoli"},
                 {48.8001f, false, 51, 75101, "51, Rue de Rivoli"}};
    for (const Case& c : cases) {
        RoadHover hover;
        ASSERT_TRUE(HoverOnRoad(road.seg, 2.0051f, c.y, hover));
        EXPECT_EQ(hover.rightSide, c.right);
        EXPECT_NEAR(hover.fraction, 0.51, 0.001);
        EXPECT_EQ(hover.houseNumber, c.number);
        EXPECT_EQ(hover.townId, c.town);
        CHoverLines lines;
        // AddStreetLines returns how many lines it added. With a house number, the number leads
        // the street: "52, Rue de Rivoli".
        ASSERT_EQ(AddStreetLines(lines, names, hover.houseNumber), 1);
        // TownLine puts the postcode before the town name.
        lines.Add(TownLine("PARIS 1ER ARRONDISSEMENT", "75001"));
        EXPECT_EQ(lines.Lines(), (std::vector<std::string>{
                                     c.street, "75001 PARIS 1ER ARRONDISSEMENT"}));
    }

    mapbuilder::RoadSpec plain = RueDeRivoli();
    // With every range zero there is no house number, and the street line carries no number
    // prefix.
    plain.firstRangeStart = plain.firstRangeEnd = plain.secondRangeStart = plain.secondRangeEnd = 0;
    BuiltRoad unnumbered(plain);
    RoadHover hover;
    ASSERT_TRUE(HoverOnRoad(unnumbered.seg, 2.0051f, 48.7999f, hover));
    EXPECT_EQ(hover.houseNumber, 0);
    CHoverLines lines;
    AddStreetLines(lines, names, hover.houseNumber);
    EXPECT_EQ(lines.Lines()[0], "Rue de Rivoli");

    // A default segment has nothing to hover over, so HoverOnRoad returns false.
    RoadSegment empty;
    EXPECT_FALSE(HoverOnRoad(empty, 2.0f, 48.8f, hover));
}

TEST(HoverLines, HouseNumbers)
{
    // Descending ranges give the same results as ascending ones. A zero end gives the other end,
    // equal ends give that number, 1..21 stays odd at 11, and 0..0 gives 0.
    struct Case {
        long a, b;
        double f;
        long want;
    } cases[] = {
        {2, 100, 0.5, 52},  {100, 2, 0.5, 52}, {2, 100, 0.02, 2}, {2, 100, 0.98, 100},
        {0, 40, 0.3, 40},   {15, 0, 0.7, 15},  {8, 8, 0.9, 8},    {1, 21, 0.5, 11},
        {0, 0, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HouseNumberAt(c.a, c.b, c.f), c.want) << c.a << ".." << c.b << " at " << c.f;
}

TEST(HoverLines, RoadNumbersExitsAndEmptyNames)
{
    CHoverLines lines;
    // A road number and an exit with no street give two lines, the second prefixed "Sortie ".
    EXPECT_EQ(AddStreetLines(lines, {"", "", "", "A6", "Evry"}, 0), 2);
    // A blank road number and no other names add nothing, even with house number 12.
    EXPECT_EQ(AddStreetLines(lines, {"", "", "", "  ", ""}, 12), 0);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"A6", "Sortie Evry"}));
    // With an empty postcode the town is returned alone, with no leading space, and its bytes are
    // passed through unchanged.
    EXPECT_EQ(TownLine("\xC9VRY", ""), "\xC9VRY");
}

TEST(HoverLines, LinesAreBounded)
{
    CHoverLines lines;
    // After 40 adds the list stops at 30: 29 real lines and a "..." marker. Any further Add
    // returns false.
    for (int i = 0; i < 40; ++i)
        lines.Add("Client " + std::to_string(i));
    ASSERT_EQ(lines.Count(), 30);
    EXPECT_EQ(lines.Lines()[28], "Client 28");
    EXPECT_EQ(lines.Lines()[29], "...");
    EXPECT_FALSE(lines.Add("more"));

    CHoverLines longOne;
    // A 200-byte line is cut to 63 bytes.
    longOne.Add(std::string(200, 'x'));
    EXPECT_EQ(longOne.Lines()[0].size(), 63u);
}

TEST(HoverLines, AreasPointsAndClients)
{
    CHoverLines area;
    // 1234 out of 10000 is written with a space between thousands, then the unit and a one-decimal
    // share of 12.3%.
    AddAreaLines(area, "Essonne", true, 1234, 10000, "\x80");
    EXPECT_EQ(area.Lines(), (std::vector<std::string>{"Essonne", " 1 234 \x80 / 12.3% "}));
    CHoverLines small;
    // At 4 out of 10000 the line has no share, only the count and the unit.
    AddAreaLines(small, "Lozere", true, 4, 10000, "clients");
    EXPECT_EQ(small.Lines()[1], " 4 clients ");
    CHoverLines bare;
    // With the flag false only the name line is added.
    AddAreaLines(bare, "Lozere", false, 0, 0, "");
    EXPECT_EQ(bare.Count(), 1);

    // A known layer and class give the class name with a leading space. A class past the layer's
    // list, a negative class, or an unknown layer gives an empty string.
    EXPECT_EQ(PointClassName(81, 2), " Gare");
    EXPECT_EQ(PointClassName(85, 17), " Cin\xE9ma");
    EXPECT_EQ(PointClassName(81, 40), "");  // past the layer's classes
    EXPECT_EQ(PointClassName(81, -1), "");
    EXPECT_EQ(PointClassName(99, 1), "");
    CHoverLines poi;
    // The class line comes before the point's own name.
    AddPointOfInterestLines(poi, 81, 2, "Gare de Lyon");
    EXPECT_EQ(poi.Lines(), (std::vector<std::string>{" Gare", "Gare de Lyon"}));

    // The amount and unit follow " / " only when the flag is true. A false flag leaves the bare
    // name.
    EXPECT_EQ(ClientLine("Dupont", false, 5, "\x80"), "Dupont");
    EXPECT_EQ(ClientLine("Dupont", true, 12345, "\x80"), "Dupont / 12 345 \x80");
    EXPECT_EQ(NameAndPhoneLine("ACME", "01 02 03 04 05"), "ACME 01 02 03 04 05");
}

// Each flag added outranks the ones before it: contact over point of interest, over reperage
// client, over company, over the plain default.
TEST(HoverBubble, ColoursByPrecedence)
{
    EXPECT_EQ(BubbleColour({}), 0xFFFFFFu);
    HoverFinds f;
    f.company = true;
    EXPECT_EQ(BubbleColour(f), 0xF0FFF0u);
    f.reperageClient = true;
    EXPECT_EQ(BubbleColour(f), 0xFFFFDCu);
    f.pointOfInterest = true;
    EXPECT_EQ(BubbleColour(f), 0xFFDCDCu);
    f.contact = true;
    EXPECT_EQ(BubbleColour(f), 0xDCF5FFu);
}

TEST(HoverBubble, PlacementAndStaying)
{
    // With both flags true, a 10-pixel cursor move keeps the bubble put and a 30-pixel move does
    // not. Either flag false moves it.
    EXPECT_TRUE(BubbleStaysPut(true, true, 110, 100, 100, 100, 25, -25));
    EXPECT_FALSE(BubbleStaysPut(true, true, 130, 100, 100, 100, 25, -25));
    EXPECT_FALSE(BubbleStaysPut(true, false, 100, 100, 100, 100, 25, -25));
    EXPECT_FALSE(BubbleStaysPut(false, true, 100, 100, 100, 100, 25, -25));

    // Worked case: at cursor (100,100) with offsets 25 and -25, left = 125 and top = 75. Right =
    // 125 + 50 + 3 = 178 and bottom = 75 + 20 + 3 = 98. When an edge passes the 800 by 600 map,
    // the box shifts back inside. When the top would be negative (10 - 25), it drops to 25 below
    // the cursor.
    struct Case {
        int x, y, w, h;
        BubbleRect want;
    } cases[] = {
        {100, 100, 50, 20, {125, 75, 178, 98}},     // beside and above the cursor
        {780, 100, 50, 20, {747, 75, 800, 98}},     // right edge kept inside
        {100, 590, 50, 40, {125, 557, 178, 600}},   // bottom at the map's bottom
        {100, 10, 50, 20, {125, 35, 178, 58}},      // too high: 25 below the cursor
        {100, 100, 900, 20, {0, 75, 903, 98}},      // wider than the map: its left edge
    };
    for (const Case& c : cases) {
        const BubbleRect r = PlaceBubble(c.x, c.y, 25, -25, c.w, c.h, 800, 600, true);
        EXPECT_EQ(r.left, c.want.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.want.top) << c.x << "," << c.y;
        EXPECT_EQ(r.right, c.want.right) << c.x << "," << c.y;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.x << "," << c.y;
    }
    // BubbleOnScreen moves the box by (500,10) into screen space, giving 1247..1300 and top 85. It
    // then shifts left so the right edge sits at the screen's 1280.
    const BubbleRect s = BubbleOnScreen({747, 75, 800, 98}, 500, 10, 1280, 1024);
    EXPECT_EQ(s.right, 1280);
    EXPECT_EQ(s.left, 1227);
    EXPECT_EQ(s.top, 85);
}
