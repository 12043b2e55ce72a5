/*
 * Draws the side panel's action pictures in code: DrawActionPicture picks a drawing by resource
 * id, runs it on a CPictureSketch made for the requested size, and takes the pixmap from its Done.
 * The drawing calls use the same numbers at every size, so one drawing serves 16 and 32 pixels
 * alike. Small helpers draw the shared shapes (sheet, envelope, person, plus, printer, card,
 * reload arrows), and later calls paint over earlier ones.
 */
#include "shell/controls/core/ActionPictures.h"

namespace actionpictures {
namespace {

using tvc::Rgb;
using P = tvc::SketchPoint;
using Sketch = tvc::CPictureSketch;

constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kBody{150, 150, 160};
constexpr Rgb kRed{210, 30, 30};
constexpr Rgb kGreen{20, 150, 40};
constexpr Rgb kBlue{30, 80, 190};
constexpr Rgb kSkin{240, 200, 150};
constexpr Rgb kEnvelope{250, 240, 200};
constexpr Rgb kPencil{240, 170, 0};

// A sheet of paper with a folded corner, written on.
void DrawSheet(Sketch& s, float left, float top, float right, float bottom)
{
    // The folded corner takes 35% of the width: for the export sheet, from 0.06 to 0.66, that is
    // 0.21.
    const float fold = (right - left) * 0.35f;
    s.Polygon({{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}}, kInk);
    const float t = 0.07f;
    // The paper repeats the outline inset by t, so the ink drawn before it shows only as a border.
    s.Polygon({{left + t, top + t}, {right - fold - t * 0.4f, top + t}, {right - t, top + fold + t * 0.4f},
               {right - t, bottom - t}, {left + t, bottom - t}},
              kPaper);
    // The ruled lines start below the fold and step by 0.14: on the export sheet y runs 0.33,
    // 0.47, 0.61 and 0.75, and it stops before 0.84.
    for (float y = top + fold + 0.08f; y < bottom - 0.12f; y += 0.14f)
        s.Line({left + 0.14f, y}, {right - 0.14f, y}, 0.06f, kBody);
}

void DrawEnvelope(Sketch& s, float left, float top, float right, float bottom)
{
    s.Box(left, top, right, bottom, kInk);
    s.Box(left + 0.06f, top + 0.06f, right - 0.06f, bottom - 0.06f, kEnvelope);
    const float middle = (left + right) / 2;
    // The flap runs from the two top corners down to the middle at 60% of the height.
    s.Path({{left + 0.06f, top + 0.08f}, {middle, top + (bottom - top) * 0.6f}, {right - 0.06f, top + 0.08f}}, 0.07f,
           kInk);
}

void DrawPerson(Sketch& s, float x, float y, float scale, Rgb clothes)
{
    // Every size scales with scale around (x, y): the body disc and box come first, then the head
    // disc 0.56 scale above the body's centre.
    s.Disc({x, y + 0.28f * scale}, 0.4f * scale, clothes);
    s.Box(x - 0.4f * scale, y + 0.28f * scale, x + 0.4f * scale, y + 0.5f * scale, clothes);
    s.Disc({x, y - 0.28f * scale}, 0.22f * scale, kSkin);
}

void DrawPlus(Sketch& s, P centre, float half, Rgb c)
{
    s.Line({centre.x - half, centre.y}, {centre.x + half, centre.y}, 0.13f, c);
    s.Line({centre.x, centre.y - half}, {centre.x, centre.y + half}, 0.13f, c);
}

void DrawPrinter(Sketch& s)
{
    s.Box(0.26f, 0.06f, 0.74f, 0.42f, kInk);
    s.Box(0.31f, 0.11f, 0.69f, 0.42f, kPaper);
    s.Box(0.06f, 0.38f, 0.94f, 0.76f, kBody);
    s.Box(0.06f, 0.38f, 0.94f, 0.44f, kInk);
    s.Disc({0.8f, 0.52f}, 0.05f, kGreen);
    s.Box(0.26f, 0.62f, 0.74f, 0.96f, kInk);
    s.Box(0.31f, 0.62f, 0.69f, 0.91f, kPaper);
    s.Line({0.36f, 0.73f}, {0.64f, 0.73f}, 0.06f, kInk);
    s.Line({0.36f, 0.83f}, {0.6f, 0.83f}, 0.06f, kInk);
}

void DrawEditCard(Sketch& s)
{
    s.Box(0.04f, 0.16f, 0.8f, 0.84f, kInk);
    s.Box(0.09f, 0.21f, 0.75f, 0.79f, kPaper);
    DrawPerson(s, 0.28f, 0.5f, 0.32f, kBlue);
    s.Line({0.45f, 0.38f}, {0.68f, 0.38f}, 0.06f, kBody);
    s.Line({0.45f, 0.52f}, {0.62f, 0.52f}, 0.06f, kBody);
    // The pencil across the card's corner.
    s.Line({0.5f, 0.9f}, {0.92f, 0.36f}, 0.16f, kPencil);
    // The dark tip closes the pencil's lower end.
    s.Polygon({{0.44f, 0.97f}, {0.46f, 0.82f}, {0.56f, 0.9f}}, kInk);
}

void DrawReload(Sketch& s)
{
    const P centre{0.5f, 0.5f};
    std::vector<P> upper, lower;
    // There are two arcs of 180 degrees at radius 0.34, with 13 points each in 15-degree steps,
    // from -60 to 120 and from 120 to 300. The second ends where the first begins, so together
    // they close the circle.
    for (float a = -60.0f; a <= 120.0f; a += 15.0f)
        upper.push_back(tvc::Toward(centre, a, 0.34f));
    for (float a = 120.0f; a <= 300.0f; a += 15.0f)
        lower.push_back(tvc::Toward(centre, a, 0.34f));
    s.Arrow(upper, 0.12f, kGreen);
    s.Arrow(lower, 0.12f, kGreen);
}

} // namespace

const std::vector<unsigned>& ActionPictureIds()
{
    // The list is built on the first call, and the reference stays valid afterwards.
    static const std::vector<unsigned> ids = {kCircleColour, kPrint,        kExport,          kClearResults,
                                              kNewContact,   kEditContact,  kReloadContacts, kMailClient,
                                              kMailNeighbours};
    return ids;
}

tvc::Pixmap DrawActionPicture(unsigned id, int size)
{
    Sketch s(size);
    switch (id) {
    case kCircleColour:
        s.Ring({0.5f, 0.5f}, 0.36f, 0.14f, kRed);
        s.Disc({0.5f, 0.5f}, 0.1f, kBlue);
        break;
    case kPrint:
        DrawPrinter(s);
        break;
    case kExport:
        DrawSheet(s, 0.06f, 0.04f, 0.66f, 0.96f);
        s.Arrow({{0.4f, 0.62f}, {0.96f, 0.62f}}, 0.14f, kGreen);
        break;
    case kClearResults:
        s.Line({0.16f, 0.16f}, {0.84f, 0.84f}, 0.18f, kRed);
        s.Line({0.84f, 0.16f}, {0.16f, 0.84f}, 0.18f, kRed);
        break;
    case kNewContact:
        DrawPerson(s, 0.4f, 0.5f, 0.78f, kBlue);
        DrawPlus(s, {0.78f, 0.24f}, 0.18f, kGreen);
        break;
    case kEditContact:
        DrawEditCard(s);
        break;
    case kReloadContacts:
        DrawReload(s);
        break;
    case kMailClient:
        DrawEnvelope(s, 0.04f, 0.2f, 0.96f, 0.8f);
        break;
    case kMailNeighbours:
        DrawEnvelope(s, 0.2f, 0.36f, 0.96f, 0.86f);
        // Three red discs sit above and to the left of the smaller envelope.
        for (const P p : {P{0.14f, 0.18f}, P{0.4f, 0.12f}, P{0.1f, 0.5f}})
            s.Disc(p, 0.09f, kRed);
        break;
    default:
        // An unknown id returns an empty pixmap without calling Done, and the sketch is dropped.
        return tvc::Pixmap();
    }
    return s.Done();
}

} // namespace actionpictures
