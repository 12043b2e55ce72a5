// Frame times of the map engine at 1280 x 1024 on a generated map of
// 40 x 40 cells of 5 km (about 30000 polygons, 10000 lines and 40000 road
// segments), from city to country scale; the restore-only repaint; and how
// many cells a 100-pixel pan loads; and what the overlays add to a frame.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/style/MapFormat.h"
#include "mapengine/mapdb/RoutePoint.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/TestSupport.h"
#include "tools/demomap/DemoMap.h"
#include "tools/mapres/Markers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

// An engine on a kWidth x kHeight offscreen surface over the map folder, with
// the demo sheet as format 0 and its three drawn layers; null when it fails.
CMapFormat* OpenEngine(const std::string& dir, std::unique_ptr<CEglOffscreenSurface>& surface,
                       std::unique_ptr<CMapEngine>& engine, CMapCountry*& country)
{
    surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
    engine = std::make_unique<CMapEngine>();
    if (!engine->CreateContext(surface.get(), 32, 24, 8, false))
        return nullptr;
    engine->SetViewport(0, 0, kWidth - 1, kHeight - 1);
    country = engine->FindOrLoadCountry((dir + "/Pays/France").c_str(), 0);
    CMapFormat* format = engine->FindOrLoadFormat((dir + "/Format/" + demomap::kDemoSheet).c_str(), 0);
    if (format)
        for (int id : {demomap::kSurfaceLayer, demomap::kLineLayer, demomap::kRoadLayer})
            engine->FindOrCreateLayer(id);
    return format;
}

struct Bench {
    tvtest::TempDir dir;
    demomap::SyntheticSpec spec;
    std::unique_ptr<CEglOffscreenSurface> surface;
    std::unique_ptr<CMapEngine> engine;
    CMapCountry* country = nullptr;
    bool ok = false;

    Bench()
    {
        if (!CEglOffscreenSurface::IsAvailable() || !demomap::WriteSyntheticMap(dir.str(), spec))
            return;
        if (!OpenEngine(dir.str(), surface, engine, country))
            return;
        engine->SetView(1, "WGS84", 20, CentreX(), CentreY(), 0);
        ok = true;
    }
    float CentreX() const { return spec.cols * spec.cellSize / 2; }
    float CentreY() const { return spec.rows * spec.cellSize / 2; }

    void FullPaint()
    {
        engine->SetRestoreOnly(false);
        engine->Paint();
    }

    int LoadedCells() const { return static_cast<int>(Loaded().size()); }

    // The loaded cells of every layer, sorted by address.
    std::vector<const CLayerCell*> Loaded() const
    {
        std::vector<const CLayerCell*> out;
        PointerListNode* cursor = nullptr;
        const CPointerList& layers = engine->GetLayers();
        for (void* p = layers.GetFirst(cursor); cursor; p = layers.GetNext(cursor)) {
            const CLayerFile* file = static_cast<CMapLayer*>(p)->FindFile(country);
            for (int b = 0; file && b < file->GetBlockCount(); ++b) {
                const CLayerBlock* block = file->GetBlock(b);
                for (int c = 0; c < block->GetCellCount(); ++c)
                    if (block->GetCell(c)->IsLoaded())
                        out.push_back(block->GetCell(c));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

void Setup(benchmark::State& state, Bench& b)
{
    if (!b.ok)
        state.SkipWithError("no EGL offscreen context or map");
    state.counters["cores"] = std::thread::hardware_concurrency();
}

// Scales in metres per pixel: city, town, region, country.
void BM_FullPaint(benchmark::State& state)
{
    Bench& b = Shared();
    Setup(state, b);
    if (!b.ok)
        return;
    b.engine->SetScale(static_cast<float>(state.range(0)));
    b.engine->SetCenter(b.CentreX(), b.CentreY());
    b.FullPaint(); // load the window first: frames of a still view
    for (auto _ : state)
        b.FullPaint();
    state.counters["cells"] = b.LoadedCells();
}
BENCHMARK(BM_FullPaint)
    ->Arg(2)->Arg(20)->Arg(200)->Arg(2000)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RestoreOnlyPaint(benchmark::State& state)
{
    Bench& b = Shared();
    Setup(state, b);
    if (!b.ok)
        return;
    b.engine->SetScale(20);
    b.engine->SetCenter(b.CentreX(), b.CentreY());
    b.FullPaint();
    b.engine->SetRestoreOnly(true);
    for (auto _ : state)
        b.engine->Paint();
}
BENCHMARK(BM_RestoreOnlyPaint)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Full paints after each 100-pixel pan to the east, back to the west edge
// when the view reaches the east one; counts the cells each pan loads.
void BM_PanLoad(benchmark::State& state)
{
    Bench& b = Shared();
    Setup(state, b);
    if (!b.ok)
        return;
    const float scale = static_cast<float>(state.range(0));
    const float west = kWidth / 2.0f * scale;
    b.engine->SetScale(scale);
    b.engine->SetCenter(west, b.CentreY());
    b.FullPaint();
    int64_t loaded = 0, pans = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (b.engine->GetVisibleBox()[2] + 100 * scale > b.spec.cols * b.spec.cellSize) {
            b.engine->SetCenter(west, b.CentreY());
            b.FullPaint();
        }
        const std::vector<const CLayerCell*> before = b.Loaded();
        state.ResumeTiming();
        b.engine->PanBy(100, 0);
        b.FullPaint();
        state.PauseTiming();
        // Cells loaded now that were not before the pan.
        const std::vector<const CLayerCell*> after = b.Loaded();
        std::vector<const CLayerCell*> entered;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(entered));
        loaded += static_cast<int64_t>(entered.size());
        ++pans;
        state.ResumeTiming();
    }
    state.counters["cells_loaded_per_pan"] = pans ? static_cast<double>(loaded) / pans : 0;
}
BENCHMARK(BM_PanLoad)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(40);

// Frames of a geographic view at 10 m per pixel (the degree grid then draws
// its 1' lines) over the small demo map, which shows nothing there: the cost
// of the overlays alone. Arg 0 draws none; 1 the title, scale bar, degree
// grid, cross-hair, a route of 2000 points with its steps and the three
// statistic boxes.
struct OverlayBench {
    tvtest::TempDir dir;
    std::unique_ptr<CEglOffscreenSurface> surface;
    std::unique_ptr<CMapEngine> engine;
    CMapFormat* format = nullptr;
    std::vector<float> route;
    RoutePoint steps[3];
    CAreaStatistics stats;
    CColourScale scale;
    bool ok = false;

    static constexpr float kLon = 2.35f, kLat = 48.85f;

    OverlayBench()
    {
        if (!CEglOffscreenSurface::IsAvailable() || !demomap::WriteDemoMap(dir.str()) ||
            !mapres::WriteResFolder(dir.str() + "/Format/Res"))
            return;
        CMapCountry* country = nullptr;
        format = OpenEngine(dir.str(), surface, engine, country);
        if (!format)
            return;
        engine->SetView(0, "WGS84", 10, kLon, kLat, 0);
        for (int i = 0; i < 2000; ++i) {
            route.push_back(kLon - 0.05f + 0.0001f * i);
            route.push_back(kLat + 0.02f * ((i / 100) % 2 ? 1 : -1) * (i % 100) / 100.0f);
        }
        steps[0] = {route[0], route[1], 0, 0};
        steps[1] = {route[2000], route[2001], 0, 0};
        steps[2] = {route[3998], route[3999], 0, 0};
        stats.minimum[0] = 0;
        stats.maximum[0] = 1000;
        std::strcpy(stats.title, "Chiffre d'affaires");
        std::strcpy(stats.subtitle, "par d\xE9partement");
        std::strcpy(stats.unit, "euros");
        stats.internationalTotal = 1200;
        stats.domTomTotal = 300;
        stats.grandTotal = 100000;
        ok = true;
    }

    void Show(bool on)
    {
        engine->SetCurrentCountry(on ? 0 : -1);
        format->showScaleBar = format->showGrid = on;
        format->showStatLegend = format->showStatTitle = format->showStatText = on;
        engine->SetTargetMarker(kLon, kLat, on ? 1 : -1);
        if (on) {
            engine->SetRoute(0, static_cast<int>(route.size() / 2), route.data());
            engine->HighlightRouteLeg(0, route[1000], route[1001], route[1400], route[1401]);
            engine->SetRouteSteps(steps, 3);
            engine->SetStatistics(&stats, &scale);
        } else {
            engine->ClearRoute();
            engine->ClearRouteSteps();
            engine->SetStatistics(nullptr, nullptr);
        }
    }
};

void BM_OverlayPaint(benchmark::State& state)
{
    static OverlayBench b;
    if (!b.ok) {
        state.SkipWithError("no EGL offscreen context or map");
        return;
    }
    b.Show(state.range(0) != 0);
    b.engine->SetRestoreOnly(false);
    b.engine->Paint();
    for (auto _ : state)
        b.engine->Paint();
}
BENCHMARK(BM_OverlayPaint)->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
