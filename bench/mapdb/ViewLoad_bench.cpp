// Loading the cells of the four reference views of the real demo map
// (France, a région, the Hauts-de-Seine, the streets of Meudon at 1280 x
// 1024) from every layer of France, against a plain read of the same cells'
// bytes from the package ("x_read": the load takes that many times the read;
// 1 is the limit). Warm page cache. The map folder is $TV_DEMO_MAP or
// build/demo-map (scripts/build-demo-map.sh); without it the benchmark is
// skipped with a message.
//
// BM_OpenLayerFiles: opening every layer file of France (its header, block
// table, block headers and cell tables), against a plain read of the same
// bytes into a new buffer ("x_read", 1 is the cost of reading them once).
#include "mapengine/mapdb/GrpPackage.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"

#include "bench/support/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ViewBox {
    const char* name;
    float x, y, scale;
};

constexpr ViewBox kViews[] = {
    {"France", 2.6f, 46.5f, 1400}, {"Region", 2.5f, 48.7f, 250}, {"HautsDeSeine", 2.24f, 48.85f, 30},
    {"Meudon", 2.236f, 48.815f, 2.5f}};

std::string CountryFolder()
{
    const char* env = std::getenv("TV_DEMO_MAP");
    return (env ? std::string(env) : std::string(TV_SOURCE_DIR_DEFAULT) + "/build/demo-map") + "/Pays/France";
}

// Every layer member of France, opened.
struct France {
    CMapCountry country;
    std::vector<std::unique_ptr<CLayerFile>> files;
    bool ok = false;

    France()
    {
        std::error_code ec;
        if (!std::filesystem::is_directory(CountryFolder(), ec))
            return;
        country.Open(CountryFolder().c_str(), 0);
        const CGrpPackage& package = country.GetPackage();
        for (int i = 0; i < package.GetEntryCount(); ++i) {
            const std::string name = package.GetEntry(i)->name;
            if (name.size() != 9 || name.substr(5) != ".mln")
                continue;
            auto file = std::make_unique<CLayerFile>();
            file->SetCountry(&country);
            if (file->Open(name.c_str()))
                files.push_back(std::move(file));
        }
        ok = !files.empty();
    }

    // The window of a geographic view of 1280 x 1024 pixels, as the paint has it.
    void Load(const ViewBox& v)
    {
        const float dy = v.scale * 8.991804689370014e-6f;
        const float dx = dy / std::cos(v.y * 0.017453292519943295f);
        for (auto& f : files)
            f->LoadWindow(v.scale, v.x - 640 * dx, v.y - 512 * dy, v.x + 640 * dx, v.y + 512 * dy, 0, "WGS84");
    }

    void Unload()
    {
        for (auto& f : files)
            f->UnloadAll();
    }

    // The file positions and sizes of the loaded cells.
    std::vector<std::pair<int64_t, int>> LoadedCells() const
    {
        std::vector<std::pair<int64_t, int>> out;
        for (const auto& f : files) {
            const GrpEntry* member = f->GetEntry();
            for (int b = 0; member && b < f->GetBlockCount(); ++b)
                for (int c = 0; c < f->GetBlock(b)->GetCellCount(); ++c)
                    if (const CLayerCell* cell = f->GetBlock(b)->GetCell(c); cell->IsLoaded())
                        out.push_back({int64_t{member->offset} + cell->GetOffset(), cell->GetSize()});
        }
        return out;
    }
};

// Seconds of the fastest of five plain reads of those byte ranges, one pread each.
double PlainReadSeconds(const std::vector<std::pair<int64_t, int>>& cells)
{
    const int fd = ::open((CountryFolder() + "/Info.fcp").c_str(), O_RDONLY);
    std::vector<char> buffer;
    double best = 1e9;
    for (int pass = 0; pass < 5 && fd >= 0; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& [offset, size] : cells) {
            if (buffer.size() < static_cast<size_t>(size))
                buffer.resize(static_cast<size_t>(size));
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), static_cast<size_t>(size), offset));
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (fd >= 0)
        ::close(fd);
    return best;
}

void BM_ViewCellLoad(benchmark::State& state)
{
    static France france;
    const ViewBox& view = kViews[state.range(0)];
    state.SetLabel(view.name);
    if (!france.ok) {
        state.SkipWithError(("no demo map in " + CountryFolder() + ": run scripts/build-demo-map.sh").c_str());
        return;
    }
    double loading = 0;
    for (auto _ : state) {
        state.PauseTiming();
        france.Unload();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        france.Load(view);
        loading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto cells = france.LoadedCells();
    int64_t bytes = 0;
    for (const auto& c : cells)
        bytes += c.second;
    const double read = PlainReadSeconds(cells);
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["read_ms"] = read * 1e3;
    state.counters["x_read"] = read > 0 ? loading / static_cast<double>(state.iterations()) / read : 0;
}
// The byte ranges a layer file's opening reads, from the files as opened.
std::vector<std::pair<int64_t, int64_t>> HeaderRanges(const France& france)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& f : france.files) {
        const int64_t member = f->GetEntry()->offset;
        out.push_back({member, CLayerFile::kHeaderSize + int64_t{8} * f->GetBlockCount()});
        for (int b = 0; b < f->GetBlockCount(); ++b) {
            const CLayerBlock* block = f->GetBlock(b);
            if (block->GetPresent() && block->GetOffset())
                out.push_back({member + block->GetOffset(),
                               CLayerBlock::kHeaderSize + int64_t{8} * block->GetCellCount()});
        }
    }
    return out;
}

void BM_OpenLayerFiles(benchmark::State& state)
{
    static France france;
    if (!france.ok) {
        state.SkipWithError(("no demo map in " + CountryFolder() + ": run scripts/build-demo-map.sh").c_str());
        return;
    }
    std::vector<std::string> names;
    for (const auto& f : france.files)
        names.push_back(f->GetEntry()->name);
    const auto ranges = HeaderRanges(france);
    int64_t bytes = 0;
    for (const auto& r : ranges)
        bytes += r.second;
    const int fd = ::open((CountryFolder() + "/Info.fcp").c_str(), O_RDONLY);
    double opening = 0, reading = 0;
    for (auto _ : state) {
        // The read: one pread a range into a buffer made for the pass, as
        // the opening makes its tables.
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(bytes)]);
        int64_t at = 0;
        for (const auto& [offset, size] : ranges) {
            benchmark::DoNotOptimize(::pread(fd, buffer.get() + at, static_cast<size_t>(size), offset));
            at += size;
        }
        benchmark::ClobberMemory();
        reading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        buffer.reset();
        // The opening, its closing not counted.
        std::vector<std::unique_ptr<CLayerFile>> files;
        start = std::chrono::steady_clock::now();
        for (const std::string& name : names) {
            files.push_back(std::make_unique<CLayerFile>());
            files.back()->SetCountry(&france.country);
            if (!files.back()->Open(name.c_str()))
                state.SkipWithError(("not opened: " + name).c_str());
        }
        benchmark::DoNotOptimize(files.data());
        opening += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (fd >= 0)
        ::close(fd);
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["open_ms"] = opening / runs * 1e3;
    state.counters["read_ms"] = reading / runs * 1e3;
    state.counters["x_read"] = reading > 0 ? opening / reading : 0;
}
BENCHMARK(BM_OpenLayerFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Apply([](auto* b) {
    benchstats::MinAndMedian(b, 5);
});

BENCHMARK(BM_ViewCellLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
