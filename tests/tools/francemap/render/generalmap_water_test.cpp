// The general map of the full demo map shows land and water where they are:
// no sea between France and its neighbours, the estuaries, bays and lakes as
// water at the scales of a road atlas, and the sea in every window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/DemoMapTest.h"
#include "tests/support/MapFolderView.h"

namespace {

constexpr int kWidth = 320, kHeight = 256;

struct Rgb {
    int r, g, b;
};

// The sea, and the neighbours' ground.
constexpr Rgb kSea{184, 211, 236}, kNeighbours{236, 232, 224};
// The régions' outline.
constexpr Rgb kRegionOutline{140, 90, 150};

bool Near(const uint8_t* px, Rgb c)
{
    return std::abs(px[0] - c.r) <= 4 && std::abs(px[1] - c.g) <= 4 && std::abs(px[2] - c.b) <= 4;
}

// Any surface of water, whatever blue the sheet gives it: light and clearly
// blue (the river lines and the water names are darker).
bool IsWater(const uint8_t* px) { return px[0] > 150 && px[2] > 220 && px[2] > px[0] + 30; }

// The share of the pixels within `half` of the frame's middle (all of them
// for a negative half) that are water.
double WaterShare(const std::vector<uint8_t>& rgba, int half = -1)
{
    size_t n = 0, all = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (half < 0 || (std::abs(x - kWidth / 2) <= half && std::abs(y - kHeight / 2) <= half)) {
                ++all;
                n += IsWater(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4]);
            }
    return all ? static_cast<double>(n) / static_cast<double>(all) : 0;
}

// The share of the pixels within `half` of the frame's middle (all of them
// for a negative half) that match one of the colours.
double Share(const std::vector<uint8_t>& rgba, std::initializer_list<Rgb> colours, int half)
{
    size_t n = 0, all = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (half >= 0 && (std::abs(x - kWidth / 2) > half || std::abs(y - kHeight / 2) > half))
                continue;
            const uint8_t* px = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            ++all;
            for (Rgb c : colours)
                if (Near(px, c)) {
                    ++n;
                    break;
                }
        }
    return all ? static_cast<double>(n) / static_cast<double>(all) : 0;
}

} // namespace

using GeneralMapWater = tvtest::DemoMapTest;

TEST_F(GeneralMapWater, LandIsNeverSeaAndWaterIsWhereAnAtlasShowsIt)
{
    enum Expect { kNoSeaInFrame, kWaterAtMiddle, kLandAtMiddle, kNoWaterInFrame, kLakesAroundMiddle,
                  kFranceAtMiddle };
    struct Case {
        const char* what;
        float x, y, scale;
        Expect expect;
    } cases[] = {
        {"Frelinghien on the Lys, on the Belgian border", 2.935f, 50.712f, 20, kNoSeaInFrame},
        // Near a coast the countries' land polygons leave gaps between them
        // (the Lys, the Bidassoa above B\xE9hobie) that their land encloses.
        {"the Lys between Frelinghien and Comines", 2.935f, 50.712f, 100, kNoSeaInFrame},
        {"the Lys and Lille at a d\xE9partement's scale", 2.935f, 50.712f, 200, kNoSeaInFrame},
        // The Bidassoa's own bed is the estuary's, in the sea's colour.
        {"the Bidassoa at B\xE9hobie, on the Spanish border", -1.737f, 43.3111f, 20, kLandAtMiddle},
        {"the Bidassoa at B\xE9hobie, farther", -1.737f, 43.3111f, 50, kLandAtMiddle},
        {"the bay of the Bidassoa's mouth, off Hendaye", -1.786f, 43.369f, 20, kWaterAtMiddle},
        {"the Rhine at Strasbourg", 7.80f, 48.57f, 50, kNoSeaInFrame},
        {"Annemasse and Gaillard, on the Swiss border", 6.245f, 46.185f, 20, kNoSeaInFrame},
        {"Saint-Julien-en-Genevois", 6.08f, 46.14f, 20, kNoSeaInFrame},
        {"Gen\xE8ve, in its canton", 6.143f, 46.197f, 20, kLandAtMiddle},
        {"the Petit Lac of Lake Geneva, off Gen\xE8ve", 6.158f, 46.24f, 50, kWaterAtMiddle},
        // Natural Earth's L\xE9man lies 2 km off the French shore, and the
        // French shore's water area was closed back across the land (over
        // Thonon and \xC9vian): the lake up to the shore, the towns on land.
        {"the L\xE9man off \xC9vian", 6.59f, 46.415f, 100, kWaterAtMiddle},
        {"the L\xE9man off \xC9vian, closer", 6.59f, 46.415f, 50, kWaterAtMiddle},
        {"the L\xE9man off Maxilly", 6.65f, 46.42f, 100, kWaterAtMiddle},
        {"the L\xE9man off Maxilly, closer", 6.65f, 46.42f, 50, kWaterAtMiddle},
        {"\xC9vian's town centre", 6.594f, 46.397f, 20, kLandAtMiddle},
        {"Thonon's town centre", 6.479f, 46.3705f, 50, kLandAtMiddle},
        // The Swiss land polygon runs in steps there: water rectangles over it.
        {"Founex, on the Swiss shore of the Petit Lac", 6.185f, 46.335f, 50, kLandAtMiddle},
        {"the Gironde off Pauillac", -0.70f, 45.20f, 200, kWaterAtMiddle},
        {"the Gironde off Pauillac, closer", -0.70f, 45.20f, 40, kWaterAtMiddle},
        {"the pass of the Bassin d'Arcachon", -1.245f, 44.615f, 40, kWaterAtMiddle},
        {"the pass of the Bassin d'Arcachon, at a r\xE9gion's scale", -1.25f, 44.62f, 1000, kWaterAtMiddle},
        {"the Bassin d'Arcachon", -1.17f, 44.68f, 200, kWaterAtMiddle},
        {"the lac de Grand-Lieu, beside its name", -1.70f, 47.08f, 50, kWaterAtMiddle},
        {"the Loire estuary at Paimboeuf", -2.05f, 47.29f, 200, kWaterAtMiddle},
        {"the Atlantic at 20\xB0W off Brittany", -20.0f, 48.0f, 2400, kWaterAtMiddle},
        // One line of the data runs 90 km from Lyon down the Rh\xF4ne: its
        // end in town is far from the middle the line would be found by.
        {"the Rh\xF4ne in the middle of Lyon", 4.8398f, 45.7652f, 15, kWaterAtMiddle},
        {"the Rh\xF4ne in the middle of Lyon, at a town's scale", 4.8398f, 45.7652f, 20, kWaterAtMiddle},
        // Lakes, lagoons, rias and river beds as they lie, where the coarse
        // outlines had a triangle, land or the neighbours' ground.
        {"the lac de Serre-Pon\xE7on, its southern basin", 6.30f, 44.475f, 100, kWaterAtMiddle},
        {"the \xE9tang de Thau, western half", 3.60f, 43.40f, 100, kWaterAtMiddle},
        {"the \xE9tang de Biguglia", 9.474f, 42.614f, 100, kWaterAtMiddle},
        {"the ria d'\xC9tel", -3.195f, 47.681f, 100, kWaterAtMiddle},
        {"the ria d'\xC9tel, closer", -3.195f, 47.681f, 50, kWaterAtMiddle},
        {"the Loire through Nantes", -1.5405f, 47.2105f, 20, kWaterAtMiddle},
        {"the Dordogne at the Bec d'Amb\xE8s", -0.534f, 45.026f, 50, kWaterAtMiddle},
        {"the Grand Large at Lyon, beside its name", 4.987f, 45.790f, 20, kWaterAtMiddle},
        // The land polygons run in steps of their grid along estuaries and
        // lagoons: rectangles of water over the shore, land by the communes.
        {"the shore west of M\xE8ze, on the \xE9tang de Thau", 3.5728f, 43.4126f, 50, kLandAtMiddle},
        {"the shore west of M\xE8ze, farther", 3.5728f, 43.4126f, 100, kLandAtMiddle},
        {"Macau, on the Garonne above the Bec d'Amb\xE8s", -0.5885f, 45.0014f, 50, kLandAtMiddle},
        {"Borgo, south of the \xE9tang de Biguglia", 9.4966f, 42.5655f, 50, kLandAtMiddle},
        {"Furiani, west of the \xE9tang de Biguglia", 9.4472f, 42.6481f, 50, kLandAtMiddle},
        // Where the communes' outlines leave a gap in France's land.
        {"the inner Baie de Somme", 1.628f, 50.195f, 100, kFranceAtMiddle},
        // The lakes of the neighbours are water, not the French ground.
        {"the lakes of Lucerne and Zug", 8.40f, 47.01f, 1000, kLakesAroundMiddle},
        {"the lakes of Lucerne and Zug, closer", 8.40f, 47.01f, 500, kLakesAroundMiddle},
        // The Canal Saint-Martin runs covered under the boulevard.
        {"the Boulevard Richard-Lenoir", 2.3723f, 48.8603f, 2, kNoWaterInFrame},
        {"the Boulevard Richard-Lenoir, farther", 2.3723f, 48.8603f, 5, kNoWaterInFrame},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<uint8_t> px = view.Pixels();
        switch (c.expect) {
        case kNoSeaInFrame: // not a sliver of a few pixels
            EXPECT_LT(Share(px, {kSea}, -1) * kWidth * kHeight, 8) << c.what;
            break;
        case kWaterAtMiddle:
            EXPECT_GT(WaterShare(px, 4), 0.6) << c.what;
            break;
        case kLandAtMiddle:
            EXPECT_LT(WaterShare(px, 4), 0.1) << c.what;
            break;
        case kLakesAroundMiddle: // lakes a few pixels wide
            EXPECT_GT(WaterShare(px, 12), 0.1) << c.what;
            break;
        case kFranceAtMiddle: // not the neighbours' ground
            EXPECT_LT(Share(px, {kNeighbours}, 4), 0.05) << c.what;
            break;
        case kNoWaterInFrame:
            EXPECT_LT(WaterShare(px), 0.002) << c.what;
            break;
        }
    }
}

TEST_F(GeneralMapWater, BigRiversAreWiderThanAHairlineInTowns)
{
    struct Case {
        const char* what;
        float x, y, scale;
        double minShare; // of the frame drawn as water surface
    } cases[] = {
        {"the Sa\xF4ne at Lyon", 4.83f, 45.75f, 20, 0.01},
        {"the Garonne at Bordeaux", -0.565f, 44.84f, 50, 0.008},
        // The border runs down the Rhine's middle: seen close enough for its bed
        // to stand out either side of the line.
        {"the Rhine at Strasbourg", 7.80f, 48.57f, 20, 0.015},
        {"the Loire at Tours", 0.69f, 47.40f, 20, 0.02},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        EXPECT_GT(WaterShare(view.Pixels()), c.minShare) << c.what;
    }
}

// The source closed a few water areas by straight chords across the land:
// a lake over the Sa\xF4ne valley and the Bresse, another over the Allier
// valley, the sea over the north-west of Belle-\xCEle; the land polygons
// closed a lake of theirs so east of Pont-Sainte-Maxence. The places there
// lie on land at every scale they are drawn at.
TEST_F(GeneralMapWater, NoWaterOverTheLandOfTheValleysAndIslands)
{
    struct Town {
        const char* what;
        float x, y;
        std::vector<float> scales;
    } towns[] = {
        {"Ouroux-sur-Sa\xF4ne, in the Sa\xF4ne valley", 4.95f, 46.72f, {30, 100, 500}},
        {"Saint-Pierre-le-Mo\xFBtier, in the Allier valley", 3.117f, 46.79f, {30, 100, 500}},
        // At 500 m/px the pixel of Sauzon is its harbour's ria: the land
        // beside it, the north-west of the island.
        {"Sauzon, on Belle-\xCEle", -3.21f, 47.37f, {30, 100}},
        {"the north-west of Belle-\xCEle, by Sauzon", -3.235f, 47.365f, {30, 100, 500}},
        // A lake of the land polygons closed across the land, the D200 in it.
        {"the fields east of Pont-Sainte-Maxence", 2.6617f, 49.3108f, {10, 30}},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Town& t : towns)
        for (float scale : t.scales) {
            view.Paint({"Generale", 0, t.x, t.y, scale});
            EXPECT_EQ(WaterShare(view.Pixels(), 0), 0) << t.what << " at " << scale << " m/px";
        }
}

// A lake is drawn in one colour however many sources draw its parts (the
// land polygons' water, Natural Earth's lakes, the water areas of France):
// off Gen\xE8ve the lake showed the sea's blue and the lakes' side by side.
// So is every body of water: a straight seam crossed the Gironde, the
// Dordogne and the Garonne at the Bec d'Amb\xE8s, and the salt pans of
// Aigues-Mortes were rectangles of the sea's blue beside ponds of the lakes'.
TEST_F(GeneralMapWater, ALakeIsOneColour)
{
    struct Case {
        const char* what;
        float x, y, scale;
        int half = 60; // of the box looked at: the water of one body
    } cases[] = {
        {"the Petit Lac off Gen\xE8ve", 6.15f, 46.20f, 30},
        {"the Petit Lac and the Grand Lac", 6.15f, 46.20f, 100},
        {"the \xE9tang de Thau", 3.60f, 43.40f, 20},
        // Natural Earth's coarse lake and the French shore's water area.
        {"the L\xE9man off Thonon, at a d\xE9partement's scale", 6.45f, 46.38f, 200},
        {"the Gironde, the Dordogne and the Garonne at the Bec d'Amb\xE8s", -0.545f, 45.02f, 40},
        {"the Gironde, the Dordogne and the Garonne, farther", -0.545f, 45.02f, 100},
        {"the salt pans of Aigues-Mortes", 4.22f, 43.51f, 100, 25},
        {"the salt pans of Aigues-Mortes, farther", 4.22f, 43.526f, 300, 8},
        // A lake of the land polygons (they close the ria at its mouth) under
        // the ria's water areas, of the sea's colour.
        {"the ria of \xC9tel", -3.161f, 47.715f, 30},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<uint8_t> px = view.Pixels();
        // The colours that cover a share of the water.
        std::map<uint32_t, size_t> blues;
        size_t all = 0;
        // Near the middle: the lake, not the rivers around it.
        for (int y = kHeight / 2 - c.half; y < kHeight / 2 + c.half; ++y)
            for (int x = kWidth / 2 - c.half; x < kWidth / 2 + c.half; ++x)
                if (const uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4]; IsWater(p)) {
                    ++blues[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
                    ++all;
                }
        ASSERT_GT(all, static_cast<size_t>(c.half * c.half / 4)) << c.what;
        size_t colours = 0;
        for (const auto& [rgb, n] : blues)
            colours += n > all / 50;
        EXPECT_EQ(colours, 1u) << c.what;
    }
}

// The land polygons run in steps of their grid across Lake Geneva: the
// neighbours' outline drew those steps as grey boxes in the lake. No run of
// the outline's grey goes straight across or up the frame for 15 pixels.
TEST_F(GeneralMapWater, TheNeighboursOutlineHasNoGridSteps)
{
    constexpr Rgb kOutline{170, 165, 160};
    constexpr int kRun = 15;
    struct Case {
        const char* what;
        float x, y, scale;
    } cases[] = {
        {"the Petit Lac between Versoix and Hermance", 6.20f, 46.28f, 60},
        {"the Petit Lac and Gen\xE8ve", 6.20f, 46.30f, 100},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<uint8_t> px = view.Pixels();
        auto grey = [&](int x, int y) { return Near(&px[(static_cast<size_t>(y) * kWidth + x) * 4], kOutline); };
        int runs = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0, n = 0; x < kWidth; ++x)
                runs += (n = grey(x, y) ? n + 1 : 0) == kRun;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0, n = 0; y < kHeight; ++y)
                runs += (n = grey(x, y) ? n + 1 : 0) == kRun;
        EXPECT_EQ(runs, 0) << c.what;
    }
}

// The administrative outlines stop at the shore: IGN's coast runs inland of
// the coast the water is drawn to, and short pieces of the régions' purple
// outline edged the coast on land (Cap-d'Ail, Belle-\xCEle, the jetties of
// Marseille): thousands of its pixels lay within 3 pixels of the sea. A
// land border ends at the shore (Monaco's at Fontvieille) with a few.
TEST_F(GeneralMapWater, NoAdministrativeOutlineEdgesTheCoast)
{
    struct Case {
        const char* what;
        float x, y, scale;
    } cases[] = {
        {"Cap-d'Ail", 7.40f, 43.72f, 10},
        {"Cap-d'Ail, farther", 7.40f, 43.72f, 30},
        {"Sauzon on Belle-\xCEle", -3.21f, 47.37f, 20},
        {"Belle-\xCEle", -3.17f, 47.35f, 50},
        {"the jetties of Marseille", 5.35f, 43.32f, 20},
        {"the Vieux-Port and the Frioul", 5.33f, 43.29f, 50},
        {"the coast of Palavas", 3.95f, 43.52f, 100},
    };
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<uint8_t> px = view.Pixels();
        auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * kWidth + x) * 4]; };
        int onTheCoast = 0;
        for (int y = 3; y < kHeight - 3; ++y)
            for (int x = 3; x < kWidth - 3; ++x) {
                if (!Near(at(x, y), kRegionOutline))
                    continue;
                bool sea = false;
                for (int dy = -3; dy <= 3 && !sea; ++dy)
                    for (int dx = -3; dx <= 3 && !sea; ++dx)
                        sea = Near(at(x + dx, y + dy), kSea);
                onTheCoast += sea;
            }
        EXPECT_LT(onTheCoast, 12) << c.what;
    }
}
