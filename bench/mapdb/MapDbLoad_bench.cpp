// Opening a country and loading the cells of a view window, and panning the
// window by one cell, on a map database of a few hundred MB generated into a
// temporary folder at start (removed at exit). Each figure also gives the
// fraction of the speed of a plain sequential read of the same bytes
// ("of_read": 1 means as fast as reading them, the limit). The files stay
// in the page cache after generation, so these are warm-cache figures.
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

using namespace mapbuilder;

namespace {

constexpr int kLayers = 8;
constexpr int kGrid = 64;    // cells per side of each layer's block
constexpr int kWindow = 8;   // cells per side of the view window
constexpr int kObjects = 40; // line objects per cell
constexpr int kRoads = 30;   // road segments per cell
constexpr float kCell = 0.05f;
constexpr float kX0 = -1.0f, kY0 = 43.0f;

CellSpec MakeCell(int col, int row, std::mt19937& rng)
{
    std::uniform_real_distribution<float> in(0, kCell);
    float x0 = kX0 + col * kCell, y0 = kY0 + row * kCell;
    std::vector<std::vector<ShapeSpec>> sets;
    std::vector<int32_t> ids;
    std::vector<uint8_t> classes;
    for (int i = 0; i < kObjects; ++i) {
        std::vector<float> xs, ys;
        for (int v = 0; v < 16; ++v) {
            xs.push_back(x0 + in(rng));
            ys.push_back(y0 + in(rng));
        }
        sets.push_back({ShapeSpec::Polyline(ShapeType::Line, xs, ys)});
        ids.push_back(col * 1000 + i);
        classes.push_back(static_cast<uint8_t>(i % 7));
    }
    std::vector<RoadSpec> roads;
    for (int i = 0; i < kRoads; ++i) {
        RoadSpec r;
        r.id = i;
        r.classByte = 0x30;
        r.names = {RoadNameRef{i, 1, 0}};
        for (int v = 0; v < 12; ++v) {
            r.x.push_back(x0 + in(rng));
            r.y.push_back(y0 + in(rng));
        }
        roads.push_back(std::move(r));
    }
    CellSpec cell;
    cell.objectCount = kObjects;
    cell.columns = {ShapeColumn(sets), I32Column(ids), U8Column(classes), RoadColumn(roads)};
    cell.shapeColumn = 0;
    cell.classColumn = 2;
    cell.roadColumn = 3;
    return cell;
}

struct Database {
    std::filesystem::path root;
    std::string countryFolder;
    int64_t cellBytes = 0;
    Database()
    {
        char pattern[] = "/tmp/mapdb-bench-XXXXXX";
        root = mkdtemp(pattern);
        countryFolder = (root / "Pays" / "France").string();
        std::filesystem::create_directories(countryFolder);
        CountryInfo info;
        info.name = "France";
        std::ofstream(countryFolder + "/Info.mln", std::ios::binary) << EncodeCountryInfo(info);
        PackageFileWriter package;
        package.Create(countryFolder + "/Info.fcp", kLayers);
        std::mt19937 rng(42);
        for (int l = 0; l < kLayers; ++l) {
            LayerSpec layer;
            layer.id = 201 + l;
            BlockSpec block;
            block.xmin = kX0;
            block.ymin = kY0;
            block.xmax = kX0 + kGrid * kCell;
            block.ymax = kY0 + kGrid * kCell;
            block.cols = block.rows = kGrid;
            for (int row = 0; row < kGrid; ++row)
                for (int col = 0; col < kGrid; ++col)
                    block.cells[col + row * kGrid] = MakeCell(col, row, rng);
            layer.blocks.push_back(std::move(block));
            std::string bytes = EncodeLayer(layer);
            cellBytes += static_cast<int64_t>(bytes.size());
            package.AddMember(LayerMemberName(layer.id), bytes);
        }
        package.Finish();
        std::fprintf(stderr, "generated %d layers of %d cells, %.0f MB, in %s\n", kLayers, kGrid * kGrid,
                     cellBytes / 1e6, root.c_str());
    }
    ~Database()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Database& Db()
{
    static Database db;
    return db;
}

struct OpenCountry {
    CMapCountry country;
    std::vector<std::unique_ptr<CLayerFile>> files;
    OpenCountry()
    {
        country.Open(Db().countryFolder.c_str(), 0);
        for (int l = 0; l < kLayers; ++l) {
            auto f = std::make_unique<CLayerFile>();
            f->SetCountry(&country);
            f->Open(LayerMemberName(201 + l).c_str());
            files.push_back(std::move(f));
        }
    }
    // Loads the window whose south-west cell is (col, row); the cells and bytes loaded.
    void Load(int col, int row)
    {
        float x0 = kX0 + (col + 0.1f) * kCell, y0 = kY0 + (row + 0.1f) * kCell;
        for (auto& f : files)
            f->LoadWindow(100, x0, y0, x0 + (kWindow - 0.2f) * kCell, y0 + (kWindow - 0.2f) * kCell, 0, "WGS84");
    }
    void Count(int64_t& cells, int64_t& bytes) const
    {
        cells = bytes = 0;
        for (auto& f : files) {
            const CLayerBlock* b = f->GetBlock(0);
            for (int i = 0; i < b->GetCellCount(); ++i)
                if (b->GetCell(i)->IsLoaded()) {
                    ++cells;
                    bytes += b->GetCell(i)->GetSize();
                }
        }
    }
};

// Seconds to read bytes with plain sequential reads of 1 MiB from the package.
double PlainReadSeconds(int64_t bytes)
{
    int fd = ::open((Db().countryFolder + "/Info.fcp").c_str(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        auto start = std::chrono::steady_clock::now();
        int64_t done = 0;
        while (done < bytes) {
            ssize_t n = ::pread(fd, buffer.data(), std::min<int64_t>(buffer.size(), bytes - done), done);
            if (n <= 0)
                break;
            done += n;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(fd);
    return best;
}

void SetCounters(benchmark::State& state, int64_t cells, int64_t bytes, double readSeconds)
{
    double n = static_cast<double>(state.iterations());
    state.counters["cells"] = benchmark::Counter(cells * n, benchmark::Counter::kIsRate);
    state.counters["MB"] = benchmark::Counter(bytes * n / 1e6, benchmark::Counter::kIsRate);
    // Plain-read time over this benchmark's time: a fraction of the read speed.
    state.counters["of_read"] = benchmark::Counter(readSeconds * n, benchmark::Counter::kIsRate);
    state.counters["read_us"] = readSeconds * 1e6;
}

void BM_OpenCountryAndLoadWindow(benchmark::State& state)
{
    Db(); // generated before timing
    int64_t cells = 0, bytes = 0;
    for (auto _ : state) {
        OpenCountry open;
        open.Load(20, 20);
        open.Count(cells, bytes);
        benchmark::DoNotOptimize(open.files.data());
        state.PauseTiming(); // closing is not part of opening
        open.files.clear();
        state.ResumeTiming();
    }
    SetCounters(state, cells, bytes, PlainReadSeconds(bytes));
}

void BM_PanOneCell(benchmark::State& state)
{
    constexpr int kRow = 20;
    OpenCountry open;
    // Bytes of the window's cells in each column, over every layer.
    std::vector<int64_t> columnBytes(kGrid, 0);
    for (auto& f : open.files)
        for (int c = 0; c < kGrid; ++c)
            for (int r = kRow; r < kRow + kWindow; ++r)
                columnBytes[static_cast<size_t>(c)] += f->GetBlock(0)->GetCell(c + r * kGrid)->GetSize();
    int col = 0;
    open.Load(col, kRow);
    int64_t pans = 0, bytes = 0;
    for (auto _ : state) {
        if (++col + kWindow > kGrid) {
            // Back at the west edge: a whole new window, not a pan.
            state.PauseTiming();
            col = 0;
            open.Load(col, kRow);
            state.ResumeTiming();
            continue;
        }
        open.Load(col, kRow);
        ++pans;
        bytes += columnBytes[static_cast<size_t>(col + kWindow - 1)];
    }
    // Counters per iteration: the few wrap-arounds count as pans of average size.
    double perPan = pans ? static_cast<double>(bytes) / pans : 0;
    SetCounters(state, kLayers * kWindow, static_cast<int64_t>(perPan), PlainReadSeconds(static_cast<int64_t>(perPan)));
}

BENCHMARK(BM_OpenCountryAndLoadWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PanOneCell)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
