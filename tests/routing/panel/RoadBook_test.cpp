// The road book's texts, totals, options line, pagination and printed page.
#include "routing/panel/RoadBook.h"

#include <gtest/gtest.h>

#include <cstring>

#include "routing/panel/RoadBookPrint.h"

namespace {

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
    leg.instructions.clear();
    for (int i = 0; i + 1 < n; ++i)
        leg.instructions.push_back(Line("D 905", "Rue Haute", 500, 60, 500.0f * (i + 1), 60.0f * (i + 1)));
    leg.instructions.push_back(Line("", "Arriv\xE9" "e", -1, -1, 500.0f * (n - 1), 60.0f * (n - 1), 61));
}

// Records what a page draws, in order.
struct RecordingCanvas : IRoadBookCanvas {
    void SelectFont(RoadBookFont) override {}
    void MeasureText(const std::string& text, int& w, int& h) override
    {
        w = 100 * static_cast<int>(text.size());
        h = 200;
    }
    void SetColours(uint32_t, uint32_t) override {}
    void FillRect(int, int, int, int, uint32_t) override {}
    void DrawText(int left, int top, int, int, const std::string& text) override
    {
        texts.push_back({left, top, text});
    }
    void DrawIcon(int code, int, int, int) override { icons.push_back(code); }
    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;
    std::vector<int> icons;
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const Text& t : texts)
            n += t.text == text;
        return n;
    }
};

} // namespace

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

TEST(RoadBookText, TimesShowHoursFromOneHour)
{
    EXPECT_EQ(RoadBookTimeText(59), "00:59");
    EXPECT_EQ(RoadBookTimeText(3599), "59:59");
    EXPECT_EQ(RoadBookTimeText(3600), "01:00:00");
    EXPECT_EQ(RoadBookTimeText(3725.9f), "01:02:05");
}

TEST(RoadBookText, CellsOfALineAndOfTheArrival)
{
    const RouteInstruction road = Line("A 6", "Autoroute du Soleil", 1500, 75, 0, 0);
    EXPECT_EQ(RoadBookCellText(road, 1), "A 6 - Autoroute du Soleil");
    EXPECT_EQ(RoadBookCellText(road, 2), "1.5 km");
    EXPECT_EQ(RoadBookCellText(road, 3), "01:15");
    EXPECT_EQ(RoadBookCellText(road, 4), "0 m") << "a zero counter is not rounded to 5 m";
    EXPECT_EQ(RoadBookCellText(road, 5), "00:00");
    EXPECT_EQ(RoadBookCellText(Line("", "Rue Haute", 1, 1, 0, 0), 1), "Rue Haute");
    EXPECT_EQ(RoadBookCellText(Line("N 7", "", 1, 1, 0, 0), 1), "N 7");
    const RouteInstruction arrival = Line("", "Arriv\xE9" "e", -1, -1, 2000, 100, 61);
    EXPECT_EQ(RoadBookCellText(arrival, 2), "");
    EXPECT_EQ(RoadBookCellText(arrival, 3), "");
    EXPECT_EQ(RoadBookCellText(arrival, 4), "2.0 km");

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

    const RoadBookTotals t = GetRoadBookTotals(book);
    EXPECT_EQ(t.time, 180);
    EXPECT_FLOAT_EQ(t.distance, 1500);
    EXPECT_EQ(RoadBookTotalsLine(t), "Distance : 1.5 km   Temps : 00:03:00");
    EXPECT_EQ(RoadBookTotalsLine(RoadBookTotals{}), "") << "a route of zero seconds";
    legs[1].instructions.clear();
    EXPECT_EQ(GetRoadBookTotals(book).time, 0) << "a leg without lines";
    EXPECT_EQ(GetRoadBookTotals(RoadBookLegs{}).distance, 0);

    legs[0].SetOptions(RouteOptions{});
    EXPECT_EQ(RoadBookOptionsLine(legs[0]),
              "Options : le plus rapide. V\xE9hicule : Voiture. Vit.Maxi : 125 km/h.  Pas d'autorail. Routes "
              "rev\xEAtues.");
    legs[0].mode = 7;
    legs[0].vehicleType = -1;
    EXPECT_EQ(RoadBookOptionsLine(legs[0]).rfind("Options :  V\xE9hicule :  Vit.Maxi", 0), 0u) << "no word out of range";
}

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
    EXPECT_EQ(RoadBookPrintTitle(s), "Feuille de route ");
    s.pageCount = 3;
    s.currentPage = 2;
    EXPECT_EQ(RoadBookPrintTitle(s), "Feuille de route (Page 2/3) ");
}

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

    PaginateRoadBook(s, book.RowCount(), 55, 2);
    RecordingCanvas second;
    PrintRoadBookPage(second, book, s);
    EXPECT_EQ(second.icons, (std::vector<int>{1, 61}));
    EXPECT_EQ(second.Count("Arriv\xE9" "e"), 1);
    EXPECT_EQ(second.Count("2.0 km"), 2) << "the counters of the last road and of the arrival";
    EXPECT_EQ(second.Count("525 m"), 1) << "the arrival has no distance of its own";
    EXPECT_EQ(second.Count("01:00"), 1) << "nor a time";
    // Rows go down the page, each below the one before.
    int lastY = -1;
    for (const auto& t : second.texts)
        if (t.x == 2300) {
            EXPECT_GT(t.y, lastY);
            lastY = t.y;
        }
}
