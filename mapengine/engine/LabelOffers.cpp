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

// A road number or an exit: one box centred on the road's anchor.
template <class Label>
void OfferCentred(const CLayerStyle& s, MapDrawContext& ctx, const RoadSegment& seg,
                  const RoadLabelLook& look, int fontIndex, int kind)
{
    if (!look.fontFlag)
        return;
    const char* text = ctx.roadTexts[kind];
    int w, h;
    Measure(StyleFont(s, fontIndex), text, w, h);
    if (!ctx.anchorKnown) {
        seg.Midpoint(ctx.anchor[0], ctx.anchor[1], ctx.mode == 0);
        ctx.anchorKnown = 1;
    }
    float X, Y;
    if (!Project(ctx, ctx.anchor[0], ctx.anchor[1], X, Y))
        return;
    Label label;
    CentredLabelBox(X, Y, w, h, label.box);
    label.group = static_cast<int16_t>(look.group);
    label.style = &s;
    label.nameRef = ctx.roadNames[kind];
    label.SetText(text);
    Keep(*ctx.labels, label);
}

} // namespace

void CLayerStyle::AddPlaceLabel(MapDrawContext& ctx, bool raise) const
{
    const char* text = ctx.labelText;
    if (!ctx.labels || !enabled[kStyleLabel] || !text || !InRange(ranges[kStyleLabel], ctx.scale))
        return;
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
        return;
    float X, Y;
    if (!ctx.anchorKnown || !Project(ctx, ctx.anchor[0], ctx.anchor[1], X, Y))
        return;
    CPlaceLabel label;
    int halfHeight = 0;
    PlaceLabelBox(X, Y, W, H, raise, label.box, halfHeight);
    label.group = static_cast<int16_t>(labelGroup);
    label.style = this;
    label.objectText = text;
    label.text = text;
    if (!ctx.labels->AddPlaceLabel(label, labelUnique != 0) && labelMove) {
        // Tried once more one text height lower.
        label.box[1] -= 2.0f * halfHeight;
        label.box[3] -= 2.0f * halfHeight;
        ctx.labels->AddPlaceLabel(label, labelUnique != 0);
    }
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
