// The road book's texts, totals, options line, pagination and printed page.
#include "routing/panel/RoadBook.h"

#include <gtest/gtest.h>

#include <cstring>

#include "routing/panel/Manoeuvre.h"
#include "routing/panel/RoadBookPrint.h"

namespace {

// Builds one instruction from the given values. Each string copy stops one byte short of its
// field, so a longer number or text is cut there, and the copy itself never writes the field's
// last byte. The code defaults to 1, which the tip test reads as going straight on.
RouteInstruction Line(const char* number, const char* text, float distance, float time, float totalDistance,
                      float totalTime, int code = 1)
{
    RouteInstruction r;
    std::strncpy(r.roadNumber, number, sizeof r.roadNumber - 1);
    std::strncpy(r.text, text, sizeof r.text - 1);
    r.distance = distance;
    r.time = time;
    r.totalDistance = totalDistance;
    r.totalTime = totalTime;
    r.code = code;
    return r;
}

// A leg of n lines, the last one "Arrivée".
void FillLeg(CRouteResult& leg, int n)
{
    // Clearing first lets a test refill a leg it has already used. With n = 3 the leg holds two
    // 500 m, 60 s lines whose totals run 500 then 1000. The arrival follows: it has no distance or
    // time of its own (-1) and repeats the last line's totals, 1000 m and 120 s, with code 61.
    leg.instructions.clear();
    for (int i = 0; i + 1 < n; ++i)
        leg.instructions.push_back(Line("D 905", "Rue Haute", 500, 60, 500.0f * (i + 1), 60.0f * (i + 1)));
    leg.instructions.push_back(Line("", "Arriv\xE9" "e", -1, -1, 500.0f * (n - 1), 60.0f * (n - 1), 61));
}

// Records what a page draws, in order: 100 twips a character, 75 in the
// narrow rows' font.
struct RecordingCanvas : IRoadBookCanvas {
    // The chosen font is kept so that later measuring and drawing use it, and each recorded text
    // carries the font it was drawn in.
    void SelectFont(RoadBookFont f) override { font = f; }
    void MeasureText(const std::string& text, int& w, int& h) override
    {
        // Widths are per character and the height is fixed at 200, so fitting a text on the page
        // becomes a character count. For example, 36 characters take 3600 in the rows' font, and
        // 48 take 3600 in the narrow one.
        w = (font == RoadBookFont::NarrowRows ? 75 : 100) * static_cast<int>(text.size());
        h = 200;
    }
    // Colours and fills are not recorded; the tests check only texts, their places and fonts, and
    // icons.
    void SetColours(uint32_t, uint32_t) override {}
    void FillRect(int, int, int, int, uint32_t) override {}
    void DrawText(int left, int top, int, int, const std::string& text) override
    {
        texts.push_back({left, top, text, font});
    }
    // Only the icon's code is kept, in drawing order, so a page's manoeuvres can be compared as a
    // list.
    void DrawIcon(int code, int, int, int) override { icons.push_back(code); }
    struct Text {
        int x, y;
        std::string text;
        RoadBookFont font;
    };
    // Starts at Title, so anything measured before the first SelectFont is measured at 100 a
    // character.
    RoadBookFont font = RoadBookFont::Title;
    std::vector<Text> texts;
    std::vector<int> icons;
    // Counts texts equal to the given one as a whole, not those that merely contain it.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const Text& t : texts)
            n += t.text == text;
        return n;
    }
};

} // namespace

// The cases read as three ranges. Under 100 m a distance goes to the next multiple of 5 strictly
// above (2 gives 5, 99 gives 100). From 100 m to under 1100 m it goes to the next multiple of 25
// strictly above (100 gives 125; 1099 and 1099.9 give 1100). From 1100 m it is in kilometres to
// one decimal, rounded half up (1949 gives 1.9, 1950 gives 2.0). Zero stays 0 m.
TEST(RoadBookText, DistancesRoundByTheirRange)
{
    const struct {
        float metres;
        const char* text;
    } cases[] = {{0, "0 m"},      {2, "5 m"},        {99, "100 m"},      {100, "125 m"},     {1099, "1100 m"},
                 {1100, "1.1 km"}, {12345, "12.3 km"}, {1949, "1.9 km"}, {1950, "2.0 km"}, {1099.9f, "1100 m"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoadBookDistanceText(c.metres), c.text) << c.metres;
}

// Every time, a line's or a total, spells its units: "01:49" reads as well
// 1 min 49 s as 1 h 49.
TEST(RoadBookText, TimesSpellTheirUnits)
{
    // Times round to the nearest unit shown: 59.4 s gives 59 s, but 59.6 s gives a minute. 3569 s
    // is 59.48 min and stays 59 min, while 3570 s is 59.5 min, rounds to 60 and moves to hours as
    // 1 h 00. A negative time reads as 0 s, and a huge one comes out as a fixed 27777 h 47 instead
    // of overflowing.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0, "0 s"},          {59.4f, "59 s"},       {59.6f, "1 min"},   {109, "2 min"},
                 {1067, "18 min"},     {3569, "59 min"},      {3570, "1 h 00"},   {3955, "1 h 06"},
                 {6572, "1 h 50"},     {36000, "10 h 00"},    {-1, "0 s"},
                 {3e38f, "27777 h 47"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoadBookTimeText(c.seconds), c.text) << c.seconds;
}

// Column 1 is the road name, 2 the distance, 3 the time, 4 the distance counter and 5 the time
// counter. The name joins number and text with a dash only when both are present. The arrival
// leaves its own distance and time blank and shows only its counters.
TEST(RoadBookText, CellsOfALineAndOfTheArrival)
{
    const RouteInstruction road = Line("A 6", "Autoroute du Soleil", 1500, 75, 0, 0);
    EXPECT_EQ(RoadBookCellText(road, 1), "A 6 - Autoroute du Soleil");
    EXPECT_EQ(RoadBookCellText(road, 2), "1.5 km");
    EXPECT_EQ(RoadBookCellText(road, 3), "1 min");
    EXPECT_EQ(RoadBookCellText(road, 4), "0 m") << "a zero counter is not rounded to 5 m";
    EXPECT_EQ(RoadBookCellText(road, 5), "0 s");
    EXPECT_EQ(RoadBookCellText(Line("", "Rue Haute", 1, 1, 0, 0), 1), "Rue Haute");
    EXPECT_EQ(RoadBookCellText(Line("N 7", "", 1, 1, 0, 0), 1), "N 7");
    const RouteInstruction arrival = Line("", "Arriv\xE9" "e", -1, -1, 2000, 100, 61);
    EXPECT_EQ(RoadBookCellText(arrival, 2), "");
    EXPECT_EQ(RoadBookCellText(arrival, 3), "");
    EXPECT_EQ(RoadBookCellText(arrival, 4), "2.0 km");

    // With no terminator in either field, the name must read each field only up to its size,
    // giving both fields whole plus the three characters of the separator.
    RouteInstruction full; // fields filled to their last byte, no NUL
    std::memset(full.roadNumber, 'N', sizeof full.roadNumber);
    std::memset(full.text, 'x', sizeof full.text);
    EXPECT_EQ(RoadBookRoadName(full).size(), sizeof full.roadNumber + 3 + sizeof full.text);
}

TEST(RoadBookText, RowsTotalsAndOptionsOverTheLegs)
{
    CRouteResult legs[2];
    FillLeg(legs[0], 3);
    FillLeg(legs[1], 2);
    const RoadBookLegs book{2, legs};
    EXPECT_EQ(book.RowCount(), 5);
    int leg = -1, line = -1;
    EXPECT_EQ(book.Row(3, &leg, &line), legs[1].GetInstruction(0));
    EXPECT_EQ(leg, 1);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(book.Row(5), nullptr);
    EXPECT_EQ(book.Row(-1), nullptr);

    // Totals add up the legs: 120 s and 1000 m from the first, 60 s and 500 m from the second,
    // making 180 s and 1500 m, printed as 1.5 km and 3 min.
    const RoadBookTotals t = GetRoadBookTotals(book);
    EXPECT_EQ(t.time, 180);
    EXPECT_FLOAT_EQ(t.distance, 1500);
    EXPECT_EQ(RoadBookTotalsLine(t), "Distance : 1.5 km   Temps : 3 min");
    EXPECT_EQ(RoadBookTotalsLine(RoadBookTotals{}), "") << "a route of zero seconds";
    // Once the second leg has no lines, the total time is 0, not the first leg's 120 s. A book
    // with no legs totals 0 m.
    legs[1].instructions.clear();
    EXPECT_EQ(GetRoadBookTotals(book).time, 0) << "a leg without lines";
    EXPECT_EQ(GetRoadBookTotals(RoadBookLegs{}).distance, 0);

    // Default options spell the fastest criterion, a car and 125 km/h, followed by the car-train
    // and road-surface clauses.
    legs[0].SetOptions(RouteOptions{});
    EXPECT_EQ(RoadBookOptionsLine(legs[0]),
              "Options : le plus rapide. V\xE9hicule : Voiture. Vit.Maxi : 125 km/h.  Pas d'autorail. Routes "
              "rev\xEAtues.");
    // A mode of 7 and a vehicle type of -1 have no word, so each label is followed by nothing.
    // Calling rfind from position 0 checks that the line starts with that prefix.
    legs[0].mode = 7;
    legs[0].vehicleType = -1;
    EXPECT_EQ(RoadBookOptionsLine(legs[0]).rfind("Options :  V\xE9hicule :  Vit.Maxi", 0), 0u) << "no word out of range";
}

// A line of no length is merged into its neighbour: no "0 m" line is left
// but that of a route of no length, and the totals stay whole. So is a short
// nameless link, which only leads to the next road.
TEST(RoadBookText, LinesOfNoLengthMergeIntoTheirNeighbour)
{
    // Describes what a kept line must hold after merging. totalDistance is where the line starts,
    // so a line that absorbs an earlier one starts where that one did.
    struct Expected {
        int code;
        const char* name; // column 1
        float distance, time, totalDistance;
    };
    // Appended to every case below, so each one ends in an arrival, and the loop can check that it
    // stays last and is never merged.
    const RouteInstruction kArrive = Line("", "Arriv\xE9" "e", -1, -1, 0, 0, kArrival);
    // A worked case, the link of no length: its 1.5 m and 0.2 s fold into the D 86 line after it,
    // giving 2000 + 1.5 = 2001.5 m and 120 + 0.2 = 120.2 s, starting at the link's 1000. A
    // nameless 30 m link does the same (2030 m, 122 s), while one of 50 m stays its own line.
    const struct {
        const char* name;
        std::vector<RouteInstruction> lines; // without the arrival
        std::vector<Expected> merged;        // likewise
    } cases[] = {
        {"departure on a junction",
         {Line("", "Route vers la D 86", 0, 0, 0, 0, 1), Line("D 86", "", 5000, 300, 0, 0, 3)},
         {{3, "D 86", 5000, 300, 0}}},
        {"link of no length between two roads",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "Route vers la D 86", 1.5f, 0.2f, 1000, 60, 2),
          Line("D 86", "", 2000, 120, 1001.5f, 60.2f, 3)},
         {{1, "D 1", 1000, 60, 0}, {4, "D 86", 2001.5f, 120.2f, 1000}}},
        {"arrival on a junction",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("D 2", "", 1, 0.1f, 1000, 60, 10)},
         {{1, "D 1", 1001, 60.1f, 0}}},
        {"two in a row", {Line("", "Route vers : Rue Haute", 0, 0, 0, 0, 1), Line("", "Route vers : Rue Haute", 1, 0, 0, 0, 2),
                          Line("", "Rue Haute", 700, 50, 1, 0, 3)},
         {{4, "Rue Haute", 701, 50, 0}}},
        {"two turns add up past a half turn",
         {Line("D 1", "", 800, 40, 0, 0, 1), Line("", "Route vers la D 2", 0, 0, 800, 40, 9),
          Line("D 2", "", 900, 45, 800, 40, 3)},
         {{1, "D 1", 800, 40, 0}, {15, "D 2", 900, 45, 800}}},
        {"entering the motorway is the manoeuvre",
         {Line("D 1", "", 800, 40, 0, 0, 1), Line("", "Route vers la A 6", 0, 0, 800, 40, 3),
          Line("A 6", "", 9000, 300, 800, 40, kEnterMotorway)},
         {{1, "D 1", 800, 40, 0}, {kEnterMotorway, "A 6", 9000, 300, 800}}},
        {"entering a roundabout is the manoeuvre",
         {Line("D 1", "", 800, 40, 0, 0, 1), Line("", "Rond-Point : prendre la D 3", 0, 0, 800, 40, kEnterRoundabout),
          Line("D 3", "", 600, 30, 800, 40, 2)},
         {{1, "D 1", 800, 40, 0}, {kEnterRoundabout, "D 3", 600, 30, 800}}},
        {"a nameless link under 50 m (\"0.0 km\") leads to the next road",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "Route vers la D 86", 30, 2, 1000, 60, 2),
          Line("D 86", "", 2000, 120, 1030, 62, 3)},
         {{1, "D 1", 1000, 60, 0}, {4, "D 86", 2030, 122, 1000}}},
        {"a nameless link of 50 m stays",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "Route vers la D 86", 50, 3, 1000, 60, 2),
          Line("D 86", "", 2000, 120, 1050, 63, 3)},
         {{1, "D 1", 1000, 60, 0}, {2, "Route vers la D 86", 50, 3, 1000}, {3, "D 86", 2000, 120, 1050}}},
        {"a short street of its own stays", {Line("", "Rue Haute", 30, 2, 0, 0, 1), Line("D 1", "", 500, 30, 30, 2, 2)},
         {{1, "Rue Haute", 30, 2, 0}, {2, "D 1", 500, 30, 30}}},
        {"a route of no length keeps its line", {Line("", "Rue Haute", 0, 0, 0, 0, 1)}, {{1, "Rue Haute", 0, 0, 0}}},
        {"lines with a length stay", {Line("", "Rue Haute", 2, 1, 0, 0, 1), Line("D 1", "", 5, 1, 2, 1, 2)},
         {{1, "Rue Haute", 2, 1, 0}, {2, "D 1", 5, 1, 2}}},
        // Every line names a road to take, and no two in a row the same.
        {"a nameless link before another one leading to a road is one line with it",
         {Line("A 89", "La Transeurop\xE9" "enne", 113000, 3600, 0, 0, 1), Line("", "", 700, 40, 113000, 3600, 3),
          Line("", "Route vers la D 7", 2200, 110, 113700, 3640, 2), Line("D 7", "", 5000, 250, 115900, 3750, 10)},
         {{1, "A 89 - La Transeurop\xE9" "enne", 113000, 3600, 0},
          {3, "Route vers la D 7", 2900, 150, 113000},
          {10, "D 7", 5000, 250, 115900}}},
        {"a nameless link before a roundabout leads to the road taken there",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "", 400, 20, 1000, 60, 3),
          Line("", "Rond-Point : prendre la D 3", 100, 8, 1400, 80, 23), Line("D 3", "", 600, 30, 1500, 88, 1)},
         {{1, "D 1", 1000, 60, 0}, {3, "Route vers la D 3", 400, 20, 1000}, {23, "Rond-Point : prendre la D 3", 100, 8, 1400},
          {1, "D 3", 600, 30, 1500}}},
        {"a nameless last line joins the one before",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "", 300, 20, 1000, 60, 2)}, {{1, "D 1", 1300, 80, 0}}},
        {"the same street twice in a row is one line",
         {Line("", "Rue Haute", 300, 20, 0, 0, 1), Line("", "Rue Haute", 200, 15, 300, 20, 3),
          Line("D 1", "", 500, 30, 500, 35, 2)},
         {{1, "Rue Haute", 500, 35, 0}, {2, "D 1", 500, 30, 500}}},
        // A motorway joined or left stays the manoeuvre of its line.
        {"the way to a motorway, then its link: one line joining it",
         {Line("D 1", "", 1000, 60, 0, 0, 1), Line("", "Route vers la A 9", 66, 4, 1000, 60, 4),
          Line("", "Route vers la A 9", 744, 30, 1066, 64, kEnterMotorway), Line("A 9", "", 9000, 300, 1810, 94, 3)},
         {{1, "D 1", 1000, 60, 0}, {kEnterMotorway, "Route vers la A 9", 810, 34, 1000}, {3, "A 9", 9000, 300, 1810}}},
        {"an exit link, then the way to the road: one line leaving the motorway",
         {Line("A 9", "", 9000, 300, 0, 0, 1), Line("", "Route vers la D 6", 400, 20, 9000, 300, 2),
          Line("", "Route vers la D 6", 130, 9, 9400, 320, kLeaveMotorwayRight), Line("D 6", "", 800, 40, 9530, 329, 10)},
         {{1, "A 9", 9000, 300, 0}, {kLeaveMotorwayRight, "Route vers la D 6", 530, 29, 9000}, {10, "D 6", 800, 40, 9530}}},
        {"a link of no length leaving the motorway merges forward and leaves it",
         {Line("A 9", "", 9000, 300, 0, 0, 1), Line("", "Route vers la D 6", 1, 0.1f, 9000, 300, kLeaveMotorway),
          Line("D 6", "", 800, 40, 9001, 300.1f, 10)},
         {{1, "A 9", 9000, 300, 0}, {kLeaveMotorway, "D 6", 801, 40.1f, 9000}}},
        {"a named road that becomes a motorway keeps the line that says so",
         {Line("N 88", "", 28000, 1000, 0, 0, 17), Line("N 88", "", 1100, 40, 28000, 1000, kEnterMotorway),
          Line("D 2", "", 500, 30, 29100, 1040, 2)},
         {{17, "N 88", 28000, 1000, 0}, {kEnterMotorway, "N 88", 1100, 40, 28000}, {2, "D 2", 500, 30, 29100}}},
        {"a named motorway that ends as a road keeps the line that says so",
         {Line("A 83", "", 76000, 2400, 0, 0, 3), Line("A 83", "", 5000, 200, 76000, 2400, kLeaveMotorway)},
         {{3, "A 83", 76000, 2400, 0}, {kLeaveMotorway, "A 83", 5000, 200, 76000}}},
    };
    // Each case is copied so the table stays unchanged, then merged in place. The count must drop
    // to the expected lines plus the arrival before the lines are compared one by one.
    for (const auto& c : cases) {
        std::vector<RouteInstruction> lines = c.lines;
        lines.push_back(kArrive);
        MergeEmptyLines(lines);
        ASSERT_EQ(lines.size(), c.merged.size() + 1) << c.name;
        EXPECT_EQ(lines.back().code, kArrival) << c.name;
        for (size_t i = 0; i < c.merged.size(); ++i) {
            const Expected& e = c.merged[i];
            EXPECT_EQ(lines[i].code, e.code) << c.name << " line " << i;
            EXPECT_EQ(RoadBookRoadName(lines[i]), e.name) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(lines[i].distance, e.distance) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(lines[i].time, e.time) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(lines[i].totalDistance, e.totalDistance) << c.name << " line " << i;
        }
    }
}

// Every manoeuvre a line can carry reads in words, as its picture shows it:
// the turn and its side (the sectors count clockwise: right is positive),
// the roundabout and its exit, the motorway, the ferry, the car train, the
// unpaved road, the arrival.
TEST(RoadBookText, EveryManoeuvreReadsInWords)
{
    // In these cases, right-hand codes lie below the matching left ones: 2 is slightly right and
    // 10 slightly left; 9 is a half turn by the right and 17 by the left. Codes 3 and 6 both read
    // as a plain right turn, and codes 0, 60 and 62 read as nothing.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {kStraightOn, "Tout droit"},
        {2, "L\xE9g\xE8rement \xE0 droite"},
        {10, "L\xE9g\xE8rement \xE0 gauche"},
        {3, "Tourner \xE0 droite"},
        {6, "Tourner \xE0 droite"},
        {13, "Tourner \xE0 gauche"},
        {7, "Tourner fortement \xE0 droite"},
        {16, "Tourner fortement \xE0 gauche"},
        {9, "Demi-tour par la droite"},
        {17, "Demi-tour par la gauche"},
        {kEnterRoundabout, "Entrer dans le rond-point"},
        {kRoundaboutBase, "Rond-point, sortie en face"},
        {kRoundaboutBase + 3, "Rond-point, sortie \xE0 droite"},
        {kRoundaboutHighBase - 4, "Rond-point, sortie \xE0 gauche"},
        {kRoundaboutHighBase + 8, "Rond-point, demi-tour"},
        {kEnterMotorway, "Prendre l'autoroute"},
        {kLeaveMotorway, "Quitter l'autoroute"},
        {kLeaveMotorwayLeft, "Quitter l'autoroute \xE0 gauche"},
        {kLeaveMotorwayRight, "Quitter l'autoroute \xE0 droite"},
        {kBoardFerry, "Prendre le ferry"},
        {kBoardCarTrain, "Prendre l'autorail"},
        {kEnterUnpaved, "Route non rev\xEAtue"},
        {kArrival, "Arriv\xE9" "e"},
        {0, ""},
        {60, ""},
        {62, ""},
    };
    // The sweep checks every code from 1 up to the arrival's and skips 60, the one code in that
    // range the table also leaves empty.
    for (const auto& c : cases)
        EXPECT_EQ(ManoeuvreText(c.code), c.text) << c.code;
    // Every code a line may carry says something.
    for (int code = 1; code <= kArrival; ++code)
        if (code != 60)
            EXPECT_FALSE(ManoeuvreText(code).empty()) << code;
}

// A row's tool tip: its manoeuvre in words and its whole road name, which
// the narrow list cuts.
TEST(RoadBookText, ARowsTipSaysItsManoeuvreAndItsWholeName)
{
    // A tip is the manoeuvre's words, a colon, then the whole road name as column 1 builds it. A
    // line without a name, or the arrival, gives the words alone.
    const struct {
        RouteInstruction line;
        const char* tip;
    } cases[] = {
        {Line("D 131E", "Boulevard du Commandant Serge Bichot", 800, 40, 0, 0, 3),
         "Tourner \xE0 droite : D 131E - Boulevard du Commandant Serge Bichot"},
        {Line("A 9", "", 9000, 300, 0, 0, kEnterMotorway), "Prendre l'autoroute : A 9"},
        {Line("", "Route vers la D 6", 400, 20, 0, 0, kLeaveMotorwayRight),
         "Quitter l'autoroute \xE0 droite : Route vers la D 6"},
        {Line("", "Arriv\xE9" "e", -1, -1, 2000, 100, kArrival), "Arriv\xE9" "e"},
        {Line("", "", 100, 10, 0, 0, 1), "Tout droit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoadBookRowTip(c.line), c.tip);
}

// The merged line starts where the line of no length did.
TEST(RoadBookText, AMergedLineStartsAtTheEmptyOnesPoint)
{
    // Only the line of no length carries a point and a segment. After merging, the kept line has
    // the empty line's place (3.5, 44.5, segment 0) but the next line's 5000 m.
    std::vector<RouteInstruction> lines = {Line("", "Route vers la D 86", 0, 0, 0, 0, 1),
                                           Line("D 86", "", 5000, 300, 0, 0, 3),
                                           Line("", "Arriv\xE9" "e", -1, -1, 5000, 300, kArrival)};
    lines[0].x = 3.5f;
    lines[0].y = 44.5f;
    lines[0].segmentIndex = 0;
    lines[1].x = 3.6f;
    lines[1].segmentIndex = 1;
    MergeEmptyLines(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x, 3.5f);
    EXPECT_EQ(lines[0].y, 44.5f);
    EXPECT_EQ(lines[0].segmentIndex, 0);
    EXPECT_EQ(RoadBookCellText(lines[0], 2), "5.0 km");
}

// The figures keep their widths; the name fills the list, and the list's
// right edge falls between two columns (the chrono, then the counter, are
// reached by scrolling) so that no title or value is cut.
TEST(RoadBookText, ColumnsFillTheListWithoutCuttingOne)
{
    // These are the needed widths of the six columns; the name's is 0 since it takes what is left.
    // The five others sum to 276, so a list of 500 leaves the name 224. At 380 the name would get
    // 104, under the 120 passed below, so the last column is left to scrolling and the name gets
    // 380 - 212 = 168. At 281 the last two columns go: 281 - 134 = 147. At 160 even four columns
    // leave only 26, so the name stops at 40 and no column edge meets the list's edge; 174 gives
    // exactly 40.
    const std::array<int, 6> needed = {20, 0, 54, 60, 78, 64};
    const struct {
        const char* name;
        int width;
        int nameWidth;
        int inView; // columns whose widths add up to the list's width
    } cases[] = {
        {"wide: all six", 500, 224, 6},       {"just wide enough for all", 396, 120, 6},
        {"the chrono scrolled", 380, 168, 5}, {"the side panel: four", 281, 147, 4},
        {"narrow: the name gives way", 160, 40, 0}, {"name as narrow as it goes", 174, 40, 4},
    };
    for (const auto& c : cases) {
        const std::array<int, 6> w = RoadBookColumnWidths(c.width, needed, 120);
        EXPECT_EQ(w[1], c.nameWidth) << c.name;
        for (size_t k = 0; k < w.size(); ++k)
            if (k != 1)
                EXPECT_EQ(w[k], needed[k]) << c.name << " column " << k;
        // edge ends as the number of columns whose widths add up to exactly the list's width, or 0
        // when no running sum meets it.
        int sum = 0, edge = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            sum += w[k];
            if (sum == c.width)
                edge = static_cast<int>(k) + 1;
        }
        EXPECT_EQ(edge, c.inView) << c.name;
    }
}

// The cases fit pageCount = rows / rowsPerPage + 1 and firstRow = (page - 1) × rowsPerPage, with
// page 0 taken as the first. So 12 rows at 51 a page make 1 page; 51 rows make 2, with page 2
// starting at row 51; and 3 rows at 1 a page make 4, with page 3 starting at row 2.
TEST(RoadBookPrint, PaginationKeepsAtLeastOneRowOnAShortPage)
{
    RoadBookPrintState s;
    PaginateRoadBook(s, 12, 297, 1);
    EXPECT_EQ(s.rowsPerPage, 51);
    EXPECT_EQ(s.pageCount, 1);
    PaginateRoadBook(s, 51, 297, 2);
    EXPECT_EQ(s.pageCount, 2) << "an exact multiple ends with a page of headings";
    EXPECT_EQ(s.firstRow, 51);
    PaginateRoadBook(s, 3, 30, 3);
    EXPECT_EQ(s.rowsPerPage, 1) << "a page shorter than 45 mm";
    EXPECT_EQ(s.pageCount, 4);
    EXPECT_EQ(s.firstRow, 2);
    PaginateRoadBook(s, 0, 297, 0);
    EXPECT_EQ(s.pageCount, 1);
    EXPECT_EQ(s.firstRow, 0);
    // The title leaves the page out for a single page and shows it for three pages. pageCount and
    // currentPage are set by hand here to check this.
    EXPECT_EQ(RoadBookPrintTitle(s), "Feuille de route ");
    s.pageCount = 3;
    s.currentPage = 2;
    EXPECT_EQ(RoadBookPrintTitle(s), "Feuille de route (Page 2/3) ");
}

// Five rows at three a page: page 1 draws the title, the departure and arrival labels, and three
// rows with their icons. Page 2 draws the fourth road and the arrival, with icons 1 and 61.
TEST(RoadBookPrint, PagesSplitTheRowsAndTheArrivalEndsTheLast)
{
    CRouteResult leg;
    FillLeg(leg, 5);
    leg.SetStartLabel("12 Rue Haute (Dijon)");
    leg.SetEndLabel("Rue Basse (Dijon)");
    const RoadBookLegs book{1, &leg};
    RoadBookPrintState s;
    PaginateRoadBook(s, book.RowCount(), 55, 1); // 3 rows a page
    ASSERT_EQ(s.pageCount, 2);
    RecordingCanvas first;
    PrintRoadBookPage(first, book, s);
    EXPECT_EQ(first.Count("Feuille de route (Page 1/2) "), 1);
    EXPECT_EQ(first.Count("D\xE9part : 12 Rue Haute (Dijon)"), 1);
    EXPECT_EQ(first.Count("Arriv\xE9" "e : Rue Basse (Dijon)"), 1);
    EXPECT_EQ(first.icons.size(), 3u);
    EXPECT_EQ(first.Count("D 905 - Rue Haute"), 3);
    EXPECT_EQ(first.Count("525 m"), 4) << "three distances and the first counter";

    // Paginating again for page 2 moves the state's first row to 3 before printing.
    PaginateRoadBook(s, book.RowCount(), 55, 2);
    RecordingCanvas second;
    PrintRoadBookPage(second, book, s);
    EXPECT_EQ(second.icons, (std::vector<int>{1, 61}));
    EXPECT_EQ(second.Count("Arriv\xE9" "e"), 1);
    EXPECT_EQ(second.Count("2.0 km"), 2) << "the counters of the last road and of the arrival";
    EXPECT_EQ(second.Count("525 m"), 1) << "the arrival has no distance of its own";
    EXPECT_EQ(second.Count("1 min"), 1) << "nor a time";
    // Rows go down the page, each below the one before.
    int lastY = -1;
    // Every text drawn at x 2300 must sit lower than the one before it.
    for (const auto& t : second.texts)
        if (t.x == 2300) {
            EXPECT_GT(t.y, lastY);
            lastY = t.y;
        }
}

// The road name column (3700 twips, the last 100 kept blank) holds a name
// whole: in the rows' font when it fits, else in the narrower one; only a
// name too long for that is cut.
TEST(RoadBookPrint, ARoadNameTooWideForItsColumnIsPrintedWholeInANarrowerFont)
{
    // The worked widths assume 3600 usable twips. 36 characters in the rows' font take 3600 and
    // fit. 48 take 4800, but only 3600 in the narrow font. 60 take 4500 even in the narrow font,
    // so that name is cut to 47 characters plus one end character: 48 × 75 = 3600.
    const std::string fits(36, 'a'), narrower(48, 'b'), tooLong(60, 'c');
    CRouteResult leg;
    // Each name line has 500 m and 60 s, with zero counters; the arrival follows as a fourth row.
    for (const std::string* name : {&fits, &narrower, &tooLong})
        leg.instructions.push_back(Line("", name->c_str(), 500, 60, 0, 0));
    leg.instructions.push_back(Line("", "Arriv\xE9" "e", -1, -1, 1500, 180, kArrival));
    const RoadBookLegs book{1, &leg};
    RoadBookPrintState s;
    PaginateRoadBook(s, book.RowCount(), 297, 1);
    RecordingCanvas page;
    PrintRoadBookPage(page, book, s);
    std::vector<RecordingCanvas::Text> names;
    // Texts at x 4100 belong to the name column: the three names and the arrival's.
    for (const auto& t : page.texts)
        if (t.x == 4100)
            names.push_back(t);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].text, fits);
    EXPECT_EQ(names[0].font, RoadBookFont::Rows);
    EXPECT_EQ(names[1].text, narrower);
    EXPECT_EQ(names[1].font, RoadBookFont::NarrowRows);
    EXPECT_EQ(names[2].text, std::string(47, 'c') + "\x85");
    EXPECT_EQ(names[2].font, RoadBookFont::NarrowRows);
    EXPECT_EQ(names[3].font, RoadBookFont::Rows) << "the rows' font again after a narrow name";
    // Every text at x 7800 below the first row must be in the rows' font, so the narrow font
    // chosen for a name does not carry over to it.
    for (const auto& t : page.texts)
        if (t.x == 7800 && t.y > names[0].y)
            EXPECT_EQ(t.font, RoadBookFont::Rows) << t.text;
}
