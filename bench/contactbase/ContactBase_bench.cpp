// A contact base of 100,000 companies on the geocoder's small map: decoding
// its .qvt file, importing it as CSV, and loading it with its locating pass,
// first with an empty cache (every address geocoded), then with the cache
// the first pass wrote (every address answered from it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchStatistics.h"
#include "tests/support/ParisCompanies.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/contactbase/RecordsAside.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/qvttool/QvtTool.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

std::vector<ContactBaseRecord> MakeCompanies(int companies = kCompanies)
{
    std::vector<ContactBaseRecord> records;
    records.reserve(static_cast<size_t>(companies));
    for (int i = 0; i < companies; ++i) {
        const Street& s = kStreets[i % std::size(kStreets)];
        const int number = s.lastNumber ? 1 + (i / 7) % s.lastNumber : 0;
        // Addresses repeat, but the first pass still geocodes every one: new
        // entries are searched only after the cache is saved.
        std::string address = (number ? std::to_string(number) + " " : "") + s.type;
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(int64_t{i} * 7919 % companies), address,
                                                   s.postCode, s.town, ""}));
    }
    return records;
}

// The same number of companies in the dense town of the geocoder's
// measurements (1000 streets of 20 numbered segments, as a district of a
// large city), each at its own house number and street.
constexpr int kDenseStreets = 1000, kDensePieces = 20;

std::vector<ContactBaseRecord> MakeDenseTownCompanies()
{
    std::vector<ContactBaseRecord> records;
    records.reserve(kCompanies);
    for (int i = 0; i < kCompanies; ++i) {
        const int street = (i * 7919) % kDenseStreets, number = 1 + (i / kDenseStreets) % (20 * kDensePieces);
        records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i),
                                                   std::to_string(number) + " Rue " + geotest::DenseStreetName(street),
                                                   "21990", "Densiville", ""}));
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
    std::string denseQvtPath = dir.file("dense.qvt");
    std::string denseMapFolder = dir.file("densiville");
    Fixture()
    {
        QvtHeader header;
        qvtBytes = EncodeQvt(header, records);
        tvtest::WriteFileBytes(qvtPath, qvtBytes);
        tvtest::WriteFileBytes(csvPath, FormatContactCsv(records));
        geotest::WriteGeoTestMap(mapFolder);
        WriteQvtFile(denseQvtPath, header, MakeDenseTownCompanies());
        geotest::WriteDenseTownMap(denseMapFolder, kDenseStreets, kDensePieces);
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
BENCHMARK(BM_DecodeQvt)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_ReadQvtFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds of a plain read of the whole file into a new buffer.
double PlainReadSeconds(const std::string& path)
{
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(info.st_size)]);
    for (off_t done = 0; done < info.st_size;) {
        const ssize_t n = ::pread(fd, bytes.get() + done, static_cast<size_t>(info.st_size - done), done);
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.get());
    return Seconds(start);
}

// The read of a load: keys first, then every record decoded to its place in
// name order, with the post-code visiting order; x_read against a plain
// read of the file, each pass beside one read.
void BM_ReadQvtFileInPassOrder(benchmark::State& state)
{
    double reading = 0, plain = 0;
    for (auto _ : state) {
        plain += PlainReadSeconds(Data().qvtPath);
        const auto start = Clock::now();
        QvtHeader header;
        std::vector<ContactBaseRecord> records;
        std::vector<uint32_t> visitOrder;
        if (!ReadQvtFileInPassOrder(Data().qvtPath, header, records, visitOrder))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(records.data());
        reading += Seconds(start);
        state.PauseTiming();
        records = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().qvtBytes.size()));
    state.counters["x_read"] = reading / plain;
}
BENCHMARK(BM_ReadQvtFileInPassOrder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Apply([](auto* b) {
    benchstats::MinAndMedian(b, 5);
});

// A 2 GiB file of zeros named .csv (a disk image): refused on its first
// bytes, the rest never read.
void BM_RefuseZerosAsCsv(benchmark::State& state)
{
    tvtest::TempDir dir;
    const std::string path = dir.file("image.csv");
    tvtest::WriteFileBytes(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    for (auto _ : state) {
        std::vector<ContactBaseRecord> records;
        BaseFileProblem problem;
        if (ReadContactCsvFile(path, records, nullptr, problem) || problem.kind != BaseFileProblem::kNotText)
            state.SkipWithError("not refused as no text");
    }
}
BENCHMARK(BM_RefuseZerosAsCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The CSV import of the same records; x_decode against the .qvt decode of
// them from memory, each import beside one decode.
void BM_ImportCsv(benchmark::State& state)
{
    double importing = 0, decoding = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            QvtHeader header;
            std::vector<ContactBaseRecord> records;
            const std::string& bytes = Data().qvtBytes;
            if (!DecodeQvt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, records))
                state.SkipWithError("not decoded");
            benchmark::DoNotOptimize(records.data());
            decoding += Seconds(start);
        }
        start = Clock::now();
        std::vector<ContactBaseRecord> records;
        if (!ImportContactCsvFile(Data().csvPath, records, nullptr) || records.size() != kCompanies)
            state.SkipWithError("not imported");
        importing += Seconds(start);
    }
    state.counters["x_decode"] = importing / decoding;
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Apply([](auto* b) {
    benchstats::MinAndMedian(b, 5);
});

// The real demo map (scripts/build-demo-map.sh; $TV_DEMO_MAP else the build
// tree's) and 100,000 companies at real address points of Paris from
// ../shared/data, spread evenly over the file. why says what is missing.
struct DemoMapBase {
    tvtest::TempDir dir;
    std::string map, qvtPath = dir.file("paris.qvt"), why;
    DemoMapBase()
    {
        const char* env = std::getenv("TV_DEMO_MAP");
        map = env && *env ? env : TV_BUILD_DIR "/demo-map";
        if (!std::filesystem::is_directory(std::filesystem::path(map) / "Pays")) {
            why = "carte de d\xC3\xA9monstration absente (" + map + ") : scripts/build-demo-map.sh";
            return;
        }
        const auto points = benchparis::ReadAddressPoints(benchparis::AddressFile(TV_SOURCE_DIR), why);
        if (why.empty())
            WriteQvtFile(qvtPath, QvtHeader{}, benchparis::CompaniesAt(points, kCompanies));
    }
};

// Load with the locating pass, the first over an empty cache (range 0) or
// over the cache a first pass wrote (range 1).
void LoadAndLocate(benchmark::State& state, const std::string& mapFolder, const std::string& qvtPath)
{
    const bool cached = state.range(0) == 1;
    CAddressDatabase database;
    if (!database.Open(mapFolder)) {
        state.SkipWithError("map not opened");
        return;
    }
    CGeocoderLocator locator(database.Geocoder());
    tvtest::TempDir data;
    if (cached) {
        CContactBase first(data.path());
        first.Load(qvtPath.c_str(), locator, NullLocatingUi());
    }
    ContactLocatingCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached)
            std::filesystem::remove(data.path() / "SaveBase.dat");
        auto base = std::make_unique<CContactBase>(data.path());
        state.ResumeTiming();
        if (!base->Load(qvtPath.c_str(), locator, NullLocatingUi()))
            state.SkipWithError("not loaded");
        state.PauseTiming();
        counts = base->GetLastCounts();
        base.reset();
        state.ResumeTiming();
    }
    state.counters["cache hits"] = counts.cacheHits;
    state.counters["street or better"] = counts.levels[5] + counts.levels[6];
}

// The locator of a pass, timed: the geocoding the pass contains.
class TimedLocator : public IAddressLocator {
public:
    explicit TimedLocator(IAddressLocator& inner) : m_inner(inner) {}
    void GeocodeAddress(const std::string& street, const std::string& postCode, const std::string& town,
                        const std::string& country, GeocodedPlace& place) override
    {
        const auto start = Clock::now();
        m_inner.GeocodeAddress(street, postCode, town, country, place);
        seconds += Seconds(start);
    }
    double seconds = 0;

private:
    IAddressLocator& m_inner;
};

// The locating pass of a load, timed from its start to its end: the load
// without the file's decoding before it and the cache's save after it.
class TimedPassUi : public ILocatingUi {
public:
    void BeginPass(LocatingMode) override { m_start = Clock::now(); }
    void EndPass() override { seconds += Seconds(m_start); }
    double seconds = 0;

private:
    Clock::time_point m_start;
};

// FNV-1a of every record's name, level, status and position, in the base's
// order: two builds that place the records alike give the same figure.
uint32_t PlacedRecordsHash(const CContactBase& base)
{
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
    };
    for (int i = 0; i < base.GetCount(); ++i) {
        const ContactBaseRecord& r = *base.GetRecord(i);
        mix(r.name, strnlen(r.name, sizeof r.name));
        mix(&r.level, sizeof r.level);
        mix(&r.status, sizeof r.status);
        mix(&r.x, sizeof r.x);
        mix(&r.y, sizeof r.y);
    }
    return hash;
}

// With $TV_BENCH_KEEP_CACHE naming a folder, the cache a first load wrote is
// copied there as SaveBase-<companies>.dat, to compare two builds' files.
void KeepCacheFile(const std::filesystem::path& file, int companies)
{
    const char* folder = std::getenv("TV_BENCH_KEEP_CACHE");
    if (!folder || !*folder)
        return;
    std::error_code ec;
    std::filesystem::copy_file(file, std::filesystem::path(folder) / ("SaveBase-" + std::to_string(companies) + ".dat"),
                               std::filesystem::copy_options::overwrite_existing, ec);
}

// The first load of a base of range(0) companies of the fixture's streets,
// with an empty cache: every address geocoded. pass_over_geocoding is the
// whole load over the geocoding it contains; locating_over_geocoding the
// locating pass alone over it.
void BM_FirstLoad(benchmark::State& state)
{
    const int companies = static_cast<int>(state.range(0));
    static std::map<int, std::string> files;
    Fixture& data = Data();
    if (!files.count(companies)) {
        files[companies] = data.dir.file("base-" + std::to_string(companies) + ".qvt");
        WriteQvtFile(files[companies], QvtHeader{}, MakeCompanies(companies));
    }
    CAddressDatabase database;
    if (!database.Open(data.mapFolder)) {
        state.SkipWithError("map not opened");
        return;
    }
    CGeocoderLocator geocoder(database.Geocoder());
    double loading = 0, geocoding = 0, locating = 0;
    uint32_t placed = 0;
    for (auto _ : state) {
        tvtest::TempDir cacheFolder;
        auto base = std::make_unique<CContactBase>(cacheFolder.path());
        TimedLocator locator(geocoder);
        TimedPassUi pass;
        const auto start = Clock::now();
        if (!base->Load(files[companies].c_str(), locator, pass))
            state.SkipWithError("not loaded");
        loading += Seconds(start);
        geocoding += locator.seconds;
        locating += pass.seconds;
        state.PauseTiming();
        placed = PlacedRecordsHash(*base);
        base.reset(); // writes the cache if the load could not: not part of the load
        KeepCacheFile(cacheFolder.path() / "SaveBase.dat", companies);
        state.ResumeTiming();
    }
    state.counters["load_s"] = loading / static_cast<double>(state.iterations());
    state.counters["geocoding_s"] = geocoding / static_cast<double>(state.iterations());
    state.counters["pass_over_geocoding"] = loading / geocoding;
    state.counters["locating_over_geocoding"] = locating / geocoding;
    state.counters["placed_hash"] = placed;
}
BENCHMARK(BM_FirstLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(
    [](auto* b) { benchstats::MinAndMedian(b, 3); });

// The fixture's few streets of Dijon and its neighbours.
void BM_LoadAndLocate(benchmark::State& state)
{
    LoadAndLocate(state, Data().mapFolder, Data().qvtPath);
}
BENCHMARK(BM_LoadAndLocate)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// A dense town, where each street search has many segments to go through.
void BM_LoadAndLocateDenseTown(benchmark::State& state)
{
    LoadAndLocate(state, Data().denseMapFolder, Data().denseQvtPath);
}
BENCHMARK(BM_LoadAndLocateDenseTown)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Real addresses on the real map: each first look-up goes through the
// geocoder's full search over the national tables.
void BM_LoadAndLocateDemoMap(benchmark::State& state)
{
    static DemoMapBase base;
    if (!base.why.empty()) {
        state.SkipWithError(base.why.c_str());
        return;
    }
    LoadAndLocate(state, base.map, base.qvtPath);
}
BENCHMARK(BM_LoadAndLocateDemoMap)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// A loaded base of range(0) companies set aside as a file is read over it
// (packed, its pages given back) and put back, as "Annuler" gives it back.
// packed_mb: what the records take while aside.
void BM_SetAsideAndRestore(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<ContactBaseRecord> few = MakeCompanies();
    std::vector<ContactBaseRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        records.push_back(few[static_cast<std::size_t>(i) % few.size()]);
    std::vector<double> aside, back;
    double packedMb = 0;
    for (auto _ : state) {
        CRecordsAside taken;
        const auto start = Clock::now();
        taken.Take(records);
        aside.push_back(Seconds(start));
        packedMb = static_cast<double>(taken.PackedBytes()) / (1 << 20);
        const auto restart = Clock::now();
        if (!taken.Restore(records))
            state.SkipWithError("not put back");
        back.push_back(Seconds(restart));
        state.SetIterationTime(aside.back() + back.back());
    }
    state.counters["aside_s"] = benchstats::Median(aside);
    state.counters["restore_s"] = benchstats::Median(back);
    state.counters["packed_mb"] = packedMb;
}
BENCHMARK(BM_SetAsideAndRestore)->Arg(1000000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
