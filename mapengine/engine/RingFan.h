#pragma once
// The ring a stencil fan counts, with the parts far outside the view taken
// out. A fan from a ring's first vertex counts, at every pixel, the parity
// of the times the ring winds around it. A run of vertices outside the view
// may be replaced by the chord from its first to its last vertex when the
// run and the chord keep out of the view and the loop they close does not
// wind around it: the triangles the fan loses or gains then cancel at every
// pixel of the view. A coastline seen from far along it thus stops sweeping
// the view with thousands of triangles.
#include <vector>

// The view rectangle (xmin, ymin, xmax, ymax, grown by a margin) and its
// centre. Fills x, y with the ring to fan (its first vertex kept first) and
// returns true when it left vertices out; false (outputs untouched) when it
// left none out or a coordinate is not finite.
bool RingForFan(int count, const float* x, const float* y, const double view[4], std::vector<float>& outX,
                std::vector<float>& outY);
