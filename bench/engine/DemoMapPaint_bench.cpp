// Frame times on the real demo map of France (scripts/build-demo-map.sh, or
// the folder named by TV_DEMO_MAP) at 1280 x 1024: the general map and the
// street map over Paris at city scale, over the Hauts-de-Seine at town and
// département scale, where the streets or the main roads of the whole of
// Paris and its inner suburbs are drawn, the whole country, and the lakes of
// Savoie and Lake Geneva at a département's and a région's scale, the coast
// of the Morbihan (communes outlined along their boundaries, not their
// shore) and the Gironde's estuary with the rivers' beds that open into it.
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

std::string DemoMapFolder()
{
    if (const char* env = std::getenv("TV_DEMO_MAP"))
        return env;
    return std::string(TV_SOURCE_DIR_DEFAULT) + "/build/demo-map";
}

// The engine over the demo map with every sheet of its Format folder loaded
// (in name order, as the settings list them) and the layers they draw.
struct DemoMap {
    std::unique_ptr<CEglOffscreenSurface> surface;
    std::unique_ptr<CMapEngine> engine;
    std::vector<std::string> sheets;
    std::string why;

    DemoMap()
    {
        const std::string dir = DemoMapFolder();
        if (!std::filesystem::is_directory(dir + "/Pays/France")) {
            why = "no demo map in " + dir + " (scripts/build-demo-map.sh)";
            return;
        }
        if (!CEglOffscreenSurface::IsAvailable()) {
            why = "no EGL offscreen context";
            return;
        }
        surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
        engine = std::make_unique<CMapEngine>();
        if (!engine->CreateContext(surface.get(), 32, 24, 8, false)) {
            why = "no GL context";
            engine.reset();
            return;
        }
        engine->SetViewport(0, 0, kWidth - 1, kHeight - 1);
        CFileList countries;
        countries.ListFolders((dir + "/Pays").c_str());
        for (int i = 0; i < countries.GetCount(); ++i)
            engine->FindOrLoadCountry(countries.GetAt(i), i);
        for (const auto& e : std::filesystem::directory_iterator(dir + "/Format"))
            if (e.is_regular_file())
                sheets.push_back(e.path().string());
        std::sort(sheets.begin(), sheets.end());
        std::set<int> layers;
        for (size_t i = 0; i < sheets.size(); ++i)
            if (CMapFormat* f = engine->FindOrLoadFormat(sheets[i].c_str(), static_cast<int>(i)))
                for (int s = 0; s < f->GetStyleCount(); ++s)
                    if (const CLayerStyle* style = f->GetStyle(s); style && layers.insert(style->layerId).second)
                        engine->FindOrCreateLayer(style->layerId);
    }

    int SheetId(const char* part) const
    {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].find(part) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};

DemoMap& Shared()
{
    static DemoMap map;
    return map;
}

struct Place {
    const char* name;
    float x, y;
};
const Place kPlaces[] = {{"Louvre", 2.337f, 48.861f},
                         {"Trocadero", 2.287f, 48.862f},
                         {"Hauts-de-Seine", 2.24f, 48.85f},
                         {"France", 2.6f, 46.5f},
                         {"Savoie lakes", 6.0f, 45.8f},
                         {"Morbihan coast", -3.0f, 47.58f},
                         {"Gironde estuary", -0.7f, 45.2f}};

// Arg 0: sheet (0 general map, 1 street map); arg 1: scale in m/px; arg 2:
// the view centre (kPlaces).
void BM_DemoMapPaint(benchmark::State& state)
{
    DemoMap& map = Shared();
    if (!map.engine) {
        state.SkipWithError(map.why.c_str());
        return;
    }
    const int sheet = map.SheetId(state.range(0) == 0 ? "Generale" : "Rues");
    const auto scale = static_cast<float>(state.range(1));
    const Place& place = kPlaces[state.range(2)];
    map.engine->SetView(0, "WGS84", scale, place.x, place.y, sheet);
    map.engine->SetRestoreOnly(false);
    map.engine->Paint(); // load the window first: frames of a still view
    for (auto _ : state) {
        map.engine->SetRestoreOnly(false);
        map.engine->Paint();
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "carte generale, " : "plan de ville, ") + place.name);
}
BENCHMARK(BM_DemoMapPaint)
    ->Args({1, 3, 0})->Args({1, 3, 1})->Args({0, 10, 0})->Args({1, 10, 1})
    ->Args({1, 25, 2})->Args({0, 60, 2})->Args({1, 60, 2})->Args({1, 110, 2})->Args({0, 1400, 3})
    ->Args({0, 100, 4})->Args({0, 500, 4})->Args({0, 1000, 3})->Args({0, 2, 0})->Args({1, 2, 0})
    ->Args({0, 50, 5})->Args({0, 200, 6})
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
