#include "sources/geocache/LocatingProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = CLocatingProgress::Clock;
using std::chrono::milliseconds;

// What the window was given, on a clock the test moves.
class ShownUi : public ILocatingUi {
public:
    void SetProgress(int index, int total) override
    {
        shown.push_back(index);
        lastTotal = total;
    }
    void SetCounts(const int (&counts)[kPrecisionLevelCount]) override { lastFirstCount = counts[0]; }
    void PumpMessages(int milliseconds) override { pumpLengths.push_back(milliseconds); }

    Clock::time_point now{};
    std::vector<int> shown;
    std::vector<int> pumpLengths;
    int lastTotal = -1, lastFirstCount = -1;
};

struct Case {
    const char* name;
    std::vector<int> countedAtMs; // entry i counted at that time from the start
    std::vector<int> shown; // entries given to the window, the end's included
};

const Case kCases[] = {
    {"no entry shows nothing", {}, {}},
    {"a single entry is shown once", {0}, {0}},
    {"a quick pass shows its first and last entries", {0, 10, 20, 30}, {0, 3}},
    {"an entry is shown once 100 ms have passed", {0, 50, 99, 100, 150, 210}, {0, 3, 5}},
    {"a slow pass shows every entry", {0, 100, 250, 400}, {0, 1, 2, 3}},
};

TEST(LocatingProgress, ShowsAtMostEveryTenthOfASecondAndAlwaysTheEnd)
{
    for (const Case& c : kCases) {
        ShownUi ui;
        const Clock::time_point start = ui.now;
        const int total = static_cast<int>(c.countedAtMs.size());
        CLocatingProgress progress(ui, total, [&ui] { return ui.now; });
        int counts[kPrecisionLevelCount] = {};
        for (int i = 0; i < total; ++i) {
            ui.now = start + milliseconds(c.countedAtMs[static_cast<std::size_t>(i)]);
            counts[0] = i + 1;
            progress.Counted(i, counts);
        }
        progress.Finish(counts);

        EXPECT_EQ(ui.shown, c.shown) << c.name;
        // Every show dispatches what waits, and only that.
        EXPECT_EQ(ui.pumpLengths, std::vector<int>(c.shown.size(), 0)) << c.name;
        if (!c.shown.empty()) {
            EXPECT_EQ(ui.lastTotal, total) << c.name;
            EXPECT_EQ(ui.lastFirstCount, total) << c.name << ": the final counters";
        }
    }
}

// A pass stopped early ("Annuler") shows the last entry it counted with the
// counters it reached.
TEST(LocatingProgress, StoppedPassShowsWhereItStopped)
{
    ShownUi ui;
    CLocatingProgress progress(ui, 1000, [&ui] { return ui.now; });
    int counts[kPrecisionLevelCount] = {};
    for (int i = 0; i < 40; ++i) {
        counts[6] = counts[0] = i + 1;
        progress.Counted(i, counts);
    }
    progress.Finish(counts);
    EXPECT_EQ(ui.shown, (std::vector<int>{0, 39}));
    EXPECT_EQ(ui.lastTotal, 1000);
    EXPECT_EQ(ui.lastFirstCount, 40);
}

} // namespace
