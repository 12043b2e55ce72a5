/*
 * Arithmetic that turns the map view's commands into pixel pans, scales and numbers. No function
 * keeps state except the scroll position passed in by reference.
 */
#include "shell/viewcore/ViewCommands.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPanPixels = 100;
constexpr int kFirstPanCommand = 32792;
constexpr int kThumbRest = 50;

} // namespace

bool PanOfCommand(int commandId, int& dx, int& dy)
{
    static const int kPans[8][2] = {{1, 0},  {-1, 0}, {0, 1},   {0, -1},
                                    {-1, 1}, {1, 1},  {-1, -1}, {1, -1}};
    // Eight consecutive command ids map in order onto kPans: i = 2 pans (0, 100), downward.
    const int i = commandId - kFirstPanCommand;
    if (i < 0 || i >= 8)
        return false;
    dx = kPans[i][0] * kPanPixels;
    dy = kPans[i][1] * kPanPixels;
    return true;
}

int ScrollOffset(ScrollCode code, int size, int& position, int trackPosition)
{
    // A line is a twentieth of the view and a page is eighteen lines: size 400 gives 20 and 360
    // pixels.
    const int line = size / 20;
    switch (code) {
    case ScrollCode::LineBack: return -line;
    case ScrollCode::LineForward: return line;
    case ScrollCode::PageBack: return -18 * line;
    case ScrollCode::PageForward: return 18 * line;
    case ScrollCode::ThumbTrack: {
        // The bar moves in integer hundredths of the size: size 400, position 50 and track 60 give
        // 10 * 4 = 40 pixels.
        const int offset = (trackPosition - position) * (size / 100);
        position = trackPosition;
        return offset;
    }
    case ScrollCode::ThumbRelease:
        // The thumb returns to the middle, so the next drag is measured from 50 again.
        position = kThumbRest;
        return 0;
    case ScrollCode::Other: break;
    }
    return 0;
}

float WidthOfScaleText(const std::string& text)
{
    size_t i = 0;
    std::string number;
    bool point = false;
    // Only the leading digits and the first mark count: "12.5.3" reads 12.5, and a leading space
    // gives 0.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true; // the list shows a French decimal comma
            number += '.';
        } else {
            break;
        }
    }
    if (number.empty() || number == ".")
        return 0;
    // Digits and one mark only: the same reading whatever the user's locale.
    float value = 0, fraction = 0.1f;
    bool afterPoint = false;
    for (char c : number) {
        if (c == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            value += (c - '0') * fraction;
            fraction /= 10;
        } else {
            value = value * 10 + (c - '0');
        }
    }
    if (text.find("Km") != std::string::npos)
        value *= 1000;
    return value;
}

float ScaleForBand(float scale, int bandWidth, int viewportExtent)
{
    if (bandWidth == 0 || viewportExtent == 0)
        return scale;
    return scale * std::abs(bandWidth) / viewportExtent;
}

float ScaleForRadius(float scale, float radius, int x0, int y0, int x1, int y1)
{
    // Roughly a quarter of width plus height: bounds 0, 0, 799, 599 give 1400 / 4 = 350, and
    // radius 700 then gives 700 / 350 * 1.5 = 3.
    const int c = (std::abs(x1 - x0) + std::abs(y1 - y0) + 2) / 4;
    if (radius == 0 || c == 0)
        return scale;
    return radius / c * 1.5f;
}

long RouteStepHouseNumber(long a, long b, double f)
{
    if (a == b || b == 0)
        return a;
    if (a == 0)
        return b;
    // Linear between the bounds, truncated, then moved by one to a's parity: a 2, b 20 and f 0.5
    // give 11, then 10.
    long k = static_cast<long>((b - a) * f + a);
    if (a % 2 != 0 && k % 2 == 0)
        ++k;
    else if (a % 2 == 0 && k % 2 != 0)
        --k;
    return k;
}
