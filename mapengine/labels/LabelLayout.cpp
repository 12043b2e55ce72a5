/*
 * Stateless geometry for label candidates: splitting a name over two lines, testing a label
 * against an area's size, placing boxes around an anchor, and finding the text origins inside a
 * two-line box.
 */
#include "mapengine/labels/LabelLayout.h"

#include <algorithm>
#include <cstring>

bool SplitLabel(const char* text, std::string& first, std::string& second)
{
    first.clear();
    second.clear();
    if (!text)
        return false;
    if (const char* mark = std::strstr(text, "\\n")) {
        first.assign(text, mark);
        // The second line starts at the marker, and each marker in it becomes two blanks. With the
        // two-character marker between Saint and Denis, first is Saint and second is two blanks
        // followed by Denis.
        second = mark;
        for (size_t at = second.find("\\n"); at != std::string::npos; at = second.find("\\n", at + 2))
            second.replace(at, 2, "  ");
        return true;
    }
    const int length = static_cast<int>(std::strlen(text));
    if (length < 13)
        return false;
    const int middle = length / 2;
    int split = -1;
    // Searches outward from the middle, right side before left, for up to a quarter of the length.
    // For the 14 characters of Rue de la Paix the middle is 7; at j = 1 the blank at 6 splits it
    // into Rue de and a second line that keeps the leading blank.
    for (int j = 0; j < length / 4 && split < 0; ++j) {
        for (int at : {middle + j, middle - j}) {
            if (text[at] == ' ') {
                split = at;
                break;
            }
            if (text[at] == '-') {
                split = at + 1; // the hyphen ends the first line
                break;
            }
        }
    }
    if (split < 0)
        return false;
    first.assign(text, static_cast<size_t>(split));
    second.assign(text + split);
    return true;
}

int TwoLineHeight(int firstHeight, int secondHeight)
{
    // The second line counts 1.4 times, truncated: heights 20 and 20 give 48.
    return firstHeight + static_cast<int>(1.4 * secondHeight);
}

bool PlaceLabelFits(float W, float H, float w, float h, float overflowMax, float overflowMin)
{
    if (w == 0)
        return true;
    if (overflowMax != 0) {
        if (w < 25 || h < 25)
            return false;
        // The label must not be too large for the area: with overflowMax 2, a 100-pixel-wide label
        // needs an area at least 50 wide. Areas under 25 pixels in either direction are refused.
        if (W / overflowMax > w || H / overflowMax > h)
            return false;
    }
    // The area must also not be too large for the label: with overflowMin 0.5, the same label
    // allows an area at most 200 wide.
    if (overflowMin != 0 && w > W / overflowMin)
        return false;
    return true;
}

void PlaceLabelBox(float X, float Y, int W, int H, bool raise, float box[4], int& halfHeight)
{
    const int hw = W / 2;
    const int hh = H / 2;
    box[0] = X - hw;
    box[2] = X + hw;
    // The halves are integers, so H = 21 gives hh = 10 and a box from Y - 4.3 to Y + 15.7, which
    // is 20 high.
    box[1] = Y - 0.43f * hh;
    box[3] = Y + 1.57f * hh;
    if (raise) {
        box[1] += hh;
        box[3] += hh;
    }
    halfHeight = hh;
}

void CentredLabelBox(float X, float Y, int W, int H, float box[4])
{
    const int hw = W / 2;
    const int hh = H / 2;
    box[0] = X - hw;
    box[2] = X + hw;
    box[1] = Y - hh;
    box[3] = Y + hh;
}

void TwoLineOrigins(const float box[4], int firstWidth, int secondWidth, float first[2], float second[2])
{
    const float wider = float(std::max(firstWidth, secondWidth)), narrower = float(std::min(firstWidth, secondWidth));
    // The narrower line is inset by half the box width it leaves unused: widths 100 and 60 in a
    // 100-wide box give an inset of 20. With equal widths both lines start at the left edge.
    const float inset = wider > 0 ? (1 - narrower / wider) * (box[2] - box[0]) / 2 : 0;
    first[0] = box[0] + (firstWidth >= secondWidth ? 0 : inset);
    first[1] = box[1] + (box[3] - box[1]) / 2;
    second[0] = box[0] + (secondWidth > firstWidth ? 0 : inset);
    second[1] = box[1];
}
