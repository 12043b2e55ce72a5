// The place list of the demo map of France: the communes in French order
// (Œ with O E, not before A) and the point the map centres on for a town,
// the town itself rather than the middle of its commune.
#include "panels/addresssearch/PlaceSearch.h"

#include <gtest/gtest.h>

#include <strings.h>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/TextHelpers.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/DemoMapFolder.h"

namespace {

constexpr int kCommunes = 2;

class DemoPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string map = tvtest::DemoMapFolder();
        if (map.empty())
            GTEST_SKIP() << "the demo map is missing: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        ASSERT_TRUE(db.Open(map));
        for (const std::string& entry : places.BaseEntries())
            if (strncasecmp(entry.c_str(), "France", 6) == 0)
                places.SetCountry(places.FindDatabase(entry));
        ASSERT_NE(places.Country(), nullptr);
        places.SetLevel(kCommunes);
    }

    CAddressDatabase db;
    CPlaceSearch places{db.Geocoder()};
};

char FirstFolded(const std::string& name)
{
    char first = 0;
    FoldCharToAscii(name.empty() ? '\0' : name[0], &first, nullptr);
    return first;
}

TEST_F(DemoPlaces, OeIsListedWithOE)
{
    const int rows = places.RowCount();
    ASSERT_GT(rows, 30000);
    EXPECT_EQ(FirstFolded(places.RowName(0)), 'A') << places.RowName(0);
    int ligatures = 0;
    for (int row = 1; row + 1 < rows; ++row) {
        const std::string name = places.RowName(row);
        if (name.empty() || name[0] != '\x8C')
            continue;
        ++ligatures;
        EXPECT_EQ(FirstFolded(places.RowName(row - 1)), 'O') << name << " after " << places.RowName(row - 1);
        EXPECT_EQ(FirstFolded(places.RowName(row + 1)), 'O') << name << " before " << places.RowName(row + 1);
    }
    EXPECT_GT(ligatures, 0) << "the communes of France count some (\x8Cuilly, \x8Cting...)";
    EXPECT_EQ(places.RowName(places.FilterByName("OEUILLY")).substr(0, 6), "\x8Cuilly");
}

// Marseille's commune reaches far into its eastern hills: its middle lies
// some 6 km from the Vieux-Port, where the town is.
TEST_F(DemoPlaces, ATownIsCentredOnItsOwnPoint)
{
    const struct {
        const char* name;
        double lon, lat; // the town's centre
    } towns[] = {
        {"Marseille", 5.3741, 43.2951}, // the Vieux-Port
        {"Ajaccio", 8.7369, 41.9192},   // the Place Foch
        {"Toulouse", 1.4440, 43.6045},  // the Capitole
    };
    for (const auto& town : towns) {
        const int row = places.FilterByName(town.name);
        ASSERT_EQ(places.RowName(row), town.name);
        float x = 0, y = 0;
        ASSERT_TRUE(places.PlacePoint(row, x, y)) << town.name;
        EXPECT_LT(GreatCircleDistance(x, y, town.lon, town.lat), 1000) << town.name << " at " << x << ", " << y;
    }
}

} // namespace
