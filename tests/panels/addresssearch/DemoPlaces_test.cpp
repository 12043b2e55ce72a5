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

// Every row of every level moves the map: to the place's own point, or for a
// place without one (a commune déléguée, a post office's name, a commune
// merged since its outline was drawn) to the nearest unit above it that has
// one, saying so.
TEST_F(DemoPlaces, EveryRowOfEveryLevelMovesTheMap)
{
    for (int level = 0; level < CPlaceSearch::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        places.SetLevel(level);
        const int rows = places.RowCount();
        ASSERT_GT(rows, 10);
        int still = 0;
        std::string first;
        for (int row = 0; row < rows; ++row) {
            const PlaceCentring c = places.CentringOf(row);
            float x = 0, y = 0;
            const bool own = places.PlacePoint(row, x, y);
            EXPECT_EQ(c.note.empty(), own) << places.RowName(row) << ": a note exactly when the point is not its own";
            if (!c.moves) {
                ++still;
                if (first.empty())
                    first = places.RowName(row) + ": " + c.note;
            }
        }
        EXPECT_EQ(still, 0) << "rows that leave the map where it was, the first " << first;
    }
}

TEST_F(DemoPlaces, AnAgglomerationWithoutAPointIsCentredOnItsCommune)
{
    places.SetLevel(3);
    const int row = places.FilterByName("Corny");
    ASSERT_EQ(places.RowName(row), "Corny");
    const std::string commune = places.CellText(row, 1);
    float x = 0, y = 0;
    ASSERT_FALSE(places.PlacePoint(row, x, y)) << "Corny, in " << commune << ", has a point of its own now";
    const PlaceCentring c = places.CentringOf(row);
    ASSERT_TRUE(c.moves);
    EXPECT_EQ(c.note, "\xAB Corny \xBB n'a pas de position propre : la carte est centr\xE9" "e sur sa commune, " +
                          commune + ".");
    places.SetLevel(kCommunes);
    const int communeRow = places.FilterByName(commune);
    ASSERT_EQ(places.RowName(communeRow), commune);
    ASSERT_TRUE(places.PlacePoint(communeRow, x, y));
    EXPECT_FLOAT_EQ(c.x, x);
    EXPECT_FLOAT_EQ(c.y, y);
}

} // namespace
