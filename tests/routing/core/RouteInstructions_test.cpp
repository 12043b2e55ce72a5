/*
 * Tests how CRouteResult turns a driven run of segments into instruction lines. It covers one line
 * for a numbered road whatever its street names, a new line with its turn code when a street name
 * changes, and roundabout exits with their direction text. It also covers ferry and car-train
 * boarding, motorway entries and exits, the arrival line with its running totals, texts cut to
 * length, and no lines at all without a database or a speed. One shared MapNet, built once from
 * the roads below, serves every test. Drive takes signed segment ids and the fractions where
 * driving starts and stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/routing/core/MapNet.h"

using namespace routetest;

namespace {

// A road of `length` metres leaving (x, y) on a heading (degrees clockwise
// from north), about 0.01 degree long.
Road Heading(int id, float x, float y, double degrees, float length, std::string type, std::string name,
             std::string number = "", uint32_t flags = kCarFlags)
{
    // Converts the heading to radians: sin gives the east offset and cos the north offset. A
    // heading of 90 moves x by 0.01 and one of 180 lowers y by 0.01. The length argument, not the
    // geometry, gives the metres.
    const double r = degrees * 3.14159265358979 / 180;
    Road road{Way(id, x, y, x + 0.01f * static_cast<float>(std::sin(r)), y + 0.01f * static_cast<float>(std::cos(r)),
                  length, true, true, flags)};
    road.type = std::move(type);
    road.name = std::move(name);
    road.number = std::move(number);
    return road;
}

std::vector<Road> Roads()
{
    const uint32_t roundabout = kCarFlags | RoadFlag::Roundabout;
    std::vector<Road> roads = {
        Heading(1, 5.0f, 45.0f, 90, 1000, "Rue", "Alpha"),
        // A numbered road whose street names change.
        Heading(11, 5.0f, 45.1f, 90, 1000, "Rue", "Xavier", "N 7"),
        Heading(12, 5.01f, 45.1f, 90, 1000, "Rue", "Yves", "N 7"),
        Heading(13, 5.02f, 45.1f, 90, 1000, "Avenue", "Zola", "N 7"),
        // Unnumbered streets: a right turn of four sectors.
        Heading(21, 5.0f, 45.2f, 90, 1000, "Rue", "Un"),
        Heading(22, 5.01f, 45.2f, 180, 1000, "Rue", "Deux"),
        // A roundabout entered from 150 m and left straight ahead onto the D 10.
        Heading(31, 5.0f, 45.3f, 90, 150, "Rue", "Trois"),
        Heading(32, 5.01f, 45.3f, 0, 50, "", "", "", roundabout),
        Heading(33, 5.01f, 45.31f, 120, 50, "", "", "", roundabout),
        Heading(34, 5.02f, 45.3f, 90, 500, "", "", "D 10"),
        // An unnamed road before a ferry, or before a named street.
        Heading(41, 5.0f, 45.4f, 90, 1000, "", ""),
        Heading(42, 5.01f, 45.4f, 90, 5000, "", "Bac de Loire", "", kCarFlags | RoadFlag::Ferry),
        Heading(43, 5.01f, 45.41f, 90, 1000, "Rue", "Cinq"),
        Heading(44, 5.01f, 45.42f, 90, 1000, "", "Tunnel", "", kCarFlags | RoadFlag::CarTrain),
        // Leaving a motorway by +2 and by +5 sectors.
        Heading(51, 5.0f, 45.5f, 90, 2000, "", "", "A 6", kCarFlags | RoadFlag::Motorway),
        Heading(52, 5.01f, 45.5f, 135, 1000, "", "", "D 1"),
        Heading(53, 5.01f, 45.51f, 202.5, 1000, "", "", "D 2"),
        // Texts longer than a line holds.
        Heading(61, 5.0f, 45.6f, 90, 1000, "Rue", std::string(150, 'n'), std::string(20, '7')),
    };
    // Only road 51 gets this class byte; all others keep the default from Way.
    for (Road& r : roads)
        if (r.spec.id == 51) r.spec.classByte = 0x70; // 130 km/h
    return roads;
}

MapNet& Net()
{
    static MapNet net(Roads());
    return net;
}

// Collects each instruction's code in order, the arrival line included.
std::vector<int> Codes(const CRouteResult& r)
{
    std::vector<int> codes;
    for (int i = 0; i < r.GetInstructionCount(); ++i)
        codes.push_back(r.GetInstruction(i)->code);
    return codes;
}

} // namespace

TEST(RouteInstructions, OneSegmentGivesOneLineAndTheArrival)
{
    ASSERT_TRUE(Net().ok);
    CRouteResult r;
    // The fractions 0.2 to 0.7 of a 1000 m road give the 500 m checked below.
    Net().Drive(r, {1}, 0.2f, 0.7f);
    ASSERT_EQ(r.GetInstructionCount(), 2);
    const RouteInstruction& line = *r.GetInstruction(0);
    EXPECT_EQ(line.code, kStraightOn);
    EXPECT_FLOAT_EQ(line.distance, 500);
    EXPECT_STREQ(line.text, "Rue Alpha");
    // The time is the distance over the road's speed in metres per second.
    EXPECT_FLOAT_EQ(line.time, 500 / 13.888889f);
    const RouteInstruction& end = *r.GetInstruction(1);
    EXPECT_EQ(end.code, kArrival);
    EXPECT_STREQ(end.text, "Arriv\xE9" "e");
    // The arrival line marks its own distance, time and cost as -1 and carries the route totals
    // instead.
    EXPECT_FLOAT_EQ(end.distance, -1);
    EXPECT_FLOAT_EQ(end.time, -1);
    EXPECT_FLOAT_EQ(end.cost, -1);
    EXPECT_FLOAT_EQ(end.totalDistance, 500);
    EXPECT_FLOAT_EQ(end.totalCost, line.cost);
}

TEST(RouteInstructions, ANumberedRoadIsOneLineWhateverItsStreetNames)
{
    CRouteResult r;
    // Three 1000 m segments under "N 7" make one line of 3000 m despite three street names.
    Net().Drive(r, {11, 12, 13}, 0.0f, 1.0f);
    ASSERT_EQ(Codes(r), std::vector<int>({1, kArrival}));
    EXPECT_STREQ(r.GetInstruction(0)->roadNumber, "N 7");
    EXPECT_FLOAT_EQ(r.GetInstruction(0)->distance, 3000);
    EXPECT_FLOAT_EQ(r.GetInstruction(1)->totalDistance, 3000);
}

TEST(RouteInstructions, AStreetNameChangeStartsALineWithItsTurn)
{
    CRouteResult r;
    // Road 21 heads east and road 22 south, a 90-degree right turn. It opens a second line with
    // code 5 at segment index 1.
    Net().Drive(r, {21, 22}, 0.0f, 1.0f);
    ASSERT_EQ(Codes(r), std::vector<int>({1, 5, kArrival}));
    EXPECT_STREQ(r.GetInstruction(1)->text, "Rue Deux");
    EXPECT_EQ(r.GetInstruction(1)->segmentIndex, 1);
    EXPECT_FLOAT_EQ(r.GetInstruction(1)->totalDistance, 1000);
    // The arrival's total time is the sum of the two lines' times.
    EXPECT_FLOAT_EQ(r.GetInstruction(2)->totalTime, r.GetInstruction(0)->time + r.GetInstruction(1)->time);
}

TEST(RouteInstructions, RoundaboutExitAndItsDirectionText)
{
    CRouteResult r;
    // Road 34 leaves on heading 90, the same as road 31 arrives, so the exit is straight ahead.
    // Its road number goes into the roundabout text.
    Net().Drive(r, {31, 32, 33, 34}, 0.0f, 1.0f);
    const std::vector<int> codes = Codes(r);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[1], kRoundaboutBase + 0); // straight ahead
    EXPECT_STREQ(r.GetInstruction(1)->text, "Rond-Point : prendre la D 10");
    EXPECT_STREQ(r.GetInstruction(0)->text, "Rue Trois");
    EXPECT_STREQ(r.GetInstruction(2)->roadNumber, "D 10");
}

TEST(RouteInstructions, DirectionTextIsNotTakenFromAFerry)
{
    CRouteResult ferry;
    // The unnamed road is followed by a ferry. Its text stays empty instead of pointing towards
    // the ferry's name.
    Net().Drive(ferry, {41, 42}, 0.0f, 1.0f);
    ASSERT_EQ(Codes(ferry), std::vector<int>({1, kBoardFerry, kArrival}));
    EXPECT_STREQ(ferry.GetInstruction(0)->text, "");
    CRouteResult train;
    Net().Drive(train, {41, 44}, 0.0f, 1.0f);
    EXPECT_EQ(Codes(train), std::vector<int>({1, kBoardCarTrain, kArrival}));
    CRouteResult street;
    Net().Drive(street, {41, 43}, 0.0f, 1.0f);
    // With a named street next, the unnamed road's text becomes "Route vers : " and that street.
    EXPECT_STREQ(street.GetInstruction(0)->text, "Route vers : Rue Cinq");
}

TEST(RouteInstructions, EnteringAndLeavingAMotorway)
{
    CRouteResult entry;
    // Driving road 52 backwards joins the motorway, whose line carries its number.
    Net().Drive(entry, {-52, 51}, 0.0f, 1.0f);
    EXPECT_EQ(Codes(entry), std::vector<int>({1, kEnterMotorway, kArrival}));
    EXPECT_STREQ(entry.GetInstruction(1)->roadNumber, "A 6");
    CRouteResult right;
    // The exits leave at 45 and 112.5 degrees right of the motorway's heading, the +2 and +5
    // sectors of 22.5 degrees. Only the nearer one counts as a right exit.
    Net().Drive(right, {51, 52}, 0.0f, 1.0f);
    EXPECT_EQ(Codes(right), std::vector<int>({1, kLeaveMotorwayRight, kArrival}));
    CRouteResult wide;
    Net().Drive(wide, {51, 53}, 0.0f, 1.0f);
    EXPECT_EQ(Codes(wide), std::vector<int>({1, kLeaveMotorway, kArrival}));
    // The motorway's kilometres are charged at the motorway rate.
    const float L = 2000, v = 125 * 0.2777778f; // the class speed held to 125 km/h
    // Worked: 2000 × 0.65 / 1000 = 1.3, plus 2000 / 34.72 = 57.6 s × 0.005 = 0.288, giving 1.588.
    // There is no toll because road 51 carries no Toll flag.
    EXPECT_FLOAT_EQ(right.GetInstruction(0)->cost, L * 0.65f * 0.001f + L / v * 18 * 0.00027777778f);
}

TEST(RouteInstructions, LongTextsAreCut)
{
    CRouteResult r;
    Net().Drive(r, {61}, 0.0f, 1.0f);
    // The 20-character number is cut to 15. The 150-character name leaves "Rue " and 123 letters,
    // 127 characters in all.
    EXPECT_EQ(std::string(r.GetInstruction(0)->roadNumber), std::string(15, '7'));
    EXPECT_EQ(std::string(r.GetInstruction(0)->text), "Rue " + std::string(123, 'n'));
}

TEST(RouteInstructions, NothingWithoutSegmentsDatabaseOrSpeed)
{
    CRouteResult r;
    Net().Drive(r, {1}, 0.0f, 1.0f);
    ASSERT_GT(r.GetInstructionCount(), 0);
    // A zero maximum speed leaves no lines at all.
    r.maxSpeed = 0;
    r.BuildInstructions();
    EXPECT_EQ(r.GetInstructionCount(), 0);
    r.maxSpeed = 125;
    // Without a database the rebuild also yields no lines.
    r.SetDatabase(nullptr);
    r.BuildInstructions();
    EXPECT_EQ(r.GetInstructionCount(), 0);
}
