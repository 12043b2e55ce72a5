// The locating window in the running program. The program runs in this
// process on the demo map (scripts/build-demo-map.sh), with its own profile,
// on the display given, else on an Xvfb server of its own, with openbox.
//
// Contact bases of 10,000 to 1,000,000 companies at real Paris addresses
// (../shared/data), first with empty geocoding caches, then with the caches
// a first load filled, two ways in each iteration:
// - core_s: the core's load without a window, on the program's geocoder;
// - program_s (the time reported): what the user waits, from the file
//   chosen to the map and the side panel answering: the file read, the
//   locating pass with its window, the base handed to the contacts tree and
//   the map, every window drawn and the events queued meanwhile handled.
// Memory is the program's own (anonymous resident memory: not the map's
// files or the base file mapped, the freed memory given back first):
// anon_mb with the base loaded, memory_mb what the base adds to the
// program without a base (measured just before the load), and for a cached
// load reload_peak_mb, the most it holds while the same base is loaded again
// over itself (sampled every 5 ms). rss_mb and hwm_mb are the process's
// resident memory and its peak over the reload, files mapped included.
//
// A sales folder of 100,000 clients at real Paris addresses is opened,
// first and cached, three ways in each iteration:
// - core_s: the core's load without a window, on the program's geocoder
//   (what BM_FirstLoad and the cached loads of ContactBase_bench and
//   SalesFolder_bench time);
// - program_s (the time reported): the same load as the program runs it,
//   through its own locator and locating window (shown, its counters
//   moving, its buttons live);
// - open_s: the document's whole open, as the command line and the menus
//   run it: the same load, then the base or folder handed to the side
//   panel's pages and the map (handon_s: that part alone).
// program_over_core and program_minus_core_s compare the first two; window_s
// is the time spent in the window itself during program_s (shows: how often
// it was given the progress).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "bench/support/BenchStatistics.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/ParisBase.h"
#include "bench/support/DemoMapProgram.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/locating/GeocoderLocator.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tools/salesfolder/DemoSalesFolder.h"

namespace {

using benchx::AnonymousPeakKb;
using benchx::StatusKb;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kSalesClients = 100000;
const char* const kProductKey = "Trevolunde";

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program started once for the whole run; why says what is missing.
struct RunningProgram : benchx::DemoMapProgram {
    // Town choices the geocoder asked for (answered "none", as a batch run).
    int townChoices = 0;

    RunningProgram() : DemoMapProgram(TV_BUILD_DIR)
    {
        if (!why.empty())
            return;
        frame->GeocodeUi().SetTownChooser([this](CMapCountry*, const std::vector<int32_t>&) {
            ++townChoices;
            return -1;
        });
    }

    // Messages the program gave meanwhile: none is expected.
    bool Quiet() const { return sink.messages.empty(); }
};

RunningProgram& Program()
{
    static RunningProgram program;
    return program;
}

// The program's locating window with the time spent in it counted: what
// the window itself costs the pass, apart from the pass's own work.
class TimedLocatingUi : public ILocatingUi {
public:
    explicit TimedLocatingUi(ILocatingUi& window) : m_window(window) {}
    void BeginPass(LocatingMode mode) override
    {
        Time([&] { m_window.BeginPass(mode); });
    }
    void EndPass() override
    {
        Time([&] { m_window.EndPass(); });
    }
    void SetProgress(int index, int total) override
    {
        Time([&] { m_window.SetProgress(index, total); });
        ++shows;
    }
    void SetCounts(const int (&counts)[kPrecisionLevelCount]) override
    {
        Time([&] { m_window.SetCounts(counts); });
    }
    void PumpMessages(int milliseconds) override
    {
        Time([&] { m_window.PumpMessages(milliseconds); });
    }
    bool IsCancelled() const override { return m_window.IsCancelled(); }
    bool IsFullMode() const override { return m_window.IsFullMode(); }
    CMessageSink* Messages() override { return m_window.Messages(); }
    IGeocodeUi* GeocodeUi() override { return m_window.GeocodeUi(); }

    double seconds = 0;
    int shows = 0;

private:
    template <typename F>
    void Time(F&& call)
    {
        const auto start = Clock::now();
        call();
        seconds += Seconds(start);
    }
    ILocatingUi& m_window;
};

// The three times of one load, added over the iterations.
struct Figures {
    double core = 0, program = 0, window = 0, open = 0;
    int shows = 0;
    void Report(benchmark::State& state) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["core_s"] = core / n;
        state.counters["program_s"] = program / n;
        state.counters["program_over_core"] = program / core;
        state.counters["program_minus_core_s"] = (program - core) / n;
        state.counters["window_s"] = window / n;
        state.counters["shows"] = shows / n;
        state.counters["open_s"] = open / n;
        state.counters["handon_s"] = (open - program) / n;
    }
};

// The program's own resident memory, what the heap freed given back first.
long AnonymousKb()
{
    malloc_trim(0);
    return StatusKb("RssAnon");
}

// The peak of resident memory counted again from now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Seconds that a call takes.
template <typename F>
double Timed(F&& call)
{
    const auto start = Clock::now();
    call();
    return Seconds(start);
}

// A .qvt of count companies at real Paris addresses, made once per count.
const std::string& ParisBase(int count, std::string& why)
{
    return benchparis::ParisBase(TV_SOURCE_DIR, count, why);
}

// The figures of the contact-base loads, added over the iterations.
struct BaseFigures {
    double core = 0, program = 0, anonymousKb = 0, memoryKb = 0, reloadPeakKb = 0, residentKb = 0, hwmKb = 0;
    void Report(benchmark::State& state, bool cached) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["core_s"] = core / n;
        state.counters["program_s"] = program / n;
        state.counters["program_over_core"] = program / core;
        state.counters["program_minus_core_s"] = (program - core) / n;
        state.counters["anon_mb"] = anonymousKb / n / 1024;
        state.counters["memory_mb"] = memoryKb / n / 1024;
        state.counters["rss_mb"] = residentKb / n / 1024;
        if (cached) {
            state.counters["reload_peak_mb"] = reloadPeakKb / n / 1024;
            state.counters["hwm_mb"] = hwmKb / n / 1024;
        }
    }
};

// Range 0: the companies; range 1: 0 for a first load (empty caches), 1 for
// a load over the cache a first one filled.
void BM_ContactBaseInProgram(benchmark::State& state)
{
    RunningProgram& program = Program();
    std::string why = program.why;
    const std::string& qvt = why.empty() ? ParisBase(static_cast<int>(state.range(0)), why) : why;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool cached = state.range(1) == 1;
    const int companies = static_cast<int>(state.range(0));
    CTibravelDoc& doc = program.Document();
    CContactBase& base = *doc.ContactBase();
    CGeocoderLocator coreLocator(program.app->Geocoder());
    tvtest::TempDir coreCache;
    const fs::path programCacheFile = program.CacheFolder() / "SaveBase.dat";
    // Before each load: no base, and for a first load an empty cache.
    const auto closed = [&] {
        doc.OnCloseContactBase();
        if (!cached) {
            base.GetCache().Free();
            fs::remove(programCacheFile);
        }
        tvtest::Pump(300);
    };
    // The user's load: the file chosen, then until the program answers.
    const auto open = [&] {
        doc.OpenContactBase(qvt);
        program.UntilAnswering();
    };
    if (cached) {
        CContactBase first(coreCache.path());
        first.Load(qvt.c_str(), coreLocator, NullLocatingUi());
        open();
    }
    BaseFigures figures;
    int programHits = 0, coreHits = 0;
    bool loaded = true;
    for (auto _ : state) {
        // One base in memory at a time: the program's is closed first.
        closed();
        if (!cached)
            fs::remove(coreCache.path() / "SaveBase.dat");
        auto core = std::make_unique<CContactBase>(coreCache.path());
        figures.core += Timed([&] { loaded = core->Load(qvt.c_str(), coreLocator, NullLocatingUi()) && loaded; });
        coreHits = core->GetLastCounts().cacheHits;
        core.reset();

        const long without = AnonymousKb();
        const double seconds = Timed(open);
        figures.program += seconds;
        state.SetIterationTime(seconds);
        loaded = doc.IsBaseLoaded() && base.GetCount() == companies && loaded;
        programHits = base.GetLastCounts().cacheHits;
        const long with = AnonymousKb();
        figures.anonymousKb += static_cast<double>(with);
        figures.memoryKb += static_cast<double>(with - without);
        figures.residentKb += static_cast<double>(StatusKb("VmRSS"));
        if (cached) {
            ResetPeak();
            figures.reloadPeakKb += static_cast<double>(AnonymousPeakKb(open));
            figures.hwmKb += static_cast<double>(StatusKb("VmHWM"));
        }
    }
    closed();
    if (!loaded || !program.Quiet())
        state.SkipWithError("the base was not loaded, or the program said something");
    figures.Report(state, cached);
    state.counters["program_cache_hits"] = programHits;
    state.counters["core_cache_hits"] = coreHits;
    state.counters["town_choices"] = program.townChoices;
}
BENCHMARK(BM_ContactBaseInProgram)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply([](auto* b) { benchstats::MinAndMedian(b, 3); });

// The demo sales folder of kSalesClients clients (as scripts/build-demo-sales.sh
// makes it), written once; path and name as the folder dialog gives them.
struct SalesFolderFiles {
    tvtest::TempDir dir;
    std::string path, name = kDemoCompanyFolder, why;
    SalesFolderFiles()
    {
        DemoSalesOptions options;
        options.clients = kSalesClients;
        if (!WriteDemoSalesFolder(benchparis::AddressFile(TV_SOURCE_DIR), dir.str(), kProductKey, options, why))
            return;
        why.clear();
        path = (dir.path() / "Exemples" / "Demo" / kProductKey / kDemoCompanyFolder / kProductKey).string();
    }
};

// Range 0: 0 for a first open (empty clients' caches), 1 for an open over the
// cache a first one filled.
void BM_SalesFolderInProgram(benchmark::State& state)
{
    RunningProgram& program = Program();
    static SalesFolderFiles files;
    const std::string why = !program.why.empty() ? program.why : files.why;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool cached = state.range(0) == 1;
    CTibravelDoc& doc = program.Document();
    CGeocoder& geocoder = program.app->Geocoder();
    CGeocoderLocator coreLocator(geocoder);
    tvtest::TempDir coreCacheDir;
    CClientGeocodeCache& programCache = *program.frame->SalesServices().cache;
    const auto open = [&](const SalesFolderServices& services) {
        CSalesFolder folder(services);
        bool aborted = false;
        return folder.Open(files.path.c_str(), files.name.c_str(), aborted) &&
               folder.GetClientCount() == kSalesClients;
    };
    // Before each open: no folder, and for a first open an empty cache.
    const auto closed = [&] {
        doc.OnCloseSalesFolder();
        if (!cached) {
            programCache.Free();
            fs::remove(program.CacheFolder() / "SauveCli.dat");
        }
        tvtest::Pump(300);
    };
    if (cached) {
        CClientGeocodeCache first(coreCacheDir.path());
        first.Load();
        open({&geocoder, &first, &coreLocator, nullptr, ""});
        doc.OpenSalesFolder(files.path, files.name, true);
    }
    Figures figures;
    bool opened = true;
    for (auto _ : state) {
        if (!cached)
            fs::remove(coreCacheDir.path() / "SauveCli.dat");
        {
            CClientGeocodeCache cache(coreCacheDir.path());
            cache.Load();
            figures.core += Timed([&] { opened = open({&geocoder, &cache, &coreLocator, nullptr, ""}) && opened; });
        }

        closed();
        TimedLocatingUi window(program.frame->LocatingUi());
        SalesFolderServices services = program.frame->SalesServices();
        services.ui = &window;
        const double seconds = Timed([&] { opened = open(services) && opened; });
        figures.program += seconds;
        figures.window += window.seconds;
        figures.shows += window.shows;
        state.SetIterationTime(seconds);

        closed();
        figures.open += Timed([&] { opened = doc.OpenSalesFolder(files.path, files.name, true) && opened; });
        tvtest::Pump(300);
    }
    if (!opened || !program.Quiet())
        state.SkipWithError("the folder was not opened, or the program said something");
    figures.Report(state);
    state.counters["town_choices"] = program.townChoices;
}
BENCHMARK(BM_SalesFolderInProgram)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply([](auto* b) { benchstats::MinAndMedian(b, 3); });

} // namespace
