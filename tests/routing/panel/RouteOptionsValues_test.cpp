// The stored route options: defaults, clamps, the forms written back and the
// numbers the computation reads.
#include "routing/panel/RouteOptionsValues.h"

#include <gtest/gtest.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/SettingsStore.h"

namespace {

// Each test gets a fresh in-memory store under a fixed key, so what one test writes is never seen
// by another. The key is set in the constructor, before any read.
class RouteOptionsValuesTest : public ::testing::Test {
protected:
    RouteOptionsValuesTest() : settings(store) { settings.SetKey(HKEY_CURRENT_USER, "Software\\Test\\Route"); }
    // Returns "<absent>" for a name never written, which tells a missing value from an empty one.
    std::string Stored(const char* name) { return settings.GetString("Settings", name, "<absent>"); }
    // Writes one value, then loads every option, so the load reads it alongside whatever the test
    // stored before.
    RouteOptionsValues LoadWith(const char* name, const char* value)
    {
        settings.SetString("Settings", name, value);
        return LoadRouteOptions(settings);
    }
    // Declared before settings so that it is built first: members are initialised in declaration
    // order, and settings is constructed from it.
    std::shared_ptr<tvsettings::SettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings settings;
};

} // namespace

TEST_F(RouteOptionsValuesTest, AnAbsentKeyGivesTheDefaultsAndSavesAllEighteen)
{
    const RouteOptionsValues v = LoadRouteOptions(settings);
    EXPECT_EQ(v.mode, kFastest);
    EXPECT_EQ(v.vehicleType, kVoiture);
    EXPECT_EQ(v.maxSpeed, "125");
    // The cost strings are joined so that several defaults are checked in one comparison.
    EXPECT_EQ(v.costPerHour + v.costFerry + v.costRail + v.costToll, "18904010");
    EXPECT_EQ(v.costMotorway + v.costRoad + v.costTown, "0.650.500.80");
    EXPECT_TRUE(v.allowToll && v.allowFerry && v.allowRestricted && v.allowDepartureOpposite &&
                v.allowArrivalOpposite);
    EXPECT_FALSE(v.allowRail || v.allowUnpaved || v.allowUTurn);
    // Saving the defaults must write all eighteen names, with booleans stored as 1 or 0.
    SaveRouteOptions(settings, v);
    const char* names[18] = {"ItiMode", "ItiType", "ItiVitesse", "ItiCtC",     "ItiCtF",   "ItiCtL",
                             "ItiCtP",  "ItiCtA",  "ItiCtR",     "ItiCtV",     "ItiPeage", "ItiTerre",
                             "ItiUsagRes", "ItiFerry", "ItiRail", "ItiDep",    "ItiArr",   "ItiUturn"};
    for (const char* name : names)
        EXPECT_NE(Stored(name), "<absent>") << name;
    EXPECT_EQ(Stored("ItiMode"), "1");
    EXPECT_EQ(Stored("ItiTerre"), "0");
}

TEST_F(RouteOptionsValuesTest, StoredValuesAreClamped)
{
    const struct {
        const char* name;
        const char* stored;
        int mode, vehicle;
        const char* speed;
    } cases[] = {
        {"ItiMode", "2", kFastest, kVoiture, "125"},  {"ItiMode", "5", kShortest, kVoiture, "125"},
        {"ItiMode", "-1", kShortest, kVoiture, "125"}, {"ItiType", "7", kFastest, kVoiture, "125"},
        {"ItiType", "1", kFastest, kCamion, "125"},   {"ItiVitesse", "abc", kFastest, kVoiture, "20"},
        {"ItiVitesse", "10", kFastest, kVoiture, "20"}, {"ItiVitesse", "200", kFastest, kVoiture, "145"},
        {"ItiVitesse", "145", kFastest, kVoiture, "145"}, {"ItiVitesse", "20", kFastest, kVoiture, "20"},
    };
    // The three values are reset each round so that only the case's own name differs from them.
    // Mode 2 reads as fastest, and 5 and -1 as shortest. Type 7 falls back to a car. A speed that
    // is not a number, or is under 20, reads as 20, and one over 145 reads as 145.
    for (const auto& c : cases) {
        settings.SetString("Settings", "ItiMode", "1");
        settings.SetString("Settings", "ItiType", "2");
        settings.SetString("Settings", "ItiVitesse", "125");
        const RouteOptionsValues v = LoadWith(c.name, c.stored);
        EXPECT_EQ(v.mode, c.mode) << c.name << "=" << c.stored;
        EXPECT_EQ(v.vehicleType, c.vehicle) << c.name << "=" << c.stored;
        EXPECT_EQ(v.maxSpeed, c.speed) << c.name << "=" << c.stored;
    }
    // A toll flag of 2 reads as allowed and is written back as 1.
    const RouteOptionsValues toll = LoadWith("ItiPeage", "2");
    EXPECT_TRUE(toll.allowToll);
    SaveRouteOptions(settings, toll);
    EXPECT_EQ(Stored("ItiPeage"), "1");
    settings.SetString("Settings", "ItiMode", "2");
    SaveRouteOptions(settings, LoadRouteOptions(settings));
    EXPECT_EQ(Stored("ItiMode"), "1") << "a stored cheapest criterion comes back as fastest";
}

TEST(RouteNumbers, ReadAsTypedUpToTheFirstStrayCharacter)
{
    // Numbers are read after leading spaces, with a sign and a decimal point, up to the first
    // other character. There is no exponent or hexadecimal, so 1e9 gives 1 and 0x10 gives 0.
    // Integers drop the fraction and stop at 999999999.
    EXPECT_DOUBLE_EQ(ParseRouteNumber("  -12.5km"), -12.5);
    EXPECT_DOUBLE_EQ(ParseRouteNumber("0.65"), 0.65);
    EXPECT_DOUBLE_EQ(ParseRouteNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(ParseRouteNumber(""), 0);
    EXPECT_DOUBLE_EQ(ParseRouteNumber("1e9"), 1) << "no exponent";
    EXPECT_DOUBLE_EQ(ParseRouteNumber("0x10"), 0) << "no hexadecimal";
    EXPECT_EQ(ParseRouteInteger(" +90.9"), 90);
    EXPECT_EQ(ParseRouteInteger("99999999999999999999"), 999999999) << "no overflow";
    RouteOptionsValues v;
    v.maxSpeed = "90";
    v.costTown = "1.5";
    v.allowUTurn = true;
    // Conversion turns the stored strings into the numbers the computation reads, and copies the
    // flags.
    const RouteOptions o = ToRouteOptions(v);
    EXPECT_FLOAT_EQ(o.maxSpeed, 90);
    EXPECT_FLOAT_EQ(o.costTown, 1.5f);
    EXPECT_TRUE(o.allowUTurn);
}
