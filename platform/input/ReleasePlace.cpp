#include "platform/input/ReleasePlace.h"

#include <cstdlib>

namespace {

bool MovesNoAxis(const MotionRecord& r) { return r.x == 0 && r.y == 0; }

// An axis's place just after record `i`: the place kept by the next record
// that moved that axis (the events between left it where it was).
std::optional<int> AxisAfter(std::span<const MotionRecord> history, std::size_t i, int MotionRecord::*axis)
{
    for (std::size_t j = i + 1; j < history.size(); ++j)
        if (history[j].*axis != 0)
            return history[j].*axis;
    return std::nullopt;
}

std::optional<MotionRecord> PlaceAfter(std::span<const MotionRecord> history, std::size_t i)
{
    const std::optional<int> x = AxisAfter(history, i, &MotionRecord::x);
    const std::optional<int> y = AxisAfter(history, i, &MotionRecord::y);
    if (!x || !y)
        return std::nullopt;
    return MotionRecord {history[i].time, *x, *y};
}

} // namespace

std::optional<MotionRecord> PlaceOfRelease(std::span<const MotionRecord> history, uint32_t pressTime, int pressX,
                                           int pressY, uint32_t releaseTime, int slack)
{
    // The press: a button record at the press's time followed by the press's
    // place.
    std::size_t press = history.size();
    for (std::size_t i = 0; i < history.size() && press == history.size(); ++i) {
        if (history[i].time != pressTime || !MovesNoAxis(history[i]))
            continue;
        const std::optional<MotionRecord> at = PlaceAfter(history, i);
        if (at && std::abs(at->x - pressX) <= slack && std::abs(at->y - pressY) <= slack)
            press = i;
    }
    // The release: the next button record, at the release's time.
    for (std::size_t i = press + 1; i < history.size(); ++i)
        if (MovesNoAxis(history[i]))
            return history[i].time == releaseTime ? PlaceAfter(history, i) : std::nullopt;
    return std::nullopt;
}
