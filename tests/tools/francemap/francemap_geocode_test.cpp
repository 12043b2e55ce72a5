// The geocoder on the small demo map: units inside communes, official post
// codes, Monaco's town tables and the country aliases, and house numbers
// the address points cannot place.
#include <gtest/gtest.h>

#include <cstring>

#include "mapengine/foundation/GeoGeometry.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/tools/francemap/SmallDemoMap.h"
#include "tools/francemap/TownSources.h"

using francemap::kInnerUnitBase;
using francemap::kMonacoCountryId;
using francemap::kMonacoUnitId;
using francemap_test::FranceMapSmall;

// The town look-up of the geocoder on the small map: units inside communes,
// official post codes, Monaco's tables and the country aliases.
TEST_F(FranceMapSmall, GeocoderFindsUnitsInsideCommunesAndMonaco)
{
    ASSERT_GE(france.GetAliasCount(), 1);
    EXPECT_STREQ(france.GetAlias(0), "France");
    for (int i = 0; i < france.GetAliasCount(); ++i)
        EXPECT_GE(std::strlen(france.GetAlias(i)), 2u) << "a one-letter alias is found inside any word";

    CAddressDatabase db;
    ASSERT_TRUE(db.Open(map->str()));
    CGeocoder& geo = db.Geocoder();
    ASSERT_NE(geo.FindCountry("France"), nullptr);
    EXPECT_EQ(geo.FindCountry("Finlande"), nullptr) << "a country text holding an F";
    TownLookupResult paris16;
    ASSERT_TRUE(geo.FindTown(geo.FindCountry("France"), "75016", "PARIS", paris16));
    ASSERT_EQ(paris16.candidates.size(), 1u);
    EXPECT_EQ(paris16.candidates[0], kInnerUnitBase + 75116) << "Paris 16e, under Paris";

    struct Case {
        const char* name;
        const char* street;
        const char* code;
        const char* town;
        const char* country;
        int minLevel;
        int32_t unit;
    } cases[] = {
        {"arrondissement code, house number", "16 avenue d'I\xE9na", "75016", "PARIS", "France", 6, 75056},
        {"arrondissement code, post office spelling", "16 avenue d'I\xE9na", "75016", "PARIS 16", "France", 6, 75056},
        {"arrondissement, town only", "", "75116", "PARIS", "France", 4, 75056},
        {"lettered number", "10 a rue de Rivoli", "75001", "Paris", "France", 6, 75056},
        {"Monaco with its code", "4 Avenue de la Madone", "98000", "Monaco", "Monaco", 5, kMonacoUnitId},
        // The country and its commune share the name: the look-up by name
        // alone takes the upper one, whose streets are the commune's.
        {"Monaco without code", "28 Quai Jean-Charles Rey", "", "Monaco", "Monaco", 5, kMonacoCountryId},
        {"Monte-Carlo", "9 Rue des Roses", "", "Monte-Carlo", "Monaco", 5, kMonacoUnitId},
        {"Monaco, town only", "", "98000", "MONACO", "Monaco", 4, kMonacoUnitId},
    };
    for (const Case& c : cases) {
        CAddressGeocoding geocoding(geo, nullptr);
        AddressLocation out;
        geocoding.Geocode({c.street, c.code, c.town, c.country}, out, false, false);
        EXPECT_GE(out.level, c.minLevel) << c.name << " status " << out.status;
        EXPECT_EQ(out.unitId, c.unit) << c.name;
    }
}

// House numbers that the address points cannot place where they are: on the
// Route de Suresnes, 17 and 21 lie at the Suresnes end with 93 beyond them,
// and number 1 at the other end, by the Porte Dauphine. The range of 17-21
// must not reach down to 1 at the Suresnes end: 1 is found at the street
// (level 5), or within 100 m of its door; the points' own numbers stay exact.
TEST_F(FranceMapSmall, NumbersAreNotPlacedAtTheWrongEndOfTheirStreet)
{
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(map->str()));
    struct Case {
        const char* street;
        double lon, lat; // where the address is
        bool exact;      // its own address point builds the ranges
    } cases[] = {
        {"1 Route de Suresnes", 2.27388, 48.87144, false},
        {"17 Route de Suresnes", 2.236416, 48.864234, true},
        {"161 Route de Suresnes", 2.272604, 48.871526, true},
    };
    for (const Case& c : cases) {
        CAddressGeocoding geocoding(db.Geocoder(), nullptr);
        AddressLocation out;
        geocoding.Geocode({c.street, "75016", "Paris", "France"}, out, false, false);
        const double metres = GreatCircleDistance(out.x, out.y, c.lon, c.lat);
        if (c.exact) {
            EXPECT_EQ(out.level, kLevelHouseNumber) << c.street;
            EXPECT_LT(metres, 100) << c.street;
        } else {
            EXPECT_TRUE(out.level == kLevelStreet || (out.level == kLevelHouseNumber && metres < 100))
                << c.street << ": level " << out.level << ", " << metres << " m from the address";
        }
    }
}
