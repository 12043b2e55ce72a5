#include "shell/appcore/MessagePump.h"

#include <gtest/gtest.h>

#include <deque>

using namespace winmsg;

namespace {

// A queue with a clock that the test drives: each poll costs pollCost ticks.
class FakeQueue : public IMessageQueue {
public:
    explicit FakeQueue(uint32_t start = 1000) : now(start) {}

    bool DispatchOne(unsigned categories) override
    {
        ++polls;
        now += pollCost;
        seenCategories = categories;
        if (messages.empty())
            return false;
        messages.pop_front();
        ++dispatched;
        now += dispatchCost;
        return true;
    }
    uint32_t TickCount() override { return now; }
    void WaitBriefly() override { ++waits; }

    std::deque<int> messages;
    uint32_t now;
    uint32_t pollCost = 0;
    uint32_t dispatchCost = 0;
    int polls = 0, dispatched = 0, waits = 0;
    unsigned seenCategories = 0;
};

} // namespace

TEST(MessagePump, ZeroTimeEmptiesTheQueueAndReturns)
{
    FakeQueue q;
    q.messages = {1, 2, 3};
    PumpMessages(q, 0, 0, 0);
    EXPECT_EQ(q.dispatched, 3);
    EXPECT_EQ(q.polls, 4); // the last poll finds the queue empty
    EXPECT_EQ(q.waits, 0);

    FakeQueue empty;
    PumpMessages(empty, 0, 0, 0);
    EXPECT_EQ(empty.polls, 1);
}

// A click is several events, each costing some time: all of them are
// dispatched at once, not one at each pump of a long operation. A queue that
// never empties is left after a bounded time.
TEST(MessagePump, ZeroTimeEmptiesAQueueOfSlowEventsWithinABound)
{
    FakeQueue q;
    q.messages = {1, 2, 3, 4};
    q.dispatchCost = 2;
    PumpMessages(q, 0, 0, 0);
    EXPECT_EQ(q.dispatched, 4);

    FakeQueue endless;
    endless.messages = std::deque<int>(1000, 0);
    endless.dispatchCost = 1;
    PumpMessages(endless, 0, 0, 0);
    EXPECT_EQ(endless.dispatched, static_cast<int>(kDrainMilliseconds) + 1);
}

// Events of one kind are taken in one pass: the others stay queued, and are
// not polled again and again.
TEST(MessagePump, ZeroTimeOverOneKindIsOnePass)
{
    FakeQueue q;
    q.messages = {1, 2, 3};
    PumpMessages(q, 0, WM_KEYFIRST, WM_KEYLAST);
    EXPECT_EQ(q.polls, 1);
    EXPECT_EQ(q.seenCategories, static_cast<unsigned>(kMessagesUserInput));
}

TEST(MessagePump, PositiveTimePollsAnEmptyQueueUntilItHasPassed)
{
    FakeQueue q;
    q.pollCost = 1;
    PumpMessages(q, 50, 0, 0);
    EXPECT_EQ(q.now - 1000, 51u); // returns once more than 50 ms have passed
    EXPECT_EQ(q.waits, 50);

    FakeQueue busy;
    busy.messages = std::deque<int>(100, 0);
    busy.dispatchCost = 10;
    PumpMessages(busy, 50, 0, 0);
    EXPECT_EQ(busy.dispatched, 6); // stops dispatching when the time is over
}

TEST(MessagePump, ElapsedTimeSurvivesTheTickCountWrapping)
{
    FakeQueue q(0xFFFFFFF0u);
    q.pollCost = 1;
    PumpMessages(q, 50, 0, 0);
    EXPECT_EQ(uint32_t(q.now - 0xFFFFFFF0u), 51u);
}

TEST(MessagePump, RangesMapToEventKinds)
{
    struct Case {
        uint32_t first, last;
        unsigned categories;
    } cases[] = {
        {0, 0, kMessagesAll},
        {WM_KEYDOWN, WM_KEYDOWN, kMessagesUserInput},
        {WM_KEYFIRST, WM_KEYLAST, kMessagesUserInput},
        {WM_MOUSEFIRST, WM_MOUSELAST, kMessagesUserInput},
        {WM_PAINT, WM_PAINT, kMessagesUi},
        {WM_TIMER, WM_TIMER, kMessagesTimer},
        {WM_KEYFIRST, WM_TIMER, kMessagesAll}, // holds WM_COMMAND and others
        {WM_KEYLAST, WM_KEYLAST + 1, kMessagesAll},
        {0x0400, 0x0400, kMessagesAll},     // a private message
        {WM_KEYUP, WM_KEYDOWN, kMessagesAll}, // an inverted range filters nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageRangeCategories(c.first, c.last), c.categories) << std::hex << c.first << "-" << c.last;

    FakeQueue q;
    PumpMessages(q, 0, WM_KEYDOWN, WM_KEYDOWN);
    EXPECT_EQ(q.seenCategories, unsigned(kMessagesUserInput));
}
