// The statistics pages' core over sales folders written by salesfoldertool:
// the clients and sales statistics (located on the geocoder's small map),
// the period and its bounds in Paris time, the statistics around a point,
// the mailing to nearby clients and the stored values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mapengine/stats/AreaStatistics.h"
#include "panels/statistics/ClientMailing.h"
#include "panels/statistics/ClientPosition.h"
#include "panels/statistics/StatPageSettings.h"
#include "panels/statistics/StatisticsExport.h"
#include "panels/statistics/StatPeriod.h"
#include "panels/statistics/StatisticsBuild.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/statistics/StatsAroundPoint.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/panels/statistics/LocatedSalesFolder.h"

namespace {

// A fixed "today" is passed in, so the fallback period does not depend on the clock.
const StatDay kToday{14, 12, 2026};

// ---- The stored period

struct PeriodCase {
    const char* name;
    const char* text;
    // The expected bounds after parsing. Invalid text gives {1,1,2000} and today.
    StatDay first;
    StatDay last;
};

// Well-formed text is two dd/mm/yyyy days. A malformed text, an impossible day, a year outside the
// pickers or a number that overflows all give the default. A reversed period keeps the earlier day
// as both bounds.
TEST(StatPeriode, StoredTextsAreCheckedAndFallBackToTheDefault)
{
    const PeriodCase cases[] = {
        {"well formed", "01/06/2009 30/06/2009", {1, 6, 2009}, {30, 6, 2009}},
        {"empty", "", {1, 1, 2000}, kToday},
        {"not numbers", "hier demain", {1, 1, 2000}, kToday},
        {"truncated", "01/06/2009 30/06", {1, 1, 2000}, kToday},
        {"no such day", "31/02/2009 30/06/2009", {1, 1, 2000}, kToday},
        {"month 13", "01/13/2009 30/06/2009", {1, 1, 2000}, kToday},
        {"before the pickers", "01/01/1970 30/06/2009", {1, 1, 2000}, kToday},
        {"after the pickers", "01/06/2009 03/01/2037", {1, 1, 2000}, kToday},
        {"huge number", "01/06/99999999999 30/06/2009", {1, 1, 2000}, kToday},
        {"leap day", "29/02/2008 01/03/2008", {29, 2, 2008}, {1, 3, 2008}},
        {"reversed", "30/06/2009 01/06/2009", {1, 6, 2009}, {1, 6, 2009}},
    };
    for (const PeriodCase& c : cases) {
        const StatPeriod p = ParseStatPeriode(c.text, kToday);
        EXPECT_EQ(p.first, c.first) << c.name;
        EXPECT_EQ(p.last, c.last) << c.name;
    }
    // Days and months are zero-padded, and the two days are separated by one space, which is the
    // form parsing reads back.
    EXPECT_EQ(FormatStatPeriode({{1, 6, 2009}, {30, 6, 2009}}), "01/06/2009 30/06/2009");
}

// ---- Sales statistics: period bounds, rates, salesman (no map: every
// client counts as International)

class SalesStatistics : public ::testing::Test {
protected:
    // Replaces the fixture's sales with seven sales placed around the June bounds, in Paris local
    // time.
    void SetUp() override
    {
        (void)salestest::kParisTime;
        SalesFolderData data = salestest::MakeFolderData();
        data.sales.clear();
        // Builds one sale. The date is stored as the int32 seconds that LocalSeconds returns, and
        // every sale is in EUR.
        auto sale = [&](int64_t date, const char* client, const char* rep, float amount, float rate) {
            SaleRecord r;
            r.date = static_cast<int32_t>(date);
            r.clientCode = salestest::Code(client);
            r.salesRepCode = salestest::Code(rep);
            SetSlotText(r.currency, "EUR", 3);
            r.amount = amount;
            r.exchangeRate = rate;
            data.sales.push_back(r);
        };
        sale(LocalSeconds({31, 5, 2009}, 23, 59, 59), "C001", "ZM", 1000, 1); // the day before
        sale(LocalSeconds({1, 6, 2009}, 0, 0, 0), "C001", "ZM", 1, 1);         // first second: in
        sale(LocalSeconds({15, 6, 2009}, 12, 0, 0), "C002", "AP", 20, 0);     // rate 0 counts as 1
        sale(LocalSeconds({16, 6, 2009}, 12, 0, 0), "C002", "ZM", 400, 2);    // rate 2: half
        sale(LocalSeconds({20, 6, 2009}, 12, 0, 0), "NONE", "ZM", 5000, 1);   // unknown client
        sale(LocalSeconds({30, 6, 2009}, 23, 59, 58), "B7", "AP", 4000, 1);   // last counted second
        sale(LocalSeconds({30, 6, 2009}, 23, 59, 59), "B7", "AP", 30000, 1);  // excluded
        ASSERT_TRUE(WriteSalesTables(dir.file("v"), data, 4));
        bool aborted = false;
        ASSERT_TRUE(folder.Open(dir.file("v").c_str(), "Essai", aborted));
    }
    SalesClientRecord* Client(const char* code) { return folder.FindClientByCode(salestest::Code(code)); }

    tvtest::TempDir dir;
    CSalesFolder folder;
    CAreaStatistics stats;
    std::vector<const SaleRecord*> listed;
};

// The counted sales are 1, 20 (rate 0 taken as 1), 400/2 = 200 and 4000, so 4 sales and 4221. The
// sale of the day before, the unknown client and the last second are left out. The subtitle groups
// thousands with a space.
TEST_F(SalesStatistics, ThePeriodCountsFromMidnightUpToTheLastDaysLastSecondExcluded)
{
    SalesStatsChoice choice;
    choice.period = {{1, 6, 2009}, {30, 6, 2009}};
    EXPECT_EQ(BuildSalesStatistics(&folder, &stats, choice, listed), 4);
    EXPECT_FLOAT_EQ(stats.grandTotal, 1 + 20 + 200 + 4000);
    EXPECT_FLOAT_EQ(stats.GetInternationalTotal(), 1 + 20 + 200 + 4000);
    EXPECT_FLOAT_EQ(Client("C001")->salesTotal, 1);
    EXPECT_FLOAT_EQ(Client("C002")->salesTotal, 220);
    EXPECT_FLOAT_EQ(Client("B7")->salesTotal, 4000);
    EXPECT_STREQ(stats.title, "R\xE9partition du Chiffre d'Affaires");
    EXPECT_STREQ(stats.unit, "euros");
    EXPECT_STREQ(stats.subtitle, "4 221 euros du 01/06/2009 au 30/06/2009");
    // The listed sales come in ascending date order.
    for (std::size_t i = 1; i < listed.size(); ++i)
        EXPECT_LE(listed[i - 1]->date, listed[i]->date);
}

// A hundred thousand sales whose amounts sum to exactly 459 650 000,00 euros:
// the totals and the subtitle are exact to the cent (single precision was
// off by thousands). The bench sums two million (BM_TwoMillionSalesTotal).
TEST(LargeSalesStatistics, AHundredThousandSalesAddUpToTheCent)
{
    (void)salestest::kParisTime;
    // The amounts alternate 4596.49 and 4596.51. Each pair makes 9193, and 50000 pairs make 459
    // 650 000.00.
    constexpr int kSales = 100000;
    SalesFolderData data = salestest::MakeFolderData();
    data.sales.assign(kSales, SaleRecord());
    for (int i = 0; i < kSales; ++i) {
        SaleRecord& r = data.sales[static_cast<std::size_t>(i)];
        r.date = static_cast<int32_t>(LocalSeconds({1 + i % 28, 6, 2009}, 12, 0, 0));
        // Every fourth sale has an even index and goes to C001, so C001 only gets 4596.49.
        r.clientCode = salestest::Code(i % 4 == 0 ? "C001" : "C002");
        SetSlotText(r.currency, "EUR", 3);
        r.amount = i % 2 == 0 ? 4596.49 : 4596.51;
        r.exchangeRate = 1;
    }
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteSalesTables(dir.file("v"), data, 4));
    CSalesFolder folder;
    bool aborted = false;
    ASSERT_TRUE(folder.Open(dir.file("v").c_str(), "Essai", aborted));
    CAreaStatistics stats;
    std::vector<const SaleRecord*> listed;
    SalesStatsChoice choice;
    choice.period = {{1, 6, 2009}, {30, 6, 2009}};
    ASSERT_EQ(BuildSalesStatistics(&folder, &stats, choice, listed), kSales);
    constexpr double kTotal = 459650000.00;
    // Half a cent is the tolerance, so any error of a cent fails.
    EXPECT_NEAR(stats.grandTotal, kTotal, 0.005);
    EXPECT_STREQ(stats.subtitle, "459 650 000 euros du 01/06/2009 au 30/06/2009");
    // C001 has every fourth sale, all of 4596.49.
    const double first = kSales / 4 * 4596.49;
    EXPECT_NEAR(folder.FindClientByCode(salestest::Code("C001"))->salesTotal, first, 0.005);
    EXPECT_NEAR(folder.FindClientByCode(salestest::Code("C002"))->salesTotal, kTotal - first, 0.005);
    EXPECT_NEAR(stats.GetInternationalTotal(), kTotal, 0.005);
}

// A first build over all sales, then one restricted to AP: C002's 20 and B7's 4000, which is 2
// sales and 4020. C001 drops back to 0, which shows that the rebuild zeroes the old client totals.
TEST_F(SalesStatistics, OneSalesmansSalesAndARebuildClearsThePreviousTotals)
{
    SalesStatsChoice choice;
    choice.period = {{1, 6, 2009}, {30, 6, 2009}};
    BuildSalesStatistics(&folder, &stats, choice, listed);
    choice.object = 1;
    choice.salesman = salestest::Code("AP");
    choice.salesmanLabel = "Alain Petit";
    EXPECT_EQ(BuildSalesStatistics(&folder, &stats, choice, listed), 2);
    EXPECT_FLOAT_EQ(stats.grandTotal, 4020);
    EXPECT_FLOAT_EQ(Client("C001")->salesTotal, 0);
    EXPECT_FLOAT_EQ(Client("C002")->salesTotal, 20);
    EXPECT_STREQ(stats.title, "R\xE9partition du Chiffre d'Affaires (Alain Petit)");
    // No salesman chosen: only sales without one would match.
    choice.salesman.Clear();
    EXPECT_EQ(BuildSalesStatistics(&folder, &stats, choice, listed), 0);
}

// A null folder resets the statistic, with a zero total and an empty title. A null statistic
// returns 0 and leaves the listed sales empty.
TEST_F(SalesStatistics, WithoutAFolderTheStatisticIsResetAndNothingListed)
{
    SalesStatsChoice choice;
    choice.period = {{1, 1, 2000}, {31, 12, 2020}};
    BuildSalesStatistics(&folder, &stats, choice, listed);
    ASSERT_GT(stats.grandTotal, 0);
    EXPECT_EQ(BuildSalesStatistics(nullptr, &stats, choice, listed), 0);
    EXPECT_EQ(stats.grandTotal, 0);
    EXPECT_STREQ(stats.title, "");
    EXPECT_EQ(BuildSalesStatistics(&folder, nullptr, choice, listed), 0);
    EXPECT_TRUE(listed.empty());
}

// ---- Located on the small map: clients per area, around a point, mailing

class LocatedFolder : public statstest::LocatedSalesFolder {
protected:
    CAreaStatistics stats;
    std::vector<SalesClientRecord*> listed;
};

TEST_F(LocatedFolder, EveryClientCountsOnceInItsAreasOrOutside)
{
    // Each of the 7 clients counts once: Réunion as DOM-TOM, Berlin as International, the rest in
    // their areas.
    EXPECT_EQ(BuildClientStatistics(&folder, &stats, ClientStatsChoice{}, listed), 7);
    EXPECT_FLOAT_EQ(stats.grandTotal, 7);
    EXPECT_FLOAT_EQ(stats.GetDomTomTotal(), 1);                        // Réunion
    EXPECT_FLOAT_EQ(stats.GetInternationalTotal(), 1);                 // Berlin, off the map
    EXPECT_STREQ(stats.title, "R\xE9partition des 7 clients");
    EXPECT_STREQ(stats.unit, "clients");
    EXPECT_STREQ(stats.subtitle, "");
    // The three Dijon clients and Chenove share the Côte-d'Or.
    CMapCountry* country = nullptr;
    // Filled with the region, département and town ids of the client, in the same order that
    // AddValue takes.
    int32_t ids[3];
    ASSERT_TRUE(folder.GetClientAreasOf(Client("C001"), country, ids));
    ASSERT_NE(country, nullptr);
    ASSERT_NE(ids[1], -1);
    // At level 1, the Côte-d'Or holds 4 clients. At level 2, Dijon holds 3, so the town minimum is
    // Chenove's 1 and the maximum is 3.
    EXPECT_FLOAT_EQ(stats.GetValue(country, 1, ids[1]), 4);
    EXPECT_FLOAT_EQ(stats.GetValue(country, 2, ids[2]), 3);
    EXPECT_FLOAT_EQ(stats.minimum[2], 1);
    EXPECT_FLOAT_EQ(stats.maximum[2], 3);
}

TEST_F(LocatedFolder, TheClientStatisticExportsInTheThreeFormsAndPrintsItsSheet)
{
    // Exported at level 1 (départements): 4/7 = 57.14% for the Côte-d'Or and 1/7 = 14.29% for
    // DOM-TOM. The HTML form writes "Dom-Tom" rather than "DOM-TOM".
    BuildClientStatistics(&folder, &stats, ClientStatsChoice{}, listed);
    CGeocoderAreaNamer namer(geocoder.database.Geocoder());
    // Four of the seven clients in the Côte-d'Or; names padded to 35 in the text form.
    const std::string name = "C\xF4te-d'Or";
    const struct {
        const char* file;
        std::string departement;
        const char* domTom;
    } forms[] = {
        {"stats.txt", name + std::string(35 - name.size(), ' ') + ":         4    57.14%\r\n", "DOM-TOM"},
        {"stats.csv", name + ";4;57.14%;\r\n", "DOM-TOM;1;14.29%;"},
        {"stats.htm", name, "Dom-Tom"},
    };
    for (const auto& f : forms) {
        const std::string path = dir.file(f.file);
        ASSERT_TRUE(ExportStatisticsToFile(stats, 1, path, false, namer, nullptr)) << f.file;
        const std::string bytes = tvtest::ReadFileBytes(path);
        EXPECT_NE(bytes.find(f.departement), std::string::npos) << f.file << "\n" << bytes;
        EXPECT_NE(bytes.find("R\xE9partition des 7 clients"), std::string::npos) << f.file;
        EXPECT_NE(bytes.find(f.domTom), std::string::npos) << f.file;
    }
    // The sheet printed after the département map: the country line, the
    // area, then DOM-TOM and International.
    CStatDisplayLines sheet;
    sheet.BuildDisplayLines(stats, 1, namer);
    ASSERT_GE(sheet.GetCount(), 3);
    EXPECT_EQ(sheet.GetLine(0)[0], '#');
    EXPECT_EQ(std::string(sheet.GetLine(2)).rfind("C\xF4te-d'Or", 0), 0u) << sheet.GetLine(2);
}

// Only the 4 COM clients are listed, and the label goes into the subtitle. An unknown category
// lists none, titles "0 clients" and sets no minimum.
TEST_F(LocatedFolder, ACategoryListsItsClientsOnlyAndNamesItselfInTheSubtitle)
{
    ClientStatsChoice commerce{false, salestest::Code("COM"), "Commerce"};
    EXPECT_EQ(BuildClientStatistics(&folder, &stats, commerce, listed), 4);
    for (const SalesClientRecord* c : listed)
        EXPECT_EQ(c->classificationCode, salestest::Code("COM"));
    EXPECT_STREQ(stats.subtitle, "Cat\xE9gorie : Commerce");
    ClientStatsChoice none{false, salestest::Code("XYZ"), "Vide"};
    EXPECT_EQ(BuildClientStatistics(&folder, &stats, none, listed), 0);
    EXPECT_STREQ(stats.title, "R\xE9partition des 0 clients");
    EXPECT_EQ(stats.minimumSet[0], 0);
}

// Kind 0 counts the listed clients in the circle around C002. Before SetStatistics there is no
// value text, and after it the label takes the statistic's unit.
TEST_F(LocatedFolder, TheCircleCountsOrSumsTheListedClientsInsideIt)
{
    BuildClientStatistics(&folder, &stats, ClientStatsChoice{}, listed);
    int status = 0;
    float x = 0, y = 0;
    folder.GetClientLocationOf(Client("C002"), status, x, y);
    ASSERT_TRUE(x != 0 || y != 0);

    CStatsAroundPointModel dialog;
    dialog.SetCentre(x, y);
    dialog.Recompute(&listed, &folder, 0);
    EXPECT_EQ(dialog.ValueText(), "") << "no statistic yet";
    dialog.SetStatistics(&stats);
    EXPECT_EQ(dialog.LabelText(), "Valeur en clients");
    dialog.Recompute(&listed, &folder, 0);
    const float inDijon = dialog.CircleValueNow();
    EXPECT_GE(inDijon, 3);
    EXPECT_LT(inDijon, 6) << "Bruxelles is far from Dijon";
    // Radius steps down to nothing, then back up past the neighbours.
    { bool d = false; dialog.TypeRadius("0", d); }
    // A radius of 0 km holds nobody, so the value is "0".
    dialog.Recompute(&listed, &folder, 0);
    EXPECT_EQ(dialog.ValueText(), "0");
    { bool d = false; dialog.TypeRadius("400", d); }
    bool beep = false;
    // Spin -1 goes up: from 400 km the step above 100 is 25, which gives 425 km, shown as km with
    // three decimals and a comma.
    dialog.Spin(-1, beep);
    EXPECT_EQ(dialog.RadiusText(), "425,000");
    EXPECT_FLOAT_EQ(dialog.RadiusMetres(), 425000);
    dialog.Recompute(&listed, &folder, 0);
    EXPECT_GT(dialog.CircleValueNow(), inDijon) << "Bruxelles lies within 425 km of Dijon";

    // Sales: the period totals of the listed clients inside the circle.
    for (SalesClientRecord* c : listed)
        c->salesTotal = 0;
    // Kind 1 sums the listed clients' sales totals: 150 + 50 = 200 within 10 km. A hover value of
    // 50 adds 50/200 = 25.0 %, and a hover of 0 removes the share.
    Client("C002")->salesTotal = 150;
    Client("C001")->salesTotal = 50;
    dialog.TypeRadius("10", beep);
    dialog.Recompute(&listed, &folder, 1);
    EXPECT_EQ(dialog.ValueText(), "200");
    dialog.ShowHoverValue(50);
    EXPECT_EQ(dialog.ValueText(), "200 / 25.0 %");
    dialog.ShowHoverValue(0);
    EXPECT_EQ(dialog.ValueText(), "200");
    // A client of another category never counts.
    ClientStatsChoice services{false, salestest::Code("SER"), "Services"};
    // The category rebuild changes `listed`, so only C002's 150 still counts.
    BuildClientStatistics(&folder, &stats, services, listed);
    dialog.Recompute(&listed, &folder, 1);
    EXPECT_EQ(dialog.ValueText(), "150");
}

TEST_F(LocatedFolder, MailToTheClientsAroundJoinsTheAddressesInsideTheRadius)
{
    BuildClientStatistics(&folder, &stats, ClientStatsChoice{}, listed);
    std::string bcc;
    auto geo = [&] { return &geocoder.database.Geocoder(); };
    // Without a centre client, NoClient. Around C002 at 50 km, the addresses of C002 and C001 are
    // joined with no empty entry, and Bruxelles's BX01 is left out.
    EXPECT_EQ(PrepareMailAround(folder, geo(), listed, nullptr, "50", bcc), MailAroundOutcome::NoClient);
    EXPECT_EQ(PrepareMailAround(folder, geo(), listed, Client("C002"), "50", bcc), MailAroundOutcome::Ready);
    EXPECT_NE(bcc.find("C002@exemple.invalid"), std::string::npos) << bcc;
    EXPECT_NE(bcc.find("C001@exemple.invalid"), std::string::npos) << bcc;
    EXPECT_EQ(bcc.find("BX01@"), std::string::npos) << bcc;
    EXPECT_EQ(bcc.find(";;"), std::string::npos);
    // An emptied radius reads as 0 km: nobody, and no division by it.
    EXPECT_EQ(PrepareMailAround(folder, geo(), listed, Client("C002"), "", bcc), MailAroundOutcome::NoAddress);
    EXPECT_TRUE(bcc.empty());
    // Abroad and overseas clients have no usable position on this map.
    EXPECT_EQ(PrepareMailAround(folder, geo(), listed, Client("DE01"), "50", bcc), MailAroundOutcome::Imprecise);
    EXPECT_EQ(PrepareMailAround(folder, geo(), listed, Client("R974"), "50", bcc), MailAroundOutcome::Imprecise);
}

// ---- The radius of the statistics around a point

struct StepCase {
    // The starting radius in km. A delta of -1 steps up and a delta of 1 steps down.
    double from;
    int delta;
    const char* shown;
    bool beep;
};

// The step depends on the band: going up it is 0.25 from 1, 2.5 from 10 and 25 from 100, but going
// down it is smaller at each threshold (1 → 0.9, 10 → 9.75). At 0.01, stepping down stays put and
// beeps. Large radii show fewer decimals: 20025,0, then 100015.
TEST(StatsAroundPoint, RadiusStepsAreLargerGoingUpThanDownAtEachThreshold)
{
    const StepCase cases[] = {
        {2.5, -1, "2,750", false},  {2.5, 1, "2,250", false},    {10, -1, "12,500", false},
        {10, 1, "9,750", false},    {100, -1, "125,000", false}, {100, 1, "97,500", false},
        {0.01, 1, "0,010", true},   {0.05, -1, "0,060", false},  {0.1, 1, "0,090", false},
        {1, 1, "0,900", false},     {1, -1, "1,250", false},     {20000, -1, "20025,0", false},
        {99990, -1, "100015", false},
    };
    for (const StepCase& c : cases) {
        bool beep = false;
        EXPECT_EQ(FormatRadiusText(StepRadius(c.from, c.delta, beep)), c.shown) << c.from << " " << c.delta;
        EXPECT_EQ(beep, c.beep) << c.from;
    }
}

// Only digits and the first decimal mark are kept, with '.' shown as ','. Anything else is dropped
// and sets the flag, so "1.2.3" gives "1,23" and "-3e2" gives "32".
TEST(StatsAroundPoint, OnlyDigitsAndOneDecimalMarkCanBeTyped)
{
    const struct {
        const char* typed;
        const char* kept;
        bool dropped;
    } cases[] = {{"2,5", "2,5", false}, {"1.2.3", "1,23", true}, {"2.5", "2,5", false}, {"1,2.3", "1,23", true},
                 {"-3e2", "32", true},  {"", "", false}};
    for (const auto& c : cases) {
        bool dropped = false;
        EXPECT_EQ(FilterRadiusText(c.typed, dropped), c.kept) << c.typed;
        EXPECT_EQ(dropped, c.dropped) << c.typed;
    }
    bool dropped = false;
    // The kept text is capped at 255 characters.
    EXPECT_EQ(FilterRadiusText(std::string(400, '7'), dropped).size(), 255u);
    EXPECT_FLOAT_EQ(RadiusTextMetres(""), 0);
    // Radius text is in km, with either mark: 2.5 or 2,5 gives 2500 m.
    EXPECT_FLOAT_EQ(RadiusTextMetres("2.5"), 2500);
    EXPECT_FLOAT_EQ(RadiusTextMetres("2,5"), 2500);
}

// With no statistic, the label is the bare "Valeur" and the controls are off. With an empty
// statistic the circle value is 0, and a hover then adds no share.
TEST(StatsAroundPoint, TheHoverShareNeedsAPositiveCircleValue)
{
    CAreaStatistics stats;
    CStatsAroundPointModel dialog;
    dialog.SetStatistics(nullptr);
    EXPECT_EQ(dialog.LabelText(), "Valeur");
    EXPECT_FALSE(dialog.ControlsEnabled());
    dialog.SetStatistics(&stats);
    dialog.Recompute(nullptr, nullptr, 0);
    EXPECT_EQ(dialog.ValueText(), "0");
    dialog.ShowHoverValue(50);
    EXPECT_EQ(dialog.ValueText(), "0") << "a circle value of 0 leaves the text";
    bool beep = false;
    // One step down from the starting radius gives 2,250, which is the step table's result for 2.5
    // km.
    dialog.Spin(1, beep);
    EXPECT_EQ(dialog.RadiusText(), "2,250");
}

// ---- Stored values of the pages

TEST(StatPageSettings, ColumnOrdersKeepTheirDefaultsWhereTheTextEnds)
{
    // Numbers fill the order from the front, and the defaults fill the rest. Values are not
    // range-checked (99 and -4 are kept), and a non-number at the start keeps every default.
    EXPECT_EQ(ParseColumnOrder("", 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ParseColumnOrder("1;0;2;", 8), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ParseColumnOrder("1;0;99;-4", 5), (std::vector<int>{1, 0, 99, -4, 4}));
    EXPECT_EQ(ParseColumnOrder("x;1", 3), (std::vector<int>{0, 1, 2}));
    // The flag chooses whether a ';' follows the last number.
    EXPECT_EQ(FormatColumnOrder({0, 1, 2}, true), "0;1;2;");
    EXPECT_EQ(FormatColumnOrder({0, 1, 2}, false), "0;1;2");
    std::vector<int> order{0, 1, 2};
    // A move past either edge fails and leaves the order unchanged. Moving index 0 forward swaps
    // it with index 1.
    EXPECT_FALSE(MoveColumn(order, 0, false));
    EXPECT_FALSE(MoveColumn(order, 2, true));
    EXPECT_TRUE(MoveColumn(order, 0, true));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}

TEST(StatPageSettings, TheSubPageDecidesTheTypeAndOptionsKeepIt)
{
    // Only the exact text "1" gives type 1, and anything else gives 0. Pages 0 to 2 are read, and
    // "3" falls back to 0.
    EXPECT_EQ(ParseStatType("1"), 1);
    EXPECT_EQ(ParseStatType("2"), 0);
    EXPECT_EQ(ParseStatType("1x"), 0);
    EXPECT_EQ(ParseStatPage("2"), 2);
    EXPECT_EQ(ParseStatPage("3"), 0);
    // "Options" stored with the sales type: the map shows the sales.
    StatActivation a = ActivateStatistics(2, ParseStatType("1"), true, true);
    EXPECT_EQ(a.statType, 1);
    EXPECT_TRUE(a.salesShown);
    EXPECT_FALSE(a.clientsShown);
    EXPECT_EQ(a.profile, 1);
    EXPECT_TRUE(a.handToView);
    // "Clients" stored: type 0 whatever was stored.
    EXPECT_EQ(ActivateStatistics(0, 1, true, true).statType, 0);
    // No folder: nothing goes to the view.
    EXPECT_FALSE(ActivateStatistics(1, 0, true, false).handToView);
}

} // namespace

namespace {

// The map view's side of the panel, recorded.
struct RecordingMap : IStatisticsMap {
    // Records what the panel hands to the map view, counting the layer calls.
    const CAreaStatistics* shown = nullptr;
    const CColourScale* appearance = nullptr;
    int layers = 0;
    const std::vector<SalesClientRecord*>* selection = nullptr;
    void SetStatisticsLayer(const CAreaStatistics* s, const CColourScale* a) override
    {
        shown = s, appearance = a, ++layers;
    }
    void SetClientSelection(const std::vector<SalesClientRecord*>* c, CSalesFolder*, bool) override
    {
        selection = c;
    }
};

// Restored with the sales type on the options page. Nothing reaches the map until the folder
// arrives, and then both statistics are built. Sales covers 2007 to 2009: three sales totalling
// 1234.5 + 99 + 10. Clients covers 7.
TEST_F(LocatedFolder, ThePanelRebuildsBothStatisticsWhenTheFolderArrives)
{
    CStatisticsPanelModel panel;
    RecordingMap map;
    panel.Restore(ParseStatType("1"), ParseStatPage("2"));
    panel.SetMap(&map);
    EXPECT_EQ(map.layers, 0) << "no folder yet: nothing handed to the view";
    SalesStatsChoice sales;
    sales.period = {{1, 1, 2007}, {31, 12, 2009}};
    panel.SetSalesChoice(sales);

    panel.SetSalesFolder(&folder);
    EXPECT_EQ(panel.GetStatType(), 1);
    EXPECT_EQ(map.shown, &panel.SalesStatistics()) << "options page over the sales type";
    EXPECT_EQ(map.appearance, &panel.Appearance(1));
    EXPECT_FLOAT_EQ(panel.SalesStatistics().grandTotal, 1234.5f + 99 + 10);
    EXPECT_FLOAT_EQ(panel.ClientStatistics().grandTotal, 7);
    EXPECT_EQ(map.selection, &panel.ListedClients());
    EXPECT_EQ(panel.ListedClients().size(), 7u);
    EXPECT_EQ(panel.ListedSales().size(), 3u);

    // Editing the clients profile puts the clients on the map; "Clients" makes them the type.
    panel.ApplyProfile(0);
    EXPECT_EQ(map.shown, &panel.ClientStatistics());
    panel.SelectPage(0);
    EXPECT_EQ(panel.GetStatType(), 0);
    // A new category rebuilds the shown statistic and reaches the map again.
    const int before = map.layers;
    // A new category rebuilds the clients statistic to 2 and hands it to the map once more.
    panel.SetClientChoice({false, salestest::Code("SER"), "Services"});
    EXPECT_EQ(map.layers, before + 1);
    EXPECT_FLOAT_EQ(panel.ClientStatistics().grandTotal, 2);

    // Closing the folder resets both and hands nothing further.
    panel.SetSalesFolder(nullptr);
    EXPECT_EQ(panel.ClientStatistics().grandTotal, 0);
    EXPECT_EQ(panel.SalesStatistics().grandTotal, 0);
    EXPECT_TRUE(panel.ListedClients().empty());
}

} // namespace

namespace {

// ---- A client chosen in a list: the message about its position, the map's move

struct PositionCase {
    const char* code;
    // The level and status that GetClientLocationOf returns on the small map, where status 1 means
    // off the map.
    int level, status;    // as located on the small map
    const char* message;  // empty: no message box
    bool move;
};

// Clients on the map get no message, and the map moves to the stored position with marker kind
// level - 4 (5 → 1, 6 → 2). Off-map clients get the message and no move.
TEST_F(LocatedFolder, AChosenClientTellsHowWellItIsPlacedAndWhereTheMapGoes)
{
    const char* const kOffTheMap =
        "La position du client n'est pas connue.\nLa base de donn\xE9" "es cartographique ne couvre pas ce pays";
    const PositionCase cases[] = {
        {"C002", 5, 0, "", true},
        {"B7", 6, 0, "", true},
        {"BX01", 6, 0, "", true}, // Bruxelles, on the map
        // Réunion and Berlin lie off the map: nothing known, nothing placed.
        {"R974", 0, 1, kOffTheMap, false},
        {"DE01", 0, 1, kOffTheMap, false},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.code);
        int status = -1;
        float x = 0, y = 0;
        ASSERT_EQ(folder.GetClientLocationOf(Client(c.code), status, x, y), c.level);
        ASSERT_EQ(status, c.status);
        const ClientPositionStatus s = DescribeClientPosition(folder, &geocoder.database.Geocoder(), Client(c.code));
        EXPECT_EQ(s.showMessage, *c.message != '\0');
        if (s.showMessage) {
            EXPECT_EQ(s.message, c.message);
        }
        EXPECT_EQ(s.move, c.move);
        if (c.move) {
            EXPECT_EQ(s.x, x);
            EXPECT_EQ(s.y, y);
            EXPECT_EQ(s.markerKind, c.level - 4) << "the stored position's marker";
        }
        // The precision image is 4 when a client is below level 4 but has status 0, and its level
        // otherwise. A null client gives -1.
        EXPECT_EQ(ClientPrecisionImage(folder, Client(c.code)), c.level < 4 && c.status == 0 ? 4 : c.level);
    }
    EXPECT_FALSE(DescribeClientPosition(folder, nullptr, nullptr).move);
    EXPECT_EQ(ClientPrecisionImage(folder, nullptr), -1);
}

} // namespace
