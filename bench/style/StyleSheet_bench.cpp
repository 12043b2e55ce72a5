// A style sheet of many layers, as a map of many layer files has: about 275
// bytes a layer, so that 191,890 layers make the 50 MB sheet. Range: the
// sheet's size in MB. BM_LoadSheet reads it; BM_StyleTables then builds the
// 256-entry style table of each of its layers, as a paint does per layer.
#include <benchmark/benchmark.h>

#include <string>

#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/style/MapFormat.h"

namespace {

constexpr int kClassesPerLayer = 256;

// One layer record of the sheet.
std::string Layer(int n)
{
    const int layer = 1000 + n / kClassesPerLayer, type = n % kClassesPerLayer;
    return "NOM:Couche " + std::to_string(layer) + " classe " + std::to_string(type) + "\nID:" +
           std::to_string(layer) + "\nTYPE:" + std::to_string(type) +
           "\nVISIBLE:1\nECHLIGNE:0,0,500\nZLIGNE:0.5\nZTESTLIGNE:LEQUAL\nCOLLIGNE:120,130,140,255\n"
           "PIXLIGNE:1,3\nTAILLELIGNE:12\nECHSURFACE:0,0,2000\nCOLSURFACE:240,235,220,255\n"
           "ECHCONTOUR:0,0,300\nCOLCONTOUR:90,90,90,255\nPIXCONTOUR:1,2\n"
           "VISIBLETOPO:0\n[FIN]\n";
}

// A sheet of about megabytes MB: its text and its number of layers.
const std::string& Sheet(int megabytes, int& layers)
{
    static std::string text;
    static int made = 0, count = 0;
    if (made != megabytes) {
        text = "[FORMAT MIRELUNE 1.0]\n<TITRE>\nMesures\n\n";
        count = 0;
        while (text.size() < static_cast<std::size_t>(megabytes) << 20)
            text += Layer(count++);
        made = megabytes;
    }
    layers = count;
    return text;
}

void BM_LoadSheet(benchmark::State& state)
{
    int layers = 0;
    const std::string& text = Sheet(static_cast<int>(state.range(0)), layers);
    for (auto _ : state) {
        CMapFormat format;
        if (!format.LoadText("/carte/Format/Mesures.txt", text) || format.GetStyleCount() != layers)
            state.SkipWithError("sheet not read whole");
    }
    state.counters["layers"] = layers;
}
BENCHMARK(BM_LoadSheet)->Arg(1)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StyleTables(benchmark::State& state)
{
    int layers = 0;
    const std::string& text = Sheet(static_cast<int>(state.range(0)), layers);
    CMapFormat format;
    format.LoadText("/carte/Format/Mesures.txt", text);
    MapDrawContext ctx;
    ctx.format = &format;
    const int layerIds = (layers + kClassesPerLayer - 1) / kClassesPerLayer;
    for (auto _ : state)
        for (int id = 1000; id < 1000 + layerIds; ++id) {
            ctx.BuildStyleTable(id);
            benchmark::DoNotOptimize(ctx.styles[0]);
        }
    state.counters["layer ids"] = layerIds;
}
BENCHMARK(BM_StyleTables)->Arg(1)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
