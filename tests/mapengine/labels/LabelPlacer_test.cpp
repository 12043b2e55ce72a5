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

std::vector<const CMapLabel*> Kept(const CLabelPlacer& placer)
{
    std::vector<const CMapLabel*> out;
    PointerListNode* cur = nullptr;
    for (void* p = placer.Labels().GetFirst(cur); cur; p = placer.Labels().GetNext(cur))
        out.push_back(static_cast<const CMapLabel*>(p));
    return out;
}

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
}

TEST(LabelPlacer, PlaceLabelsCollideOnlyInsideTheirGroup)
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
        {3, 3, 40, false},  // borders touching count as overlap
        {3, 3, 41, true},   // just apart
        {3, 4, 5, true},    // other group
        {0, 3, 5, true},    // a group-0 label is no obstacle... of another group
    };
    for (const Case& c : cases) {
        CLabelPlacer placer;
        EXPECT_TRUE(placer.AddPlaceLabel(Place(a, c.firstGroup, 0, 0), false));
        EXPECT_EQ(placer.AddPlaceLabel(Place(b, c.secondGroup, c.dx, 0), false), c.secondKept)
            << c.firstGroup << "/" << c.secondGroup << " dx " << c.dx;
        EXPECT_EQ(placer.Labels().GetCount(), c.secondKept ? 2 : 1);
    }
}

TEST(LabelPlacer, UniqueObjectIsLabelledOnce)
{
    CLabelPlacer placer;
    char text[] = "FONTAINEBLEAU";
    EXPECT_TRUE(placer.AddPlaceLabel(Place(text, 0, 0, 0), true));
    EXPECT_FALSE(placer.AddPlaceLabel(Place(text, 0, 500, 500), true));
    // Without the flag a second shape of the object is labelled too.
    EXPECT_TRUE(placer.AddPlaceLabel(Place(text, 0, 500, 500), false));
    // A duplicate of the same name elsewhere is another object.
    char other[] = "FONTAINEBLEAU";
    EXPECT_TRUE(placer.AddPlaceLabel(Place(other, 0, 900, 900), true));
    EXPECT_EQ(placer.Labels().GetCount(), 3);
}

TEST(LabelPlacer, KeptPlaceLabelOwnsItsText)
{
    // The cell that held the name may be unloaded by a later layer of the
    // same paint: the kept label must not read its memory any more.
    CLabelPlacer placer;
    auto cellText = std::make_unique<char[]>(16);
    std::strcpy(cellText.get(), "PROVINS");
    placer.AddPlaceLabel(Place(cellText.get(), 2, 0, 0), true);
    std::memset(cellText.get(), 'X', 15);
    const auto* kept = static_cast<const CPlaceLabel*>(Kept(placer)[0]);
    EXPECT_EQ(kept->text, "PROVINS");
    // New text at the same address is a new object for the unique test.
    EXPECT_TRUE(placer.AddPlaceLabel(Place(cellText.get(), 0, 300, 300), true));
}

TEST(LabelPlacer, RoadNumberOfTwentySegmentsIsOneLabelNearestTheMergedCentre)
{
    CLabelPlacer placer;
    float lo = 1e9f, hi = -1e9f, expected = 0;
    for (int i = 0; i < 20; ++i) {
        const float x = 100.f + float((i * 7) % 20) * 30; // out of order along the road
        placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, x, 200));
        lo = std::min(lo, x - 10);
        hi = std::max(hi, x + 10);
        const float c = (lo + hi) / 2;
        if (i == 0 || std::abs(expected - c) > std::abs(x - c))
            expected = x;
        const auto kept = Kept(placer);
        ASSERT_EQ(kept.size(), 1u);
        const auto* l = static_cast<const CRoadNumberLabel*>(kept[0]);
        EXPECT_FLOAT_EQ(l->merged[0], lo);
        EXPECT_FLOAT_EQ(l->merged[2], hi);
        EXPECT_FLOAT_EQ((l->box[0] + l->box[2]) / 2, expected) << i;
        EXPECT_EQ(l->visible, 1);
        EXPECT_STREQ(l->text, "A 6");
    }
    // Another number is another label; same number id of another type word too.
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(8, 0, 100, 200));
    auto other = Numbered<CRoadNumberLabel>(7, 0, 100, 300);
    other.nameRef.typeIndex = 1;
    placer.AddRoadNumberLabel(other);
    EXPECT_EQ(placer.Labels().GetCount(), 3);
}

TEST(LabelPlacer, RoadNumberOverlappingItsGroupIsHidden)
{
    CLabelPlacer placer;
    placer.AddPlaceLabel(Place("NEMOURS", 5, 95, 195), false);
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 100, 200));
    auto kept = Kept(placer);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(static_cast<const CRoadNumberLabel*>(kept[1])->visible, 0);
    // A later candidate clear of the obstacle makes it visible, with its box.
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 400, 200));
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 250, 200));
    kept = Kept(placer);
    const auto* l = static_cast<const CRoadNumberLabel*>(kept[1]);
    EXPECT_EQ(l->visible, 1);
    EXPECT_FLOAT_EQ(l->box[0], 240);
}

TEST(LabelPlacer, MatchThenOverlapMergesWithoutMoving)
{
    CLabelPlacer placer;
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 100, 200));
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 400, 200));
    ASSERT_TRUE(placer.AddPlaceLabel(Place("ETAMPES", 5, 240, 195), false));
    // Nearer the merged centre, but on the place label: the box stays.
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(7, 5, 250, 200));
    const auto* l = static_cast<const CRoadNumberLabel*>(Kept(placer)[0]);
    EXPECT_FLOAT_EQ(l->box[0], 90);
    EXPECT_FLOAT_EQ(l->merged[2], 410);
    EXPECT_EQ(placer.Labels().GetCount(), 2);
}

TEST(LabelPlacer, ExitsMergeOnlyWhenClose)
{
    for (float d : {20.f, 30.f}) {
        for (bool alongX : {true, false}) {
            CLabelPlacer placer;
            placer.AddExitLabel(Numbered<CExitLabel>(3, 0, 100, 100, "SORTIE 12"));
            placer.AddExitLabel(Numbered<CExitLabel>(3, 0, alongX ? 100 + d : 100, alongX ? 100 : 100 + d, "SORTIE 12"));
            EXPECT_EQ(placer.Labels().GetCount(), d < 22.5f ? 1 : 2) << d << " " << alongX;
        }
    }
    // An exit and a road number of one reference stay apart.
    CLabelPlacer placer;
    placer.AddExitLabel(Numbered<CExitLabel>(3, 0, 100, 100));
    placer.AddRoadNumberLabel(Numbered<CRoadNumberLabel>(3, 0, 100, 100));
    EXPECT_EQ(placer.Labels().GetCount(), 2);
    EXPECT_EQ(Kept(placer)[0]->kind, CMapLabel::kExit);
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
