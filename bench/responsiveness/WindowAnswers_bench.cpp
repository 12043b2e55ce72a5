// Whether the running program keeps answering the desktop. Its main window
// is pinged as a window manager pings it (_NET_WM_PING through the X server)
// every 50 ms during each case; longest_s is the longest a ping waited for
// its answer (a desktop greys a window as hung after a few seconds), beside
// the case's time (the time reported: from the command to the map and the
// side panel answering). The program runs in this process on the demo map
// (scripts/build-demo-map.sh) with its own profile, on the display given,
// else on an Xvfb of its own, with openbox.
//
// Cases, in one run:
// - a contact base of 10,000 to 1,000,000 companies at real Paris
//   addresses loaded from its file chosen, first (empty geocoding cache)
//   and cached (the cache a first load filled);
// - 1,000,000 loaded again over itself (reload_peak_mb: the most anonymous
//   resident memory meanwhile), closed (close_*; anon_before_close_mb and
//   anon_after_close_mb: what the program holds before and after, freed
//   memory not trimmed by the bench), and loaded after the close
//   (after_close_*; after_close_peak_mb);
// - "Décocher tout" on the contact base node with 1,000,000 companies;
// - a sales folder of 25,000 and 100,000 clients (500,000 and 2,000,000
//   sales) opened, first and cached;
// - each entry of the toolbar's scale list chosen in turn, without markers
//   and with 120,000 (a base of 20,000 companies and a folder of 100,000
//   clients): longest_s is the worst scale's, the time the mean one's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/ParisBase.h"
#include "bench/support/SalesFolderFiles.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "shell/controls/CustomControls.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tools/salesfolder/DemoSalesFolder.h"
// Last: the X headers define names (None, Bool) that the others use.
#include "bench/support/DemoMapProgram.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowPing.h"

namespace {

using benchparis::SalesFolderFiles;

using benchx::AnonymousPeakKb;
using benchx::StatusKb;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const kProductKey = "Trevolunde";
constexpr int kSalesPerClient = 20;
// The middle of the companies and clients.
constexpr struct {
    float x, y;
} kParis = {2.345f, 48.86f};

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program started once for the whole run, its main window pinged; why
// says what is missing.
struct RunningProgram : benchx::DemoMapProgram {
    std::unique_ptr<tvtest::WindowPinger> pinger;
    long startKb = 0; // anonymous resident memory once started, no source open

    RunningProgram() : DemoMapProgram(TV_BUILD_DIR)
    {
        if (!why.empty())
            return;
        frame->GeocodeUi().SetTownChooser([](CMapCountry*, const std::vector<int32_t>&) { return -1; });
        startKb = StatusKb("RssAnon");
        // The main window as the window manager lists it.
        const tvtest::DesktopInput desktop;
        const std::string title = frame->GetTitle().utf8_string();
        Window window = 0;
        for (int i = 0; i < 100 && !window; ++i) {
            tvtest::Pump(50);
            window = desktop.WindowOfProcess(getpid(), title);
        }
        pinger = std::make_unique<tvtest::WindowPinger>(window);
        if (!pinger->Ready(&why))
            return;
    }
};

RunningProgram& Program()
{
    static RunningProgram program;
    return program;
}

// One case: its time, and the longest its main window left a ping
// unanswered.
struct Answering {
    double seconds = 0, longest = 0;
};

template <typename F>
Answering Measured(RunningProgram& program, F&& call)
{
    tvtest::WindowPinger& pinger = *program.pinger;
    pinger.Start();
    const auto start = Clock::now();
    call();
    program.UntilAnswering();
    Answering a;
    a.seconds = Seconds(start);
    pinger.Stop();
    // The pings of the case answered (the program's loop running, as it
    // does once a command returns).
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!pinger.AllAnswered() && Clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    a.longest = pinger.LongestUnansweredSeconds();
    return a;
}

void Report(benchmark::State& state, const Answering& a, const std::string& prefix = {})
{
    state.counters[prefix + "longest_s"] = a.longest;
    state.counters[prefix + "s"] = a.seconds;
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

// The user's load: the file chosen in the dialog, as "Ouvrir" gives it.
void LoadBase(RunningProgram& program, const std::string& path)
{
    program.frame->SetBaseFileChooser([path](std::string& chosen) {
        chosen = path;
        return true;
    });
    wxCommandEvent load(wxEVT_MENU, WxIdOf(cmd::kLoadContactBase));
    program.frame->GetEventHandler()->ProcessEvent(load);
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
    const std::string* qvt = Ready(state, count);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    CloseBase(program, false);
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

// Range 0: the clients; range 1: 0 for a first open, 1 for a cached one.
void BM_OpenSalesFolder(benchmark::State& state)
{
    RunningProgram& program = Program();
    const int clients = static_cast<int>(state.range(0));
    const bool cached = state.range(1) == 1;
    const SalesFolderFiles* files = program.why.empty() ? &SalesFolder(clients) : nullptr;
    const std::string why = files ? files->why : program.why;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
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

// Range 0: 0 without markers; 1 with a base of 20,000 companies and a
// folder of 100,000 clients shown. The map on Paris; every entry of the
// scale list chosen once.
void BM_ChooseScale(benchmark::State& state)
{
    const bool markers = state.range(0) == 1;
    const std::string* qvt = Ready(state, 20000);
    if (!qvt)
        return;
    RunningProgram& program = Program();
    CTibravelDoc& doc = program.Document();
    CloseBase(program, false);
    CloseFolder(program, false);
    if (markers) {
        const SalesFolderFiles& files = SalesFolder(100000);
        if (!files.why.empty()) {
            state.SkipWithError(files.why.c_str());
            return;
        }
        LoadBase(program, *qvt);
        doc.OpenSalesFolder(files.path, files.name, true);
    }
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
    Answering worst;
    double total = 0;
    for (auto _ : state) {
        for (const wxString& entry : entries) {
            const int index = scales->FindString(entry);
            if (index <= 0)
                continue;
            const Answering a = Measured(program, [&] {
                wxCommandEvent choice(wxEVT_COMBOBOX, WxIdOf(cmd::kScaleCombo));
                choice.SetInt(index);
                choice.SetString(entry);
                program.frame->GetEventHandler()->ProcessEvent(choice);
            });
            worst.longest = std::max(worst.longest, a.longest);
            worst.seconds = std::max(worst.seconds, a.seconds);
            total += a.seconds;
        }
        state.SetIterationTime(total / static_cast<double>(entries.size()));
    }
    state.counters["longest_s"] = worst.longest;
    state.counters["slowest_s"] = worst.seconds;
    state.counters["scales"] = static_cast<double>(entries.size());
    CloseBase(program, false);
    CloseFolder(program, false);
}
BENCHMARK(BM_ChooseScale)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
