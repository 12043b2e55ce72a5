// The place list over the geocoder's small map: levels and columns, the
// units above a row, the name filter and the point the map centres on.
#include "panels/addresssearch/PlaceSearch.h"

#include <gtest/gtest.h>

#include "mapengine/mapdb/MapCountry.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMapFolder.h"

namespace {

// The level numbers SetLevel takes on this map, from the largest unit down.
enum Level { kRegion = 0, kDepartement = 1, kCommune = 2, kAgglomeration = 3 };

class PlaceSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string& folder = tvtest::GeoTestMapFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(db.Open(folder));
        // The lookup needs the whole base entry; the bare country name finds nothing, as the next
        // test checks.
        france = places.FindDatabase("FRANCE - FR");
        ASSERT_NE(france, nullptr);
        places.SetCountry(france);
    }

    // The row names of the current level, in list order.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = 0; row < places.RowCount(); ++row)
            names.push_back(places.RowName(row));
        return names;
    }

    CAddressDatabase db;
    CPlaceSearch places{db.Geocoder()};
    CMapCountry* france = nullptr;
};

TEST_F(PlaceSearchTest, BaseEntriesJoinTheCountryNames)
{
    const std::vector<std::string> entries = places.BaseEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "FRANCE - FR"), entries.end());
    EXPECT_EQ(places.FindDatabase("FRANCE"), nullptr);
    EXPECT_EQ(places.FindDatabase(""), nullptr);
}

TEST_F(PlaceSearchTest, CommunesAreListedInAlphabeticalOrder)
{
    places.SetLevel(kCommune);
    // The two communes named Villeneuve stay two rows, side by side.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chenove", "Dijon", "Grandville", "Marsannay", "Perrigny",
                                                 "Saint-Apollinaire", "Villeneuve", "Villeneuve"}));
    places.SetLevel(kDepartement);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C\xF4te-d'Or", "Sa\xF4ne-et-Loire"}));
}

TEST_F(PlaceSearchTest, ColumnsShowTheUnitsAboveTheRow)
{
    places.SetLevel(kAgglomeration);
    const std::vector<PlaceColumn> columns = places.Columns();
    // Five columns, but CellText still answers column 5 with an empty string, as it does for any
    // row outside the list.
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_STREQ(columns[1].title, "Commune");
    EXPECT_EQ(columns[1].width, 100);
    ASSERT_EQ(places.RowCount(), 2);
    // The two agglomeration rows are not assumed to come in a fixed order, so Fontaine's row is
    // looked up first.
    const int fontaine = places.RowName(0) == "Fontaine" ? 0 : 1;
    EXPECT_EQ(places.RowName(fontaine), "Fontaine");
    EXPECT_EQ(places.CellText(fontaine, 1), "Dijon");
    EXPECT_EQ(places.CellText(fontaine, 2), "C\xF4te-d'Or");
    EXPECT_EQ(places.CellText(fontaine, 3), "Bourgogne");
    EXPECT_EQ(places.CellText(fontaine, 4), "France");
    EXPECT_EQ(places.CellText(fontaine, 5), "");   // above the country
    EXPECT_EQ(places.CellText(99, 0), "");          // outside the list
}

TEST_F(PlaceSearchTest, LevelOutsideTheTablesShowsNoColumnsAndNoRows)
{
    // -2147483647 - 1 writes INT_MIN, because the literal 2147483648 does not fit in an int; every
    // one of these levels must give an empty list without failing.
    for (int level : {-1, 4, 1000, -2147483647 - 1}) {
        places.SetLevel(level);
        EXPECT_TRUE(places.Columns().empty()) << level;
        EXPECT_EQ(places.RowCount(), 0) << level;
        EXPECT_EQ(places.CellText(0, 0), "") << level;
        EXPECT_EQ(places.FilterByName("d"), -1) << level;
        float x = 0, y = 0;
        EXPECT_FALSE(places.PlacePoint(0, x, y)) << level;
    }
}

TEST_F(PlaceSearchTest, WithoutCountryTheListIsEmpty)
{
    places.SetCountry(nullptr);
    places.SetLevel(kCommune);
    EXPECT_EQ(places.RowCount(), 0);
    EXPECT_EQ(places.FilterByName("dijon"), -1);
}

struct FilterCase {
    const char* name;
    const char* typed;
    const char* expected; // the row's name
    // For "zzz", 1 means the second of the two Villeneuve rows.
    int homonym;          // which of equal names, 0 for the first
};

class PlaceFilterTest : public PlaceSearchTest, public ::testing::WithParamInterface<FilterCase> {};

// Walks back over the rows with the same name, counting which homonym FilterByName returned.
TEST_P(PlaceFilterTest, SelectsTheFirstMatchingRowOrTheNearestOne)
{
    const FilterCase& c = GetParam();
    places.SetLevel(kCommune);
    const int row = places.FilterByName(c.typed);
    ASSERT_GE(row, 0);
    EXPECT_EQ(places.RowName(row), c.expected);
    int first = row;
    while (first > 0 && places.RowName(first - 1) == c.expected)
        --first;
    EXPECT_EQ(row - first, c.homonym);
}

// With no name starting with the typed text, the row just before its place is chosen: "e" falls
// between Dijon and Grandville and gives Dijon, "zzz" gives the last row, and "a" gives row 0.
INSTANTIATE_TEST_SUITE_P(
    Names, PlaceFilterTest,
    ::testing::Values(FilterCase{"LowerCaseStart", "di", "Dijon", 0},
                      FilterCase{"WholeName", "dijon", "Dijon", 0},
                      FilterCase{"AccentsAndCaseIgnored", "SAINT-a", "Saint-Apollinaire", 0},
                      FilterCase{"HomonymsGiveTheFirst", "villeneuve", "Villeneuve", 0},
                      FilterCase{"StartOfAName", "v", "Villeneuve", 0},
                      FilterCase{"FirstRow", "c", "Chenove", 0},
                      FilterCase{"NoNameBeginsSoANeighbour", "e", "Dijon", 0},
                      FilterCase{"AfterTheLastName", "zzz", "Villeneuve", 1},
                      FilterCase{"BeforeTheFirstName", "a", "Chenove", 0}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST_F(PlaceSearchTest, CentresOnTheAreaOfTheRowsUnit)
{
    places.SetLevel(kCommune);
    const int row = places.FilterByName("perrigny");
    ASSERT_GE(row, 0);
    float x = 0, y = 0;
    ASSERT_TRUE(places.PlacePoint(row, x, y));
    // Perrigny's area, away from its neighbours'.
    EXPECT_TRUE(x >= 5.06f && x <= 5.08f && y >= 47.26f && y <= 47.28f) << x << " " << y;
    // A row of -1, or equal to RowCount, is outside the list and yields no point.
    EXPECT_FALSE(places.PlacePoint(-1, x, y));
    EXPECT_FALSE(places.PlacePoint(places.RowCount(), x, y));
}

} // namespace
