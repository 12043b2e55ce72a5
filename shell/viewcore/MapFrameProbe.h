#pragma once
// For the tests that drive the program as built from outside: when
// TV_MAP_FRAME_PROBE names a file, the map view appends a line there as its
// full frames come and go ("busy" once a frame is under way or wanted,
// "idle" once none is), and as it handles a hand's release ("release") and
// a wheel notch ("wheel"). A test then knows when the map shows the frame of
// what it sent, where the screen alone cannot tell a frame still drawn in
// parts from a map at rest. Without the variable nothing is written.
#include <string>

namespace mapframeprobe {

constexpr const char* kVariable = "TV_MAP_FRAME_PROBE";

// The frame state, written when it changes.
void FramesUnderWay(bool underWay);
// An input the view has handled.
void Handled(const char* what);

// What a test reads of the lines written: the releases and notches handled
// and whether a frame is under way after the last line.
struct Reading {
    int releases = 0;
    int wheels = 0;
    bool busy = false;
};
// The lines added to `reading` (as written above; others ignored).
void Read(const std::string& lines, Reading& reading);

} // namespace mapframeprobe
