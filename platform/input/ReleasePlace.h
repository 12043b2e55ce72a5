#pragma once
// Where the pointer was when a drag's button came up, read from the pointer's
// motion history as the X server keeps it, for a release the server handed
// over late, at the place the pointer had gone to since (a window manager
// holding the pointer from the press until it has raised the window: the
// time of a held event stays true, its place does not).
//
// The X server's common input code (Xorg's as Xvfb's) writes a record for
// each pointer event as it comes in, whatever holds its delivery: the
// event's time with the place the pointer had just BEFORE the event, each
// axis the event did not move left at 0; a button event moves no axis and
// leaves 0, 0. The record after a button's holds where the pointer was when
// the button changed, whatever the millisecond of either. This reading is
// checked on the press, which a held press keeps: a history that does not
// show the press where it was is not read at all.
#include <cstdint>
#include <optional>
#include <span>

// One record of the server's history: time in milliseconds (the server's
// clock, the one of its events), place on the screen in device pixels.
struct MotionRecord {
    uint32_t time = 0;
    int x = 0, y = 0;
};

// The place on the screen where the button came up, given the history from
// the press's time on (oldest first), the press's time and place on the
// screen, the release's time, and how many pixels a place may differ from
// the press's (a window's scale: its event positions are device pixels
// divided by it). Nothing when the history does not show the press at its
// place, the next button record is not at the release's time (another
// button, a wheel, or records lost), or the pointer's place after the
// release is not kept.
std::optional<MotionRecord> PlaceOfRelease(std::span<const MotionRecord> history, uint32_t pressTime, int pressX,
                                           int pressY, uint32_t releaseTime, int slack = 0);
