#pragma once
// Map folders written with the map database builder: "Pays/France" with its
// package, "Format" with a style sheet and "Format/Res" with a texture.
#include <cstdint>
#include <string>
#include <vector>

namespace demomap {

// The demo map is metric (coordinate mode 1, datum "WGS84"), centred on
// (0, 0); at 1 m per pixel one map unit is one pixel.
constexpr int kSurfaceLayer = 10; // windowed: 20 x 20 cells of 100 m over [-1000, 1000]
constexpr int kLineLayer = 11;    // load-all: lines, points
constexpr int kRoadLayer = 20;    // load-all: roads, drawn up to 50 m per pixel
constexpr int kHiddenLayer = 30;  // its class-0 style is hidden
constexpr float kRoadMaxScale = 50;
constexpr float kCellSize = 100;
constexpr int kGridCells = 20;

struct Rgb {
    int r, g, b;
};
// Colours of the demo's style sheet.
constexpr Rgb kHoleFill{200, 0, 0};       // square (-90, 10)-(-30, 70), hole (-70, 30)-(-50, 50)
constexpr Rgb kConcaveFill{0, 160, 0};    // U over (30, 10)-(90, 70), notch (45, 25)-(75, 70)
constexpr Rgb kTexture{0, 0, 255};        // textured square (-90, -70)-(-30, -10)
constexpr Rgb kOutline{0, 0, 0};          // outlined square (30, -70)-(90, -10), 3 px
constexpr Rgb kLine{0, 0, 255};           // line y = 85 from x -90 to 90, 5 px
constexpr Rgb kPoint{255, 128, 0};        // point (0, -90), 7 px
constexpr Rgb kHidden{255, 0, 255};       // hidden square (-20, -180)-(20, -140)
// Roads from x -90 to 90, 6 px wide with a 3 px inner line.
struct RoadLook {
    float y;
    Rgb outer, inner; // a ferry has no inner line: inner = outer
};
constexpr RoadLook kRoadNormal{110, {80, 80, 80}, {255, 255, 0}};
constexpr RoadLook kRoadMotorway{130, {120, 0, 0}, {255, 120, 0}};
constexpr RoadLook kRoadFerry{150, {0, 100, 200}, {0, 100, 200}};
constexpr RoadLook kRoadUnpaved{170, {100, 60, 20}, {220, 200, 150}};

// The demo style sheet's file name in "Format".
inline const char* kDemoSheet = "Demo.txt";

// Writes the demo map under root; false when a file cannot be written.
bool WriteDemoMap(const std::string& root);

// A large metric map for the benchmarks: cols x rows windowed cells of
// cellSize metres from (0, 0), each with `polygons` filled polygons, lines
// and `roads` road segments, laid out from a fixed seed; the style sheet is
// the demo's.
struct SyntheticSpec {
    int cols = 40;
    int rows = 40;
    float cellSize = 5000;
    int polygons = 12;
    int lines = 6;
    int roads = 24;
    uint32_t seed = 12345;
};
bool WriteSyntheticMap(const std::string& root, const SyntheticSpec& spec);

} // namespace demomap
