#include "mapengine/stats/ColourScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::vector<float> Values(const std::vector<LegendLabel>& labels)
{
    std::vector<float> out;
    for (const LegendLabel& l : labels)
        out.push_back(l.value);
    return out;
}

TEST(ColourLegend, LabelsOfRoundedRanges)
{
    CColourScale s;
    // 3..47: step 5 on 0..50, ten classes.
    auto labels = BuildLegendLabels(s, 3, 47);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_FLOAT_EQ(labels[0].value, 0);
    EXPECT_FLOAT_EQ(labels[0].y, -230);
    EXPECT_FLOAT_EQ(labels[9].value, 45);
    EXPECT_FLOAT_EQ(labels[1].y, -230 + 21);
    // 0..1000 in steps of 25 would be 41 labels: four steps per label.
    labels = BuildLegendLabels(s, 0, 1000);
    EXPECT_EQ(Values(labels).front(), 0);
    EXPECT_FLOAT_EQ(labels[1].value, 100);
    EXPECT_LE(labels.size(), 21u);
    // Across zero: 0 upwards, then the negatives downwards.
    labels = BuildLegendLabels(s, -30, 170);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_FLOAT_EQ(labels[0].value, 0);
    const float y0 = 50.f * 210 / 225 - 230;
    EXPECT_FLOAT_EQ(labels[0].y, y0);
    EXPECT_FLOAT_EQ(labels.back().value, -25);
    EXPECT_LT(labels.back().y, y0);
    // Wholly negative: from the top down.
    labels = BuildLegendLabels(s, -47, -3);
    EXPECT_FLOAT_EQ(labels[0].value, 0);
    EXPECT_FLOAT_EQ(labels[0].y, -20);
    EXPECT_FLOAT_EQ(labels.back().value, -45);
}

TEST(ColourLegend, UnroundedAndDegenerateRangesEnd)
{
    CColourScale s;
    s.roundToClasses = 0;
    auto labels = BuildLegendLabels(s, 0, 100);
    EXPECT_EQ(Values(labels), (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_FLOAT_EQ(labels[2].y, -125);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (uint8_t round : {0, 1}) {
        s.roundToClasses = round;
        // All areas sharing one value: one label in the middle.
        labels = BuildLegendLabels(s, 7, 7);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_FLOAT_EQ(labels[0].value, 7);
        EXPECT_FLOAT_EQ(labels[0].y, -125);
        // Ranges whose steps the float values cannot tell apart, and no range
        // at all: the loop ends with a bounded number of labels.
        for (auto [lo, hi] : {std::pair{1e9f, 1e9f + 64}, {nan, nan}, {0.f, inf}, {-1e30f, 1e30f}, {1e-38f, 2e-38f}})
            EXPECT_LE(BuildLegendLabels(s, lo, hi).size(), 130u) << lo << ".." << hi;
    }
    // A fixed tiny step on a wide range.
    s.roundToClasses = 1;
    s.stepExponent = -20;
    EXPECT_LE(BuildLegendLabels(s, 0, 1e6f).size(), 130u);
}

TEST(ColourLegend, ValueTexts)
{
    struct Case {
        float v;
        bool whole;
        const char* text;
    } cases[] = {
        {12345678, false, "12.3 M"}, {20000000, false, "20 M"}, {500, false, "500"}, {-500, false, "-500"},
        {5, true, "5 "},             {5.5f, true, ""},          {5.5f, false, "5.5 "}, {25000, false, "25 K"},
        {3.2e10f, false, "32 Md"}, {2.5e10f, false, "25.0 Md"}, // this float is not 25e9   {-20000, false, "-20 K"},  {-5, true, "-5 "},    {1500, true, "1500 "},
        {0, true, "0 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLegendValue(c.v, c.whole), c.text) << c.v;
}

} // namespace
