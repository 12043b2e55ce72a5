// The geocoder on the small demo map: units inside communes, official post
// codes, Monaco's town tables and the country aliases.
#include <gtest/gtest.h>

#include <cstring>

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
