#pragma once
// Where the arms of the target cross go: four arms of one length around the
// found place, each pushed outwards past the names written there, so that
// the cross points at the place's name instead of running through it.
// Window pixels, no GL.
#include <array>
#include <vector>

#include "mapengine/labels/LabelGrid.h"

struct CrossArm {
    float dx = 0, dy = 0;      // unit direction from the centre
    float from = 0, to = 0;    // distances from the centre along it
    bool drawn = false;
};

// The arms +x, -x, +y, -y around (cx, cy): each `length` long, starting no
// nearer than `inner`, and clear of every name box (by a small gap) within
// a reach of a few names; an arm with no room in that reach is left out. If
// every arm would be, the arms only clear the names over the centre itself.
std::array<CrossArm, 4> TargetCrossArms(float cx, float cy, float inner, float length,
                                        const std::vector<LabelBox>& names);

// Whether an arm's stroke (3 pixels wide) crosses a box.
bool ArmCrossesBox(float cx, float cy, const CrossArm& arm, const LabelBox& box);
