// The statistics pages' rebuilds on a located sales folder of 10,000
// clients (a dense town of the test map): the sales statistic over
// 1,000,000 sales of ten years, and the value around a point over 100,000
// listed clients for one radius step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

#include "bench/panels/DenseClients.h"
#include "mapengine/stats/AreaStatistics.h"
#include "panels/statistics/StatisticsBuild.h"
#include "panels/statistics/StatsAroundPoint.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace {

// One million sales over 10,000 clients is about 100 each. The 100,000 listed clients are each
// client ten times over (i % kClients).
constexpr int kClients = 10000, kSales = 1000000, kListed = 100000;
constexpr int kStreets = 1000, kPieces = 20;

SalesFolderData Data()
{
    SalesFolderData d;
    d.title = "Mesures";
    d.clients = DenseTownClients(kClients, kStreets, kPieces);
    std::mt19937 rng(11);
    // LocalSeconds uses local time. Data runs inside Folder's constructor after TZ is set, so
    // start and span are Paris times.
    const int32_t start = static_cast<int32_t>(LocalSeconds({1, 1, 2010}, 0, 0, 0));
    const int32_t span = static_cast<int32_t>(LocalSeconds({1, 1, 2020}, 0, 0, 0)) - start;
    for (int i = 0; i < kSales; ++i) {
        SaleRecord s;
        // span is ten years of seconds. The cast to unsigned lets the modulo spread dates from
        // 2010 to the end of 2019.
        s.date = start + static_cast<int32_t>(rng() % static_cast<uint32_t>(span));
        s.clientCode = d.clients[rng() % kClients].clientCode;
        s.amount = static_cast<float>(rng() % 5000);
        s.exchangeRate = 1;
        d.sales.push_back(s);
    }
    return d;
}

struct Folder : DenseSalesFolder {
    bool ok = false;
    Folder()
    {
        // The time zone is set before any date is made or read, so the sales dates and the period
        // bounds agree.
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        ok = Open(Data(), kStreets, kPieces) && folder.GetSaleCount() == kSales;
    }
};

Folder& Fixture()
{
    // Built once and shared by both benchmarks.
    static Folder f;
    return f;
}

void BM_SalesStatisticsTenYears(benchmark::State& state)
{
    Folder& f = Fixture();
    if (!f.ok) {
        state.SkipWithError("sales folder not opened");
        return;
    }
    CAreaStatistics stats;
    std::vector<const SaleRecord*> listed;
    SalesStatsChoice choice;
    // The period spans the years the sales were drawn from.
    choice.period = {{1, 1, 2010}, {31, 12, 2019}};
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSalesStatistics(&f.folder, &stats, choice, listed));
    // The size comes from the last run's list.
    state.counters["sales"] = static_cast<double>(listed.size());
}
BENCHMARK(BM_SalesStatisticsTenYears)->Unit(benchmark::kMillisecond);

void BM_AroundPointRadiusStep(benchmark::State& state)
{
    Folder& f = Fixture();
    if (!f.ok) {
        state.SkipWithError("sales folder not opened");
        return;
    }
    std::vector<SalesClientRecord*> listed;
    for (int i = 0; i < kListed; ++i)
        listed.push_back(f.folder.GetClient(i % kClients));
    int status = 0;
    float x = 0, y = 0;
    // The first client's location becomes the centre. The returned level and status are not
    // checked.
    f.folder.GetClientLocation(0, status, x, y);
    CAreaStatistics stats;
    CStatsAroundPointModel dialog;
    dialog.SetStatistics(&stats);
    dialog.SetCentre(x, y);
    bool beep = false;
    int inside = 0;
    for (auto _ : state) {
        // Each iteration times one spin step and one recompute. Once the radius passes 50,000 m,
        // it is typed back to 0.5 so that later steps cover the same range.
        dialog.Spin(-1, beep);
        dialog.Recompute(&listed, &f.folder, 0);
        inside = static_cast<int>(dialog.CircleValueNow());
        if (dialog.RadiusMetres() > 50000)
            dialog.TypeRadius("0.5", beep);
    }
    // The value reported is the one from the last step.
    state.counters["inside"] = inside;
}
BENCHMARK(BM_AroundPointRadiusStep)->Unit(benchmark::kMillisecond);

} // namespace
