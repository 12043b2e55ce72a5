// A sales folder of 10,000 clients and 1,000,000 sales in the dense town of
// the geocoder's measurements (1000 streets of 20 numbered segments): the
// six tables (version 4) opened and located, first with an empty clients'
// cache (every address geocoded), then with the cache the first pass wrote;
// the CSV set of the same folder; and FindClient per look-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace {

constexpr int kClients = 10000;
constexpr int kSales = 1000000;
constexpr int kDenseStreets = 1000, kDensePieces = 20;

SalesCode CodeOf(int i)
{
    const std::string text = "K" + std::to_string(i * 7919 % 1000003);
    return SalesCode::FromText(text);
}

SalesFolderData MakeData()
{
    SalesFolderData d;
    d.title = "Mesures";
    for (int i = 0; i < kClients; ++i) {
        SalesClientRecord c;
        c.clientCode = CodeOf(i);
        SetSlotText(c.name, "Client " + std::to_string(i * 31 % kClients));
        const int street = (i * 7919) % kDenseStreets, number = 1 + (i / kDenseStreets) % (20 * kDensePieces);
        SetSlotText(c.address, std::to_string(number) + " Rue " + geotest::DenseStreetName(street));
        SetSlotText(c.postCode, "21990", 5);
        SetSlotText(c.town, "Densiville", 10);
        SetSlotText(c.country, "FRANCE", 6);
        d.clients.push_back(c);
    }
    d.sales.resize(kSales);
    for (int i = 0; i < kSales; ++i) {
        SaleRecord& s = d.sales[static_cast<std::size_t>(i)];
        s.date = 1200000000 + (i * 2654435761u) % 300000000;
        s.clientCode = d.clients[static_cast<std::size_t>(i % kClients)].clientCode;
        SetSlotText(s.currency, "EUR", 3);
        s.amount = static_cast<float>(i % 1000);
        s.exchangeRate = 1;
    }
    return d;
}

struct Fixture {
    tvtest::TempDir dir;
    std::string tables = dir.file("tables");
    std::string csv = dir.file("csv");
    std::string map = dir.file("densiville");
    Fixture()
    {
        const SalesFolderData data = MakeData();
        WriteSalesTables(tables, data, 4);
        WriteSalesCsvSet(csv, data);
        geotest::WriteDenseTownMap(map, kDenseStreets, kDensePieces);
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

// Range 0: the first pass over an empty cache; 1: over the cache a first pass wrote.
void OpenAndLocate(benchmark::State& state, const std::string& path, const char* title)
{
    const bool cached = state.range(0) == 1;
    CAddressDatabase database;
    if (!database.Open(Data().map)) {
        state.SkipWithError("map not opened");
        return;
    }
    CGeocoderLocator locator(database.Geocoder());
    tvtest::TempDir cacheDir;
    int located = 0;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached)
            std::filesystem::remove(cacheDir.path() / "SauveCli.dat");
        auto cache = std::make_unique<CClientGeocodeCache>(cacheDir.path());
        cache->Load();
        if (cached && cache->GetCount() == 0) {
            CSalesFolder first({&database.Geocoder(), cache.get(), &locator, nullptr, ""});
            bool aborted = false;
            first.Open(path.c_str(), title, aborted);
        }
        SalesFolderServices services{&database.Geocoder(), cache.get(), &locator, nullptr, ""};
        state.ResumeTiming();
        CSalesFolder folder(services);
        bool aborted = false;
        opened = folder.Open(path.c_str(), title, aborted) && folder.GetSaleCount() == kSales;
        state.PauseTiming();
        located = folder.LastCounts()[5] + folder.LastCounts()[6];
        state.ResumeTiming();
    }
    if (!opened)
        state.SkipWithError("not opened");
    state.counters["street or better"] = located;
}

void BM_OpenTables(benchmark::State& state)
{
    OpenAndLocate(state, Data().tables, "Mesures");
}
BENCHMARK(BM_OpenTables)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenCsvSet(benchmark::State& state)
{
    OpenAndLocate(state, Data().csv + "/Titre.csv", "");
}
BENCHMARK(BM_OpenCsvSet)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindClient(benchmark::State& state)
{
    static CSalesFolder folder;
    if (folder.GetClientCount() == 0) {
        bool aborted = false;
        folder.Open(Data().tables.c_str(), "Mesures", aborted);
    }
    std::vector<SalesCode> codes;
    for (int i = 0; i < kClients; ++i)
        codes.push_back(CodeOf(i));
    std::size_t i = 0;
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(folder.FindClient(codes[i], row));
        i = (i + 1) % codes.size();
    }
}
BENCHMARK(BM_FindClient);

} // namespace
