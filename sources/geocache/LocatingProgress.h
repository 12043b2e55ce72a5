#pragma once
// What a locating pass shows of itself while it runs. Its window is given
// the entry reached and the seven counters, and the window's messages are
// dispatched, at most every 100 ms and once more when the pass ends: painting
// the counters costs far more than locating an entry from the cache, and a
// window given every entry made the pass a hundred times slower than its
// work. A tenth of a second keeps the counters moving and answers a click on
// "Annuler" or "Abréger" (or Esc) without a wait the user can feel.
#include <chrono>
#include <functional>

#include "sources/geocache/LocatingUi.h"

class CLocatingProgress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kShowInterval{100};

    // total: the entries of the pass. now: the clock (tests give their own).
    CLocatingProgress(ILocatingUi& ui, int total, std::function<Clock::time_point()> now = Clock::now);

    // Entry index (0-based) has been counted into counts. The first entry is
    // shown at once, later ones when kShowInterval has passed since the last
    // show; every show dispatches the messages waiting.
    void Counted(int index, const int (&counts)[kPrecisionLevelCount]);
    // The pass is over, whether it ran to its end or was cancelled: the last
    // entry counted and the final counters are shown, unless they are already.
    void Finish(const int (&counts)[kPrecisionLevelCount]);

private:
    void Show(int index, const int (&counts)[kPrecisionLevelCount]);

    ILocatingUi& m_ui;
    int m_total;
    std::function<Clock::time_point()> m_now;
    Clock::time_point m_lastShow;
    int m_lastCounted = -1;
    int m_lastShown = -1;
};
