// Frame times of the four reference views of the real demo map of France at
// 1280 x 1024: all of France, a région, the Hauts-de-Seine with their
// communes and the streets of Meudon. Warm: frames of a still view; cold: the
// first paint of a new engine (engine and surface made outside the timing);
// restore-only: the repaint that puts the last frame back. The map folder is
// $TV_DEMO_MAP or build/demo-map (scripts/build-demo-map.sh).
#include "bench/engine/RealDemoMap.h"
#include "mapengine/style/MapFormat.h"

#include <memory>
#include <string>

namespace {

using benchmap::kHeight;
using benchmap::kViews;
using benchmap::kWidth;

using benchmap::MapFolder;

std::unique_ptr<tvtest::MapFolderEngine> OpenView(int view)
{
    return std::make_unique<tvtest::MapFolderEngine>(MapFolder(), kViews[view].view.sheet, kWidth, kHeight);
}

// The engine of a view for warm and restore-only frames, painted once;
// null (the benchmark skipped) without EGL, the map or the view.
tvtest::MapFolderEngine* WarmView(benchmark::State& state)
{
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(kViews[view].name);
    if (benchmap::SkippedWithoutDemoMap(state))
        return nullptr;
    static std::unique_ptr<tvtest::MapFolderEngine> engines[std::size(kViews)];
    if (!engines[view])
        engines[view] = OpenView(view);
    if (!engines[view]->Ok()) {
        state.SkipWithError("the view does not open");
        return nullptr;
    }
    engines[view]->Paint(kViews[view].view);
    engines[view]->Engine().WaitForSurfaceTriangles();
    return engines[view].get();
}

// Arg 1: every surface filled through the stencil (no triangulation).
void BM_ViewWarm(benchmark::State& state)
{
    tvtest::MapFolderEngine* v = WarmView(state);
    if (!v)
        return;
    v->Engine().SetStencilSurfaces(state.range(1) != 0);
    v->Paint(kViews[state.range(0)].view);
    for (auto _ : state)
        v->Paint(kViews[state.range(0)].view);
    v->Engine().SetStencilSurfaces(false);
}

// Arg 1: every surface filled through the stencil (no triangulation).
void BM_ViewCold(benchmark::State& state)
{
    if (!WarmView(state))
        return;
    const int view = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto v = OpenView(view);
        v->Engine().SetStencilSurfaces(state.range(1) != 0);
        state.ResumeTiming();
        v->Paint(kViews[view].view);
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

void BM_ViewRestoreOnly(benchmark::State& state)
{
    tvtest::MapFolderEngine* v = WarmView(state);
    if (!v)
        return;
    v->Engine().SetRestoreOnly(true);
    for (auto _ : state)
        v->Engine().Paint();
    v->Engine().SetRestoreOnly(false);
}

// The Hauts-de-Seine view with only the layers the peer draws
// (bench/peer/mapnik_hauts_de_seine.py): communes filled and outlined,
// départements and régions outlined; labels off.
void BM_PeerLayersWarm(benchmark::State& state)
{
    state.SetLabel("HautsDeSeine communes, départements, régions");
    if (benchmap::SkippedWithoutDemoMap(state))
        return;
    const int view = 2;
    auto v = OpenView(view);
    CMapFormat* format = v->Ok() ? v->Engine().FindFormat(v->Engine().GetFormatId()) : nullptr;
    if (!format) {
        state.SkipWithError("the view does not open");
        return;
    }
    for (int i = 0; i < format->GetStyleCount(); ++i) {
        const CLayerStyle* s = format->GetStyle(i);
        const bool peer = s->layerId == 32 || s->layerId == 33 || s->layerId == 34;
        format->SetStyleVisible(s->layerId, s->classIndex, peer ? 1 : 0);
        format->SetStyleLabels(s->layerId, s->classIndex, 0);
    }
    v->Paint(kViews[view].view);
    v->Engine().WaitForSurfaceTriangles();
    for (auto _ : state)
        v->Paint(kViews[view].view);
}

void Views(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(kViews)); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void ViewsBothWays(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(kViews)); ++i)
        b->Args({i, 0})->Args({i, 1});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ViewWarm)->Apply(ViewsBothWays);
BENCHMARK(BM_ViewCold)->Apply(ViewsBothWays)->Iterations(3);
BENCHMARK(BM_ViewRestoreOnly)->Apply(Views);
BENCHMARK(BM_PeerLayersWarm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
