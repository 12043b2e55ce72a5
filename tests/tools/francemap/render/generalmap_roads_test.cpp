// The general map of the full demo map is a road map at every scale: the
// motorways and trunk roads with their numbers from all of France down to a
// town's surroundings, the primary roads from the scale of a few régions down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

TEST(GeneralMapRoads, MotorwaysWithTheirNumbersAtEveryScaleAndPrimaryRoadsFromARegionsScale)
{
    ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform";
    const std::string map = tvtest::DemoMapFolder();
    ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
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
