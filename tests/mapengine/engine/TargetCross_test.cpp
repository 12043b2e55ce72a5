// The arms of the target cross around a found place and the names written
// there: each arm keeps its length and starts past the names in its way.
#include "mapengine/engine/TargetCross.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kCx = 400, kCy = 300;
constexpr float kInner = 17, kLength = 13; // the red cross: arms from 17 to 30 pixels

// A name box centred on (x, y) of the given size, in window pixels.
LabelBox Name(float x, float y, float width, float height)
{
    return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

TEST(TargetCross, ArmsClearTheNamesAroundThePlace)
{
    const struct {
        const char* what;
        std::vector<LabelBox> names;
        float from[4]; // +x, -x, +y, -y; -1: the arm is left out
    } cases[] = {
        {"no name: the cross as drawn on an empty map", {}, {kInner, kInner, kInner, kInner}},
        {"a name over the place (Marseille): the across arms start past its ends",
         {Name(kCx, kCy, 70, 14)},
         {35 + 2, 35 + 2, kInner, kInner}},
        {"a long name (Auvergne-Rh\xF4ne-Alpes) over the place",
         {Name(kCx, kCy, 180, 18)},
         {90 + 2, 90 + 2, kInner, kInner}},
        {"a name written above the place: the upward arm goes past it",
         {{kCx - 30, kCy + 12, kCx + 30, kCy + 26}},
         {kInner, kInner, 26 + 2, kInner}},
        {"a name beside the arm's line, clear of its stroke",
         {{kCx + 15, kCy + 5, kCx + 60, kCy + 19}},
         {kInner, kInner, kInner, kInner}},
        {"two names one after the other on the arm's way",
         {Name(kCx, kCy, 60, 14), {kCx + 34, kCy - 7, kCx + 70, kCy + 7}},
         {70 + 2, 30 + 2, kInner, kInner}},
        {"names up to the reach on one side: that arm is left out",
         {Name(kCx, kCy, 60, 14), {kCx + 31, kCy - 7, kCx + 250, kCy + 7}},
         {-1, 30 + 2, kInner, kInner}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arms = TargetCrossArms(kCx, kCy, kInner, kLength, c.names);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("arm " + std::to_string(i));
            EXPECT_EQ(arms[i].drawn, c.from[i] >= 0);
            if (c.from[i] < 0)
                continue;
            EXPECT_FLOAT_EQ(arms[i].from, c.from[i]);
            EXPECT_FLOAT_EQ(arms[i].to - arms[i].from, kLength) << "the arm keeps its length";
            for (const LabelBox& b : c.names)
                EXPECT_FALSE(ArmCrossesBox(kCx, kCy, arms[i], b));
        }
    }
}

TEST(TargetCross, CrowdedAllRoundTheArmsStillClearTheNameOverThePlace)
{
    // Names packed on every side far beyond the reach: the cross still shows,
    // clear of the place's own name at least.
    const LabelBox own = Name(kCx, kCy, 50, 14);
    std::vector<LabelBox> names{own};
    for (float d = 26; d < 600; d += 20)
        for (float sign : {1.0f, -1.0f}) {
            names.push_back(Name(kCx + sign * d, kCy, 18, 14));
            names.push_back(Name(kCx, kCy + sign * d, 18, 14));
        }
    const auto arms = TargetCrossArms(kCx, kCy, kInner, kLength, names);
    for (const CrossArm& arm : arms) {
        EXPECT_TRUE(arm.drawn);
        EXPECT_FALSE(ArmCrossesBox(kCx, kCy, arm, own));
    }
    EXPECT_FLOAT_EQ(arms[0].from, 25 + 2);
    EXPECT_FLOAT_EQ(arms[2].from, kInner);
}

TEST(TargetCross, AnArmCrossesABoxOnlyWithinItsStroke)
{
    CrossArm right;
    right.dx = 1, right.from = 17, right.to = 30, right.drawn = true;
    EXPECT_TRUE(ArmCrossesBox(kCx, kCy, right, {kCx + 20, kCy - 1, kCx + 25, kCy + 1}));
    EXPECT_FALSE(ArmCrossesBox(kCx, kCy, right, {kCx + 20, kCy + 2, kCx + 25, kCy + 9})) << "above its stroke";
    EXPECT_FALSE(ArmCrossesBox(kCx, kCy, right, {kCx + 31, kCy - 5, kCx + 40, kCy + 5})) << "past its end";
    EXPECT_FALSE(ArmCrossesBox(kCx, kCy, right, {kCx - 40, kCy - 5, kCx - 20, kCy + 5})) << "on the other side";
    right.drawn = false;
    EXPECT_FALSE(ArmCrossesBox(kCx, kCy, right, {kCx + 20, kCy - 1, kCx + 25, kCy + 1}));
}

} // namespace
