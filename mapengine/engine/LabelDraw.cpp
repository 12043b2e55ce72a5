// The drawing of the labels the placer kept, over OpenGL: street names along
// their chained sections, then place labels, road numbers and exits in window
// pixels. The placement rules themselves are in mapengine/labels.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/labels/LabelLayout.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/labels/StreetNameLayout.h"
#include "mapengine/render/GLContext.h"
#include "mapengine/render/GLTextBatch.h"
#include "mapengine/render/TextureStore.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/gl/GLStyleResources.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Street names are measured, laid out and drawn at this glyph size through the texture store, not
// with the style's bitmap fonts.
constexpr float kStreetGlyphSize = 14;
// Depth handed to the texture store for both the outline and the letters of street names.
constexpr float kStreetDepth = 50;
// Red, green and blue of the street-name outline; the alpha of 255 is given where it is set.
constexpr int kStreetHalo[3] = {252, 250, 242};

// Null when the slot holds no GL font or its font was never created, so every caller checks before
// drawing with it.
CGLBitmapFont* LabelFont(const CLayerStyle& s, int index)
{
    auto* f = dynamic_cast<CGLStyleFont*>(s.fonts[index].get());
    return f && f->font.IsCreated() ? &f->font : nullptr;
}

// A font never created measures 0 and writes nothing.
void Measure(const CGLBitmapFont* font, const char* text, int& w, int& h)
{
    w = h = 0;
    if (font && text)
        font->GetTextExtent(text, w, h);
}

// The place font: the small one above the middle of the label range.
CGLBitmapFont* PlaceFont(const CLayerStyle& s, float scale)
{
    // Needs both the style's small-font flag and a scale past the middle: with middle 2000, scale
    // 5000 takes the small font and scale 1000 the large.
    const bool small = s.smallFontFlag && scale > s.ranges[kStyleLabel].middle;
    return LabelFont(s, small ? kSmallPlaceFont : kLargePlaceFont);
}

bool WantsSplit(const CLayerStyle& s, const char* text)
{
    // The two characters backslash and n in the text ask for two lines even when the style's
    // labelSplit is off.
    return s.labelSplit || std::strstr(text, "\\n") != nullptr;
}

void CopyRoadText(MapDrawContext& ctx, int kind, const char* text)
{
    // strncpy leaves no NUL when the text fills the slot, so the last byte is set by hand; longer
    // texts are cut to kRoadTextSize - 1 characters.
    std::strncpy(ctx.roadTexts[kind], text, MapDrawContext::kRoadTextSize - 1);
    ctx.roadTexts[kind][MapDrawContext::kRoadTextSize - 1] = '\0';
}

void UseColour(const StyleColour& c) { CLayerStyle::SetColour(c.r, c.g, c.b, c.a); }

// A label text, into the paint's batch (a text batch of its own without
// one), outlined in the halo colour when one is given.
void WriteText(MapDrawContext& ctx, CGLBitmapFont& font, float x, float y, float z, const char* text,
               const float* halo = nullptr)
{
    // Inside a paint the text joins the shared batch and appears at its next flush; without one, a
    // haloed text goes through a local batch and plain text is drawn at once by the font.
    if (ctx.textBatch) {
        ctx.textBatch->Add(font, x, y, 0, 0, z, text, halo);
    } else if (halo) {
        CGLTextBatch batch;
        batch.Add(font, x, y, 0, 0, z, text, halo);
    } else {
        font.DrawText(x, y, 0, 0, z, text);
    }
}

// A place label's halo: its style's background colour, when it has one.
bool HaloColour(const StyleColour& c, float rgba[4])
{
    // Alpha 0 means the style has no background, hence no outline; components go from 0..255 to
    // 0..1, so 128 becomes about 0.502.
    if (c.a == 0)
        return false;
    rgba[0] = c.r / 255.0f, rgba[1] = c.g / 255.0f, rgba[2] = c.b / 255.0f, rgba[3] = c.a / 255.0f;
    return true;
}

// Drawing other than label text follows: the texts before it go first.
void FlushTexts(MapDrawContext& ctx)
{
    if (ctx.textBatch)
        ctx.textBatch->Flush();
}

float Width(const CGeoBox& b) { return b.xmax - b.xmin; }

// Same corner order as the labels' box arrays: xmin, ymin, xmax, ymax.
void SetBox(CGeoBox& to, const float box[4])
{
    to.xmin = box[0];
    to.ymin = box[1];
    to.xmax = box[2];
    to.ymax = box[3];
}
float Height(const CGeoBox& b) { return b.ymax - b.ymin; }

} // namespace

bool CLayerStyle::SplitLabel(const char* text, std::string& first, std::string& second)
{
    // The global qualifier reaches the free SplitLabel; unqualified, the name would resolve to
    // this member itself.
    return ::SplitLabel(text, first, second);
}

// Only place labels that carry a style and a marker draw anything; road numbers, exits and
// markerless places are passed over.
void CLabelPlacer::DrawMarkers(MapDrawContext& ctx) const
{
    PointerListNode* cur = nullptr;
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur)) {
        const auto* label = static_cast<const CMapLabel*>(p);
        if (label->kind != CMapLabel::kPlace || !label->style)
            continue;
        const auto* place = static_cast<const CPlaceLabel*>(label);
        if (place->hasMarker)
            place->style->DrawPoint(ctx, place->markerX, place->markerY);
    }
}

void CLabelPlacer::DrawLabels(MapDrawContext& ctx)
{
    PlaceCandidates();
    // Street names, each along the longest run of its connected sections;
    // the longest runs first, so that a long street keeps its name where a
    // short one would cross it.
    struct Street {
        CStreetNameLabel* group;
        float length;
        int first, count;
    };
    std::vector<Street> streets;
    HashCursor cursor;
    for (void* p = m_streets.GetFirst(cursor); p; p = m_streets.GetNext(cursor)) {
        auto* street = static_cast<CStreetNameLabel*>(p);
        // The negated test also turns away a NaN scale; a street of length 4000 at scale 50 gives
        // exactly 80 and is skipped.
        if (!street->style || !(ctx.scale > 0) || street->length / ctx.scale <= 80)
            continue;
        int chains = 0, first = 0, count = 0;
        // first and count locate the run of sections that JoinChain later turns into points; runs
        // with no section are dropped.
        const float length = street->BuildPolyline(chains, first, count);
        if (count >= 1)
            streets.push_back({street, length, first, count});
    }
    // Equal lengths keep the order in which the street table yielded them.
    std::stable_sort(streets.begin(), streets.end(), [](const Street& a, const Street& b) { return a.length > b.length; });
    std::vector<float> x, y;
    for (const Street& street : streets) {
        // x and y receive the run's points, which DrawStreetName reads together with their count.
        street.group->JoinChain(street.first, street.count, x, y);
        // DrawStreetName takes its text from the context's street slot, not from the group, so it
        // is copied there first.
        CopyRoadText(ctx, kStreetNameLabel, street.group->text);
        PointerListNode* at = nullptr;
        const auto* section = static_cast<const RoadSegment*>(street.group->sections.GetFirst(at));
        int alpha = 255;
        // The first section's width on screen decides how far across the road the name stands; a
        // street without sections uses 1.
        const float roadPixels = section ? street.group->style->RoadPixels(ctx, *section, alpha) : 1;
        street.group->style->DrawStreetName(ctx, static_cast<int>(x.size()), x.data(), y.data(), street.length,
                                            roadPixels);
    }
    ClearStreets();
    CLayerStyle::DrawOneWayArrows(ctx);

    // Window pixels, origin at the bottom left.
    int w = 1, h = 1;
    // Without a GL context the projection spans a single pixel each way.
    if (ctx.gl)
        ctx.gl->GetViewportSize(w, h);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Both matrices are pushed here and popped at the end, so the map's own matrices are back for
    // whatever draws after the labels; z -100 lies inside the 0.1 to 10000 range below.
    glTranslatef(0, 0, -100);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, 0.1, 10000);
    glMatrixMode(GL_MODELVIEW);

    // Texts of one font and colour in a row are drawn together.
    CGLTextBatch texts;
    // The style draw calls write through ctx.textBatch, so their texts gather here; a plate
    // flushes them first so that it never covers earlier texts.
    ctx.textBatch = &texts;
    PointerListNode* cur = nullptr;
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur)) {
        const auto* label = static_cast<const CMapLabel*>(p);
        if (!label->style)
            continue;
        // The style draw calls read the box and its centre from the context: a box of 10, 20, 50,
        // 40 gives the anchor 30, 30.
        SetBox(ctx.objectExtent, label->box);
        ctx.anchor[0] = (label->box[0] + label->box[2]) / 2;
        ctx.anchor[1] = (label->box[1] + label->box[3]) / 2;
        bool drawn = false;
        std::string text;
        DrawnLabel record;
        if (label->kind == CMapLabel::kPlace) {
            const auto* place = static_cast<const CPlaceLabel*>(label);
            text = place->text;
            record.hasMarker = place->hasMarker;
            record.marker = place->marker;
            // Points into the local text, which lives only through this pass; it is set back to
            // null after the loop.
            ctx.labelText = text.c_str();
            drawn = label->style->DrawPlaceLabel(ctx);
        } else if (label->kind == CMapLabel::kRoadNumber || label->kind == CMapLabel::kExit) {
            const auto* number = static_cast<const CRoadNumberLabel*>(label);
            // Road numbers and exits marked not visible are skipped without a record.
            if (!number->visible)
                continue;
            // DrawPlate compares this road extent with the plate's width to decide whether the
            // plate fits.
            SetBox(ctx.secondBox, number->merged);
            const bool exit = label->kind == CMapLabel::kExit;
            text = number->text;
            CopyRoadText(ctx, exit ? kExitLabel : kRoadNumberLabel, number->text);
            drawn = exit ? label->style->DrawExitLabel(ctx) : label->style->DrawRoadNumberLabel(ctx);
        }
        // Only labels the style really drew reach the drawn list, with their cover box and the
        // room they keep beside them.
        if (drawn) {
            record.kind = label->kind;
            record.text = std::move(text);
            record.boxes = {label->Cover()};
            record.beside = label->beside;
            AddDrawn(std::move(record));
        }
    }
    ctx.labelText = nullptr;
    // Texts still in the batch are written now, while the window-pixel projection is in force.
    texts.Flush();
    ctx.textBatch = nullptr;

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CLayerStyle::DrawStreetName(MapDrawContext& ctx, int n, const float* x, const float* y, float chainLength,
                                 float roadPixels) const
{
    // A non-positive or NaN scale, or no texture store, draws no street name.
    if (!ctx.textures || !(ctx.scale > 0))
        return;
    CTextureStore& store = *ctx.textures;
    const int slot = store.GetCurrentFont();
    const char* text = ctx.roadTexts[kStreetNameLabel];
    // The name's full width at the street glyph size, used by the layout along the road.
    const float T = store.GetTextWidth(slot, kStreetGlyphSize, text);
    const float across = StreetNameAcross(roadPixels, kStreetGlyphSize);
    StreetNameLayout layout;
    const auto advance = [&](unsigned char c) { return store.GetCharAdvance(slot, kStreetGlyphSize, c); };
    // Centred on its road, else a little before or after the middle where
    // another label stands there.
    bool placed = false;
    // Tried in this order: the middle, then 15 and then 30 percent of the run either side of it.
    for (float middle : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
        if (!LayoutStreetName(x, y, n, ctx.pixelsPerUnit, chainLength / ctx.scale, text, T, advance, layout, middle)) {
            // A failure that folds the name and does not pin it to one place tries the next
            // position; any other failure gives the name up.
            if (layout.folds && !layout.onePlace)
                continue;
            return;
        }
        // With no placer or GL context nothing is checked for overlap, and the first layout found
        // is drawn.
        if (!ctx.labels || !ctx.gl) {
            placed = true;
            break;
        }
        int w = 1, h = 1;
        ctx.gl->GetViewportSize(w, h);
        // The layout's origin in window pixels: the viewport middle plus its offset from the map
        // centre times pixels per unit; a width of 800 and an origin 10 units right of the centre
        // at 2 pixels per unit give x 420.
        std::vector<LabelBox> boxes =
            StreetNameBoxes(layout, w / 2.0f + (layout.originX - ctx.centre[0]) * ctx.pixelsPerUnit[0],
                            h / 2.0f + (layout.originY - ctx.centre[1]) * ctx.pixelsPerUnit[1], kStreetGlyphSize,
                            across, advance);
        if (ctx.labels->PlaceStreetName(text, boxes)) {
            ctx.labels->AddDrawn({CMapLabel::kStreetName, text, std::move(boxes)});
            placed = true;
            break;
        }
        // A layout fixed to one place would come out the same at every other position, so a
        // refusal ends the search.
        if (layout.onePlace)
            break;
    }
    if (!placed)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With the depth test off the name is drawn over the map already on screen; it is turned back
    // on before the matrix is popped.
    glDisable(GL_DEPTH_TEST);
    glTranslatef((layout.originX - ctx.centre[0]) * ctx.pixelsPerUnit[0],
                 (layout.originY - ctx.centre[1]) * ctx.pixelsPerUnit[1], -100);
    // Black, outlined in the map's light ground (every run's outline first)
    // so that no line under it runs through the letters.
    SetColour(kStreetHalo[0], kStreetHalo[1], kStreetHalo[2], 255);
    // Every outline goes down before any letters, so one run's outline never covers the letters of
    // another.
    for (const StreetTextRun& run : layout.runs)
        store.DrawTextOutline(run.x, run.y, kStreetDepth, run.text.c_str(), run.dx, run.dy, kStreetGlyphSize, slot,
                              run.along, across);
    SetColour(0, 0, 0, 255);
    for (const StreetTextRun& run : layout.runs)
        store.DrawText(run.x, run.y, kStreetDepth, run.text.c_str(), run.dx, run.dy, kStreetGlyphSize, slot, false,
                       run.along, across);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

bool CLayerStyle::DrawPlaceLabel(MapDrawContext& ctx) const
{
    const char* text = ctx.labelText;
    CGLBitmapFont* font = PlaceFont(*this, ctx.scale);
    if (!text || !font)
        return false;
    glDisable(GL_DEPTH_TEST);
    UseColour(labelTextColour);
    const float z = depths[kStyleLabel];
    const CGeoBox& box = ctx.objectExtent;
    float haloColour[4];
    // No outline when the background colour is fully transparent.
    const float* halo = HaloColour(labelBackColour, haloColour) ? haloColour : nullptr;
    std::string first, second;
    // Two lines only when a split is wanted and SplitLabel finds one; otherwise the whole text
    // starts at the box's lower left corner.
    if (WantsSplit(*this, text) && SplitLabel(text, first, second)) {
        int w1, h1, w2, h2;
        Measure(font, first.c_str(), w1, h1);
        Measure(font, second.c_str(), w2, h2);
        const float corners[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
        float o1[2], o2[2];
        TwoLineOrigins(corners, w1, w2, o1, o2);
        WriteText(ctx, *font, o1[0], o1[1], z, first.c_str(), halo);
        WriteText(ctx, *font, o2[0], o2[1], z, second.c_str(), halo);
    } else {
        WriteText(ctx, *font, box.xmin, box.ymin, z, text, halo);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return true;
}

namespace {

// The plate of a road number or exit; false when the road is too short on
// screen for it.
bool DrawPlate(MapDrawContext& ctx, const RoadLabelLook& look, float z, bool frame, float& a, float& c)
{
    const CGeoBox& box = ctx.objectExtent;
    // a and c are the plate's half width and half height: half of the box's sides scaled by
    // kPlateScale.
    a = Width(box) * kPlateScale / 2;
    c = Height(box) * kPlateScale / 2;
    // No plate when a is not positive, or when the road extent's mean side over the plate width
    // falls below overflowMax: with a = 10, a road extent 30 by 10 gives 40 / 20 = 2.
    if (!(a > 0) || (Width(ctx.secondBox) + Height(ctx.secondBox)) / (2 * a) < look.overflowMax)
        return false;
    const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
    // A transparent background draws no plate, yet the label still counts as drawn and its text
    // follows.
    if (look.backColour.a != 0) {
        FlushTexts(ctx);
        UseColour(look.backColour);
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3f(cx - a, cy - c, z);
        glVertex3f(cx + a, cy - c, z);
        glVertex3f(cx + a, cy + c, z);
        glVertex3f(cx - a, cy + c, z);
        glEnd();
        // Only exits pass true here, so only their plates get a frame in the text colour.
        if (frame) {
            UseColour(look.textColour);
            glBegin(GL_LINE_LOOP);
            glVertex3f(cx - a, cy - c, z);
            glVertex3f(cx + a, cy - c, z);
            glVertex3f(cx + a, cy + c, z);
            glVertex3f(cx - a, cy + c, z);
            glEnd();
        }
        glDisable(GL_BLEND);
    }
    return true;
}

void DrawNumberText(MapDrawContext& ctx, CGLBitmapFont* font, const RoadLabelLook& look, const char* text, float x,
                    float y, float z)
{
    // A look without its font flag, or a style font never created, leaves only the plate; the
    // label still counts as drawn.
    if (look.fontFlag && font) {
        UseColour(look.textColour);
        WriteText(ctx, *font, x, y, z, text);
        glDisable(GL_BLEND);
    }
}

} // namespace

bool CLayerStyle::DrawRoadNumberLabel(MapDrawContext& ctx) const
{
    const float z = depths[kStyleRoadNumber];
    float a, c;
    const bool drawn = DrawPlate(ctx, roadNumber, z, false, a, c);
    if (drawn)
        DrawNumberText(ctx, LabelFont(*this, kRoadNumberFont), roadNumber, ctx.roadTexts[kRoadNumberLabel],
                       ctx.objectExtent.xmin, ctx.objectExtent.ymin + 0.2f * c, z);
    // Turned back on even when no plate was drawn.
    glEnable(GL_DEPTH_TEST);
    return drawn;
}

bool CLayerStyle::DrawExitLabel(MapDrawContext& ctx) const
{
    const float z = depths[kStyleExit];
    float a, c;
    const bool drawn = DrawPlate(ctx, exit, z, true, a, c);
    if (drawn)
        DrawNumberText(ctx, LabelFont(*this, kExitFont), exit, ctx.roadTexts[kExitLabel],
                       ctx.objectExtent.xmin + 0.2f * a, ctx.objectExtent.ymin + 0.2f * c, z);
    glEnable(GL_DEPTH_TEST);
    return drawn;
}
