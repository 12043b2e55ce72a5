// Address locating warm, one core. The addresses are derived from the map
// itself: for each named road segment, the larger bound of its first range
// (none without one) on the street in its commune with the commune's first
// post code (full addresses); for each post-code row, the code and its
// unit's name (town-only). The map is the small test map, or the map folder named by
// TV_GEOCODER_MAP (the demo map). Road cells are unloaded before the first
// run, so the cells counter shows what the searches loaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"

namespace {

struct Workload {
    std::unique_ptr<tvtest::TempDir> dir;
    CAddressDatabase db;
    std::vector<AddressQuery> full, townOnly;
    std::vector<int32_t> townOnlyUnit; // the unit of each town-only query
    std::vector<CMapCountry*> townOnlyCountry;
    std::map<std::pair<CMapCountry*, int32_t>, std::string> firstCode; // of each unit
};

// The commune holding a unit (walked up to level 4), -1 when none.
int32_t CommuneOf(CGeocoder& geo, CMapCountry* country, int32_t unit)
{
    uint8_t level = 0;
    int32_t parentRow = -1;
    if (!geo.GetTownLevel(country, unit, level, parentRow))
        return -1;
    for (int steps = 0; level > 4 && steps < 8; ++steps)
        if (!geo.GetTownAt(country, parentRow, unit, level, parentRow))
            return -1;
    return level == 4 ? unit : -1;
}

void AddFullAddresses(CGeocoder& geo, CMapCountry* country, Workload& w)
{
    for (int i = 0; i < geolayer::kRoadCount; ++i) {
        CMapLayer* layer = geo.FindLayer(geolayer::kFirstRoad + i);
        CLayerFile* file = layer ? layer->FindFile(country) : nullptr;
        if (!file || !file->LoadAllCells())
            continue;
        for (int b = 0; b < file->GetBlockCount(); ++b)
            for (int c = 0; c < file->GetBlock(b)->GetCellCount(); ++c) {
                const ColumnData* roads = file->GetBlock(b)->GetCell(c)->RoadData();
                for (int r = 0; roads && r < roads->Count(); ++r) {
                    RoadSegment s(*roads->Road(r));
                    s.SetCountry(country);
                    // Without a range the street alone is asked for.
                    const int number = std::max(s.firstRangeStart, s.firstRangeEnd);
                    const int32_t commune = CommuneOf(geo, country, s.leftUnit);
                    SegmentNameParts parts;
                    geo.GetSegmentName(s, parts);
                    std::string town;
                    auto code = w.firstCode.find({country, commune});
                    if (parts.name.empty() || parts.exitName == parts.name || commune == -1 ||
                        code == w.firstCode.end() || !geo.GetTownName(country, commune, town))
                        continue;
                    w.full.push_back({(number ? std::to_string(number) + " " : "") + parts.typeBefore + parts.name +
                                          parts.typeAfter,
                                      code->second, town, country->GetAlias(0)});
                }
            }
        file->UnloadAll();
    }
}

void AddTownOnly(CGeocoder& geo, CMapCountry* country, Workload& w)
{
    const CMapLayer* codes = geo.FindLayer(geolayer::kPostCodes);
    const CLayerFile* file = codes ? codes->FindFile(country) : nullptr;
    const CLayerBlock* block = file ? file->GetBlock(0) : nullptr;
    const CLayerCell* cell = block && block->GetCellCount() > 0 ? block->GetCell(0) : nullptr;
    const CCellColumn* texts = cell ? cell->GetColumnPtr(0) : nullptr;
    const CCellColumn* units = cell ? cell->GetColumnPtr(1) : nullptr;
    for (int row = 0; texts && units && row < units->Data().Count(); ++row) {
        int32_t unit = -1;
        std::string town;
        const char* code = texts->Data().PoolText(row);
        if (code && units->Data().Word32At(row, unit) && geo.GetTownName(country, unit, town)) {
            w.townOnly.push_back({"", code, town, country->GetAlias(0)});
            w.townOnlyUnit.push_back(unit);
            w.townOnlyCountry.push_back(country);
            w.firstCode.try_emplace({country, unit}, code);
        }
    }
}

Workload& TheWorkload()
{
    static Workload& w = *[] {
        auto* owned = new Workload; // lives to the end of the process
        Workload& load = *owned;
        std::string map;
        if (const char* env = std::getenv("TV_GEOCODER_MAP"))
            map = env;
        if (map.empty()) {
            load.dir = std::make_unique<tvtest::TempDir>();
            geotest::WriteGeoTestMap(load.dir->str());
            map = load.dir->str();
        }
        if (!load.db.Open(map))
            std::fprintf(stderr, "geocoder_bench: no map in %s\n", map.c_str());
        for (CMapCountry* country : load.db.Countries()) {
            AddTownOnly(load.db.Geocoder(), country, load);
            AddFullAddresses(load.db.Geocoder(), country, load);
        }
        return owned;
    }();
    return w;
}

void Run(benchmark::State& state, const std::vector<AddressQuery>& queries, Workload& w)
{
    if (queries.empty()) {
        state.SkipWithError("no address derived from the map");
        return;
    }
    CAddressGeocoding geocoding(w.db.Geocoder());
    size_t i = 0, located = 0, street = 0, houseNumber = 0;
    for (auto _ : state) {
        AddressLocation out;
        geocoding.Geocode(queries[i], out);
        located += out.level >= 4;
        street += out.level >= 5;
        houseNumber += out.level == 6;
        i = (i + 1) % queries.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["addresses"] = static_cast<double>(queries.size());
    state.counters["town_share"] = located / n;
    state.counters["street_share"] = street / n;
    state.counters["number_share"] = houseNumber / n;
    state.counters["road_cells_loaded"] = w.db.Geocoder().CountLoadedRoadCells();
}

// A dense town: 1000 streets of 20 segments (20,000) in one commune of
// about 2 km, as a district of a large city.
Workload& DenseWorkload()
{
    static Workload& w = *[] {
        auto* load = new Workload;
        load->dir = std::make_unique<tvtest::TempDir>();
        constexpr int kStreets = 1000, kPieces = 20;
        geotest::WriteDenseTownMap(load->dir->str(), kStreets, kPieces);
        load->db.Open(load->dir->str());
        for (int i = 0; i < 4096; ++i) {
            const int street = (i * 7919) % kStreets, number = 1 + (i * 104729) % (20 * kPieces);
            load->full.push_back({std::to_string(number) + " Rue " + geotest::DenseStreetName(street), "21990",
                                  "Densiville", "France"});
        }
        return load;
    }();
    return w;
}

void BM_FullAddressDenseTown(benchmark::State& state)
{
    Run(state, DenseWorkload().full, DenseWorkload());
}
BENCHMARK(BM_FullAddressDenseTown)->MinTime(1.0);

// The town look-up alone (FindTown), with the share of rows that give
// their own unit back and of those that give another one.
void BM_FindTown(benchmark::State& state)
{
    Workload& w = TheWorkload();
    if (w.townOnly.empty()) {
        state.SkipWithError("no post code in the map");
        return;
    }
    CGeocoder& geo = w.db.Geocoder();
    size_t i = 0, right = 0, wrong = 0;
    TownLookupResult r;
    for (auto _ : state) {
        r.candidates.clear();
        const bool found = geo.FindTown(w.townOnlyCountry[i], w.townOnly[i].postCode.c_str(),
                                        w.townOnly[i].town.c_str(), r);
        if (found && r.candidates.size() == 1)
            (r.candidates[0] == w.townOnlyUnit[i] ? right : wrong) += 1;
        i = (i + 1) % w.townOnly.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = static_cast<double>(w.townOnly.size());
    state.counters["right_share"] = right / n;
    state.counters["wrong_share"] = wrong / n;
}
BENCHMARK(BM_FindTown)->MinTime(1.0);

void BM_FullAddress(benchmark::State& state)
{
    Run(state, TheWorkload().full, TheWorkload());
}
BENCHMARK(BM_FullAddress)->MinTime(1.0);

void BM_TownOnly(benchmark::State& state)
{
    Run(state, TheWorkload().townOnly, TheWorkload());
}
BENCHMARK(BM_TownOnly)->MinTime(1.0);

} // namespace
