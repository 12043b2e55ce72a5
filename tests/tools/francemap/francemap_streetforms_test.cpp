// Street names as people type them, on the demo maps: each form reaches the
// street, at the very point its spelled-out form gives; names that the map
// itself writes short are still found as typed.
#include <gtest/gtest.h>

#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/tools/francemap/SmallDemoMap.h"

namespace {

using francemap_test::FranceMapSmall;

AddressLocation Geocode(CGeocoder& geo, const char* street, const char* code, const char* town)
{
    CAddressGeocoding geocoding(geo, nullptr);
    AddressLocation out;
    geocoding.Geocode({street, code, town, "France"}, out, false, false);
    return out;
}

// The street as typed is found at the level and the very point of the
// street as the map spells it.
void ExpectFoundAsSpelled(CGeocoder& geo, const char* typed, const char* spelled, const char* code,
                          const char* town, int level)
{
    const AddressLocation asSpelled = Geocode(geo, spelled, code, town);
    ASSERT_EQ(asSpelled.level, level) << spelled << ": the map's own spelling";
    const AddressLocation asTyped = Geocode(geo, typed, code, town);
    EXPECT_EQ(asTyped.level, level);
    EXPECT_EQ(asTyped.status, kTownFound);
    EXPECT_FLOAT_EQ(asTyped.x, asSpelled.x);
    EXPECT_FLOAT_EQ(asTyped.y, asSpelled.y);
}

TEST_F(FranceMapSmall, StreetNamesAsPeopleTypeThem)
{
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(map->dir.str()));
    struct Case {
        const char* name;
        const char* typed;
        const char* spelled; // as the map writes the street
        const char* code;
    } cases[] = {
        {"blank after the apostrophe", "2 Rue de l' Amiral Hamelin", "2 Rue de l'Amiral Hamelin", "75016"},
        {"typographic apostrophe and a blank", "3 rue de l\x92 Arcade", "3 Rue de l'Arcade", "75008"},
        {"av. with its point", "12 av. de Versailles", "12 Avenue de Versailles", "75016"},
        {"bd and St", "20 bd St-Michel", "20 Boulevard Saint-Michel", "75006"},
        {"bd. with its point", "20 bd. Saint-Michel", "20 Boulevard Saint-Michel", "75006"},
        {"r and Sgt", "3 r du Sgt Maginot", "3 Rue du Sergent Maginot", "75016"},
        {"r. and Sgt.", "3 r. du Sgt. Maginot", "3 Rue du Sergent Maginot", "75016"},
        {"Ste", "10 r Ste-Anne", "10 Rue Sainte-Anne", "75001"},
        {"St. with its point", "150 rue St. Honor\xE9", "150 Rue Saint-Honor\xE9", "75001"},
        {"pl without its point", "2 pl des Victoires", "2 Place des Victoires", "75002"},
        {"number and comma", "12, rue de Rivoli", "12 rue de Rivoli", "75004"},
        {"bis and comma", "12 bis, rue de Rivoli", "12 rue de Rivoli", "75004"},
        {"letter and comma", "12 a, rue de Rivoli", "12 rue de Rivoli", "75004"},
        // The address base writes "Ier", the map "1er".
        {"Ier", "12 Avenue Pierre Ier de Serbie", "12 Avenue Pierre 1er de Serbie", "75116"},
        {"Premier", "12 Avenue Pierre Premier de Serbie", "12 Avenue Pierre 1er de Serbie", "75116"},
        {"Ier between hyphens", "12 Avenue Pierre-Ier-de-Serbie", "12 Avenue Pierre 1er de Serbie", "75116"},
        {"IER in capitals", "12 AV PIERRE IER DE SERBIE", "12 Avenue Pierre 1er de Serbie", "75116"},
        {"Ier of Albert Ier de Monaco", "2 Avenue Albert Ier de Monaco", "2 Avenue Albert 1er de Monaco", "75016"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFoundAsSpelled(db.Geocoder(), c.typed, c.spelled, c.code, "PARIS", kLevelHouseNumber);
    }
}

// The whole demo map, opened once per test.
class DemoMapStreetForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = tvtest::DemoMapFolder();
        ASSERT_FALSE(folder.empty()) << "no demo map: run scripts/build-demo-map.sh or set TV_DEMO_MAP";
        ASSERT_TRUE(db.Open(folder));
    }
    CAddressDatabase db;
};

// Names the national road network writes short or with the blank: the form
// as typed is searched first and still finds them.
TEST_F(DemoMapStreetForms, NamesTheMapWritesShortAreStillFound)
{
    struct Case {
        const char* street;
        const char* code;
        const char* town;
    } cases[] = {
        {"Avenue Ste Th\xE9r\xE8se", "14100", "Lisieux"},
        {"Rue Ste Anne", "02210", "Chouy"},
        {"Place St Hermeland", "44150", "Vair-sur-Loire"},
        {"Chemin Ste Catherine", "74580", "Viry"},
        {"La Grand' Rue", "41800", "Lavardin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Geocode(db.Geocoder(), c.street, c.code, c.town).level, kLevelStreet) << c.street;
}

// "1er", "Ier" and "Premier" find one another, whichever the map writes: a
// date ("Rue du 1er Mai") as a king ("Rue Albert Premier").
TEST_F(DemoMapStreetForms, FirstWrittenAnyWayFindsTheStreet)
{
    struct Case {
        const char* typed;
        const char* spelled; // as the map writes the street
        const char* code;
        const char* town;
    } cases[] = {
        {"Rue du Premier Mai", "Rue du 1er Mai", "92000", "Nanterre"},
        {"Rue du Ier Mai", "Rue du 1er Mai", "92000", "Nanterre"},
        {"Rue Albert 1er", "Rue Albert Premier", "94120", "Fontenay-sous-Bois"},
        {"Rue Albert Ier", "Rue Albert Premier", "94120", "Fontenay-sous-Bois"},
        {"Rue Fran\xE7ois Ier", "Rue Fran\xE7ois 1er", "92170", "Vanves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ExpectFoundAsSpelled(db.Geocoder(), c.typed, c.spelled, c.code, c.town, kLevelStreet);
    }
}

} // namespace
