// Whether the running program keeps answering the desktop. Its main window
// is pinged as a window manager pings it (_NET_WM_PING through the X server)
// every 50 ms during each case; longest_s is the longest a ping waited for
// its answer (a desktop greys a window as hung after a few seconds), beside
// the case's time (the time reported: from the command to the map and the
// side panel answering). The program runs in this process on the demo map
// (scripts/build-demo-map.sh) with its own profile, on the display given,
// else on an Xvfb of its own, with openbox. With $TV_BENCH_LOADED="A,B" the
// program runs pinned to cores A and B beside a busy loop on each (the
// label says which); unset, on the machine as it is.
//
// Cases, in one run:
// - a contact base of 10,000 to 1,000,000 companies at real Paris
//   addresses loaded from its file chosen, first (empty geocoding cache)
//   and cached (the cache a first load filled);
// - 1,000,000 loaded again over itself (reload_peak_mb: the most anonymous
//   resident memory meanwhile), closed (close_*; anon_before_close_mb and
//   anon_after_close_mb: what the program holds before and after, freed
//   memory not trimmed by the bench), and loaded after the close
//   (after_close_*; after_close_peak_mb); closed and loaded again in turn
//   with a close that trims the whole heap after it (trim_*);
// - ten loads and closes of 100,000 companies: the memory held after each;
// - "Décocher tout" on the contact base node with 1,000,000 companies;
// - a sales folder of 25,000 and 100,000 clients (500,000 and 2,000,000
//   sales) opened, first and cached; folders of both sizes closed in turn
//   over several rounds beside the window left alone (the memory held open
//   and after each close);
// - the map with markers against the same map without them, the two taken
//   in turn, each view first visited by one side and the other in turn
//   (first_*), then both warm: each entry of the toolbar's scale list with
//   120,000 markers (a base of 20,000 companies and a folder of 100,000
//   clients), and with 1,000,000 companies a 200-pixel pan of the hand tool
//   at "1 Km" and "500 m" (from its release) and a wheel notch over Paris,
//   each through the X server. with_* and without_* are medians; ratio is
//   with over without; unpainted_* counts the pan's drags and releases that
//   the map did not paint within 10 s.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "bench/support/BenchStatistics.h"
#include "bench/support/BusyCores.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/ParisBase.h"
#include "bench/support/SalesFolderFiles.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "platform/memory/FreedMemory.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "mapengine/style/MapFormat.h"
#include "shell/controls/CustomControls.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tools/salesfolder/DemoSalesFolder.h"
// Last: the X headers define names (None, Bool) that the others use.
#include "bench/support/PingedProgram.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowPing.h"

namespace {

using benchparis::SalesFolderFiles;

using benchx::AnonymousPeakKb;
using benchx::StatusKb;
using benchx::Answering;
using benchx::Clock;
namespace fs = std::filesystem;

const char* const kProductKey = "Trevolunde";
constexpr int kSalesPerClient = 20;
// The middle of the companies and clients.
constexpr struct {
    float x, y;
} kParis = {2.345f, 48.86f};

// The program started once for the whole run, its main window pinged.
struct RunningProgram : benchx::PingedProgram {
    long startKb = 0; // anonymous resident memory once started, no source open

    RunningProgram() : PingedProgram(TV_BUILD_DIR) { startKb = StatusKb("RssAnon"); }
};

RunningProgram& Program()
{
    static RunningProgram program;
    return program;
}

template <typename F>
Answering Measured(RunningProgram& program, F&& call)
{
    return program.Measured(std::forward<F>(call));
}

void Report(benchmark::State& state, const Answering& a, const std::string& prefix = {})
{
    state.counters[prefix + "longest_s"] = a.longest;
    state.counters[prefix + "s"] = a.seconds;
    state.SetLabel(Program().LoadLabel());
}

double Mb(long kb)
{
    return static_cast<double>(kb) / 1024;
}

// A .qvt of count companies at real Paris addresses, made once per count.
const std::string& ParisBase(int count, std::string& why)
{
    return benchparis::ParisBase(TV_SOURCE_DIR, count, why);
}

// The program and a base file of count companies; empty with the reason
// given to state when either is missing.
const std::string* Ready(benchmark::State& state, int count)
{
    RunningProgram& program = Program();
    std::string why = program.why;
    const std::string* qvt = why.empty() ? &ParisBase(count, why) : nullptr;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return qvt;
}

void CloseBase(RunningProgram& program, bool emptyCache)
{
    program.Document().OnCloseContactBase();
    if (emptyCache) {
        program.Document().ContactBase()->GetCache().Free();
        fs::remove(program.CacheFolder() / "SaveBase.dat");
    }
    tvtest::Pump(300);
}

// As Ready, with no base loaded.
const std::string* ReadyWithoutBase(benchmark::State& state, int count)
{
    const std::string* qvt = Ready(state, count);
    if (qvt)
        CloseBase(Program(), false);
    return qvt;
}

// The user's load: the file chosen in the dialog, as "Ouvrir" gives it.
void LoadBase(RunningProgram& program, const std::string& path)
{
    program.LoadBase(path);
}

bool Loaded(RunningProgram& program, int count)
{
    return program.Document().IsBaseLoaded() && program.Document().ContactBase()->GetCount() == count;
}

// Range 0: the companies; range 1: 0 for a first load, 1 for a cached one.
void BM_LoadContactBase(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool cached = state.range(1) == 1;
    const std::string* qvt = Ready(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    CloseBase(program, true);
    if (cached) {
        LoadBase(program, *qvt);
        CloseBase(program, false);
    }
    Answering a;
    for (auto _ : state) {
        a = Measured(program, [&] { LoadBase(program, *qvt); });
        state.SetIterationTime(a.seconds);
    }
    Report(state, a);
    if (!Loaded(program, count))
        state.SkipWithError("the base was not loaded");
    CloseBase(program, false);
}
BENCHMARK(BM_LoadContactBase)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 1,000,000 companies loaded again over themselves, closed, and loaded
// after the close (all on the cache a first load filled).
void BM_ReloadCloseLoad(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string* qvt = ReadyWithoutBase(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    LoadBase(program, *qvt);
    tvtest::Pump(300);
    Answering reload, close, after;
    long reloadPeak = 0, beforeClose = 0, afterClose = 0, afterClosePeak = 0;
    bool loaded = true;
    for (auto _ : state) {
        reloadPeak = AnonymousPeakKb([&] { reload = Measured(program, [&] { LoadBase(program, *qvt); }); });
        loaded = Loaded(program, count) && loaded;
        tvtest::Pump(300);
        beforeClose = StatusKb("RssAnon");
        close = Measured(program, [&] { program.Document().OnCloseContactBase(); });
        tvtest::Pump(300);
        afterClose = StatusKb("RssAnon");
        afterClosePeak = AnonymousPeakKb([&] { after = Measured(program, [&] { LoadBase(program, *qvt); }); });
        loaded = Loaded(program, count) && loaded;
        state.SetIterationTime(reload.seconds);
    }
    Report(state, reload, "reload_");
    Report(state, close, "close_");
    Report(state, after, "after_close_");
    state.counters["reload_peak_mb"] = Mb(reloadPeak);
    state.counters["anon_at_start_mb"] = Mb(program.startKb);
    state.counters["anon_before_close_mb"] = Mb(beforeClose);
    state.counters["anon_after_close_mb"] = Mb(afterClose);
    state.counters["after_close_peak_mb"] = Mb(afterClosePeak);
    if (!loaded)
        state.SkipWithError("the base was not loaded");
}
BENCHMARK(BM_ReloadCloseLoad)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Fermer" of a base of 1,000,000 companies (cached) and the load that
// follows, in turn with the reference: the close followed by a trim of the
// whole heap on its worker, as the close was before it gave back only the
// base's own pages (the trim also gives back the free room the paints take
// again). The side that goes first alternates from round to round; each side
// is loaded and closed once before (unmeasured). Per side: the close's and
// the next load's longest unanswered ping (the most) and time (median), the
// memory held after each close (median, and the last round's), and the
// heap's free room and the part of it at its top (medians).
struct BaseCloses {
    std::vector<double> closeLongest, closeSeconds, loadLongest, loadSeconds, closedMb, heapFreeMb, heapTopMb;

    void Report(benchmark::State& state, const std::string& prefix) const
    {
        auto most = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
        state.counters[prefix + "close_longest_s"] = most(closeLongest);
        state.counters[prefix + "close_s"] = benchstats::Median(closeSeconds);
        state.counters[prefix + "load_longest_s"] = most(loadLongest);
        state.counters[prefix + "load_s"] = benchstats::Median(loadSeconds);
        state.counters[prefix + "anon_after_close_mb"] = benchstats::Median(closedMb);
        state.counters[prefix + "anon_after_last_close_mb"] = closedMb.empty() ? 0 : closedMb.back();
        state.counters[prefix + "heap_free_after_close_mb"] = benchstats::Median(heapFreeMb);
        state.counters[prefix + "heap_top_after_close_mb"] = benchstats::Median(heapTopMb);
    }
};

void BM_CloseContactBase(benchmark::State& state)
{
    constexpr int kRounds = 3;
    const int count = static_cast<int>(state.range(0));
    const std::string* qvt = ReadyWithoutBase(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    bool loaded = true;
    auto close = [&](bool trim) {
        program.Document().OnCloseContactBase();
        if (trim) {
            ILocatingUi& ui = program.frame->LocatingUi();
            CLocatingWaitLock wait(ui);
            RunWhilePumping(ui, [] { tvplatform::GiveFreedMemoryBack(); });
        }
    };
    for (const bool trim : {false, true}) {
        LoadBase(program, *qvt);
        tvtest::Pump(300);
        close(trim);
        tvtest::Pump(300);
    }
    BaseCloses sides[2]; // 0: the base's pages, 1: the whole heap trimmed
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < 2; ++k) {
                const bool trim = (k + round) % 2 == 1;
                BaseCloses& side = sides[trim ? 1 : 0];
                LoadBase(program, *qvt);
                loaded = Loaded(program, count) && loaded;
                tvtest::Pump(300);
                const Answering closed = Measured(program, [&] { close(trim); });
                tvtest::Pump(300);
                side.closedMb.push_back(Mb(StatusKb("RssAnon")));
                const struct mallinfo2 heap = mallinfo2();
                side.heapFreeMb.push_back(static_cast<double>(heap.fordblks) / (1 << 20));
                side.heapTopMb.push_back(static_cast<double>(heap.keepcost) / (1 << 20));
                const Answering load = Measured(program, [&] { LoadBase(program, *qvt); });
                loaded = Loaded(program, count) && loaded;
                tvtest::Pump(300);
                program.Document().OnCloseContactBase();
                tvtest::Pump(300);
                side.closeLongest.push_back(closed.longest);
                side.closeSeconds.push_back(closed.seconds);
                side.loadLongest.push_back(load.longest);
                side.loadSeconds.push_back(load.seconds);
            }
        state.SetIterationTime(benchstats::Median(sides[0].closeSeconds));
    }
    sides[0].Report(state, "");
    sides[1].Report(state, "trim_");
    state.counters["anon_at_start_mb"] = Mb(program.startKb);
    state.SetLabel(program.LoadLabel());
    if (!loaded)
        state.SkipWithError("the base was not loaded");
}
BENCHMARK(BM_CloseContactBase)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Décocher tout" on the contact base's node, the base loaded.
void BM_UncheckAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string* qvt = Ready(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    if (!Loaded(program, count))
        LoadBase(program, *qvt);
    tvtest::Pump(300);
    // The companies in view, as the user sees them unchecked.
    if (CTibravelView* view = program.frame->ActiveView())
        view->CenterOn(kParis.x, kParis.y);
    tvtest::Pump(300);
    CContactsPanel* panel = program.frame->SidePanel()->Contacts();
    CContactsTree* tree = panel->Tree();
    tree->SelectItem(CContactsTree::IdOf({contacts::NodeKind::BaseNode, -1}));
    if (tree->KindOf(tree->GetSelection()) != contacts::NodeKind::BaseNode) {
        state.SkipWithError("the base node was not selected");
        return;
    }
    Answering a;
    for (auto _ : state) {
        a = Measured(program, [&] { panel->RunCommand(contacts::kUncheckAll); });
        state.SetIterationTime(a.seconds);
    }
    Report(state, a);
    const ContactBaseRecord* first = program.Document().ContactBase()->GetRecord(0);
    if (!first || first->shown)
        state.SkipWithError("the companies were not unchecked");
    CloseBase(program, false);
}
BENCHMARK(BM_UncheckAll)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const SalesFolderFiles& SalesFolder(int clients)
{
    static std::map<int, std::unique_ptr<SalesFolderFiles>> folders;
    auto& folder = folders[clients];
    if (!folder)
        folder = std::make_unique<SalesFolderFiles>(kProductKey, clients, kSalesPerClient);
    return *folder;
}

void CloseFolder(RunningProgram& program, bool emptyCache)
{
    program.Document().OnCloseSalesFolder();
    if (emptyCache) {
        program.frame->SalesServices().cache->Free();
        fs::remove(program.CacheFolder() / "SauveCli.dat");
    }
    tvtest::Pump(300);
}

// The sales folder of clients clients for a case, written once; null with
// the reason given to state when it or the program is missing.
const SalesFolderFiles* FolderFor(benchmark::State& state, int clients)
{
    RunningProgram& program = Program();
    const SalesFolderFiles* files = program.why.empty() ? &SalesFolder(clients) : nullptr;
    const std::string why = files ? files->why : program.why;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return files;
}

// Range 0: the clients; range 1: 0 for a first open, 1 for a cached one.
void BM_OpenSalesFolder(benchmark::State& state)
{
    RunningProgram& program = Program();
    const int clients = static_cast<int>(state.range(0));
    const bool cached = state.range(1) == 1;
    const SalesFolderFiles* files = FolderFor(state, clients);
    if (!files)
        return;
    CTibravelDoc& doc = program.Document();
    CloseFolder(program, true);
    if (cached) {
        doc.OpenSalesFolder(files->path, files->name, true);
        CloseFolder(program, false);
    }
    Answering a;
    bool opened = true;
    for (auto _ : state) {
        a = Measured(program, [&] { opened = doc.OpenSalesFolder(files->path, files->name, true); });
        state.SetIterationTime(a.seconds);
    }
    Report(state, a);
    state.counters["sales"] = static_cast<double>(clients) * kSalesPerClient;
    CloseFolder(program, false);
    if (!opened)
        state.SkipWithError("the folder was not opened");
}
BENCHMARK(BM_OpenSalesFolder)
    ->ArgsProduct({{25000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Ten loads and closes of a base of 100,000 companies (cached): the memory
// the program holds after each load and each close ends where the first
// close left it.
void BM_LoadCloseCycles(benchmark::State& state)
{
    constexpr int kCycles = 10;
    const int count = static_cast<int>(state.range(0));
    const std::string* qvt = ReadyWithoutBase(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    LoadBase(program, *qvt); // the cache filled
    CloseBase(program, false);
    std::vector<double> loadedMb, closedMb;
    Answering close;
    bool loaded = true;
    for (auto _ : state) {
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const Answering load = Measured(program, [&] { LoadBase(program, *qvt); });
            loaded = Loaded(program, count) && loaded;
            tvtest::Pump(300);
            loadedMb.push_back(Mb(StatusKb("RssAnon")));
            close = Measured(program, [&] { program.Document().OnCloseContactBase(); });
            tvtest::Pump(300);
            closedMb.push_back(Mb(StatusKb("RssAnon")));
            state.SetIterationTime(load.seconds);
        }
    }
    Report(state, close, "close_");
    state.counters["anon_after_first_load_mb"] = loadedMb.front();
    state.counters["anon_after_last_load_mb"] = loadedMb.back();
    state.counters["anon_after_first_close_mb"] = closedMb.front();
    state.counters["anon_after_last_close_mb"] = closedMb.back();
    state.counters["growth_per_cycle_mb"] = (closedMb.back() - closedMb.front()) / (kCycles - 1);
    if (!loaded)
        state.SkipWithError("the base was not loaded");
}
BENCHMARK(BM_LoadCloseCycles)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Fermer" of sales folders of 25,000 and 100,000 clients (500,000 and
// 2,000,000 sales) in turn, the size that goes first alternating from round
// to round, each opened and closed once before (unmeasured); beside them,
// the window left alone for as long as a close takes (idle_*: what the
// machine itself delays a ping by). Per size, over the rounds: the longest
// unanswered ping (the most and the median), the close's time, the memory
// the program holds open and closed, what the close gave back and what an
// open and close left over what was held before the open, and what the
// program holds after a close over what it held before its first open
// (medians).
struct FolderCloses {
    std::vector<double> longest, seconds, open, closed, givenBack, left;

    void Report(benchmark::State& state, const std::string& prefix, long startKb) const
    {
        state.counters[prefix + "held_mb"] = benchstats::Median(closed) - Mb(startKb);
        state.counters[prefix + "longest_s"] = longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end());
        state.counters[prefix + "median_longest_s"] = benchstats::Median(longest);
        state.counters[prefix + "s"] = benchstats::Median(seconds);
        state.counters[prefix + "anon_open_mb"] = benchstats::Median(open);
        state.counters[prefix + "anon_after_close_mb"] = benchstats::Median(closed);
        state.counters[prefix + "given_back_mb"] = benchstats::Median(givenBack);
        state.counters[prefix + "left_mb"] = benchstats::Median(left);
    }
};

void BM_CloseSalesFolder(benchmark::State& state)
{
    constexpr int kRounds = 4;
    const std::pair<int, const char*> sizes[] = {{25000, "500k_"}, {100000, "2M_"}};
    RunningProgram& program = Program();
    const SalesFolderFiles* files[2] = {FolderFor(state, sizes[0].first), nullptr};
    if (!files[0] || !(files[1] = FolderFor(state, sizes[1].first)))
        return;
    CTibravelDoc& doc = program.Document();
    CloseFolder(program, false);
    // What writing the folders freed goes back first: held_mb is what the
    // program holds after a close over what it held before its first open.
    tvplatform::GiveFreedMemoryBack();
    tvtest::Pump(300);
    const long start = StatusKb("RssAnon");
    bool opened = true;
    for (const SalesFolderFiles* f : files) {
        opened = doc.OpenSalesFolder(f->path, f->name, true) && opened;
        CloseFolder(program, false);
    }
    FolderCloses closes[2];
    std::vector<double> idle;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < 2; ++k) {
                const int which = (k + round) % 2;
                const SalesFolderFiles& f = *files[which];
                FolderCloses& c = closes[which];
                const long before = StatusKb("RssAnon");
                opened = doc.OpenSalesFolder(f.path, f.name, true) && opened;
                tvtest::Pump(300);
                const long open = StatusKb("RssAnon");
                const Answering close = Measured(program, [&] { doc.OnCloseSalesFolder(); });
                tvtest::Pump(300);
                const long closed = StatusKb("RssAnon");
                const Answering alone = Measured(program, [&] { tvtest::Pump(static_cast<int>(close.seconds * 1000)); });
                benchx::Sample("close_folder_" + std::to_string(sizes[which].first * kSalesPerClient) + "_sales", close);
                benchx::Sample("close_folder_idle", alone);
                c.longest.push_back(close.longest);
                c.seconds.push_back(close.seconds);
                c.open.push_back(Mb(open));
                c.closed.push_back(Mb(closed));
                c.givenBack.push_back(Mb(open - closed));
                c.left.push_back(Mb(closed - before));
                idle.push_back(alone.longest);
            }
        state.SetIterationTime(benchstats::Median(closes[1].seconds));
    }
    for (int which = 0; which < 2; ++which)
        closes[which].Report(state, sizes[which].second, start);
    state.counters["idle_longest_s"] = *std::max_element(idle.begin(), idle.end());
    state.counters["idle_median_longest_s"] = benchstats::Median(idle);
    state.SetLabel(program.LoadLabel());
    if (!opened)
        state.SkipWithError("a folder was not opened");
}
BENCHMARK(BM_CloseSalesFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The markers' switches: the contact base's display switch and the sheet's
// clients, the base and the folder staying loaded (and sorted into the
// map's cells).
void ShowMarkers(RunningProgram& program, bool shown)
{
    if (CContactBase* base = program.Document().ContactBase())
        base->displayEnabled = shown;
    if (CTibravelView* view = program.frame->ActiveView())
        if (CMapFormat* format = view->FindFormat(view->GetFormatId()))
            format->showClients = shown ? 1 : 0;
}

// One gesture's waits with and without markers, over the views it visits;
// name, the gesture's in the samples ($TV_BENCH_SAMPLES).
struct MarkerComparison {
    std::string name;
    std::vector<double> with, without, firstWith, firstWithout;
    std::vector<double> longestWith, longestWithout, turnWith, turnWithout;

    void Add(bool markers, bool first, const Answering& a)
    {
        (first ? (markers ? firstWith : firstWithout) : (markers ? with : without)).push_back(a.seconds);
        (markers ? longestWith : longestWithout).push_back(a.longest);
        (markers ? turnWith : turnWithout).push_back(a.turn);
        benchx::Sample((first ? "first_" : "") + name + (markers ? "_with" : "_without"), a);
    }
    void Report(benchmark::State& state) const
    {
        const double w = benchstats::Median(with), wo = benchstats::Median(without);
        const double fw = benchstats::Median(firstWith), fwo = benchstats::Median(firstWithout);
        state.counters["with_s"] = w;
        state.counters["without_s"] = wo;
        state.counters["ratio"] = wo > 0 ? w / wo : 0;
        state.counters["first_with_s"] = fw;
        state.counters["first_without_s"] = fwo;
        state.counters["first_ratio"] = fwo > 0 ? fw / fwo : 0;
        state.counters["with_longest_s"] = benchstats::Max(longestWith);
        state.counters["without_longest_s"] = benchstats::Max(longestWithout);
        state.counters["with_longest_median_s"] = benchstats::Median(longestWith);
        state.counters["without_longest_median_s"] = benchstats::Median(longestWithout);
        // The longest the program's loop was held at once (a part of a frame).
        state.counters["with_turn_s"] = benchstats::Max(turnWith);
        state.counters["without_turn_s"] = benchstats::Max(turnWithout);
        state.SetIterationTime(w);
        state.SetLabel(Program().LoadLabel());
    }
};

// For each of views views, with and without markers in turn: prepare(k),
// then gesture(k) measured. A first round in which each view is first
// visited by one side and then the other (the side alternating from view to
// view), then rounds warm rounds with the side that goes first alternating.
template <typename Prepare, typename Gesture>
MarkerComparison CompareMarkers(RunningProgram& program, const std::string& name, int views, int rounds, Prepare&& prepare,
                                Gesture&& gesture)
{
    MarkerComparison c;
    c.name = name;
    for (int round = 0; round <= rounds; ++round)
        for (int k = 0; k < views; ++k) {
            const bool markersFirst = (k + round) % 2 == 1;
            for (const bool markers : {markersFirst, !markersFirst}) {
                ShowMarkers(program, markers);
                prepare(k);
                const Answering a = Measured(program, [&] { gesture(k); });
                c.Add(markers, round == 0 && markers == markersFirst, a);
            }
        }
    ShowMarkers(program, true);
    return c;
}

// Until the map has painted after n (with a time limit), the events that
// came meanwhile handled; false when it did not paint.
bool UntilPaintedAfter(RunningProgram& program, int paints)
{
    CTibravelView* view = program.frame->ActiveView();
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (view && (view->Window()->PaintCount() <= paints || program.FrameUnderWay(*view)) && Clock::now() < end) {
        program.Turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return view && view->Window()->PaintCount() > paints;
}

// The map's window point (x, y) on the screen.
wxPoint OnScreen(CTibravelView& view, int x, int y)
{
    return view.GLCanvas()->ClientToScreen(wxPoint(x, y));
}

// Each entry of the scale list chosen in turn, with a base of 20,000
// companies and a folder of 100,000 clients on the map over Paris (120,000
// markers) and without them.
void BM_ChooseScale(benchmark::State& state)
{
    const std::string* qvt = Ready(state, 20000);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    CTibravelDoc& doc = program.Document();
    CloseBase(program, false);
    CloseFolder(program, false);
    const SalesFolderFiles& files = SalesFolder(100000);
    if (!files.why.empty()) {
        state.SkipWithError(files.why.c_str());
        return;
    }
    LoadBase(program, *qvt);
    doc.OpenSalesFolder(files.path, files.name, true);
    CTibravelView* view = program.frame->ActiveView();
    CFlatComboBox* scales = program.frame->ScaleCombo();
    if (!view || !scales || scales->GetCount() < 2) {
        state.SkipWithError("no map view or scale list");
        return;
    }
    view->CenterOn(kParis.x, kParis.y);
    tvtest::Pump(300);
    std::vector<wxString> entries;
    for (unsigned i = 1; i < scales->GetCount(); ++i)
        entries.push_back(scales->GetString(i));
    MarkerComparison c;
    for (auto _ : state)
        c = CompareMarkers(program, "scale", static_cast<int>(entries.size()), 2, [](int) {}, [&](int k) {
            const int index = scales->FindString(entries[static_cast<std::size_t>(k)]);
            wxCommandEvent choice(wxEVT_COMBOBOX, WxIdOf(cmd::kScaleCombo));
            choice.SetInt(index);
            choice.SetString(entries[static_cast<std::size_t>(k)]);
            program.frame->GetEventHandler()->ProcessEvent(choice);
        });
    c.Report(state);
    state.counters["scales"] = static_cast<double>(entries.size());
    CloseBase(program, false);
    CloseFolder(program, false);
}
BENCHMARK(BM_ChooseScale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The base of range 0 companies loaded, the map over Paris at range 1 metres
// across 100 pixels, the hand tool chosen; false with the reason given to
// state.
bool ReadyOverParis(benchmark::State& state, RunningProgram& program)
{
    const int count = static_cast<int>(state.range(0));
    const std::string* qvt = Ready(state, count);
    if (!qvt)
        return false;
    CloseFolder(program, false);
    if (!Loaded(program, count)) {
        CloseBase(program, false);
        LoadBase(program, *qvt);
    }
    CTibravelView* view = program.frame->ActiveView();
    if (!view || !Loaded(program, count)) {
        state.SkipWithError("no map view or no base");
        return false;
    }
    view->RunCommand(cmd::kHandTool);
    view->ZoomToWidth(static_cast<float>(state.range(1)));
    view->CenterOn(kParis.x, kParis.y);
    tvtest::Pump(300);
    return true;
}

// A pan of the hand tool by 200 pixels, to the right and back in turn,
// through the X server; the time from the button's release.
void BM_PanWithAndWithoutMarkers(benchmark::State& state)
{
    RunningProgram& program = Program();
    if (!ReadyOverParis(state, program))
        return;
    CTibravelView& view = *program.frame->ActiveView();
    tvtest::DesktopInput input;
    const wxSize size = view.GLCanvas()->GetClientSize();
    const int y = size.y / 2, left = size.x / 2 - 100, right = size.x / 2 + 100;
    // View 0 is the map moved right, view 1 the map back.
    auto from = [&](int k) { return OnScreen(view, k == 0 ? left : right, y); };
    auto to = [&](int k) { return OnScreen(view, k == 0 ? right : left, y); };
    MarkerComparison c;
    int unpaintedDrags = 0, unpaintedReleases = 0;
    for (auto _ : state)
        c = CompareMarkers(
            program, "pan_" + std::to_string(state.range(1)) + "m", 2, 4,
            [&](int k) {
                // The drag up to its release, its own frames drawn.
                input.MoveTo(from(k).x, from(k).y);
                input.ButtonDown(1);
                const int paints = view.Window()->PaintCount();
                for (int step = 1; step <= 10; ++step)
                    input.MoveTo(from(k).x + (to(k).x - from(k).x) * step / 10, from(k).y);
                unpaintedDrags += UntilPaintedAfter(program, paints) ? 0 : 1;
                program.UntilAnswering();
                tvtest::Pump(100);
            },
            [&](int) {
                const int paints = view.Window()->PaintCount();
                input.ButtonUp(1);
                unpaintedReleases += UntilPaintedAfter(program, paints) ? 0 : 1;
            });
    c.Report(state);
    // Drags whose moves, and releases, that the map did not paint within 10 s.
    state.counters["unpainted_drags"] = unpaintedDrags;
    state.counters["unpainted_releases"] = unpaintedReleases;
}
BENCHMARK(BM_PanWithAndWithoutMarkers)
    ->Args({1000000, 1000})
    ->Args({1000000, 500})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A notch of the wheel over Paris, in and out in turn, through the X server.
void BM_WheelWithAndWithoutMarkers(benchmark::State& state)
{
    RunningProgram& program = Program();
    if (!ReadyOverParis(state, program))
        return;
    CTibravelView& view = *program.frame->ActiveView();
    tvtest::DesktopInput input;
    const wxSize size = view.GLCanvas()->GetClientSize();
    const wxPoint paris = OnScreen(view, size.x / 2, size.y / 2);
    input.MoveTo(paris.x, paris.y);
    tvtest::Pump(100);
    MarkerComparison c;
    for (auto _ : state)
        c = CompareMarkers(program, "wheel", 2, 4, [](int) {}, [&](int k) {
            const int paints = view.Window()->PaintCount();
            input.Click(k == 0 ? 4 : 5);
            UntilPaintedAfter(program, paints);
        });
    c.Report(state);
}
BENCHMARK(BM_WheelWithAndWithoutMarkers)
    ->Args({1000000, 2000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The parts of the map's full frame that the view's timer brings, counted
// as each comes (the view's hover timer stays idle: the pointer is not
// moved meanwhile).
class PartEvents : public wxEventFilter {
public:
    explicit PartEvents(const CTibravelView& view) : m_view(view) { wxEvtHandler::AddFilter(this); }
    ~PartEvents() override { wxEvtHandler::RemoveFilter(this); }
    PartEvents(const PartEvents&) = delete;
    PartEvents& operator=(const PartEvents&) = delete;

    int FilterEvent(wxEvent& e) override
    {
        if (e.GetEventType() == wxEVT_TIMER &&
            static_cast<wxTimerEvent&>(e).GetTimer().GetOwner() == static_cast<const wxEvtHandler*>(&m_view))
            ++count;
        return Event_Skip;
    }
    int count = 0;

private:
    const CTibravelView& m_view;
};

// A frame's parts: the one drawn with the command that asked for the frame
// (begin), then each turn of the loop that drew parts, its time and how
// many parts it drew (a turn may handle the timer's next part as well).
struct FrameParts {
    std::vector<double> parts;
    std::vector<int> counts;
    bool shown = false;
};

FrameParts DrawnInParts(RunningProgram& program, CTibravelView& view, const std::function<void()>& begin)
{
    PartEvents events(view);
    FrameParts f;
    auto start = Clock::now();
    begin();
    f.parts.push_back(benchx::Seconds(start));
    f.counts.push_back(1);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (program.FrameUnderWay(view) && Clock::now() < end) {
        const int before = events.count;
        start = Clock::now();
        wxYield();
        wxTheApp->ProcessPendingEvents();
        const double t = benchx::Seconds(start);
        if (events.count > before) {
            f.parts.push_back(t);
            f.counts.push_back(events.count - before);
        }
    }
    f.shown = !program.FrameUnderWay(view);
    return f;
}

// How long the window's loop is held by each part of the map's full frame,
// with 1,000,000 companies: views over Paris (with markers and without, in
// turn) and, once each, places not visited before (their blocks loaded by
// the frame). Each frame is drawn twice: with the view's own part (part_*:
// the longest part), and a step at a time (a part of no length draws one
// step: the setup with the first cell, each cell of a layer, the step past
// the last layer, then the labels, the markers and the present, whose times
// are step_*; step_cell_* is the longest cell and the median).
void BM_FrameParts(benchmark::State& state)
{
    RunningProgram& program = Program();
    if (!ReadyOverParis(state, program))
        return;
    CTibravelView& view = *program.frame->ActiveView();
    if (!program.SetPaintPart(view, std::chrono::milliseconds(35))) {
        state.SkipWithError("this build draws each frame in one call");
        return;
    }
    program.BeginLoad();
    struct Place {
        const char* name;
        float x, y, width;
    };
    const Place paris[] = {{"paris_2000m", kParis.x, kParis.y, 2000}, {"paris_1000m", kParis.x, kParis.y, 1000},
                           {"paris_500m", kParis.x, kParis.y, 500}};
    const Place elsewhere[] = {{"lyon_1000m", 4.835f, 45.76f, 1000},
                               {"marseille_1000m", 5.37f, 43.30f, 1000},
                               {"lille_1000m", 3.06f, 50.63f, 1000},
                               {"bordeaux_1000m", -0.58f, 44.84f, 1000}};
    std::map<std::string, std::vector<double>> figures;
    int mixed = 0, unshown = 0;
    auto draw = [&](const Place& place, const std::string& name, std::chrono::milliseconds part) {
        program.SetPaintPart(view, part);
        view.ZoomToWidth(place.width);
        program.UntilAnswering(); // the zoom's own frame shown first
        const FrameParts f = DrawnInParts(program, view, [&] { view.CenterOn(place.x, place.y); });
        unshown += f.shown ? 0 : 1;
        const std::vector<double>& p = f.parts;
        if (part.count() > 0) {
            figures["part_longest_s"].push_back(benchstats::Max(p));
            benchx::Sample("part_longest_" + name, {benchstats::Max(p), 0, 0, {}});
            return;
        }
        // The last three turns are the labels, the markers and the present
        // when each drew one step; a frame whose last turns drew several is
        // not told apart (counted in turns_of_several_steps).
        const std::size_t n = p.size();
        mixed += static_cast<int>(std::count_if(f.counts.begin(), f.counts.end(), [](int c) { return c > 1; }));
        if (n < 5 || f.counts[n - 1] > 1 || f.counts[n - 2] > 1 || f.counts[n - 3] > 1)
            return;
        std::vector<double> cells;
        for (std::size_t i = 1; i + 3 < n; ++i)
            if (f.counts[i] == 1)
                cells.push_back(p[i]);
        const double at[] = {p.front(), benchstats::Max(cells), benchstats::Median(cells), p[n - 3], p[n - 2], p[n - 1]};
        const char* names[] = {"step_first_s", "step_cell_max_s", "step_cell_median_s", "step_labels_s", "step_markers_s",
                               "step_present_s"};
        for (std::size_t i = 0; i < std::size(at); ++i) {
            figures[names[i]].push_back(at[i]);
            benchx::Sample(std::string(names[i]) + "_" + name, {at[i], 0, 0, {}});
        }
        figures["steps"].push_back(static_cast<double>(n));
    };
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round)
            for (const Place& place : paris)
                for (const bool markers : {round % 2 == 0, round % 2 != 0}) {
                    ShowMarkers(program, markers);
                    const std::string name = std::string(place.name) + (markers ? "_with" : "_without");
                    draw(place, name, std::chrono::milliseconds(35));
                    draw(place, name, std::chrono::milliseconds(0));
                }
        ShowMarkers(program, true);
        state.SetIterationTime(benchstats::Max(figures["part_longest_s"]));
        for (const Place& place : elsewhere) {
            draw(place, std::string("first_") + place.name, std::chrono::milliseconds(0));
            draw(place, place.name, std::chrono::milliseconds(0));
            draw(place, place.name, std::chrono::milliseconds(35));
        }
    }
    program.SetPaintPart(view, std::chrono::milliseconds(35));
    for (const auto& [name, values] : figures)
        state.counters[name] = name == "steps" ? benchstats::Median(values) : benchstats::Max(values);
    state.counters["turns_of_several_steps"] = mixed;
    state.counters["frames_not_shown"] = unshown;
    state.SetLabel(program.LoadLabel());
}
BENCHMARK(BM_FrameParts)->Args({1000000, 1000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
