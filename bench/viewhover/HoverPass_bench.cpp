// One hover pass per mouse move over a grid of 8000 named, numbered street
// segments (400 streets 7 to 11 m apart, each cut in 20, in 10 x 10 cells; no
// town tables) in a 1280 x 1024 view at 2 m per pixel: over a street (road
// search, names, house number) and 200 m west of the grid (nothing found).
// Also the stay-put comparison of an unchanged bubble.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/MapLayer.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "shell/viewcore/hover/HoverPass.h"
#include "shell/viewcore/hover/MapDbHoverNames.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr float kX0 = 2.30f, kY0 = 48.84f;
constexpr float kSpan = 0.02f;   // about 1.5 km east, 2.2 km north
constexpr int kStreets = 200;    // each way
constexpr int kPieces = 20;      // segments per street
constexpr int kCells = 10;

mapbuilder::LayerSpec StreetGrid()
{
    mapbuilder::BlockSpec block;
    block.xmin = kX0;
    block.ymin = kY0;
    block.xmax = kX0 + kSpan;
    block.ymax = kY0 + kSpan;
    block.cols = block.rows = kCells;
    std::map<int, std::vector<mapbuilder::RoadSpec>> byCell;
    // step is 0.0001 degree between parallel streets and piece is 0.001 degree per segment, so 200
    // streets each way times 20 pieces times two directions gives 8000 segments.
    const float step = kSpan / kStreets, piece = kSpan / kPieces;
    int32_t id = 0;
    for (int s = 0; s < kStreets; ++s)
        for (int p = 0; p < kPieces; ++p)
            for (bool eastward : {true, false}) {
                mapbuilder::RoadSpec r;
                r.id = ++id;
                r.direction = 0x31;
                r.firstRangeStart = 2;
                r.firstRangeEnd = 40;
                r.secondRangeStart = 1;
                r.secondRangeEnd = 39;
                r.names = {RoadNameRef{1 + s % 50, 1, 1}};
                // Eastward segments run along x at y = kY0 + across, and the others run along y at
                // x = kX0 + across. For example, s = 0 and p = 3 gives an eastward segment from x
                // 2.303 to 2.304 at y 48.84005.
                const float across = (s + 0.5f) * step, along = p * piece;
                r.x = eastward ? std::vector<float>{kX0 + along, kX0 + along + piece}
                               : std::vector<float>{kX0 + across, kX0 + across};
                r.y = eastward ? std::vector<float>{kY0 + across, kY0 + across}
                               : std::vector<float>{kY0 + along, kY0 + along + piece};
                // Each segment goes into the cell that holds its midpoint, so a segment is stored
                // in one cell only, even where it touches a neighbouring cell.
                byCell[block.CellIndexAt((r.x[0] + r.x[1]) / 2, (r.y[0] + r.y[1]) / 2)].push_back(r);
            }
    // Only cells that received roads get a CellSpec. Each one holds a single road column, which
    // roadColumn 0 points at.
    for (auto& [cell, roads] : byCell) {
        mapbuilder::CellSpec spec;
        spec.objectCount = static_cast<int32_t>(roads.size());
        spec.columns = {mapbuilder::RoadColumn(roads)};
        spec.roadColumn = 0;
        block.cells[cell] = std::move(spec);
    }
    return {201, "Rues", {block}};
}

// A single-cell, load-all layer of texts stored in fixed 32-wide slots. The roads' name references
// index into these texts by position.
mapbuilder::LayerSpec Pool(int32_t id, std::vector<std::string> texts)
{
    mapbuilder::CellSpec cell;
    cell.objectCount = static_cast<int32_t>(texts.size());
    cell.columns = {mapbuilder::FixedTextColumn(texts, 32)};
    mapbuilder::BlockSpec block;
    block.loadAll = 1;
    block.cells[0] = std::move(cell);
    return {id, "", {block}};
}

struct Bench {
    tvtest::TempDir dir;
    std::unique_ptr<CEglOffscreenSurface> surface;
    CMapEngine engine;
    std::unique_ptr<CMapDbHoverNames> names;
    HoverSources sources;
    bool ok = false;

    Bench()
    {
        // Entry 0 is left empty so that the indices 1 + s % 50 used in StreetGrid land on "des
        // Lilas 1" to "des Lilas 50".
        std::vector<std::string> streetNames = {""};
        for (int i = 1; i <= 50; ++i)
            streetNames.push_back("des Lilas " + std::to_string(i));
        std::vector<mapbuilder::PackageMember> members;
        for (const auto& layer : {StreetGrid(), Pool(301, streetNames), Pool(304, {"", "Rue"})})
            members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
        mapbuilder::CountryInfo info;
        info.name = "France";
        // When EGL is missing or the country cannot be written, ok stays false, and every hover
        // benchmark skips with an error instead of running.
        if (!CEglOffscreenSurface::IsAvailable() ||
            !mapbuilder::WriteCountry(dir.str() + "/Pays/France", info, members))
            return;
        surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
        if (!engine.CreateContext(surface.get(), 32, 24, 8, false))
            return;
        engine.SetViewport(0, 0, kWidth - 1, kHeight - 1);
        engine.FindOrLoadCountry((dir.str() + "/Pays/France").c_str(), 0);
        // All cells of the three layers are loaded up front, so the timed passes measure the
        // search and not the loading of cells.
        for (int id : {201, 301, 304})
            engine.FindOrCreateLayer(id)->LoadAllCells();
        engine.SetView(0, "WGS84", 2, kX0 + kSpan / 2, kY0 + kSpan / 2, 0);
        names = std::make_unique<CMapDbHoverNames>(engine);
        sources.names = names.get();
        ok = true;
    }
    // The window pixel (y down) of a map position.
    void Pixel(float x, float y, int& px, int& py) const
    {
        float wx = 0, wy = 0;
        engine.MapToScreen(x, y, wx, wy);
        px = static_cast<int>(wx);
        py = kHeight - 1 - static_cast<int>(wy);
    }
};

// The function-local static builds the map and the surface once, on first use, and both hover
// benchmarks share them.
Bench& Shared()
{
    static Bench b;
    return b;
}

void Hover(benchmark::State& state, bool onStreet)
{
    Bench& b = Shared();
    if (!b.ok) {
        state.SkipWithError("no EGL surface");
        return;
    }
    // The 256 points come from a fixed seed of 7, so every run hovers the same points. They cover
    // streets 50 to 150, the middle half, and 30 to 70 percent of the span along it, which keeps
    // every point away from the grid's edges.
    const float step = kSpan / kStreets;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> street(kStreets / 4, 3 * kStreets / 4);
    std::uniform_real_distribution<float> along(0.3f, 0.7f);
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 256; ++i) {
        // On an eastward street, or west of the grid.
        const float y = kY0 + (street(random) + 0.5f) * step;
        // 0.003 degree is about 200 m at this latitude, so the west points have no street near
        // them.
        const float x = onStreet ? kX0 + along(random) * kSpan : kX0 - 0.003f;
        int px = 0, py = 0;
        b.Pixel(x, y, px, py);
        points.push_back({px, py});
    }
    size_t i = 0, lines = 0;
    for (auto _ : state) {
        const auto& p = points[i++ % points.size()];
        const HoverResult r = RunHoverPass(b.engine, p.first, p.second, kHeight, b.sources);
        // The lines are summed so that the counter shows the average number of lines a pass
        // produced, which tells a pass that found something from an empty one.
        lines += r.lines.Count();
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines per pass"] =
        benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
}

void BM_HoverOverStreet(benchmark::State& state) { Hover(state, true); }
BENCHMARK(BM_HoverOverStreet);

void BM_HoverBesideTheStreets(benchmark::State& state) { Hover(state, false); }
BENCHMARK(BM_HoverBesideTheStreets);

void BM_UnchangedBubbleStaysPut(benchmark::State& state)
{
    // Both sets get the same two lines, so shown == now is always true.
    CHoverLines shown, now;
    for (CHoverLines* l : {&shown, &now}) {
        l->Add("52, Rue de Rivoli");
        l->Add("75001 Paris 1er");
    }
    int x = 100;
    for (auto _ : state) {
        // x alternates between 100 and 110, so consecutive calls see a moved pointer with the same
        // content.
        x = x == 100 ? 110 : 100;
        benchmark::DoNotOptimize(BubbleStaysPut(true, shown == now, x, 200, 100, 200, 25, -25));
    }
}
BENCHMARK(BM_UnchangedBubbleStaysPut);

} // namespace
