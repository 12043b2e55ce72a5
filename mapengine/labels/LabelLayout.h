#pragma once
// The geometry of label candidates, free of any drawing: splitting a name on
// two lines, the overflow tests of an area's label and the label boxes.
#include <string>

// A name on two lines: at an explicit "\n" (backslash, n), else near its
// middle at a blank or hyphen when it has 13 characters or more. False when
// the name stays on one line.
bool SplitLabel(const char* text, std::string& first, std::string& second);

// Height of a two-line label from the heights of its lines.
int TwoLineHeight(int firstHeight, int secondHeight);

// Whether a label of W x H pixels suits an area of w x h pixels with the
// style's overflow maximum and minimum (0 = no limit); a point (w = 0) always does.
bool PlaceLabelFits(float W, float H, float w, float h, float overflowMax, float overflowMin);

// The box of a place label of W x H pixels anchored at window (X, Y): the
// text's baseline lies a little above the anchor; raise lifts it by half a
// text height (points). halfHeight receives that half height.
void PlaceLabelBox(float X, float Y, int W, int H, bool raise, float box[4], int& halfHeight);

// The box of a road number or exit of W x H pixels centred on (X, Y).
void CentredLabelBox(float X, float Y, int W, int H, float box[4]);

// A road number's or exit's plate is its box grown this much about its centre.
constexpr float kPlateScale = 1.2f;

// Where the two lines of a place label are written in its box (the texts'
// origins): the wider line at the box's left edge, the narrower one inset to
// centre it on the wider; the first line at half the box's height, the
// second at its bottom.
void TwoLineOrigins(const float box[4], int firstWidth, int secondWidth, float first[2], float second[2]);
