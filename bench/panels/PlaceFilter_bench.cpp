// The place list's name filter per keystroke over 35,000 communes (the
// size of France's), on a generated country holding only its town tables.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "panels/addresssearch/PlaceSearch.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/TestCountry.h"
#include "tests/support/TestSupport.h"
#include "tools/francemap/TownTables.h"

namespace {

// RowCount is checked against this number, so the generated country must list exactly this many
// communes.
constexpr int kCommunes = 35000;

std::string RandomName(std::mt19937& rng)
{
    // Four of the eight starts are empty, so about half the names have no prefix. The rest begin
    // with Saint-, Sainte-, La or Le, which the typed "s" to "saint-e" prefixes are aimed at.
    static const char* const kStarts[] = {"Saint-", "Sainte-", "La ", "Le ", "", "", "", ""};
    std::uniform_int_distribution<int> letter('a', 'z'), length(4, 12), start(0, 7);
    std::string name = kStarts[start(rng)];
    const int n = length(rng);
    for (int i = 0; i < n; ++i)
        name += static_cast<char>(i == 0 ? letter(rng) - 'a' + 'A' : letter(rng));
    return name;
}

bool WriteCommunes(const std::string& root)
{
    std::mt19937 rng(25);
    // Each unit's second value is the first value of another unit. Communes point at one of the
    // 100 départements (commune 250 points at 150), départements point at unit 2, and unit 2
    // points at unit 1.
    std::vector<francemap::TownUnit> units = {{1, -1, 1, "France", {}}, {2, 1, 2, "R\xE9gion", {}}};
    for (int d = 0; d < 100; ++d)
        units.push_back({100 + d, 2, 3, "D\xE9partement " + std::to_string(d), {}});
    for (int c = 0; c < kCommunes; ++c)
        units.push_back({1000 + c, 100 + c % 100, 4, RandomName(rng) + " " + std::to_string(c), {}});
    std::vector<mapbuilder::LayerSpec> layers;
    if (!francemap::BuildTownTables(std::move(units), layers))
        return false;
    return tvtest::WriteTestCountry(root + "/Pays/France", "France", layers);
}

void BM_PlaceFilterKeystroke(benchmark::State& state)
{
    tvtest::TempDir dir;
    CAddressDatabase db;
    if (!WriteCommunes(dir.str()) || !db.Open(dir.str())) {
        state.SkipWithError("the generated country could not be written or opened");
        return;
    }
    CPlaceSearch places(db.Geocoder());
    places.SetCountry(places.FindDatabase("France"));
    // This level must give the commune list, or the row count check below skips the benchmark.
    places.SetLevel(2);
    if (places.RowCount() != kCommunes) {
        state.SkipWithError("the commune table is not complete");
        return;
    }
    // What a user types, one keystroke after another.
    const std::vector<std::string> typed = {"s", "sa", "sai", "sain", "saint", "saint-", "saint-e", "q", "zz", "m"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(places.FilterByName(typed[i]));
        // The index wraps after the ten strings, so iteration 10 starts again at "s". The timing
        // is an average over all ten keystrokes.
        i = (i + 1) % typed.size();
    }
}
BENCHMARK(BM_PlaceFilterKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
