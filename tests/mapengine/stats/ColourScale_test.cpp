#include "mapengine/stats/ColourScale.h"

#include "mapengine/foundation/RegistrySettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

TEST(ColourScale, NiceStepTable)
{
    struct Case {
        float min, max;
        int32_t exponent;
        float step, wideMin, wideMax;
    } cases[] = {
        {0, 200, 0, 25, 0, 225}, // 200 is a whole step: one more is added
        {3, 47, 0, 5, 0, 50},
        {3, 47, 3, 100, 0, 100},
        {120, 135, 0, 2.5f, 120, 137.5f},
        // Negative bounds widen outwards to whole steps.
        {-47, -3, 0, 5, -50, 0},
        {-30, 170, 0, 25, -50, 175},
        // Empty ranges: the value's magnitude gives the step.
        {7, 7, 0, 1, 7, 8},
        {0, 0, 0, 0.25f, 0, 0.25f},
        {-7, -7, 0, 1, -8, -7},
    };
    for (const Case& c : cases) {
        CColourScale s;
        s.stepExponent = c.exponent;
        double lo = c.min, hi = c.max;
        const double step = s.NiceStep(lo, hi);
        EXPECT_FLOAT_EQ(step, c.step) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(lo, c.wideMin) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(hi, c.wideMax) << c.min << ".." << c.max;
        EXPECT_LE(lo, c.min);
        EXPECT_GE(hi, c.max);
    }
}

TEST(ColourScale, ColourOfFollowsRampsAndNeutrals)
{
    CColourScale s; // defaults: ramp (240,255,200) -> (100,128,0)
    s.roundToClasses = 0;
    EXPECT_EQ(s.ColourOf(0, 0, 100), s.neutralColour);
    EXPECT_EQ(s.ColourOf(100, 0, 100), s.maximumColour);
    // Half way: each channel min + int(0.5 * (max - min)).
    EXPECT_EQ(s.ColourOf(50, 0, 100), Rgb(240 - 70, 255 - 63, 200 - 100));
    // With lo > 0: t = (v - lo) / (hi - lo).
    EXPECT_EQ(s.ColourOf(10, 10, 110), s.minimumColour);
    // A fixed minimum above a value: the neutral colour.
    s.automaticMinimum = 0;
    s.minimum = 10;
    EXPECT_EQ(s.ColourOf(5, 0, 100), s.neutralColour);
    s.automaticMinimum = 1;
    // Negative values run from the near to the extreme colour.
    EXPECT_EQ(s.ColourOf(-100, -100, 100), s.negativeExtremeColour);
    EXPECT_EQ(s.ColourOf(-50, -100, 100), Rgb(255, 200 - 75, 200 - 75));
    // Beyond a wholly negative range: neutral.
    EXPECT_EQ(s.ColourOf(5, -100, -10), s.neutralColour);
    // Bounds given the wrong way round are swapped.
    EXPECT_EQ(s.ColourOf(100, 100, 0), s.maximumColour);
}

TEST(ColourScale, RoundingToClassesCutsTowardZero)
{
    CColourScale s;
    // Range 3..47: step 5, widened to 0..50; 12.7 is coloured as 10.
    EXPECT_EQ(s.ColourOf(12.7f, 3, 47), s.ColourOf(10, 3, 47));
    EXPECT_NE(s.ColourOf(15, 3, 47), s.ColourOf(10, 3, 47));
    s.roundToClasses = 0;
    EXPECT_NE(s.ColourOf(12.7f, 3, 47), s.ColourOf(10, 3, 47));
}

TEST(ColourScale, DegenerateRangesGiveValidColours)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (uint8_t round : {0, 1}) {
        CColourScale s;
        s.roundToClasses = round;
        // Every area shares one value: it takes the minimum colour.
        EXPECT_EQ(s.ColourOf(7, 7, 7), s.minimumColour) << int(round);
        EXPECT_EQ(s.ColourOf(-7, -7, -7), s.negativeNearColour) << int(round);
        EXPECT_EQ(s.ColourOf(0, 0, 0), s.neutralColour);
        // Ranges ending at zero, NaN and infinite data: some colour of the
        // scale's channels, never a garbage value.
        for (float v : {5.f, -5.f, nan, inf, -inf, 1e30f})
            for (auto [lo, hi] : {std::pair{-10.f, 0.f}, {0.f, 0.f}, {nan, nan}, {0.f, inf}, {-inf, inf}, {1e-30f, 2e-30f}}) {
                const uint32_t c = s.ColourOf(v, lo, hi);
                EXPECT_EQ(c >> 24, 0u) << v << " " << lo << ".." << hi;
            }
    }
    CColourScale s;
    double lo = 7, hi = 7;
    const double step = s.NiceStep(lo, hi);
    EXPECT_TRUE(std::isfinite(step) && step > 0);
    EXPECT_LT(lo, hi);
}

TEST(ColourScale, FixedColoursOfTheTwoAppearances)
{
    CColourScale client;
    client.ApplyFixedColours("ApparenceClient");
    EXPECT_EQ(client.minimumColour, Rgb(255, 255, 128));
    EXPECT_EQ(client.maximumColour, Rgb(183, 0, 91));
    EXPECT_EQ(client.neutralColour, Rgb(238, 226, 245));
    EXPECT_EQ(client.negativeNearColour, Rgb(238, 226, 245));
    CColourScale sale;
    sale.ApplyFixedColours("ApparenceVente");
    EXPECT_EQ(sale.neutralColour, Rgb(242, 236, 251));
    EXPECT_EQ(sale.maximumColour, Rgb(19, 149, 29));
    CColourScale other;
    other.ApplyFixedColours("apparenceclient"); // case counts
    EXPECT_EQ(other.minimumColour, CColourScale().minimumColour);
}

class ColourScaleRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_shared<tvsettings::MemorySettingsStore>();
        CRegistrySettings::SetDefaultStore(store);
    }
    void TearDown() override { CRegistrySettings::SetDefaultStore(std::make_shared<tvsettings::MemorySettingsStore>()); }
    std::string Stored(const char* name)
    {
        auto v = store->GetValue(tvsettings::Root::CurrentUser, "SOFTWARE\\Dravelin\\Trevolunde\\Settings\\OptionStat", name);
        return v ? v->text : "<missing>";
    }
    std::shared_ptr<tvsettings::MemorySettingsStore> store;
};

TEST_F(ColourScaleRegistry, DefaultsRoundTripUnderAnotherName)
{
    // A locale with a decimal comma must not change the stored form.
    const char* old = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    CColourScale s;
    s.Save("Essai");
    EXPECT_EQ(Stored("Essai"), "1.00;00C8FFF0;1;100.00;00008064;1;1;0;00FFFFFF;003232FF;00C8C8FF;");
    CColourScale back;
    back.minimum = 5;
    back.neutralColour = 1;
    back.Load("Essai");
    EXPECT_EQ(back.Format(), s.Format());
    if (old)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(ColourScaleRegistry, NamedAppearanceTakesOnlyRangeAndFlags)
{
    CColourScale s;
    s.minimum = 2.5f;
    s.automaticMinimum = 0;
    s.stepExponent = 3;
    s.minimumColour = 0x00123456;
    s.Save("ApparenceVente");
    CColourScale back;
    back.Load("ApparenceVente");
    EXPECT_FLOAT_EQ(back.minimum, 2.5f);
    EXPECT_EQ(back.automaticMinimum, 0);
    EXPECT_EQ(back.stepExponent, 3);
    EXPECT_EQ(back.minimumColour, Rgb(251, 250, 221));
}

TEST_F(ColourScaleRegistry, MissingAndDamagedValues)
{
    CColourScale s;
    s.Load("ApparenceClient");
    // Created empty, defaults kept (with the name's colours).
    EXPECT_EQ(Stored("ApparenceClient"), "");
    EXPECT_FLOAT_EQ(s.maximum, 100);
    EXPECT_EQ(s.roundToClasses, 1);
    // Fields that are not numbers read 0, missing fields too.
    CColourScale d;
    d.Parse("abc;zz;1;42.5");
    EXPECT_FLOAT_EQ(d.minimum, 0);
    EXPECT_EQ(d.minimumColour, 0u);
    EXPECT_EQ(d.automaticMinimum, 1);
    EXPECT_FLOAT_EQ(d.maximum, 42.5f);
    EXPECT_EQ(d.roundToClasses, 0);
    EXPECT_EQ(d.negativeNearColour, 0u);
}

} // namespace
