// Frame times of the four reference views of the real demo map of France at
// 1280 x 1024: all of France, a région, the Hauts-de-Seine with their
// communes and the streets of Meudon. Warm: frames of a still view; cold: the
// first paint of a new engine (engine and surface made outside the timing);
// restore-only: the repaint that puts the last frame back. The map folder is
// $TV_DEMO_MAP or build/demo-map (scripts/build-demo-map.sh).
#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/FileList.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "platform/gl/EglOffscreenSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

struct ViewSpec {
    const char* name;
    const char* format;
    float x, y, scale;
};

constexpr ViewSpec kViews[] = {{"France", "Generale", 2.6f, 46.5f, 1400},
                               {"Region", "Generale", 2.5f, 48.7f, 250},
                               {"HautsDeSeine", "Generale", 2.24f, 48.85f, 30},
                               {"Meudon", "Rues", 2.236f, 48.815f, 2.5f}};

std::string MapFolder()
{
    if (const char* env = std::getenv("TV_DEMO_MAP"))
        return env;
    return TV_DEFAULT_DEMO_MAP;
}

bool HaveMap()
{
    std::error_code ec;
    return std::filesystem::is_directory(MapFolder() + "/Pays/France", ec);
}

// An engine on its own offscreen surface showing one view, its countries,
// sheets and the sheet's layers opened as the program opens them.
struct ViewEngine {
    std::unique_ptr<CEglOffscreenSurface> surface;
    std::unique_ptr<CMapEngine> engine;
    bool ok = false;

    explicit ViewEngine(const ViewSpec& view)
    {
        const std::string map = MapFolder();
        surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
        engine = std::make_unique<CMapEngine>();
        if (!engine->CreateContext(surface.get(), 32, 24, 8, false))
            return;
        engine->SetViewport(0, 0, kWidth - 1, kHeight - 1);
        CFileList countries;
        countries.ListFolders((map + "/Pays").c_str());
        for (int i = 0; i < countries.GetCount(); ++i)
            engine->FindOrLoadCountry(countries.GetAt(i), i);
        engine->SetCurrentCountry(0);
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(map + "/Format"))
            if (e.is_regular_file())
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        int formatId = -1;
        for (size_t i = 0; i < files.size(); ++i)
            if (engine->FindOrLoadFormat(files[i].c_str(), static_cast<int>(i)) &&
                files[i].find(view.format) != std::string::npos)
                formatId = static_cast<int>(i);
        const CMapFormat* sheet = engine->FindFormat(formatId);
        if (!sheet)
            return;
        std::set<int> seen;
        for (int i = 0; i < sheet->GetStyleCount(); ++i)
            if (const CLayerStyle* s = sheet->GetStyle(i); s && seen.insert(s->layerId).second)
                engine->FindOrCreateLayer(s->layerId);
        engine->SetView(0, "WGS84", view.scale, view.x, view.y, formatId);
        ok = true;
    }

    void FullPaint()
    {
        engine->SetRestoreOnly(false);
        engine->Paint();
    }
};

bool Skip(benchmark::State& state)
{
    if (!CEglOffscreenSurface::IsAvailable()) {
        state.SkipWithError("no EGL offscreen context");
        return true;
    }
    if (!HaveMap()) {
        state.SkipWithError(("no demo map in " + MapFolder() + ": run scripts/build-demo-map.sh").c_str());
        return true;
    }
    return false;
}

ViewEngine& Warm(int view)
{
    static std::unique_ptr<ViewEngine> engines[std::size(kViews)];
    if (!engines[view])
        engines[view] = std::make_unique<ViewEngine>(kViews[view]);
    return *engines[view];
}

void BM_ViewWarm(benchmark::State& state)
{
    if (Skip(state))
        return;
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(kViews[view].name);
    ViewEngine& v = Warm(view);
    if (!v.ok) {
        state.SkipWithError("the view does not open");
        return;
    }
    v.FullPaint();
    for (auto _ : state)
        v.FullPaint();
}

void BM_ViewCold(benchmark::State& state)
{
    if (Skip(state))
        return;
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(kViews[view].name);
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<ViewEngine>(kViews[view]);
        if (!v->ok) {
            state.SkipWithError("the view does not open");
            break;
        }
        state.ResumeTiming();
        v->FullPaint();
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

void BM_ViewRestoreOnly(benchmark::State& state)
{
    if (Skip(state))
        return;
    const int view = static_cast<int>(state.range(0));
    state.SetLabel(kViews[view].name);
    ViewEngine& v = Warm(view);
    if (!v.ok) {
        state.SkipWithError("the view does not open");
        return;
    }
    v.FullPaint();
    v.engine->SetRestoreOnly(true);
    for (auto _ : state)
        v.engine->Paint();
    v.engine->SetRestoreOnly(false);
}

void Views(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(kViews)); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ViewWarm)->Apply(Views);
BENCHMARK(BM_ViewCold)->Apply(Views)->Iterations(3);
BENCHMARK(BM_ViewRestoreOnly)->Apply(Views);

} // namespace
