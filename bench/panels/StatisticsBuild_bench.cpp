// A statistics rebuild over 100,000 clients: reset, then one value per
// client with its region, département and town (36,000 towns of 100
// départements of 13 regions, as France has), a few overseas and abroad.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "mapengine/stats/AreaStatistics.h"

namespace {

void BM_StatisticsBuild(benchmark::State& state)
{
    struct Client {
        int32_t ids[3];
        int kind; // 0 located, 1 DOM-TOM, 2 International
    };
    std::mt19937 rng(5);
    std::vector<Client> clients(100000);
    for (Client& c : clients) {
        const int32_t town = static_cast<int32_t>(rng() % 36000);
        const int32_t dep = town % 100;
        c = {{dep % 13, dep, 100000 + town}, rng() % 100 == 0 ? 1 : (rng() % 100 == 0 ? 2 : 0)};
    }
    const auto* france = reinterpret_cast<const CMapCountry*>(0x10);
    CAreaStatistics stats;
    for (auto _ : state) {
        stats.Reset();
        for (const Client& c : clients) {
            if (c.kind == 1)
                stats.AddDomTomValue(1);
            else if (c.kind == 2)
                stats.AddInternationalValue(1);
            else
                stats.AddValue(france, c.ids, 1);
        }
        benchmark::DoNotOptimize(stats.grandTotal);
    }
}
BENCHMARK(BM_StatisticsBuild)->Unit(benchmark::kMillisecond);

} // namespace
