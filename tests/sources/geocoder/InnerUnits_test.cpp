// Units inside communes (former communes, arrondissements) without outlines,
// and post codes from an official list, as the demo map writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/sources/geocoder/GeoFixture.h"

namespace {

using namespace geotest;
using Ids = std::vector<int32_t>;

using InnerUnits = GeoMapTestOf<WriteInnerUnitsMap>;

// Each case gives a post code and a town name with the expected return value, status and candidate
// set. A code that only one commune and its inner units share decides the town even for an unknown
// or empty name.
TEST_F(InnerUnits, PostCodeAndNameFindTheUnitInsideItsCommune)
{
    struct Case {
        const char* name;
        const char* code;
        const char* town;
        bool found;
        int status;
        Ids candidates;
    } cases[] = {
        {"commune sharing the code", "12150", "VERRIERES", true, kTownFound, {kVerrieres}},
        {"former commune under a row of its own name", "12150", "SEVERAC LE CHATEAU", true, kTownFound,
         {kSeveracLeChateau}},
        {"former commune without a row: by name in the d\xE9partement", "12150", "LAPANOUSE", true, kTownFound,
         {kLapanouse}},
        {"the commune itself", "12150", "SEVERAC D AVEYRON", true, kTownFound, {kSeverac}},
        {"code of two communes, name of neither", "12150", "NULLE PART", false, kTownNotFound,
         {kSeverac, kSeveracLeChateau, kVerrieres}},
        // All rows of 75001 are Paris or inside it: the code decides, as for
        // a code of one town.
        {"code of one commune and its units, other name", "75001", "NULLE PART", true, kTownFound, {kParis}},
        {"code of one commune and its units, no name", "75001", "", true, kTownFound, {kParis}},
        {"code of one commune and its units, its name", "75001", "PARIS", true, kTownFound, {kParis1}},
        {"arrondissement: the commune's name under its code", "75016", "PARIS", true, kTownFound, {kParis16}},
        {"other commune of the arrondissement's code", "75016", "BOULOGNE BILLANCOURT", true, kTownFound,
         {kBoulogne}},
        {"shared code without a name: every town", "75016", "", false, kTownNotFound, {kParis, kBoulogne, kParis16}},
        {"post office spelling that is another commune's name", "12410", "SALLES CURAN", true, kTownFound,
         {kSallesCuran}},
        {"former commune by name alone", "", "Lapanouse", true, kTownPostCodeMissing, {kLapanouse}},
    };
    for (const auto& c : cases) {
        TownLookupResult r;
        EXPECT_EQ(Geo().FindTown(France(), c.code, c.town, r), c.found) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        // Candidate order is not part of the contract here, so both lists are sorted before
        // comparing.
        Ids got = r.candidates, want = c.candidates;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.name;
    }
    // Lapanouse sits at level 5, and its parent row leads to Severac. TownOfUnit maps an
    // arrondissement to its commune and returns a commune, or kAveyron, unchanged.
    uint8_t level = 0;
    int32_t parentRow = -1, parent = -1, grandParent = -1;
    ASSERT_TRUE(Geo().GetTownLevel(France(), kLapanouse, level, parentRow));
    EXPECT_EQ(level, 5);
    ASSERT_TRUE(Geo().GetTownAt(France(), parentRow, parent, level, grandParent));
    EXPECT_EQ(parent, kSeverac);
    EXPECT_EQ(Geo().TownOfUnit(France(), kParis16), kParis);
    EXPECT_EQ(Geo().TownOfUnit(France(), kParis), kParis);
    EXPECT_EQ(Geo().TownOfUnit(France(), kAveyron), kAveyron);
}

// An address in a former commune or an arrondissement must resolve to the enclosing commune's
// unit. It lands on the named street at level 6, or inside the commune's box at level 4 when no
// street is given.
TEST_F(InnerUnits, AddressesOfAUnitInsideACommuneLocateInTheCommune)
{
    struct Case {
        const char* name;
        const char* street;
        const char* code;
        const char* town;
        int level;
        int32_t unit;
        Street near; // the point lies on this street (level 6), or in the commune's box
    } cases[] = {
        {"arrondissement code and the commune's name", "16 avenue d'I\xE9na", "75016", "PARIS", 6, kParis, kIena},
        {"arrondissement code and the post office's name", "16 av d'Iena", "75016", "PARIS 16", 6, kParis, kIena},
        {"former commune", "4 rue de la Paix", "12150", "LAPANOUSE", 6, kSeverac, kPaixSeverac},
        {"former commune, lettered number", "4 a rue de la Paix", "12150", "Lapanouse", 6, kSeverac, kPaixSeverac},
        {"former commune, town only", "", "12150", "LAPANOUSE", 4, kSeverac, {3.02f, 44.28f, 3.12f, 44.36f}},
        {"arrondissement, town only", "", "75016", "PARIS", 4, kParis, {2.25f, 48.82f, 2.41f, 48.90f}},
    };
    for (const auto& c : cases) {
        CAddressGeocoding geocoding(Geo(), nullptr);
        AddressLocation out;
        geocoding.Geocode({c.street, c.code, c.town, "France"}, out, false, false);
        EXPECT_EQ(out.status, kTownFound) << c.name;
        EXPECT_EQ(out.level, c.level) << c.name;
        EXPECT_EQ(out.unitId, c.unit) << c.name;
        // A level-6 point may lie slightly off the street's line, so it gets a margin of 0.0003; a
        // town-level point must fall strictly inside the box.
        const float pad = c.level == 6 ? 0.0003f : 0;
        // min and max accept the street's ends or the box corners in either order.
        EXPECT_TRUE(out.x >= std::min(c.near.x0, c.near.x1) - pad && out.x <= std::max(c.near.x0, c.near.x1) + pad &&
                    out.y >= std::min(c.near.y0, c.near.y1) - pad && out.y <= std::max(c.near.y0, c.near.y1) + pad)
            << c.name << " " << out.x << " " << out.y;
    }
}

} // namespace
