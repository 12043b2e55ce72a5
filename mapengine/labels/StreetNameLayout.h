#pragma once
// Where the characters of a street name go along its road: the name is read
// from left to right, centred on a winding road or set near the start of a
// U-shaped one, and written segment by segment, each run of characters
// along its segment's direction.
#include <array>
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
    bool onePlace = false; // a U-shaped road: the name starts near its start
    bool folds = false;    // refused: the road turns too sharply under the name
};

// Lays out text along the polyline x, y (n vertices, map units) with
// pixelsPerUnit; textWidth is the text's width and advance gives one
// character's advance, in pixels. The text's middle lies at the fraction
// `middle` of the road (0.5: centred), kept on the road; a U-shaped road's
// name starts near its start whatever the fraction. False when the road is
// too short for the name or too winding and short, or (folds set) when it
// turns under the name by more than 60 degrees at once or 90 in all, or
// heads back west: its characters would be written over one another, or
// upside down.
bool LayoutStreetName(const float* x, const float* y, int n, const float pixelsPerUnit[2], float chainPixels,
                      const char* text, float textWidth, const std::function<float(unsigned char)>& advance,
                      StreetNameLayout& out, float middle = 0.5f);

// The window boxes of a layout's characters written glyphSize pixels high,
// their cells offsetAcross pixels to the left of the road (-glyphSize / 2:
// centred on it): each glyph cell's bounding box, blanks left out.
// originX, originY: the layout's origin in window pixels.
std::vector<std::array<float, 4>> StreetNameBoxes(const StreetNameLayout& layout, float originX, float originY,
                                                  float glyphSize, float offsetAcross,
                                                  const std::function<float(unsigned char)>& advance);

// How far to the left of its road (the text's direction) a street name's
// glyph cells start: centred on a road drawn wide enough to hold the text,
// else clear of it beside it, so that no line runs through the letters.
float StreetNameAcross(float roadPixels, float glyphSize);
