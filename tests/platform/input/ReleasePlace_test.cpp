// Where a drag's button came up, read from motion histories as the X server
// keeps them: each record the time of an event with the place the pointer
// had just before it, an axis the event did not move at 0, a button's record
// at 0, 0. The first case is a history Xvfb gave for a drag of 8 ms steps
// whose release openbox held while the hand flicked on.
#include "platform/input/ReleasePlace.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<MotionRecord> history;
    uint32_t pressTime;
    int pressX, pressY;
    uint32_t releaseTime;
    int slack;
    std::optional<MotionRecord> expected; // time: the release's
};

// Pressed at 600,500 at 100 ms, moved left to 520,500 in four steps, released
// at 150 ms, then flicked up to the right.
const std::vector<MotionRecord> kHeldFlick = {
    {100, 0, 0},     {110, 600, 500}, {120, 580, 500},  {130, 560, 500}, {140, 540, 500},
    {150, 0, 0},     {160, 520, 500}, {170, 1000, 300}, {180, 1300, 200},
};

std::vector<MotionRecord> AtTime(std::vector<MotionRecord> records, uint32_t time)
{
    for (MotionRecord& r : records)
        r.time = time;
    return records;
}

TEST(ReleasePlace, ThePlaceOfTheReleaseOrNothingWhenTheHistoryDoesNotShowIt)
{
    const Case cases[] = {
        {"held flick, steps 8 ms apart", kHeldFlick, 100, 600, 500, 150, 0, MotionRecord {150, 520, 500}},
        {"whole gesture within one millisecond", AtTime(kHeldFlick, 100), 100, 600, 500, 100, 0,
         MotionRecord {100, 520, 500}},
        {"flick in the release's millisecond",
         {{100, 0, 0}, {110, 600, 500}, {150, 0, 0}, {150, 580, 500}, {150, 1000, 300}},
         100, 600, 500, 150, 0, MotionRecord {150, 580, 500}},
        {"moves along one axis at a time after the release (a mouse)",
         {{100, 0, 0}, {110, 600, 500}, {150, 0, 0}, {160, 530, 0}, {170, 0, 490}, {180, 545, 470}},
         100, 600, 500, 150, 0, MotionRecord {150, 530, 490}},
        {"pressed and released without a move, then flicked",
         {{100, 0, 0}, {150, 0, 0}, {160, 600, 500}, {170, 1000, 300}}, 100, 600, 500, 150, 0,
         MotionRecord {150, 600, 500}},
        {"press one device pixel off at a scale of 2", kHeldFlick, 100, 601, 501, 150, 1,
         MotionRecord {150, 520, 500}},
        {"press one device pixel off at a scale of 1", kHeldFlick, 100, 601, 501, 150, 0, std::nullopt},
        {"pointer still since the release",
         {{100, 0, 0}, {110, 600, 500}, {120, 580, 500}, {150, 0, 0}}, 100, 600, 500, 150, 0, std::nullopt},
        {"release moved along one axis only since",
         {{100, 0, 0}, {110, 600, 500}, {150, 0, 0}, {160, 530, 0}}, 100, 600, 500, 150, 0, std::nullopt},
        {"press no longer in the history",
         {{120, 580, 500}, {130, 560, 500}, {140, 540, 500}, {150, 0, 0}, {160, 520, 500}}, 100, 600, 500, 150,
         0, std::nullopt},
        {"press elsewhere than the history shows", kHeldFlick, 100, 640, 500, 150, 0, std::nullopt},
        {"history of places after each event",
         {{100, 600, 500}, {110, 580, 500}, {120, 560, 500}, {150, 560, 500}, {160, 1000, 300}}, 100, 600, 500,
         150, 0, std::nullopt},
        {"a wheel turned between press and release",
         {{100, 0, 0}, {110, 600, 500}, {120, 0, 0}, {130, 580, 500}, {150, 0, 0}, {160, 560, 500}}, 100, 600,
         500, 150, 0, std::nullopt},
        {"release at another time than its button record", kHeldFlick, 100, 600, 500, 151, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MotionRecord> got =
            PlaceOfRelease(c.history, c.pressTime, c.pressX, c.pressY, c.releaseTime, c.slack);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->time, c.expected->time) << c.name;
            EXPECT_EQ(got->x, c.expected->x) << c.name;
            EXPECT_EQ(got->y, c.expected->y) << c.name;
        }
    }
}

} // namespace
