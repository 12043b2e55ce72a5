// A contact base of 100,000 companies on the geocoder's small map: decoding
// its .qvt file, importing it as CSV, and loading it with its locating pass,
// first with an empty cache (every address geocoded), then with the cache
// the first pass wrote (every address answered from it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/qvttool/QvtTool.h"

namespace {

constexpr int kCompanies = 100000;

struct Street {
    const char* type;
    int lastNumber; // 0: no house numbers
    const char* postCode;
    const char* town;
};

// The fixture's streets, with house numbers in their ranges.
const Street kStreets[] = {
    {"rue de la Libert\xE9", 41, "21000", "Dijon"}, {"boulevard Carnot", 0, "21000", "Dijon"},
    {"rue de la Gare", 5, "21300", "Chenove"},       {"Grande Rue", 31, "21100", "Villeneuve"},
    {"rue de Dijon", 7, "21850", "Saint-Apollinaire"}, {"place Darcy", 0, "21000", "Dijon"},
    {"rue Inconnue", 9, "21000", "Dijon"},
};

std::vector<ContactBaseRecord> MakeCompanies()
{
    std::vector<ContactBaseRecord> records;
    records.reserve(kCompanies);
    for (int i = 0; i < kCompanies; ++i) {
        const Street& s = kStreets[i % std::size(kStreets)];
        const int number = s.lastNumber ? 1 + (i / 7) % s.lastNumber : 0;
        // Each company has its own address line (a building letter), so the
        // first pass geocodes every one.
        std::string address = (number ? std::to_string(number) + " " : "") + s.type + " b\xE2t " + std::to_string(i);
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i * 7919 % kCompanies), address,
                                                   s.postCode, s.town, ""}));
    }
    return records;
}

struct Fixture {
    tvtest::TempDir dir;
    std::vector<ContactBaseRecord> records = MakeCompanies();
    std::string qvtBytes;
    std::string qvtPath = dir.file("base.qvt");
    std::string csvPath = dir.file("base.csv");
    std::string mapFolder = dir.file("carte");
    Fixture()
    {
        QvtHeader header;
        qvtBytes = EncodeQvt(header, records);
        tvtest::WriteFileBytes(qvtPath, qvtBytes);
        tvtest::WriteFileBytes(csvPath, FormatContactCsv(records));
        geotest::WriteGeoTestMap(mapFolder);
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_DecodeQvt(benchmark::State& state)
{
    const std::string& bytes = Data().qvtBytes;
    for (auto _ : state) {
        QvtHeader header;
        std::vector<ContactBaseRecord> records;
        if (!DecodeQvt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, records))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeQvt)->Unit(benchmark::kMillisecond);

void BM_ReadQvtFile(benchmark::State& state)
{
    for (auto _ : state) {
        QvtHeader header;
        std::vector<ContactBaseRecord> records;
        if (!ReadQvtFile(Data().qvtPath, header, records))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().qvtBytes.size()));
}
BENCHMARK(BM_ReadQvtFile)->Unit(benchmark::kMillisecond);

void BM_ImportCsv(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<ContactBaseRecord> records;
        if (!ImportContactCsvFile(Data().csvPath, records, nullptr) || records.size() != kCompanies)
            state.SkipWithError("not imported");
    }
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

// Load with the locating pass: the first pass over an empty cache (range 0)
// or the pass over the cache a first pass wrote (range 1).
void BM_LoadAndLocate(benchmark::State& state)
{
    const bool cached = state.range(0) == 1;
    CAddressDatabase database;
    if (!database.Open(Data().mapFolder)) {
        state.SkipWithError("map not opened");
        return;
    }
    CGeocoderLocator locator(database.Geocoder());
    tvtest::TempDir data;
    if (cached) {
        CContactBase first(data.path());
        first.Load(Data().qvtPath.c_str(), locator, NullLocatingUi());
    }
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached)
            std::filesystem::remove(data.path() / "SaveBase.dat");
        auto base = std::make_unique<CContactBase>(data.path());
        state.ResumeTiming();
        if (!base->Load(Data().qvtPath.c_str(), locator, NullLocatingUi()))
            state.SkipWithError("not loaded");
        state.PauseTiming();
        hits = base->GetLastCounts().cacheHits;
        base.reset();
        state.ResumeTiming();
    }
    state.counters["cache hits"] = hits;
}
BENCHMARK(BM_LoadAndLocate)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
