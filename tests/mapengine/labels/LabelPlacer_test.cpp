#include "mapengine/labels/LabelPlacer.h"

#include "tests/mapengine/labels/LabelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

CPlaceLabel Place(const char* text, int16_t group, float x, float y, float w = 40, float h = 10)
{
    CPlaceLabel l;
    l.objectText = text;
    l.group = group;
    l.SetBox(x, y, x + w, y + h);
    return l;
}

template <class Label>
Label Numbered(int32_t nameId, int16_t group, float cx, float cy, const char* text = "A 6")
{
    Label l;
    l.nameRef.nameId = nameId;
    l.nameRef.typeIndex = 0;
    l.nameRef.flags = 0x2000;
    l.group = group;
    l.SetBox(cx - 10, cy - 5, cx + 10, cy + 5);
    l.SetText(text);
    return l;
}

// The labels kept once the candidates offered so far are placed.
std::vector<const CMapLabel*> Kept(CLabelPlacer& placer)
{
    placer.PlaceCandidates();
    std::vector<const CMapLabel*> out;
    PointerListNode* cur = nullptr;
    for (void* p = placer.Labels().GetFirst(cur); cur; p = placer.Labels().GetNext(cur))
        out.push_back(static_cast<const CMapLabel*>(p));
    return out;
}

// One character box of a street name, 10 pixels square, at (x, y).
LabelBox Glyph(float x, float y) { return {x, y, x + 10, y + 10}; }

// The corners the overlays cover (scale bar, credit line) take no label of
// any group, not even group 0: a place label or a road number there is
// refused, one beside them is kept, and a road's other candidate is kept.
TEST(LabelPlacer, NoLabelIsKeptOverAReservedArea)
{
    CLabelPlacer placer;
    const float scaleBar[4] = {880, 0, 1000, 20};
    placer.ReserveArea(scaleBar);
    const struct {
        const char* name;
        float x, y;
        bool kept;
    } cases[] = {
        {"inside", 900, 5, false},
        {"straddling the edge", 850, 10, false},
        {"touching the edge", 840, 20, false},
        {"just clear above", 900, 21, true},
        {"just clear left", 839, 5, true},
    };
    for (const auto& c : cases) {
        for (int16_t group : {int16_t(0), int16_t(3)}) {
            CLabelPlacer fresh;
            fresh.ReserveArea(scaleBar);
            EXPECT_EQ(fresh.AddPlaceLabel(Place("MEUDON", group, c.x, c.y), false), c.kept) << c.name << " " << group;
            EXPECT_EQ(Kept(fresh).size(), c.kept ? 1u : 0u) << c.name;
        }
    }
    // A road number under the bar is not kept; the road's next candidate is.
    EXPECT_FALSE(placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 2, 950, 10)));
    EXPECT_TRUE(Kept(placer).empty());
    EXPECT_TRUE(placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 2, 950, 60)));
    ASSERT_EQ(Kept(placer).size(), 1u);
    EXPECT_FLOAT_EQ(Kept(placer)[0]->box[1], 55);
    // Nor is a street name's character.
    EXPECT_FALSE(placer.PlaceStreetName("RUE", {Glyph(800, 30), Glyph(870, 5)}));
}

// Whatever their kinds and groups, labels keep 3 pixels apart; a label of
// group 0 is drawn over anything and stops nothing.
TEST(LabelPlacer, LabelsOfEveryGroupCollideAndGroupZeroNever)
{
    const char* a = "MELUN";
    const char* b = "DAMMARIE";
    struct Case {
        int16_t firstGroup, secondGroup;
        float dx; // offset of the second box
        bool secondKept;
    } cases[] = {
        {0, 0, 5, true},    // group 0 never collides
        {3, 3, 5, false},   // same group, overlapping
        {3, 3, 40, false},  // borders touching
        {3, 3, 43, false},  // 3 pixels apart: read as one
        {3, 3, 44, true},   // 4 pixels apart
        {3, 4, 5, false},   // other group: no more written over it
        {0, 3, 5, true},    // a group-0 label is no obstacle
        {3, 0, 5, true},    // and is written over anything
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        EXPECT_TRUE(placer.AddPlaceLabel(Place(a, c.firstGroup, 0, 0), false));
        EXPECT_TRUE(placer.AddPlaceLabel(Place(b, c.secondGroup, c.dx, 0), false));
        EXPECT_EQ(Kept(placer).size(), c.secondKept ? 2u : 1u)
            << c.firstGroup << "/" << c.secondGroup << " dx " << c.dx;
    }
}

// A label collides by what its drawing covers (its ink, a plate), not by
// the box its text is written from.
TEST(LabelPlacer, LabelsMeetByTheirCovers)
{
    CLabelPlacer placer;
    CPlaceLabel high = Place("PROVINS", 1, 0, 0);
    high.SetCover({0, -6, 40, 10}); // a descender below the box
    placer.AddPlaceLabel(high, false);
    placer.AddPlaceLabel(Place("JOUY", 1, 0, -19), false); // box clear, ink 3 px away
    placer.AddPlaceLabel(Place("BRAY", 1, 100, 0), false);
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(static_cast<const CPlaceLabel*>(kept[1])->text, "BRAY");
    EXPECT_FLOAT_EQ(kept[0]->Cover()[1], -6);
}

// A bitmap text whose start lies outside the window is not drawn at all,
// and a cut name reads wrong: a label is kept wholly inside the window.
TEST(LabelPlacer, LabelsStayInsideTheWindow)
{
    struct Case {
        const char* what;
        float x, y;
        bool kept;
    } cases[] = {{"inside", 10, 10, true},       {"on the left edge", 0, 10, true},
                 {"cut by the left edge", -1, 10, false}, {"cut by the top", 10, 495, false},
                 {"cut by the right edge", 625, 10, false}};
    for (const Case& c : cases) {
        CLabelPlacer placer;
        placer.SetWindow(640, 500);
        EXPECT_EQ(placer.AddPlaceLabel(Place("BRIE", 1, c.x, c.y), false), c.kept) << c.what;
        EXPECT_EQ(placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(3, 5, c.x + 10, c.y + 300)), c.kept) << c.what;
        EXPECT_EQ(Kept(placer).size(), c.kept ? 2u : 0u) << c.what;
        EXPECT_EQ(placer.PlaceStreetName("RUE", {LabelBox{c.x, c.y + 100, c.x + 40, c.y + 110}}), c.kept) << c.what;
    }
}

// Place labels are kept in the order of their styles in the sheet, not in
// the order the layers offer them: the capital before its suburbs.
TEST(LabelPlacer, PlaceLabelsAreKeptByTheirStylesOrder)
{
    CLabelPlacer placer;
    CPlaceLabel suburb = Place("ARGENTEUIL", 1, 0, 0), capital = Place("PARIS", 1, 20, 5);
    suburb.priority = 30;
    capital.priority = 7;
    placer.AddPlaceLabel(suburb, false);
    placer.AddPlaceLabel(capital, false);
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(static_cast<const CPlaceLabel*>(kept[0])->text, "PARIS");
}

// Refused where it is, a movable label is tried once more lower.
TEST(LabelPlacer, AMovableLabelIsTriedOnceLower)
{
    for (float moveDown : {0.f, 16.f, 8.f}) {
        CLabelPlacer placer;
        placer.AddPlaceLabel(Place("MEAUX", 1, 0, 0), false);
        CPlaceLabel other = Place("CRECY", 1, 10, 2);
        other.moveDown = moveDown;
        placer.AddPlaceLabel(other, false);
        const auto kept = Kept(placer);
        ASSERT_EQ(kept.size(), moveDown == 16 ? 2u : 1u) << moveDown;
        if (kept.size() == 2)
            EXPECT_FLOAT_EQ(kept[1]->box[1], 2 - moveDown);
    }
}

TEST(LabelPlacer, UniqueObjectIsLabelledOnce)
{
    CLabelPlacer placer;
    char text[] = "FONTAINEBLEAU";
    EXPECT_TRUE(placer.AddPlaceLabel(Place(text, 0, 0, 0), true));
    EXPECT_TRUE(placer.AddPlaceLabel(Place(text, 0, 500, 500), true));
    // Without the flag a second shape of the object is labelled too.
    EXPECT_TRUE(placer.AddPlaceLabel(Place(text, 0, 500, 500), false));
    // A duplicate of the same name elsewhere is another object.
    char other[] = "FONTAINEBLEAU";
    EXPECT_TRUE(placer.AddPlaceLabel(Place(other, 0, 900, 900), true));
    EXPECT_EQ(Kept(placer).size(), 3u);
}

TEST(LabelPlacer, KeptPlaceLabelOwnsItsText)
{
    // The cell that held the name may be unloaded by a later layer of the
    // same paint, before the labels are placed: the candidate and the kept
    // label must not read its memory any more.
    CLabelPlacer placer;
    auto cellText = std::make_unique<char[]>(16);
    std::strcpy(cellText.get(), "PROVINS");
    placer.AddPlaceLabel(Place(cellText.get(), 2, 0, 0), true);
    std::memset(cellText.get(), 'X', 15);
    const auto* kept = static_cast<const CPlaceLabel*>(Kept(placer)[0]);
    EXPECT_EQ(kept->text, "PROVINS");
    // New text at the same address is a new object for the unique test.
    EXPECT_TRUE(placer.AddPlaceLabel(Place(cellText.get(), 0, 300, 300), true));
    EXPECT_EQ(Kept(placer).size(), 2u);
}

TEST(LabelPlacer, RoadNumberOfTwentySegmentsIsOneLabelNearestTheMergedCentre)
{
    CLabelPlacer placer;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20; ++i) {
        const float x = 100.f + float((i * 7) % 20) * 30; // out of order along the road
        placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, x, 200));
        lo = std::min(lo, x - 10);
        hi = std::max(hi, x + 10);
    }
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 1u);
    const auto* l = static_cast<const CRoadNumberLabel*>(kept[0]);
    EXPECT_FLOAT_EQ(l->merged[0], lo);
    EXPECT_FLOAT_EQ(l->merged[2], hi);
    // The centre lies at 385, between the candidates at 370 and 400: the
    // first offered of the two nearest.
    EXPECT_FLOAT_EQ((l->box[0] + l->box[2]) / 2, 370);
    EXPECT_EQ(l->visible, 1);
    EXPECT_STREQ(l->text, "A 6");
    // Another number is another label; same number id of another type word too.
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(8, 0, 100, 200));
    auto other = Numbered<CRoadNumberLabel>(7, 0, 100, 300);
    other.nameRef.typeIndex = 1;
    placer.AddRoadNumberLabel(other);
    EXPECT_EQ(Kept(placer).size(), 3u);
}

// The place labels are kept first; a road's number then takes its free
// candidate nearest the middle of the road on screen, or none at all.
TEST(LabelPlacer, RoadNumberTakesItsFreeCandidateNearestTheMiddle)
{
    struct Case {
        const char* what;
        std::vector<float> candidates; // x of the number's candidates, in offer order
        float place;                   // x of a place label's box
        bool placeOfferedLast;
        float expected; // the kept number's box, -1 for none
    } cases[] = {
        {"the middle one is free", {100, 400, 250}, 600, false, 240},
        {"the middle one under a name: the first of the next two", {100, 400, 250}, 240, false, 90},
        {"its only candidate under a name", {100}, 95, false, -1},
        {"a name offered after it still goes first", {250, 100, 400}, 240, true, 90},
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        if (!c.placeOfferedLast)
            placer.AddPlaceLabel(Place("NEMOURS", 1, c.place, 195), false);
        for (float x : c.candidates)
            placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, x, 200));
        if (c.placeOfferedLast)
            placer.AddPlaceLabel(Place("NEMOURS", 1, c.place, 195), false);
        const auto kept = Kept(placer);
        ASSERT_EQ(kept.size(), c.expected < 0 ? 1u : 2u) << c.what;
        EXPECT_EQ(kept[0]->kind, CMapLabel::kPlace) << c.what;
        if (c.expected >= 0)
            EXPECT_FLOAT_EQ(kept[1]->box[0], c.expected) << c.what;
    }
}

// A road too short on screen for its plate gets no label, and so takes no
// room from another.
TEST(LabelPlacer, ARoadTooShortForItsPlateTakesNoRoom)
{
    CLabelPlacer placer;
    auto shortRoad = Numbered<CRoadNumberLabel>(7, 5, 100, 200);
    shortRoad.overflowMax = 2; // (20 + 10) / 24 < 2
    placer.AddRoadNumberLabel(shortRoad);
    auto longRoad = Numbered<CRoadNumberLabel>(8, 5, 100, 200);
    longRoad.overflowMax = 2;
    placer.AddRoadNumberLabel(longRoad);
    longRoad.SetBox(150, 195, 170, 205);
    placer.AddRoadNumberLabel(longRoad);
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(static_cast<const CRoadNumberLabel*>(kept[0])->nameRef.nameId, 8);
    EXPECT_FLOAT_EQ(kept[0]->box[0], 90) << "the place the short road would have taken";
}

TEST(LabelPlacer, ExitsMergeOnlyWhenClose)
{
    for (float d : {20.f, 30.f}) {
        for (bool alongX : {true, false}) {
            CLabelPlacer placer;
            placer.AddExitLabel(Numbered<CExitLabel>(3, 0, 100, 100, "SORTIE 12"));
            placer.AddExitLabel(Numbered<CExitLabel>(3, 0, alongX ? 100 + d : 100, alongX ? 100 : 100 + d, "SORTIE 12"));
            EXPECT_EQ(Kept(placer).size(), d < 22.5f ? 1u : 2u) << d << " " << alongX;
        }
    }
    // An exit and a road number of one reference stay apart.
    CLabelPlacer placer;
    placer.AddExitLabel(Numbered<CExitLabel>(3, 0, 100, 100));
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(3, 0, 100, 100));
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->kind, CMapLabel::kExit);
}

// Street names come after the other labels: one is written where none of
// its characters meets a kept label, and a street's name once within 300
// pixels, however many groups the street was split into.
TEST(LabelPlacer, StreetNamesAvoidTheKeptLabelsAndTheirOwnName)
{
    CLabelPlacer placer;
    placer.AddPlaceLabel(Place("PASSY", 1, 100, 100), false);
    placer.PlaceCandidates();
    struct Case {
        const char* what;
        const char* text;
        std::vector<LabelBox> boxes;
        bool written;
    } cases[] = {
        {"over a place label", "AVENUE FOCH", {Glyph(80, 100), Glyph(90, 100), Glyph(105, 100)}, false},
        {"beside it", "AVENUE FOCH", {Glyph(80, 130), Glyph(90, 130)}, true},
        {"over that street name", "RUE DE LA POMPE", {Glyph(95, 135), Glyph(400, 400)}, false},
        {"its own name again close by", "AVENUE FOCH", {Glyph(300, 130), Glyph(310, 130)}, false},
        {"its own name again far away", "AVENUE FOCH", {Glyph(400, 130), Glyph(410, 130)}, true},
        {"another name close by", "RUE DE LA POMPE", {Glyph(300, 130), Glyph(310, 130)}, true},
        {"no character at all", "RUE", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.PlaceStreetName(c.text, c.boxes), c.written) << c.what;
}

// A town: its 6-pixel marker at (x, y), its 40 x 10 name above it; tried
// elsewhere when it meets another.
CPlaceLabel Town(const char* text, float x, float y, int32_t priority = 10)
{
    CPlaceLabel l = Place(text, 1, x - 20, y + 4);
    l.hasMarker = true;
    l.marker = {x - 3, y - 3, x + 3, y + 3};
    l.moveDown = 14;
    l.priority = priority;
    return l;
}

// An area's name at (x, y), its area's window extent the box around it.
CPlaceLabel Area(const char* text, float x, float y, const LabelBox& area, int32_t priority = 1)
{
    CPlaceLabel l = Place(text, 1, x, y, 80, 12);
    l.hasArea = true;
    l.area = area;
    l.moveDown = 18;
    l.priority = priority;
    return l;
}

const CPlaceLabel* KeptPlace(const std::vector<const CMapLabel*>& kept, const std::string& text)
{
    for (const CMapLabel* l : kept)
        if (l->kind == CMapLabel::kPlace && static_cast<const CPlaceLabel*>(l)->text == text)
            return static_cast<const CPlaceLabel*>(l);
    return nullptr;
}

// A kept town's marker, or a marker drawn without a name, takes no label of
// any kind or group over it.
TEST(LabelPlacer, MarkersAreObstaclesForEveryLabel)
{
    for (bool bare : {false, true}) {
        CLabelPlacer placer;
        if (bare)
            placer.AddMarker({97, 97, 103, 103});
        else
            placer.AddPlaceLabel(Town("LILLE", 100, 100), true);
        placer.AddPlaceLabel(Place("ROUBAIX", 0, 60, 95), false);   // group 0, over the marker
        placer.AddPlaceLabel(Place("TOURCOING", 1, 99, 90), false); // beside it, one line under
        placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(22, 5, 110, 100, "A 22"));
        const auto kept = Kept(placer);
        EXPECT_EQ(KeptPlace(kept, "LILLE") != nullptr, !bare);
        EXPECT_EQ(KeptPlace(kept, "ROUBAIX"), nullptr) << bare;
        EXPECT_EQ(KeptPlace(kept, "TOURCOING"), nullptr) << bare;
        EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const CMapLabel* l) { return l->kind == CMapLabel::kRoadNumber; }))
            << bare;
        EXPECT_FALSE(placer.PlaceStreetName("RUE NATIONALE", {Glyph(90, 95), Glyph(120, 95)})) << bare;
        EXPECT_TRUE(placer.PlaceStreetName("RUE NATIONALE", {Glyph(90, 40), Glyph(120, 40)})) << bare;
    }
}

// A place is marked only where it is named: a town whose marker lies under
// a name kept before it, or whose name finds no room, is left out whole.
TEST(LabelPlacer, ATownWithoutItsNameKeepsNoMarker)
{
    CLabelPlacer placer;
    placer.SetWindow(640, 480);
    placer.AddPlaceLabel(Town("VALENCIENNES", 100, 100, 5), true);
    placer.AddPlaceLabel(Town("ANZIN", 95, 108, 6), true);     // its marker under Valenciennes' name
    placer.AddPlaceLabel(Town("CONDE", 300, 100, 6), true);    // room enough
    placer.AddPlaceLabel(Town("QUIEVRAIN", 637, 478, 6), true); // in the corner: no room for its name
    const auto kept = Kept(placer);
    EXPECT_NE(KeptPlace(kept, "VALENCIENNES"), nullptr);
    EXPECT_EQ(KeptPlace(kept, "ANZIN"), nullptr);
    EXPECT_NE(KeptPlace(kept, "CONDE"), nullptr);
    EXPECT_EQ(KeptPlace(kept, "QUIEVRAIN"), nullptr);
    for (const CMapLabel* l : kept)
        EXPECT_TRUE(static_cast<const CPlaceLabel*>(l)->hasMarker);
}

// Refused above its marker, a town's name is tried under it, then on its
// right, then on its left, level with the marker.
TEST(LabelPlacer, ATownsNameIsTriedAroundItsMarker)
{
    struct Case {
        const char* what;
        std::vector<LabelBox> taken; // boxes of names kept before
        float x, y;                  // where the name's box is kept; NaN: nowhere
    } cases[] = {
        {"above", {}, 80, 104},
        {"under", {{70, 109, 130, 119}}, 80, 90},
        {"right", {{70, 109, 130, 119}, {70, 80, 130, 91}}, 106, 95},
        {"left", {{70, 109, 130, 119}, {70, 80, 130, 91}, {107, 96, 150, 104}}, 54, 95},
        // Names level with the marker on both sides, close under the line
        // the name would take: it goes wholly above the marker.
        {"above its marker", {{70, 95, 93, 102}, {107, 95, 130, 102}}, 80, 106},
        {"nowhere", {{70, 109, 130, 119}, {70, 80, 130, 91}, {107, 96, 150, 104}, {40, 96, 93, 104}}, NAN, NAN},
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        int n = 0;
        static const char* names[] = {"A", "B", "C", "D"};
        for (const LabelBox& b : c.taken) {
            // Names of towns whose markers lie far away, kept first.
            CPlaceLabel other = Place(names[n], 1, b[0], b[1], b[2] - b[0], b[3] - b[1]);
            other.hasMarker = true;
            other.marker = {500.f + 10 * float(n), 500, 504.f + 10 * float(n), 504};
            other.priority = 0;
            placer.AddPlaceLabel(other, false);
            ++n;
        }
        placer.AddPlaceLabel(Town("ARRAS", 100, 100), true);
        const CPlaceLabel* arras = KeptPlace(Kept(placer), "ARRAS");
        if (std::isnan(c.x)) {
            EXPECT_EQ(arras, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(arras, nullptr) << c.what;
        EXPECT_FLOAT_EQ(arras->box[0], c.x) << c.what;
        EXPECT_FLOAT_EQ(arras->box[1], c.y) << c.what;
    }
}

// A town's own name goes before the name of the area around it, whatever
// their styles' order: the région's name moves within the région, a line up
// or down or aside, or gives way; the town keeps its name where its marker is.
TEST(LabelPlacer, ATownsNameWinsOverItsAreasName)
{
    struct Case {
        const char* what;
        LabelBox area;
        float x, y; // where the région's name is kept; NaN: nowhere
    } cases[] = {
        {"a line higher", {0, 0, 400, 300}, 100, 118},
        {"aside in a thin area", {0, 90, 400, 112}, 140, 100},
        {"nowhere in a small area", {90, 90, 150, 112}, NAN, NAN},
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        placer.AddPlaceLabel(Area("BOURGOGNE", 100, 100, c.area, 1), true);
        placer.AddPlaceLabel(Town("DIJON", 100, 100, 20), true);
        const auto kept = Kept(placer);
        const CPlaceLabel* dijon = KeptPlace(kept, "DIJON");
        ASSERT_NE(dijon, nullptr) << c.what;
        EXPECT_FLOAT_EQ(dijon->box[1], 104) << c.what;
        const CPlaceLabel* name = KeptPlace(kept, "BOURGOGNE");
        if (std::isnan(c.y)) {
            EXPECT_EQ(name, nullptr) << c.what;
        } else {
            ASSERT_NE(name, nullptr) << c.what;
            EXPECT_FLOAT_EQ(name->box[0], c.x) << c.what;
            EXPECT_FLOAT_EQ(name->box[1], c.y) << c.what;
        }
    }
}

// One name per place: an area named as a town kept inside it (the
// département of Paris around the capital) is not named again; an area of
// that name elsewhere is.
TEST(LabelPlacer, AnAreaNamedAfterATownInsideItIsNotNamedTwice)
{
    CLabelPlacer placer;
    char capital[] = "PARIS", departement[] = "PARIS", elsewhere[] = "PARIS";
    placer.AddPlaceLabel(Town(capital, 200, 200, 1), true);
    placer.AddPlaceLabel(Area(departement, 150, 150, {140, 140, 260, 260}, 5), true);
    placer.AddPlaceLabel(Area(elsewhere, 400, 400, {380, 380, 600, 600}, 5), true);
    const auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(static_cast<const CPlaceLabel*>(kept[0])->hasMarker);
    EXPECT_FLOAT_EQ(kept[1]->box[0], 400);
}

// Two water areas of one name side by side (a bay in two sources) are
// named once: refused at its place, the second was written one line under
// the first. Another name there, or the same name beyond the label's reach,
// is written.
TEST(LabelPlacer, ANameIsNotWrittenTwiceWithinItsReach)
{
    struct Case {
        const char* what;
        const char* second;
        float x, y;
        float room; // around the second name, within its area
        size_t kept;
    } cases[] = {
        {"the same name over the first, room below", "BAIE D'EZE", 4, 2, 60, 1},
        {"the same name beside the first", "BAIE D'EZE", 130, 0, 5, 1},
        {"the same name beyond its reach", "BAIE D'EZE", 200, 0, 5, 2},
        {"another name beside the first", "RADE DE BEAULIEU", 130, 0, 5, 2},
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        char first[] = "BAIE D'EZE";
        placer.AddPlaceLabel(Area(first, 0, 0, {-100, -100, 180, 100}), true);
        std::string text = c.second;
        placer.AddPlaceLabel(
            Area(text.data(), c.x, c.y, {c.x - c.room, c.y - c.room, c.x + 80 + c.room, c.y + 12 + c.room}), true);
        EXPECT_EQ(Kept(placer).size(), c.kept) << c.what;
    }
}

// Two names on one line keep the larger of their blank rooms between them,
// so that "PARIS MONTREUIL" is never read; one above the other, the common
// gap is enough.
TEST(LabelPlacer, NamesOnOneLineKeepABlankApart)
{
    struct Case {
        const char* what;
        float keptBeside, newBeside;
        float dx, dy; // the second box's offset from the first, 40 x 10
        bool kept;
    } cases[] = {
        {"6 px apart, a blank of 8", 8, 0, 46, 0, false},
        {"9 px apart, a blank of 8", 8, 0, 49, 0, true},
        {"the new name's blank counts too", 0, 8, 46, 0, false},
        {"the larger blank decides", 4, 8, 47, 2, false},
        {"one above the other, 4 px apart", 8, 8, 10, 14, true},
        {"one above the other, 3 px apart", 8, 8, 10, 13, false},
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        CPlaceLabel a = Place("PARIS", 1, 0, 0), b = Place("MONTREUIL", 1, c.dx, c.dy);
        a.beside = c.keptBeside;
        b.beside = c.newBeside;
        b.priority = 1;
        placer.AddPlaceLabel(a, false);
        placer.AddPlaceLabel(b, false);
        EXPECT_EQ(Kept(placer).size(), c.kept ? 2u : 1u) << c.what;
    }
}

TEST(LabelPlacer, LongTextIsCutTo127)
{
    std::string longText(300, 'R');
    CRoadNumberLabel l;
    l.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(l.text), 127u);
}

TEST(LabelPlacer, StreetPiecesGroupByKey)
{
    CLabelPlacer placer;
    TestRoad a({0, 1}, {0, 0}, 100), b({1, 2}, {0, 0}, 50), c({5, 6}, {0, 0}, 70);
    for (TestRoad* r : {&a, &b, &c}) {
        r->segment().leftUnit = 77001;
        r->segment().rightUnit = 77002;
        r->segment().classByte = 0x34;
    }
    c.segment().rightUnit = 77003;
    RoadNameRef name;
    name.nameId = 42;
    name.typeIndex = 3;
    name.flags = 1;
    for (TestRoad* r : {&a, &b, &c}) {
        CStreetNameLabel piece;
        piece.SetKey(name, r->segment());
        piece.SetText("RUE DE LA GARE");
        placer.AddStreetPiece(piece, r->segment());
    }
    EXPECT_EQ(placer.StreetCount(), 2);
    CStreetNameLabel probe;
    probe.SetKey(name, a.segment());
    const CStreetNameLabel* group = placer.FindStreet(probe.key);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sections.GetCount(), 2);
    EXPECT_FLOAT_EQ(group->length, 150);
    EXPECT_STREQ(group->text, "RUE DE LA GARE");
    EXPECT_EQ(probe.key[1], 3 | (1 << 16));
    EXPECT_EQ(probe.key[4], 4);
    // The sections are the group's own copies.
    a.Scribble();
    PointerListNode* cur = nullptr;
    const auto* first = static_cast<const RoadSegment*>(group->sections.GetFirst(cur));
    EXPECT_FLOAT_EQ(first->X()[0], 0);
    placer.ClearStreets();
    EXPECT_EQ(placer.StreetCount(), 0);
    EXPECT_EQ(placer.FindStreet(probe.key), nullptr);
}

TEST(LabelPlacer, StreetHashNeverOverflows)
{
    // The key sums beyond the int32 range: the bucket stays inside the table
    // and equal keys still meet.
    const int32_t big[5] = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 5, 9, 3};
    const int32_t low[5] = {std::numeric_limits<int32_t>::min(), -1, -5, -9, 0};
    for (const int32_t* key : {big, low}) {
        const int h = CLabelPlacer::StreetHash(key);
        EXPECT_GE(h, 0);
        EXPECT_LT(h % CLabelPlacer::kStreetBuckets, CLabelPlacer::kStreetBuckets);
    }
    const int32_t small[5] = {-10, 2, 3, 0, 1};
    EXPECT_EQ(CLabelPlacer::StreetHash(small), 4);

    CLabelPlacer placer;
    TestRoad r({0, 1}, {0, 0}, 10);
    RoadNameRef name;
    name.nameId = std::numeric_limits<int32_t>::max();
    name.typeIndex = 0xFFFF;
    name.flags = 0x7FFF;
    r.segment().leftUnit = std::numeric_limits<int32_t>::max();
    r.segment().rightUnit = std::numeric_limits<int32_t>::max();
    CStreetNameLabel piece;
    piece.SetKey(name, r.segment());
    placer.AddStreetPiece(piece, r.segment());
    placer.AddStreetPiece(piece, r.segment());
    EXPECT_EQ(placer.StreetCount(), 1);
    ASSERT_NE(placer.FindStreet(piece.key), nullptr);
    EXPECT_EQ(placer.FindStreet(piece.key)->sections.GetCount(), 2);
}

} // namespace
