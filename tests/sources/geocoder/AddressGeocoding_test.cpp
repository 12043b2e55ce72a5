/*
 * Drives CAddressGeocoding over the GeoMapTest fixture map and checks the level, status, message
 * text, unit id and position it writes into an AddressLocation. Most cases go through Locate,
 * which seeds x and y with kUnset and checks that the returned status equals out.status. The other
 * tests cover the odd and even sides of a street, the appending of status texts, the marker,
 * centring and page hooks of an IGeocodeUi, the fact that the geocoder never asks or shows
 * anything, and inputs that must end in a valid status and level rather than a crash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/sources/geocoder/GeoFixture.h"

namespace {

using namespace geotest;

// No position on the fixture map has this value, so a case that expects kUnset in all four bounds
// proves the geocoder left x and y untouched.
constexpr float kUnset = 99;

// These are the expected texts for statuses 1 to 4, matched in the cases below: country not
// covered, post code, unknown town and several towns.
const char kTextCountry[] = "La base de donn\xE9" "es cartographique ne couvre pas ce pays";
const char kTextPostCode[] = "Le code postal n'est pas correctement renseign\xE9";
const char kTextTown[] = "Le nom de commune n'existe pas dans la base ou pour ce code postal.";
const char kTextSeveral[] = "Ce nom de ville appartient \xE0 plusieurs communes.";

class GeocodeAddress : public GeoMapTest {
protected:
    // The fill and centre flags pass straight to Geocode; with a null ui no view hook can be
    // called.
    AddressLocation Locate(const char* street, const char* code, const char* town, const char* country = "France",
                           IGeocodeUi* ui = nullptr, bool fill = false, bool centre = false)
    {
        CAddressGeocoding geocoding(Geo(), ui);
        AddressLocation out;
        out.x = out.y = kUnset;
        const int status = geocoding.Geocode({street, code, town, country}, out, fill, centre);
        // Every case also checks that the returned status and the one stored in out agree.
        EXPECT_EQ(status, out.status);
        return out;
    }
};

// A row gives one address and all of its expected results; where a bound's min equals its max, the
// point must sit exactly there, give or take the 1e-5 slack below.
struct LevelCase {
    const char* name;
    const char* street;
    const char* code;
    const char* town;
    const char* country;
    int level;
    int status;
    const char* message;
    int32_t unit;
    bool streetKept;
    float xmin, xmax, ymin, ymax; // where the point must lie
};

TEST_F(GeocodeAddress, LevelsStatusesAndTexts)
{
    // Cases with a house number get plus or minus 0.0002 around the street's line because each
    // side is offset; cases without a number get plus or minus 1e-5 because the point stays on the
    // line.
    const float y = kLiberteA.y0;
    const LevelCase cases[] = {
        {"house number on the first segment", "12 rue de la Libert\xE9", "21000", "Dijon", "France", 6, 0, "", kDijon,
         true, kLiberteA.x0, kLiberteA.x1, y - 0.0002f, y + 0.0002f},
        {"house number on the second segment", "30, rue de la Libert\xE9", "21000", "Dijon", "France", 6, 0, "",
         kDijon, true, kLiberteB.x0, kLiberteB.x1, y - 0.0002f, y + 0.0002f},
        // The street's place is chosen over its whole length, not on its
        // first segment.
        {"number in no range: the nearest number held, 41", "43 rue de la Libert\xE9", "21000", "Dijon", "France", 5,
         0, "", kDijon, true, 5.0244f, 5.0246f, y - 1e-5f, y + 1e-5f},
        {"street without number: its middle", "  rue de la Libert\xE9  ", "21000", "Dijon", "France", 5, 0, "", kDijon,
         true, 5.0149f, 5.0151f, y - 1e-5f, y + 1e-5f},
        {"abbreviation and unit inside the town", "3 av Foch", "21000", "Dijon", "France", 6, 0, "", kDijon, true,
         kFoch.x0, kFoch.x1, kFoch.y0 - 0.0002f, kFoch.y0 + 0.0002f},
        {"only the larger bound of a zero range", "8 rue Rameau", "21000", "Dijon", "France", 6, 0, "", kDijon, true,
         kRameau.x0, kRameau.x1, kRameau.y0 - 0.0002f, kRameau.y0 + 0.0002f},
        {"street missing: the town", "12 rue Inconnue", "21000", "Dijon", "France", 4, 0, "", kDijon, false, 5.0f,
         5.0f, 47.3f, 47.3f},
        {"no street: the town", "", "21000", "Dijon", "France", 4, 0, "", kDijon, false, 5.0f, 5.0f, 47.3f, 47.3f},
        {"a number and no street: the town", "12", "21000", "Dijon", "France", 4, 0, "", kDijon, false, 5.0f, 5.0f,
         47.3f, 47.3f},
        {"a number behind a sign, no street: the town", "%1 ", "21000", "Dijon", "France", 4, 0, "", kDijon, false,
         5.0f, 5.0f, 47.3f, 47.3f},
        {"name without type word", "5 Grande Rue", "21100", "Villeneuve", "France", 6, 0, "", kVilleneuve21, true,
         kGrandeRue.x0, kGrandeRue.x1, kGrandeRue.y0 - 0.0002f, kGrandeRue.y0 + 0.0002f},
        {"several towns of the name", "3 rue de la Gare", "", "Villeneuve", "France", 1, 4, kTextSeveral, -1, false,
         kUnset, kUnset, kUnset, kUnset},
        {"town not in the post code", "", "21300", "Talant", "France", 1, 3, kTextTown, -1, false, kUnset, kUnset,
         kUnset, kUnset},
        {"unknown town", "1 rue X", "", "Nulle-Part", "France", 1, 3, kTextTown, -1, false, kUnset, kUnset, kUnset,
         kUnset},
        {"country not covered", "1 calle Mayor", "28000", "Madrid", "Espagne", 0, 1, kTextCountry, -1, false, kUnset,
         kUnset, kUnset, kUnset},
        {"town of another country", "10 Rue Neuve", "1000", "Bruxelles", "France", 1, 3, kTextTown, -1, false,
         kUnset, kUnset, kUnset, kUnset},
        {"country by another alias", "12 rue de la Libert\xE9", "21000", "Dijon", "FR", 6, 0, "", kDijon, true,
         kLiberteA.x0, kLiberteA.x1, y - 0.0002f, y + 0.0002f},
        {"second country", "10 Rue Neuve", "1000", "Bruxelles", "Belgique", 6, 0, "", kBruxelles, true,
         kRueNeuve.x0, kRueNeuve.x1, kRueNeuve.y0 - 0.0002f, kRueNeuve.y0 + 0.0002f},
        {"blank post code, unique town", "", "", "Chenove", "France", 4, 2, kTextPostCode, kChenove, false, 5.0f,
         5.0f, 47.26f, 47.26f},
        {"agglomeration walked up to its commune", "", "", "Dijon", "France", 4, 2, kTextPostCode, kDijon, false,
         5.0f, 5.0f, 47.3f, 47.3f},
        {"a d\xE9partement by name", "", "21999", "C\xF4te-d'Or", "France", 3, 0, "", kCoteDOr, false, 4.9f, 4.9f,
         47.0f, 47.0f},
        {"a r\xE9gion by name", "", "21999", "Bourgogne", "France", 2, 0, "", kBourgogne, false, 4.5f, 4.5f, 46.5f,
         46.5f},
        // A street found while the town look-up reports a status: the
        // street's position and level stay, the status and its text are given.
        {"street found, blank post code", "3 rue de la Gare", "", "Chenove", "France", 6, 2, kTextPostCode, kChenove,
         true, kGareChenove.x0, kGareChenove.x1, kGareChenove.y0 - 0.0002f, kGareChenove.y0 + 0.0002f},
        {"street without number found, blank post code", "rue de la Gare", "", "Chenove", "France", 5, 2,
         kTextPostCode, kChenove, true, kGareChenove.x0, kGareChenove.x1, kGareChenove.y0 - 1e-5f,
         kGareChenove.y0 + 1e-5f},
        {"number fallback keeps the first status", "99 rue de la Gare", "", "Chenove", "France", 5, 2, kTextPostCode,
         kChenove, true, kGareChenove.x0, kGareChenove.x1, kGareChenove.y0 - 1e-5f, kGareChenove.y0 + 1e-5f},
    };
    for (const LevelCase& c : cases) {
        const AddressLocation out = Locate(c.street, c.code, c.town, c.country);
        EXPECT_EQ(out.level, c.level) << c.name;
        EXPECT_EQ(out.status, c.status) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        EXPECT_EQ(out.unitId, c.unit) << c.name;
        // streetKept compares with out.street being non-empty; every row that falls back to a
        // town, region or failure expects it empty.
        EXPECT_EQ(!out.street.empty(), c.streetKept) << c.name;
        EXPECT_GE(out.x, c.xmin - 1e-5f) << c.name;
        EXPECT_LE(out.x, c.xmax + 1e-5f) << c.name;
        EXPECT_GE(out.y, c.ymin - 1e-5f) << c.name;
        EXPECT_LE(out.y, c.ymax + 1e-5f) << c.name;
    }
}

TEST_F(GeocodeAddress, HouseNumberSidesAreFiveMetresApart)
{
    const AddressLocation odd = Locate("11 rue de la Libert\xE9", "21000", "Dijon");
    const AddressLocation even = Locate("10 rue de la Libert\xE9", "21000", "Dijon");
    ASSERT_EQ(odd.level, 6);
    ASSERT_EQ(even.level, 6);
    const float metresPerDegree = 111111.1f;
    // Odd and even numbers lie 10 metres apart, 5 on each side of the line, which is about 0.00009
    // degrees at 111111.1 metres per degree; the allowed error is 0.5 m.
    EXPECT_NEAR(std::fabs(odd.y - even.y) * metresPerDegree, 10.0f, 0.5f);
}

// The message is filled in beforehand; the status text must be added after that prefix, not
// replace it.
TEST_F(GeocodeAddress, StatusTextIsAppended)
{
    CAddressGeocoding geocoding(Geo());
    AddressLocation out;
    out.message = "Ligne 3 : ";
    // Villeneuve without a post code matches several towns, which gives the status kTownSeveral
    // and its text.
    EXPECT_EQ(geocoding.Geocode({"", "", "Villeneuve", "France"}, out), kTownSeveral);
    EXPECT_EQ(out.message, std::string("Ligne 3 : ") + kTextSeveral);
}

// With fill and centre on, the marker kind is 2 for a house number, 1 for a street alone and 0
// with no street. The page fields are joined by '|', with 0 standing for a missing number. The
// 'bis' after 12 does not reach the page.
TEST_F(GeocodeAddress, ViewHooksAndAddressPage)
{
    struct Case {
        const char* street;
        int kind;
        const char* page;
    } cases[] = {
        {"12 bis rue de la Libert\xE9", 2, "France|Dijon|21000|12|rue de la Libert\xE9"},
        {"rue de la Libert\xE9", 1, "France|Dijon|21000|0|rue de la Libert\xE9"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        const AddressLocation out = Locate(c.street, "21000", "Dijon", "France", &ui, true, true);
        EXPECT_EQ(ui.markerKind, c.kind) << c.street;
        EXPECT_EQ(ui.markerX, out.x) << c.street;
        EXPECT_EQ(ui.centreY, out.y) << c.street;
        // Centring happens exactly once per call, at the same point as the marker.
        EXPECT_EQ(ui.centred, 1) << c.street;
        EXPECT_EQ(ui.page, c.page) << c.street;
    }
    // Without the fill and centre flags, the same address leaves the ui uncentred and with no
    // page.
    RecordingUi quiet;
    Locate("12 rue de la Libert\xE9", "21000", "Dijon", "France", &quiet);
    EXPECT_EQ(quiet.centred, 0);
    EXPECT_TRUE(quiet.page.empty());
}

TEST_F(GeocodeAddress, BatchNeverAsksOrShows)
{
    RecordingUi ui;
    // A preset answer is given, yet the geocoder must not ask for it even when several towns
    // match.
    ui.choice = 0;
    EXPECT_EQ(Locate("1 rue Haute", "21500", "Grandville", "France", &ui).level, 6);
    EXPECT_EQ(Locate("1 rue de la Gare", "", "Villeneuve", "France", &ui).status, kTownSeveral);
    EXPECT_EQ(Locate("1 rue", "", "Nulle-Part", "Espagne", &ui).status, kTownCountryNotCovered);
    EXPECT_TRUE(ui.messages.empty());
    // Neither a message nor a choice reached the ui in any of the three calls, including the
    // failures.
    EXPECT_EQ(ui.choices, 0);
}

// The inputs are very long text, 300 digits, 400 repeated 'ST ' tokens, control and high bytes,
// bare suffix words, and all-blank fields. Each must give a status from 0 to 4 and a level from 0
// to 6.
TEST_F(GeocodeAddress, HostileFieldsGiveStatusesNotCrashes)
{
    const std::string longText(5000, 'A');
    const std::string digits(300, '9');
    const std::string saints = [] {
        std::string s;
        for (int i = 0; i < 400; ++i)
            s += "ST ";
        return s;
    }();
    struct Case {
        std::string street, code, town, country;
    } cases[] = {
        {longText, longText, longText, longText},
        {digits + " rue", digits, saints, "France"},
        {"12 " + longText, "21000", "Dijon", "France"},
        {"\x01\x02\x03", "\x7F\x80\xFF", "\xFF\xFE", "France"},
        {"bis ter b t", "2 1 0 0 0", "CEDEX CEDEX", "France"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        CAddressGeocoding geocoding(Geo());
        AddressLocation out;
        const int status = geocoding.Geocode({c.street, c.code, c.town, c.country}, out);
        EXPECT_GE(status, 0);
        EXPECT_LE(status, 4);
        EXPECT_GE(out.level, 0);
        EXPECT_LE(out.level, 6);
    }
    // A 5000-character street after a valid number still reaches the town of Dijon, level 4,
    // because the street itself is not found.
    EXPECT_EQ(Locate(("12 " + longText).c_str(), "21000", "Dijon").level, 4);
}

} // namespace
