#pragma once
// Where the characters of a street name go along its road: the name is read
// from left to right, centred on a winding road or set near the start of a
// U-shaped one, and written segment by segment, each run of characters
// along its segment's direction.
#include <functional>
#include <string>
#include <vector>

// One run of characters written along one segment, in window pixels
// relative to the layout's origin.
struct StreetTextRun {
    float x, y;   // the segment's start point (or the start point of the text)
    float dx, dy; // unit direction of the segment
    float along;  // shift along the segment (the previous character's overrun)
    std::string text; // blanks doubled
};

struct StreetNameLayout {
    float originX = 0, originY = 0; // map units: the first vertex read
    std::vector<StreetTextRun> runs;
};

// Lays out text along the polyline x, y (n vertices, map units) with
// pixelsPerUnit; textWidth is the text's width and advance gives one
// character's advance, in pixels. False when the road is too short for the
// name or too winding and short.
bool LayoutStreetName(const float* x, const float* y, int n, const float pixelsPerUnit[2], float chainPixels,
                      const char* text, float textWidth, const std::function<float(unsigned char)>& advance,
                      StreetNameLayout& out);
