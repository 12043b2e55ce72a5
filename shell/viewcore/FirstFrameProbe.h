#pragma once
// Start-up measurement for the benchmarks: when TV_FIRST_FRAME_PROBE is set,
// the first frame the map view presents writes "first-frame <ns>" (the
// monotonic clock, comparable across processes) on the standard output and
// ends the process at once. Without the variable it does nothing.
#include <cstdint>
#include <string>

namespace firstframe {

constexpr const char* kVariable = "TV_FIRST_FRAME_PROBE";

// The line written for a frame presented at `nanoseconds`.
std::string ProbeLine(std::int64_t nanoseconds);

// The monotonic time written by ProbeLine, or -1 when `line` is not one.
std::int64_t ParseProbeLine(const std::string& line);

// Called after each presented frame; acts once, only with the variable set.
void FramePresented();

} // namespace firstframe
