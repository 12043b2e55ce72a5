// The general map of the full demo map is a road map at every scale: the
// motorways and trunk roads with their numbers from all of France down to a
// town's surroundings, the primary roads from the scale of a few régions down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/DemoMapTest.h"
#include "tests/support/MapFolderView.h"

namespace {

constexpr int kWidth = 640, kHeight = 512;

struct Rgb {
    int r, g, b;
};

// The share of the frame's pixels within 4 of a colour.
double Share(const std::vector<uint8_t>& rgba, Rgb c)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += std::abs(rgba[i] - c.r) <= 4 && std::abs(rgba[i + 1] - c.g) <= 4 && std::abs(rgba[i + 2] - c.b) <= 4;
    return static_cast<double>(n) / static_cast<double>(rgba.size() / 4);
}

// The general map's road colours beyond town scale, where a road is too
// narrow for an inner line: a motorway's casing, a number's plate, a
// primary road's casing.
constexpr Rgb kMotorway{150, 40, 30}, kNumberPlate{200, 60, 40}, kPrimary{200, 130, 40};

} // namespace

using GeneralMapRoads = tvtest::DemoMapTest;

TEST_F(GeneralMapRoads, MotorwaysWithTheirNumbersAtEveryScaleAndPrimaryRoadsFromARegionsScale)
{
    struct Case {
        const char* what;
        float x, y, scale;
        bool primary; // primary roads drawn
    } cases[] = {{"France", 2.6f, 46.5f, 2400, false},
                 {"France, closer", 2.6f, 46.5f, 1400, false},
                 {"Centre-Val de Loire", 1.7f, 47.5f, 600, true},
                 {"Loiret", 1.9f, 47.9f, 200, true},
                 {"around Orl\xE9" "ans", 1.9f, 47.9f, 90, true}};
    tvtest::MapFolderEngine view(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<uint8_t> px = view.Pixels();
        EXPECT_GT(Share(px, kMotorway), 0.001) << c.what;
        EXPECT_GT(Share(px, kNumberPlate), 0.0005) << c.what;
        if (c.primary)
            EXPECT_GT(Share(px, kPrimary), 0.001) << c.what;
        else
            EXPECT_LT(Share(px, kPrimary), 0.0002) << c.what;
    }
}

// At street scales a street the addresses add meets the street it opens
// onto: the Galerie de Nemours, whose line in the City's street file stops
// at the facades, 13 m short of the Rue Saint-Honoré.
TEST_F(GeneralMapRoads, AStreetOfTheAddressesMeetsTheStreetItOpensOnto)
{
    constexpr int kSide = 64;
    // The ground of a town (a commune's fill, the land's).
    constexpr Rgb kGround[] = {{250, 247, 238}, {252, 250, 242}};
    tvtest::MapFolderEngine view(map, "Generale", kSide, kSide);
    ASSERT_TRUE(view.Ok());
    for (float scale : {1.0f, 2.0f}) {
        // The middle of the gap between the gallery's end and the street.
        view.Paint({"Generale", 0, 2.336445f, 48.863007f, scale});
        const std::vector<uint8_t> px = view.Pixels();
        int drawn = 0;
        for (int y = kSide / 2 - 1; y <= kSide / 2 + 1; ++y)
            for (int x = kSide / 2 - 1; x <= kSide / 2 + 1; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
                bool ground = false;
                for (Rgb c : kGround)
                    ground |= std::abs(p[0] - c.r) <= 4 && std::abs(p[1] - c.g) <= 4 && std::abs(p[2] - c.b) <= 4;
                drawn += !ground;
            }
        EXPECT_GT(drawn, 0) << scale << " m/px";
    }
}

// At a country's scale, where the trunk roads alone make the road map, the
// primary road to a town on the coast is drawn to the town: the D6 from
// Bordeaux to Lacanau-Océan, whose last two kilometres to the sea are a
// secondary road, at the point where its primary stretch ends and in the
// resort's streets. So it is at the scales where the secondary roads are
// not drawn and the primary roads are.
TEST_F(GeneralMapRoads, ThePrimaryRoadToATownOnTheCoastIsDrawnToIt)
{
    constexpr int kSide = 64, kReach = 2;
    const struct Probe {
        const char* what;
        float x, y;
    } probes[] = {{"D6 between the Lac de Lacanau and the coast", -1.1400f, 45.0073f},
                  {"D6 where its primary stretch ends", -1.1757f, 45.0061f},
                  {"D6 in Lacanau-Oc\xE9" "an", -1.1900f, 45.0022f}};
    tvtest::MapFolderEngine view(map, "Generale", kSide, kSide);
    ASSERT_TRUE(view.Ok());
    for (const float scale : {90.0f, 150.0f, 1000.0f, 1100.0f})
        for (const Probe& probe : probes) {
            view.Paint({"Generale", 0, probe.x, probe.y, scale});
            const std::vector<uint8_t> px = view.Pixels();
            int road = 0;
            for (int y = kSide / 2 - kReach; y <= kSide / 2 + kReach; ++y)
                for (int x = kSide / 2 - kReach; x <= kSide / 2 + kReach; ++x) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
                    road += std::abs(p[0] - kPrimary.r) <= 4 && std::abs(p[1] - kPrimary.g) <= 4 &&
                            std::abs(p[2] - kPrimary.b) <= 4;
                }
            EXPECT_GT(road, 0) << probe.what << " at " << scale << " m/px";
        }
}
