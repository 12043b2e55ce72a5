// The label candidates a style makes for the object or road being drawn:
// measured with the style's bitmap fonts, placed in window pixels through the
// paint's matrices, and offered to the paint's label placer.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/labels/LabelLayout.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/gl/GLStyleResources.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The style's font of that index, when it was created.
const CGLBitmapFont* StyleFont(const CLayerStyle& s, int index)
{
    const auto* f = dynamic_cast<const CGLStyleFont*>(s.fonts[index].get());
    return f && f->font.IsCreated() ? &f->font : nullptr;
}

void Measure(const CGLBitmapFont* font, const char* text, int& w, int& h)
{
    w = h = 0;
    if (font)
        font->GetTextExtent(text, w, h);
}

// Window position of a map point through the paint's stored matrices.
bool Project(const MapDrawContext& ctx, float x, float y, float& wx, float& wy)
{
    if (!ctx.engine)
        return false;
    const mapview::CMapView& view = ctx.engine->GetView();
    double px, py, pz;
    if (!mapview::ProjectPoint(x - ctx.centre[0], y - ctx.centre[1], 0, view.Modelview(),
                               view.Projection(), view.StoredViewport(), px, py, pz))
        return false;
    wx = static_cast<float>(px);
    wy = static_cast<float>(py);
    return true;
}

// The window pixels of a marker: a square of its size about its point.
bool MarkerBox(const MapDrawContext& ctx, const CLayerStyle::Marker& m, LabelBox& box)
{
    float X, Y;
    if (!Project(ctx, m.x, m.y, X, Y))
        return false;
    const float h = m.size / 2;
    box = {X - h, Y - h, X + h, Y + h};
    return true;
}

// The window box of a map extent.
bool WindowBox(const MapDrawContext& ctx, const CGeoBox& extent, LabelBox& box)
{
    float x0, y0, x1, y1;
    if (!Project(ctx, extent.xmin, extent.ymin, x0, y0) || !Project(ctx, extent.xmax, extent.ymax, x1, y1))
        return false;
    box = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    return true;
}

// Two names on one line keep this much room between them: two blanks of
// the text, so that they never read as one name of two words.
float BesideRoom(const CGLBitmapFont* font)
{
    return font ? 2.0f * static_cast<float>(font->GetCharWidth(' ')) : 0;
}

bool InRange(const ScaleRange& r, float scale)
{
    return (r.minimum == 0 || r.minimum <= scale) && (r.maximum == 0 || r.maximum >= scale);
}

void Keep(CLabelPlacer& placer, const CRoadNumberLabel& label)
{
    placer.AddRoadNumberLabel(label);
}

void Keep(CLabelPlacer& placer, const CExitLabel& label)
{
    placer.AddExitLabel(label);
}

// The ink of a place label's text written in its box as DrawPlaceLabel
// writes it: one line at the box's corner, or two lines (first, second not
// empty) in their places.
bool TextInk(const CGLBitmapFont& font, const char* text, const std::string& first, const std::string& second,
             const float box[4], float ink[4])
{
    if (first.empty() && second.empty())
        return font.GetInkBox(text, box[0], box[1], ink);
    int w1, h1, w2, h2;
    Measure(&font, first.c_str(), w1, h1);
    Measure(&font, second.c_str(), w2, h2);
    float o1[2], o2[2], other[4];
    TwoLineOrigins(box, w1, w2, o1, o2);
    const bool one = font.GetInkBox(first.c_str(), o1[0], o1[1], ink);
    if (!font.GetInkBox(second.c_str(), o2[0], o2[1], other))
        return one;
    if (!one) {
        std::copy(other, other + 4, ink);
        return true;
    }
    ink[0] = std::min(ink[0], other[0]), ink[1] = std::min(ink[1], other[1]);
    ink[2] = std::max(ink[2], other[2]), ink[3] = std::max(ink[3], other[3]);
    return true;
}

// What a road number or exit covers where drawn in its box: its plate
// (when it has a colour) and its text, written textLeft of the box's width
// in and a fifth of the plate's half height up (DrawRoadNumberLabel).
LabelBox PlateCover(const float box[4], const RoadLabelLook& look, const CGLBitmapFont* font, const char* text,
                    float textLeft)
{
    const float a = (box[2] - box[0]) * kPlateScale / 2, c = (box[3] - box[1]) * kPlateScale / 2;
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    LabelBox cover = {cx - a, cy - c, cx + a, cy + c};
    float ink[4];
    if (font && font->GetInkBox(text, box[0] + textLeft * a, box[1] + 0.2f * c, ink)) {
        if (look.backColour.a == 0)
            return {ink[0], ink[1], ink[2], ink[3]};
        cover = {std::min(cover[0], ink[0]), std::min(cover[1], ink[1]), std::max(cover[2], ink[2]),
                 std::max(cover[3], ink[3])};
    }
    return cover;
}

// A road number or an exit: one box centred on the road's anchor.
template <class Label>
void OfferCentred(const CLayerStyle& s, MapDrawContext& ctx, const RoadSegment& seg,
                  const RoadLabelLook& look, int fontIndex, int kind)
{
    if (!look.fontFlag)
        return;
    const char* text = ctx.roadTexts[kind];
    const CGLBitmapFont* font = StyleFont(s, fontIndex);
    int w, h;
    Measure(font, text, w, h);
    if (!ctx.anchorKnown) {
        seg.Midpoint(ctx.anchor[0], ctx.anchor[1], ctx.mode == 0);
        ctx.anchorKnown = 1;
    }
    float X, Y;
    if (!Project(ctx, ctx.anchor[0], ctx.anchor[1], X, Y))
        return;
    Label label;
    CentredLabelBox(X, Y, w, h, label.box);
    label.SetCover(PlateCover(label.box, look, font, text, kind == kExitLabel ? 0.2f : 0));
    label.group = static_cast<int16_t>(look.group);
    label.style = &s;
    label.priority = s.sheetOrder;
    label.overflowMax = look.overflowMax;
    label.nameRef = ctx.roadNames[kind];
    label.SetText(text);
    Keep(*ctx.labels, label);
}

} // namespace

bool CLayerStyle::AddPlaceLabel(MapDrawContext& ctx, bool raise, const Marker* marker) const
{
    const char* text = ctx.labelText;
    if (!ctx.labels || !enabled[kStyleLabel] || !text || !InRange(ranges[kStyleLabel], ctx.scale))
        return false;
    const CGLBitmapFont* font =
        smallFontFlag && ctx.scale > ranges[kStyleLabel].middle ? StyleFont(*this, kSmallPlaceFont)
                                                                : StyleFont(*this, kLargePlaceFont);
    int W = 0, H = 0;
    std::string first, second;
    if ((labelSplit || std::strstr(text, "\\n")) && SplitLabel(text, first, second)) {
        int w1, h1, w2, h2;
        Measure(font, first.c_str(), w1, h1);
        Measure(font, second.c_str(), w2, h2);
        W = std::max(w1, w2);
        H = TwoLineHeight(h1, h2);
    } else {
        Measure(font, text, W, H);
    }
    float w = 0, h = 0;
    if (ctx.extentKnown)
        ctx.GetObjectExtentPixels(w, h);
    if (!PlaceLabelFits(static_cast<float>(W), static_cast<float>(H), w, h, labelOverflowMax,
                        labelOverflowMin))
        return false;
    float X, Y;
    if (!ctx.anchorKnown || !Project(ctx, ctx.anchor[0], ctx.anchor[1], X, Y))
        return false;
    CPlaceLabel label;
    if (marker && !MarkerBox(ctx, *marker, label.marker))
        return false;
    label.hasMarker = marker != nullptr;
    if (marker) {
        label.markerX = marker->x;
        label.markerY = marker->y;
    }
    label.hasArea = w > 0 && WindowBox(ctx, ctx.objectExtent, label.area);
    label.beside = BesideRoom(font);
    int halfHeight = 0;
    PlaceLabelBox(X, Y, W, H, raise, label.box, halfHeight);
    if (float ink[4]; font && TextInk(*font, text, first, second, label.box, ink))
        label.SetCover({ink[0], ink[1], ink[2], ink[3]});
    label.group = static_cast<int16_t>(labelGroup);
    label.style = this;
    label.priority = sheetOrder;
    label.objectText = text;
    label.text = text;
    // Refused where it is, tried once more one line lower: a text height,
    // or its ink's and the labels' gap when that is more.
    const LabelBox cover = label.Cover();
    label.moveDown = labelMove ? std::max(2.0f * halfHeight, cover[3] - cover[1] + CLabelPlacer::kLabelGap) : 0;
    ctx.labels->AddPlaceLabel(label, labelUnique != 0);
    return true;
}

void CLayerStyle::AddBareMarker(MapDrawContext& ctx, const Marker& marker) const
{
    if (LabelBox box; ctx.labels && MarkerBox(ctx, marker, box))
        ctx.labels->AddMarker(box);
}

void CLayerStyle::AddRoadLabels(MapDrawContext& ctx, const RoadSegment& seg) const
{
    if (!ctx.labels)
        return;
    const char* number = ctx.roadTexts[kRoadNumberLabel];
    const float middle = ranges[kStyleRoadNumber].middle;
    if (number[0] && (middle == 0 || ctx.scale <= middle || seg.IsMotorway()))
        OfferCentred<CRoadNumberLabel>(*this, ctx, seg, roadNumber, kRoadNumberFont,
                                       kRoadNumberLabel);

    const char* street = ctx.roadTexts[kStreetNameLabel];
    if (street[0] && street[0] != ' ' && !seg.FlagBit12() && !seg.IsFerry()) {
        CStreetNameLabel label;
        label.style = this;
        label.SetText(street);
        label.SetKey(ctx.roadNames[kStreetNameLabel], seg);
        ctx.labels->AddStreetPiece(label, seg);
    }

    const char* exitText = ctx.roadTexts[kExitLabel];
    if (exitText[0] && exitText[0] != ' ')
        OfferCentred<CExitLabel>(*this, ctx, seg, exit, kExitFont, kExitLabel);
}
