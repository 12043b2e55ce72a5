/*
 * Draws the route panel's pictures in code on a fresh sketch of the requested size, finished by
 * Done into a pixmap. DrawManoeuvre sends each manoeuvre code to a drawing routine, and codes it
 * does not recognise draw as straight on. DrawRoutePicture first handles the fixed ids (flag, pin,
 * sheet, sliders, button glyphs); any other id is searched in the icon table and drawn as the
 * manoeuvre code found there. Coordinates are fractions of the picture's side, with y growing
 * downward, so paths that start near y 0.9 enter from the bottom.
 */
#include "routing/panel/RoutePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "routing/core/RouteResult.h"
#include "shell/controls/core/PictureSketch.h"

namespace routepictures {
namespace {

using tvc::Rgb;

// Icon resources by manoeuvre code 0 ... 61.
constexpr std::array<unsigned, kInstructionPictureCount> kIconIds = {
    243, 243, 253, 254, 255, 256, 257, 258, 259, 260, 244, 246, 247, 245, 248, 250, 251, 252, 301, 274, 300,
    299, 298, 297, 296, 287, 295, 285, 286, 289, 288, 290, 291, 292, 293, 294, 284, 273, 272, 271, 270, 269,
    268, 267, 283, 276, 275, 277, 278, 279, 280, 281, 282, 241, 242, 265, 266, 262, 261, 263, 264, 238};

constexpr Rgb kArrow{20, 60, 160};
constexpr Rgb kRing{120, 120, 120};
constexpr Rgb kMotorway{0, 80, 180};
constexpr Rgb kGlyph{255, 255, 255};
constexpr Rgb kDark{40, 40, 40};
constexpr Rgb kWater{40, 120, 220};
constexpr Rgb kUnpaved{150, 100, 40};
constexpr Rgb kTrain{170, 30, 30};
constexpr Rgb kPin{210, 30, 30};

constexpr float kPi = 3.14159265f;

using P = tvc::SketchPoint;
using Sketch = tvc::CPictureSketch;
using tvc::Toward;

// The common arrow width, in the same side-fraction units as the coordinates; at 16 x 16 it is
// about 2.2 pixels.
constexpr float kStroke = 0.14f;

// A junction turn of `turn` sectors (22.5 degrees, right positive); a half
// turn loops back on its own side.
void DrawTurn(Sketch& s, int turn)
{
    // Plus or minus 8 sectors is 180 degrees. A ray cannot show that, so the path goes up at x0,
    // arcs over a half circle of radius 0.17 centred at (0.5, 0.38), and comes back down at x1;
    // for turn 8, x0 is 0.33 and x1 is 0.67.
    if (turn == 8 || turn == -8) {
        const float side = turn > 0 ? 1.0f : -1.0f;
        const float x0 = 0.5f - side * 0.17f, x1 = 0.5f + side * 0.17f;
        std::vector<P> path{{x0, 0.92f}, {x0, 0.38f}};
        // Only k from 1 to 7 is needed, because the arc's two ends, x0 and x1 at height 0.38, are
        // pushed explicitly; k 4 gives the top point (0.5, 0.21).
        for (int k = 1; k < 8; ++k) {
            const float a = kPi * k / 8.0f;
            path.push_back({0.5f - side * 0.17f * std::cos(a), 0.38f - 0.17f * std::sin(a)});
        }
        path.push_back({x1, 0.38f});
        path.push_back({x1, 0.8f});
        s.Arrow(path, kStroke, kArrow);
        return;
    }
    const P centre{0.5f, 0.52f};
    // Any other turn is a stem from the bottom to the centre and then a ray of length 0.4 at turn
    // times 22.5 degrees; turn 0 is the straight-on picture.
    s.Arrow({{0.5f, 0.94f}, centre, Toward(centre, turn * 22.5f, 0.4f)}, kStroke, kArrow);
}

// A roundabout (French, driven anticlockwise) entered from the bottom and
// left with an exit turn of `turn` sectors, or only entered.
void DrawRoundabout(Sketch& s, bool exits, int turn)
{
    const P centre{0.5f, 0.45f};
    const float r = 0.21f;
    s.Ring(centre, r, 0.1f, kRing);
    if (!exits) {
        s.Arrow({{0.5f, 0.97f}, {0.5f, centre.y + r + 0.02f}}, kStroke, kArrow);
        return;
    }
    // Exits spread over -160 ... 160 degrees so that the two half turns differ.
    const float exitAngle = std::clamp(turn, -8, 8) * 20.0f;
    std::vector<P> path{{0.5f, 0.97f}};
    // Starts at 180 degrees, where the entry stem meets the ring, and steps down by 15 degrees
    // while above the exit. Turn 8 (160) adds only the 180 and 165 points, while turn -8 (-160)
    // goes from 180 round to -150, almost a full loop.
    for (float a = 180.0f; a > exitAngle; a -= 15.0f)
        path.push_back(Toward(centre, a, r));
    path.push_back(Toward(centre, exitAngle, r));
    // The exit leg reaches 0.28 beyond the ring, 0.49 from the centre.
    path.push_back(Toward(centre, exitAngle, r + 0.28f));
    s.Arrow(path, 0.11f, kArrow);
}

// The blue motorway sign with its carriageway (at x) and the driven path.
void DrawMotorway(Sketch& s, float laneX, const std::vector<P>& path)
{
    // The sign is inset by 0.04 on each side; the carriageway line and the path are drawn on it in
    // white.
    s.Box(0.04f, 0.04f, 0.96f, 0.96f, kMotorway);
    s.Line({laneX, 0.1f}, {laneX, 0.9f}, 0.07f, kGlyph);
    s.Arrow(path, kStroke, kGlyph);
}

void DrawFerry(Sketch& s)
{
    s.Box(0.38f, 0.3f, 0.62f, 0.5f, kDark);
    s.Polygon({{0.1f, 0.5f}, {0.9f, 0.5f}, {0.74f, 0.72f}, {0.26f, 0.72f}}, kDark);
    // Two wavy water lines under the hull, each point alternating 0.05 up across the width.
    for (float y : {0.8f, 0.93f})
        s.Path({{0.05f, y}, {0.2f, y - 0.05f}, {0.35f, y}, {0.5f, y - 0.05f}, {0.65f, y}, {0.8f, y - 0.05f},
                {0.95f, y}},
               0.08f, kWater);
}

void DrawCarTrain(Sketch& s)
{
    s.Box(0.1f, 0.22f, 0.9f, 0.7f, kTrain);
    s.Box(0.2f, 0.3f, 0.42f, 0.46f, kGlyph);
    s.Box(0.58f, 0.3f, 0.8f, 0.46f, kGlyph);
    s.Disc({0.3f, 0.74f}, 0.1f, kDark);
    s.Disc({0.7f, 0.74f}, 0.1f, kDark);
    s.Line({0.02f, 0.9f}, {0.98f, 0.9f}, 0.07f, kRing);
}

void DrawUnpaved(Sketch& s)
{
    // Rows of verge stones at y 0.1, 0.3, 0.5, 0.7 and 0.9, on both sides of the arrow.
    for (float y = 0.1f; y < 0.95f; y += 0.2f) {
        s.Disc({0.18f, y}, 0.055f, kUnpaved);
        s.Disc({0.82f, y}, 0.055f, kUnpaved);
    }
    s.Arrow({{0.5f, 0.94f}, {0.5f, 0.08f}}, kStroke, kUnpaved);
}

// The chequered flag of a route point and of the arrival.
void DrawFlag(Sketch& s)
{
    s.Line({0.2f, 0.06f}, {0.2f, 0.96f}, 0.1f, kDark);
    const float left = 0.25f, top = 0.08f, cell = 0.16f;
    // Three rows of four cells of 0.16 starting at x 0.25, so the flag spans x 0.25 to 0.89; the
    // colour alternates with the parity of row + col.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            s.Box(left + col * cell, top + row * cell, left + (col + 1) * cell, top + (row + 1) * cell,
                  (row + col) % 2 ? tvc::kWhite : kDark);
}

void DrawPin(Sketch& s)
{
    s.Polygon({{0.26f, 0.45f}, {0.74f, 0.45f}, {0.5f, 0.96f}}, kPin);
    s.Disc({0.5f, 0.36f}, 0.28f, kPin);
    s.Disc({0.5f, 0.36f}, 0.1f, tvc::kWhite);
}

void DrawRoadBookSheet(Sketch& s)
{
    s.Box(0.14f, 0.04f, 0.86f, 0.96f, kDark);
    s.Box(0.2f, 0.1f, 0.8f, 0.9f, tvc::kWhite);
    for (float y : {0.26f, 0.44f, 0.62f, 0.8f}) {
        s.Disc({0.32f, y}, 0.05f, kArrow);
        s.Line({0.44f, y}, {0.72f, y}, 0.07f, kRing);
    }
}

void DrawSliders(Sketch& s)
{
    const float knobs[3] = {0.3f, 0.7f, 0.48f};
    // Three rails at y 0.2, 0.5 and 0.8, each with its knob at a different x.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.2f + 0.3f * i;
        s.Line({0.06f, y}, {0.94f, y}, 0.08f, kDark);
        s.Box(knobs[i] - 0.09f, y - 0.12f, knobs[i] + 0.09f, y + 0.12f, kArrow);
    }
}

// The buttons' white glyphs, for the green push buttons.
void DrawButtonGlyph(Sketch& s, unsigned id)
{
    // Only the six button ids reach this switch (see DrawRoutePicture), so the default draws the
    // clear glyph.
    switch (id) {
    case kUpIcon:
        s.Arrow({{0.5f, 0.9f}, {0.5f, 0.1f}}, 0.16f, kGlyph);
        break;
    case kDownIcon:
        s.Arrow({{0.5f, 0.1f}, {0.5f, 0.9f}}, 0.16f, kGlyph);
        break;
    case kDeleteIcon:
        s.Line({0.18f, 0.18f}, {0.82f, 0.82f}, 0.16f, kGlyph);
        s.Line({0.82f, 0.18f}, {0.18f, 0.82f}, 0.16f, kGlyph);
        break;
    case kReverseIcon:
        s.Arrow({{0.3f, 0.92f}, {0.3f, 0.08f}}, 0.13f, kGlyph);
        s.Arrow({{0.7f, 0.08f}, {0.7f, 0.92f}}, 0.13f, kGlyph);
        break;
    case kPrintIcon: // a printer with its sheet
        s.Box(0.28f, 0.06f, 0.72f, 0.4f, kGlyph);
        s.Box(0.06f, 0.38f, 0.94f, 0.74f, kGlyph);
        s.Box(0.14f, 0.46f, 0.86f, 0.5f, kDark);
        s.Box(0.24f, 0.62f, 0.76f, 0.96f, kGlyph);
        s.Box(0.32f, 0.74f, 0.68f, 0.78f, kDark);
        s.Box(0.32f, 0.84f, 0.6f, 0.88f, kDark);
        break;
    default: // kClearIcon: a route struck out
        s.Path({{0.06f, 0.9f}, {0.35f, 0.45f}, {0.6f, 0.6f}, {0.94f, 0.1f}}, 0.1f, kGlyph);
        s.Line({0.5f, 0.12f}, {0.9f, 0.52f}, 0.12f, kGlyph);
        s.Line({0.9f, 0.12f}, {0.5f, 0.52f}, 0.12f, kGlyph);
        break;
    }
}

void DrawManoeuvre(Sketch& s, int code)
{
    // Codes 2 to 9 are right turns of 1 to 8 sectors; for example, code 5 is 4 sectors, 90 degrees
    // right.
    if (code >= 2 && code <= 9)
        return DrawTurn(s, code - 1);
    // Codes 10 to 17 mirror them to the left: code 10 is -1 sector and code 17 is -8, the left
    // half turn.
    if (code >= 10 && code <= 17)
        return DrawTurn(s, 9 - code);
    if (code == kEnterRoundabout)
        return DrawRoundabout(s, false, 0);
    // The high series is tested before the base series, so a code inside both plus-or-minus 8
    // ranges takes its exit turn from the high base.
    if (code >= kRoundaboutHighBase - 8 && code <= kRoundaboutHighBase + 8)
        return DrawRoundabout(s, true, code - kRoundaboutHighBase);
    if (code >= kRoundaboutBase - 8 && code <= kRoundaboutBase + 8)
        return DrawRoundabout(s, true, code - kRoundaboutBase);
    switch (code) {
    case kEnterMotorway:
        return DrawMotorway(s, 0.72f, {{0.22f, 0.92f}, {0.22f, 0.62f}, {0.52f, 0.36f}, {0.52f, 0.08f}});
    case kLeaveMotorway:
        return DrawMotorway(s, 0.32f, {{0.32f, 0.92f}, {0.32f, 0.5f}, {0.9f, 0.5f}});
    case kLeaveMotorwayLeft:
        return DrawMotorway(s, 0.68f, {{0.68f, 0.92f}, {0.68f, 0.55f}, {0.18f, 0.12f}});
    case kLeaveMotorwayRight:
        return DrawMotorway(s, 0.32f, {{0.32f, 0.92f}, {0.32f, 0.55f}, {0.82f, 0.12f}});
    case kBoardFerry:
        return DrawFerry(s);
    case kBoardCarTrain:
        return DrawCarTrain(s);
    case kEnterUnpaved:
        return DrawUnpaved(s);
    case 60: // not produced: a plain marker
        s.Disc({0.5f, 0.5f}, 0.32f, kRing);
        return s.Disc({0.5f, 0.5f}, 0.12f, tvc::kWhite);
    case kArrival:
        return DrawFlag(s);
    default:
        return DrawTurn(s, 0);
    }
}

} // namespace

unsigned InstructionIconId(int code)
{
    // Out-of-range codes give 0, which no table entry holds.
    return code >= 0 && code < kInstructionPictureCount ? kIconIds[static_cast<size_t>(code)] : 0;
}

tvc::Pixmap DrawInstructionPicture(int code, int size)
{
    Sketch s(size);
    DrawManoeuvre(s, code);
    return s.Done();
}

tvc::Pixmap DrawRoutePicture(unsigned id, int size)
{
    Sketch s(size);
    // The fixed ids are matched before the table search, so an id that is both a fixed picture and
    // a table entry gets the fixed picture.
    switch (id) {
    case kStepIcon:
        DrawFlag(s);
        return s.Done();
    case kStepsTabIcon:
        DrawPin(s);
        return s.Done();
    case kRoadBookTabIcon:
        DrawRoadBookSheet(s);
        return s.Done();
    case kOptionsTabIcon:
        DrawSliders(s);
        return s.Done();
    case kClearIcon:
    case kReverseIcon:
    case kDeleteIcon:
    case kDownIcon:
    case kUpIcon:
    case kPrintIcon:
        DrawButtonGlyph(s, id);
        return s.Done();
    default:
        break;
    }
    // The search returns the first code with that id, so an id shared by several codes draws the
    // lowest of them.
    const auto found = std::find(kIconIds.begin(), kIconIds.end(), id);
    // An id that is neither fixed nor in the table gives an empty pixmap.
    if (found == kIconIds.end())
        return tvc::Pixmap();
    return DrawInstructionPicture(static_cast<int>(found - kIconIds.begin()), size);
}

} // namespace routepictures
