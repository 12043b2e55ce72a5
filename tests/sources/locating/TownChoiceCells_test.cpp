/*
 * Checks that TownChoiceCellText fills a row of town choice columns for one unit of the geocoder
 * test map. Columns run from the lowest level up to the country: the unit's name sits in the
 * column of its own level, each higher column holds the ancestor of that level, and lower columns
 * stay empty. A unit unknown to the map gives an empty row.
 */
#include "sources/locating/TownChoiceCells.h"

#include <gtest/gtest.h>

#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMapFolder.h"

namespace {

TEST(TownChoiceCells, EachColumnShowsTheUnitOrItsAncestorOfThatLevel)
{
    CAddressDatabase database;
    ASSERT_TRUE(database.Open(tvtest::GeoTestMapFolder()));
    CGeocoder& geocoder = database.Geocoder();
    CMapCountry* france = geocoder.FindCountry("France");
    ASSERT_NE(france, nullptr);
    struct Case {
        int32_t unit;
        std::vector<std::string> cells;
    } cases[] = {
        {geotest::kChenove, {"", "Chenove", "C\xF4te-d'Or", "Bourgogne", "France"}},
        {geotest::kFontaine, {"Fontaine", "Dijon", "C\xF4te-d'Or", "Bourgogne", "France"}},
        {geotest::kVilleneuve71, {"", "Villeneuve", "Sa\xF4ne-et-Loire", "Bourgogne", "France"}},
        {geotest::kCoteDOr, {"", "", "C\xF4te-d'Or", "Bourgogne", "France"}},
        {999999, {"", "", "", "", ""}},
    };
    // Chenove has no level-0 parent and sits in column 1, while Fontaine sits in column 0 under
    // Dijon. A whole row is compared at once, so a shift of one column fails the case.
    for (const Case& c : cases) {
        std::vector<std::string> cells;
        for (int column = 0; column < kTownChoiceColumnCount; ++column)
            cells.push_back(TownChoiceCellText(geocoder, france, c.unit, column));
        EXPECT_EQ(cells, c.cells) << c.unit;
    }
    // Column 5 is one past the five expected columns, and a null country has no tree to walk. Both
    // must give an empty cell rather than fail.
    EXPECT_EQ(TownChoiceCellText(geocoder, france, geotest::kChenove, 5), "");
    EXPECT_EQ(TownChoiceCellText(geocoder, nullptr, geotest::kChenove, 1), "");
}

} // namespace
