// Batch geocoding in process on the real demo map, warm: full addresses
// (house number, street, post code, town) and town-only look-ups (post code
// and the post office's spelling), one core. Each figure also reports the
// road cells loaded and the bytes read from the map files while it ran
// (counters): a warm pass should read nothing.
//
// The map is $TV_DEMO_MAP, else the build tree's demo-map; the addresses are
// the real address points of ../shared/data (the national address base's
// Paris export), the towns the official post code list of the registry cache
// (scripts/fetch-demo-data.sh). Without them each benchmark is skipped with
// a message.
//
// BM_OpenThenGeocode: the map opened anew, then 20,000 addresses located,
// the share of the opening in the whole.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/BenchStatistics.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/support/ProcessReads.h"
#include "tools/francemap/AddressPoints.h"
#include "tools/geoimport/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kAddresses = 20000;

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct Fixture {
    CAddressDatabase database;
    bool open = false;
    std::string why; // what is missing, for the skip message
    std::vector<AddressQuery> addresses, towns;

    Fixture()
    {
        const std::string map = EnvOr("TV_DEMO_MAP", TV_BUILD_DIR "/demo-map");
        open = fs::is_directory(fs::path(map) / "Pays") && database.Open(map);
        if (!open) {
            why = "carte de d\xC3\xA9monstration absente (" + map + ") : scripts/build-demo-map.sh";
            return;
        }
        LoadAddresses();
        LoadTowns();
    }

    void LoadAddresses()
    {
        const fs::path ban = fs::path(TV_SOURCE_DIR) / "../shared/data/addresses/ban-75-paris.csv.gz";
        std::vector<francemap::AddressPoint> points;
        francemap::AddressReadStats stats;
        if (!fs::exists(ban) || !francemap::ReadBanAddresses(ban.string(), points, stats))
            return;
        // An even spread over the file: every street of the map, not one arrondissement.
        const size_t step = points.size() > kAddresses ? points.size() / kAddresses : 1;
        for (size_t i = 0; i < points.size() && addresses.size() < kAddresses; i += step) {
            const auto& p = points[i];
            std::string line = std::to_string(p.number) + (p.suffix.empty() ? "" : " " + p.suffix) + " " + p.street;
            addresses.push_back({geoimport::Utf8ToCp1252(line), p.postCode, geoimport::Utf8ToCp1252(p.town),
                                 "France"});
        }
    }

    void LoadTowns()
    {
        const fs::path cache = EnvOr("TV_DATA_CACHE", EnvOr("XDG_CACHE_HOME", EnvOr("HOME", "") + "/.cache") + "/trevolunde");
        std::ifstream in(cache / "npm/codes-postaux@4.1.2/codes-postaux.json");
        if (!in)
            return;
        auto list = nlohmann::json::parse(in, nullptr, false);
        if (!list.is_array())
            return;
        for (const auto& r : list) {
            std::string code = r.value("codeCommune", "");
            if (code.rfind("97", 0) == 0 || code.rfind("98", 0) == 0)
                continue;
            towns.push_back({"", r.value("codePostal", ""), geoimport::Utf8ToCp1252(r.value("libelleAcheminement", "")),
                             "France"});
        }
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The first pass over a query set, once per process: what it loads is the
// cold cost; the timed passes after it are warm.
struct ColdPass {
    bool done = false;
    size_t levels[7] = {};
    int cellsLoaded = 0;
    long long bytesRead = 0;
    double seconds = 0;
};

void RunColdPass(CAddressGeocoding& geocoding, CGeocoder& geocoder, const std::vector<AddressQuery>& queries,
                 ColdPass& cold)
{
    const int cells0 = geocoder.CountLoadedRoadCells();
    const long long bytes0 = tvtest::BytesRead();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& q : queries) {
        AddressLocation out;
        geocoding.Geocode(q, out);
        ++cold.levels[out.level >= 0 && out.level <= 6 ? out.level : 0];
    }
    cold.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cold.bytesRead = tvtest::BytesRead() - bytes0;
    cold.cellsLoaded = geocoder.CountLoadedRoadCells() - cells0;
    cold.done = true;
}

void Run(benchmark::State& state, const std::vector<AddressQuery>& queries, ColdPass& cold, const char* missing)
{
    Fixture& f = Shared();
    if (!f.open) {
        state.SkipWithError(f.why.c_str());
        return;
    }
    if (queries.empty()) {
        state.SkipWithError(missing);
        return;
    }
    CGeocoder& geocoder = f.database.Geocoder();
    CAddressGeocoding geocoding(geocoder);
    if (!cold.done)
        RunColdPass(geocoding, geocoder, queries, cold);
    const int cells0 = geocoder.CountLoadedRoadCells();
    const long long bytes0 = tvtest::BytesRead();
    size_t i = 0;
    for (auto _ : state) {
        AddressLocation out;
        benchmark::DoNotOptimize(geocoding.Geocode(queries[i], out));
        if (++i == queries.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    const double n = static_cast<double>(queries.size());
    state.counters["queries"] = n;
    state.counters["level6_share"] = static_cast<double>(cold.levels[6]) / n;
    state.counters["level5_share"] = static_cast<double>(cold.levels[5]) / n;
    state.counters["level4_share"] = static_cast<double>(cold.levels[4]) / n;
    state.counters["cold_per_second"] = cold.seconds > 0 ? n / cold.seconds : 0;
    state.counters["cold_cells_loaded"] = cold.cellsLoaded;
    state.counters["cold_bytes_read"] = static_cast<double>(cold.bytesRead);
    state.counters["warm_cells_loaded"] = geocoder.CountLoadedRoadCells() - cells0;
    state.counters["warm_bytes_read"] = static_cast<double>(tvtest::BytesRead() - bytes0);
}

void BM_GeocodeFullAddress(benchmark::State& state)
{
    static ColdPass cold;
    Run(state, Shared().addresses, cold,
        "adresses r\xC3\xA9" "elles absentes (../shared/data/addresses/ban-75-paris.csv.gz)");
}

void BM_GeocodeTownOnly(benchmark::State& state)
{
    static ColdPass cold;
    Run(state, Shared().towns, cold,
        "liste des codes postaux absente (scripts/fetch-demo-data.sh : npm codes-postaux@4.1.2)");
}

// What the `geocode` command does with 20,000 rows: the map opened, then
// every address located once (cold). open_share is the part of the whole
// spent opening the map.
void BM_OpenThenGeocode(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.open || f.addresses.empty()) {
        state.SkipWithError(f.open ? "adresses r\xC3\xA9" "elles absentes" : f.why.c_str());
        return;
    }
    const std::string map = EnvOr("TV_DEMO_MAP", TV_BUILD_DIR "/demo-map");
    double opening = 0, locating = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto database = std::make_unique<CAddressDatabase>();
        if (!database->Open(map)) {
            state.SkipWithError("carte illisible");
            return;
        }
        opening += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        CAddressGeocoding geocoding(database->Geocoder());
        for (const auto& q : f.addresses) {
            AddressLocation out;
            benchmark::DoNotOptimize(geocoding.Geocode(q, out));
        }
        locating += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["open_s"] = opening / runs;
    state.counters["geocode_s"] = locating / runs;
    state.counters["open_share"] = opening / (opening + locating);
}
BENCHMARK(BM_OpenThenGeocode)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](auto* b) {
    benchstats::MinAndMedian(b, 5);
});

BENCHMARK(BM_GeocodeFullAddress)->MinTime(2.0);
BENCHMARK(BM_GeocodeTownOnly)->MinTime(2.0);

} // namespace
