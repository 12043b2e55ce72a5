// A town typed alone as a route step, on the geocoder's small map: placed on
// a road of that town at its point, or refused with a message that says
// what to add; the route panel's "Ajouter" takes it and refuses it twice.
#include "routing/panel/TownStep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "panels/addresssearch/StreetSearch.h"
#include "routing/panel/RouteOptionsValues.h"
#include "routing/panel/RoutePanelModel.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/support/GeoTestMapFolder.h"

namespace {

// Builds the address fields of a town step; the country defaults to France and the street to
// empty, since a street turns the fields into a street search.
StreetAddressFields Fields(const char* postCode, const char* town, const char* country = "France",
                           const char* street = "")
{
    StreetAddressFields f;
    f.postCode = postCode;
    f.town = town;
    f.country = country;
    f.street = street;
    return f;
}

class TownStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing test map folder, or one that fails to open, stops each test in SetUp.
        const std::string& folder = tvtest::GeoTestMapFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(db.Open(folder));
    }
    CGeocoder& Geo() { return db.Geocoder(); }

    CAddressDatabase db;
    // Default route options, changed only by the vehicle test.
    RouteOptions options;
};

TEST_F(TownStepTest, ATownAloneIsTheTownsPointOnItsNearestRoad)
{
    // Each way of naming a town that must be placed: post code with name, either one alone, blanks
    // around both, a post code shared by several towns, and a homonym told apart by its post code.
    const struct {
        const char* name;
        const char* postCode;
        const char* town;
        geotest::Unit unit;
    } cases[] = {
        {"post code and name", "21000", "Dijon", geotest::kDijon},
        {"name alone", "", "Dijon", geotest::kDijon},
        {"post code alone", "21000", "", geotest::kDijon},
        {"blanks around", " 21000 ", "  Dijon ", geotest::kDijon},
        {"shared post code and name", "21300", "Chenove", geotest::kChenove},
        {"homonym with its post code", "71200", "Villeneuve", geotest::kVilleneuve71},
    };
    CMapCountry* france = Geo().FindCountry("France");
    ASSERT_NE(france, nullptr);
    for (const auto& c : cases) {
        RoutePoint step;
        // Starts non-empty so the test sees that a success clears the message.
        std::string message = "old";
        ASSERT_TRUE(PlaceTownStep(Geo(), Fields(c.postCode, c.town), options, step, message)) << c.name << ": "
                                                                                              << message;
        EXPECT_EQ(message, "") << c.name;
        ASSERT_NE(step.segment.Country(), nullptr) << c.name << ": the step names its streets and towns";
        // A town step has no house number and no sideways offset, unlike a numbered street step.
        EXPECT_EQ(step.houseNumber, 0) << c.name << ": a town is no house";
        EXPECT_EQ(step.offsetX, 0.0f) << c.name;
        EXPECT_EQ(step.offsetY, 0.0f) << c.name;
        float x = 0, y = 0;
        // The step's point is recomputed at its fraction along its own segment, so it lies on the
        // road itself.
        step.segment.PointAtFraction(x, y, step.fraction);
        EXPECT_NEAR(step.x, x, 1e-5f) << c.name;
        EXPECT_NEAR(step.y, y, 1e-5f) << c.name;
        float tx = 0, ty = 0;
        ASSERT_TRUE(Geo().GetTownPosition(france, c.unit, tx, ty)) << c.name;
        // Within a kilometre or two of the town's point: on one of its roads.
        EXPECT_LT(std::hypot((x - tx) * 0.68f, y - ty), 0.02f) << c.name;
    }
}

TEST_F(TownStepTest, WhatIsMissingIsSaidInFrench)
{
    // Each case is refused with an exact message, from nothing typed to an unknown country, a
    // homonym without post code, a post code of several towns, a name absent under the post code
    // and an unknown name.
    const struct {
        const char* name;
        StreetAddressFields fields;
        const char* message;
    } cases[] = {
        {"nothing typed", Fields("", "  "), "Indiquez le code postal et le nom de la commune de l'\xE9tape."},
        {"unknown country", Fields("21000", "Dijon", "Atlantide"),
         "Ce pays ne figure pas dans la liste des pays disponibles."},
        {"homonyms without a post code", Fields("", "Villeneuve"),
         "Plusieurs communes s'appellent \xAB\xA0Villeneuve\xA0\xBB : indiquez aussi son code postal."},
        {"a post code of several towns", Fields("21300", ""),
         "Le code postal 21300 ne d\xE9signe pas une seule commune : indiquez aussi le nom de la commune."},
        {"a name the post code does not have", Fields("21300", "Talant"),
         "La commune \xAB\xA0Talant\xA0\xBB est introuvable sous le code postal 21300 : v\xE9rifiez le code postal et "
         "le nom de la commune."},
        {"an unknown name", Fields("", "Nulle-Part"),
         "La commune \xAB\xA0Nulle-Part\xA0\xBB est introuvable : v\xE9rifiez son nom ou indiquez son code postal."},
    };
    for (const auto& c : cases) {
        RoutePoint step;
        std::string message;
        EXPECT_FALSE(PlaceTownStep(Geo(), c.fields, options, step, message)) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST_F(TownStepTest, NoRoadTheVehicleMayDriveIsSaid)
{
    // With this vehicle type no road of the small map qualifies, so placing fails even for a known
    // town.
    options.vehicleType = kUrgence; // the small map's roads admit cars, buses, taxis and trucks only
    RoutePoint step;
    std::string message;
    EXPECT_FALSE(PlaceTownStep(Geo(), Fields("21000", "Dijon"), options, step, message));
    EXPECT_EQ(message, "Aucune route praticable avec les options choisies n'a \xE9t\xE9 trouv\xE9" "e \xE0 moins de "
                       "2 km de la commune \xAB\xA0" "Dijon\xA0\xBB.");
}

TEST_F(TownStepTest, OnlyTheAddressFieldsOfATownMakeATownStep)
{
    // A town step needs a non-blank post code or town, no street and a country; either post code
    // or town alone is enough.
    EXPECT_TRUE(IsTownStep(Fields("75001", "Paris")));
    EXPECT_TRUE(IsTownStep(Fields("", "Lyon")));
    EXPECT_TRUE(IsTownStep(Fields("13001", "")));
    EXPECT_FALSE(IsTownStep(Fields("75001", "Paris", "France", "rue de Rivoli"))) << "a street is searched";
    EXPECT_FALSE(IsTownStep(Fields(" ", " "))) << "no town";
    // An empty country is not a town step even with both town fields filled.
    EXPECT_FALSE(IsTownStep(Fields("75001", "Paris", ""))) << "no country";
}

// "Ajouter" with a town and no street chosen in the list.
TEST_F(TownStepTest, TheRoutePanelAddsATownStepOnceAndTwoAtMost)
{
    CRoutePanelModel model(&Geo());
    RouteOptionsValues values;
    std::string message;
    // The fourth argument says a town step is possible: it turns Add on without any search, and
    // each tip then says what Add will do or why it is off.
    RoutePanelButtons b = model.Buttons(-1, false, false, true);
    EXPECT_TRUE(b.add) << "a town alone can be added without a search";
    EXPECT_EQ(b.addTip, CRoutePanelModel::kAddTownTip);
    b = model.Buttons(-1, false, false, false);
    EXPECT_FALSE(b.add);
    EXPECT_EQ(b.addTip, CRoutePanelModel::kNoSearchTip) << "the greyed button says why";
    // With search results but no street chosen the tip asks for a street; with one chosen it
    // offers to add it.
    EXPECT_EQ(model.Buttons(-1, true, false, false).addTip, CRoutePanelModel::kChooseStreetTip);
    EXPECT_EQ(model.Buttons(-1, true, true, false).addTip, CRoutePanelModel::kAddStreetTip);

    EXPECT_EQ(model.AddTownStep(Fields("21000", "Dijon"), values, message), AddPointResult::Added) << message;
    // The same town again is a duplicate.
    EXPECT_EQ(model.AddTownStep(Fields("21000", "Dijon"), values, message), AddPointResult::Duplicate);
    // A homonym without a post code cannot be placed; the list is unchanged and the message asks
    // for the post code.
    EXPECT_EQ(model.AddTownStep(Fields("", "Villeneuve"), values, message), AddPointResult::TownNotPlaced);
    EXPECT_NE(message.find("code postal"), std::string::npos) << message;
    EXPECT_EQ(model.PointCount(), 1);
    EXPECT_EQ(model.AddTownStep(Fields("21300", "Chenove"), values, message), AddPointResult::Added) << message;
    EXPECT_EQ(model.PointCount(), 2);
    // Column 5 of a town step's row names its town.
    EXPECT_NE(model.CellText(1, 5).find("Chenove"), std::string::npos) << model.CellText(1, 5);
    // Dijon is already a point, yet Full is reported, so the full list is checked before
    // duplicates; the button then turns off with kFullTip although a town step is possible.
    EXPECT_EQ(model.AddTownStep(Fields("21000", "Dijon"), values, message), AddPointResult::Full);
    b = model.Buttons(-1, false, false, true);
    EXPECT_FALSE(b.add);
    EXPECT_EQ(b.addTip, CRoutePanelModel::kFullTip);
}

} // namespace
