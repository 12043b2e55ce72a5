// A sales folder of 10,000 clients and 1,000,000 sales in the dense town of
// the geocoder's measurements (1000 streets of 20 numbered segments): the
// six tables (version 4) opened and located, first with an empty clients'
// cache (every address geocoded), then with the cache the first pass wrote;
// the CSV set of the same folder; a set of 2,000,000 sales read and summed
// by the sales statistics, and refused by the tool as its own output; a
// sales file that is no text refused; and FindClient per look-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "mapengine/stats/AreaStatistics.h"
#include "panels/statistics/StatisticsBuild.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderTool.h"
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

// A CSV set of 2,000,000 sales whose amounts sum to exactly 9 193 000 000,00
// euros: the set read and the sales statistics built over it, with the
// total the map shows and its distance from the exact sum in cents.
constexpr int kManySales = 2000000;

const tvtest::TempDir& TwoMillionSalesSet()
{
    static tvtest::TempDir dir;
    static const bool written = [] {
        tvtest::WriteFileBytes(dir.file("Titre.csv"), "TITRE\r\nMesures\r\n");
        tvtest::WriteFileBytes(dir.file("Client.csv"), "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n"
                                                       "A1;Alpha;Dijon;FRANCE;21000\r\nB2;Beta;Dijon;FRANCE;21000\r\n");
        tvtest::WriteFileBytes(dir.file("Action.csv"), "DATE;CODECLIENT;CODEACTION\r\n");
        std::string sales = "DATE;MONTANT;CODECLIENT\r\n";
        for (int i = 0; i < kManySales; ++i)
            sales += std::to_string(1 + i % 28) + "/06/2009;" + (i % 2 ? "4596,51;B2\r\n" : "4596,49;A1\r\n");
        tvtest::WriteFileBytes(dir.file("Vente.csv"), sales);
        return true;
    }();
    (void)written;
    return dir;
}

void BM_TwoMillionSalesTotal(benchmark::State& state)
{
    const tvtest::TempDir& dir = TwoMillionSalesSet();
    double total = 0;
    for (auto _ : state) {
        CSalesFolder folder;
        bool aborted = false;
        if (!folder.Open(dir.file("Vente.csv").c_str(), "", aborted) || folder.GetSaleCount() != kManySales) {
            state.SkipWithError("set not read whole");
            return;
        }
        CAreaStatistics stats;
        std::vector<const SaleRecord*> listed;
        SalesStatsChoice choice;
        choice.period = {{1, 6, 2009}, {30, 6, 2009}};
        BuildSalesStatistics(&folder, &stats, choice, listed);
        total = stats.grandTotal;
    }
    state.counters["total"] = benchmark::Counter(total);
    state.counters["cents off"] = benchmark::Counter(std::round((total - 9193000000.00) * 100));
}
BENCHMARK(BM_TwoMillionSalesTotal)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tool asked to write the 2,000,000-sale set over itself: refused from
// the file names, before the set is read.
void BM_CsvSetOverItselfRefused(benchmark::State& state)
{
    const tvtest::TempDir& dir = TwoMillionSalesSet();
    int rc = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        rc = RunSalesFolderTool({"csv", dir.file("Titre.csv"), dir.str()}, out, err);
    }
    if (rc != 2)
        state.SkipWithError("not refused");
}
BENCHMARK(BM_CsvSetOverItselfRefused)->Iterations(1)->Unit(benchmark::kMillisecond);

// A "Vente.csv" of 256 MB that is no text (a database file renamed, say):
// refused from its first bytes, the rest never read.
void BM_NotTextSalesFileRefused(benchmark::State& state)
{
    static tvtest::TempDir dir;
    static const bool written = [] {
        tvtest::WriteFileBytes(dir.file("Titre.csv"), "TITRE\r\nMesures\r\n");
        tvtest::WriteFileBytes(dir.file("Client.csv"), "CODECLIENT;NOMCLIENT;VILLE;PAYS;CODEPOSTE\r\n"
                                                       "A1;Alpha;Dijon;FRANCE;21000\r\n");
        tvtest::WriteFileBytes(dir.file("Action.csv"), "DATE;CODECLIENT;CODEACTION\r\n");
        std::string bytes(256u << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>('A' + i % 26);
        tvtest::WriteFileBytes(dir.file("Vente.csv"), bytes);
        return true;
    }();
    (void)written;
    bool incomplete = false;
    for (auto _ : state) {
        CSalesFolder folder;
        bool aborted = false;
        folder.Open(dir.file("Titre.csv").c_str(), "", aborted);
        incomplete = folder.IsIncomplete();
    }
    if (!incomplete)
        state.SkipWithError("taken as sales");
}
BENCHMARK(BM_NotTextSalesFileRefused)->Iterations(1)->Unit(benchmark::kMillisecond);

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
