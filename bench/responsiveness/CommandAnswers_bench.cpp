// Whether the running program keeps answering the desktop through the
// commands that work on what is loaded: a Repérage around a point, a print
// of the map to a PDF file, the map copied to the clipboard, and a contact
// base chosen over a loaded one. Its main window is pinged as a window
// manager pings it (_NET_WM_PING through the X server) every 50 ms;
// longest_s is the longest a ping waited for its answer, beside the wait
// (s: from the command to the map and the side panel answering). The
// program runs in this process on the demo map (scripts/build-demo-map.sh)
// with its own profile, on the display given, else on an Xvfb of its own,
// with openbox. Each case is run once unmeasured first; the cases of one
// benchmark alternate within each round. $TV_BENCH_LOADED="A,B": pinned to
// two cores beside two busy loops.
//
// Cases:
// - Repérage around a point of Paris, 5 km and 50 km, 1,000,000 companies
//   (the first search of the base, which builds its index, as first_*), off
//   the window's thread and, as the reference, on it (*window_thread_*);
//   *renders: the map's full renders from "Calculer" until the program has
//   answered and waited a tenth of a second more;
// - "Imprimer" to a PDF file, and Ctrl+C, with 120,000 markers shown (a base
//   of 20,000 companies and a folder of 100,000 clients), and, as the
//   reference, as they were made before (*before_*): the map drawn again for
//   its picture and the long work at once on the window's thread; the print
//   also with its PDF file written by the toolkit's file printer on the
//   window's thread (print_toolkit_file_); the print's wait leaves out the
//   time its dialog is up (pressed by a hand through the X server), and
//   *after_dialog_* counts the pings from the dialog's "Imprimer" on (the
//   toolkit builds its dialog on the window's thread before);
// - a base of 1,000,000 chosen over one of 100,000: from "Ouvrir" to the
//   locating window (window_*), and the whole load.
//
// With $TV_BENCH_LOADED="A,B" the program is pinned to those two cores
// beside a busy loop on each (bench/support/BusyCores.h); the label says so.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/GeocodeProgressDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "bench/support/BusyCores.h"
#include "bench/support/ParisBase.h"
#include "bench/support/SalesFolderFiles.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/DemoSalesFolder.h"
// Last: the X headers define names (None, Bool) that the others use.
#include "bench/support/PingedProgram.h"

namespace {

using benchparis::SalesFolderFiles;

using benchx::Answering;
using benchx::Clock;
using benchx::Seconds;
namespace fs = std::filesystem;

const char* const kProductKey = "Trevolunde";
constexpr int kSalesPerClient = 20;
constexpr int kReperagePage = 2;
constexpr int kCompanies = 1; // of the Repérage page's "Base" list
constexpr struct {
    float x, y;
} kParis = {2.345f, 48.86f};

benchx::PingedProgram& Program()
{
    static benchx::PingedProgram program(TV_BUILD_DIR);
    return program;
}

// $TV_BENCH_LOADED, once the program runs.
const benchx::BusyCores& Load()
{
    Program();
    static const benchx::BusyCores load;
    return load;
}

const std::string* BaseFile(benchmark::State& state, int count)
{
    std::string why = Program().why;
    const std::string* qvt = why.empty() ? &benchparis::ParisBase(TV_SOURCE_DIR, count, why) : nullptr;
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return qvt;
}

bool Loaded(int count)
{
    const CTibravelDoc& doc = Program().Document();
    return doc.IsBaseLoaded() && doc.ContactBase()->GetCount() == count;
}

// The base of count companies loaded (already, or now).
bool HaveBase(benchmark::State& state, int count)
{
    const std::string* qvt = BaseFile(state, count);
    if (!qvt)
        return false;
    if (!Loaded(count))
        Program().LoadBase(*qvt);
    tvtest::Pump(300);
    if (!Loaded(count))
        state.SkipWithError("the base was not loaded");
    return Loaded(count);
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Max(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The figures of one case over its rounds: the median wait and the longest
// unanswered ping of any round.
struct Rounds {
    std::vector<double> seconds, longest;
    void Add(const Answering& a)
    {
        seconds.push_back(a.seconds);
        longest.push_back(a.longest);
    }
    void Report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "s"] = Median(seconds);
        state.counters[prefix + "longest_s"] = Max(longest);
        state.counters[prefix + "longest_median_s"] = Median(longest);
    }
};

// ---- Repérage

// Each radius searched off the window's thread (the program's way) and, as
// the reference, on it (the page without the main window's runner, as the
// search ran before): the two alternate within a round. Each case's radius
// differs from the one before it, so that every search zooms the map onto a
// circle it did not show (its cells read, its areas filled through the
// stencil while their triangles are made): in the order 5, 5, 50, 50 the
// side searched first at a radius paid that visit and the other drew again
// the view it had just drawn.
struct ReperageCase {
    const char* name;
    const char* radius;
    bool onWindowThread;
};
const ReperageCase kReperageCases[] = {{"5km_", "5", false},
                                       {"50km_window_thread_", "50", true},
                                       {"5km_window_thread_", "5", true},
                                       {"50km_", "50", false}};

CReperagePanel* ReperageOnCompanies()
{
    benchx::PingedProgram& program = Program();
    program.frame->ShowPage(kReperagePage);
    CReperagePanel* panel = program.frame->SidePanel()->Reperage();
    panel->SelectPage(CReperagePanel::kCriteriaPage);
    CReperageCriteriaPage* criteria = panel->Criteria();
    criteria->SourceList()->SetSelection(kCompanies);
    wxCommandEvent choice(wxEVT_CHOICE, criteria->SourceList()->GetId());
    choice.SetInt(kCompanies);
    criteria->SourceList()->GetEventHandler()->ProcessEvent(choice);
    criteria->SetCentre(nullptr, kParis.x, kParis.y);
    // The results shown with the map zoomed onto their circle.
    if (!criteria->Model().ZoomAuto())
        criteria->Model().OnZoomAuto();
    tvtest::Pump(100);
    return panel;
}

// A search of the radius typed into the field (which empties the results
// shown and draws the map without them), then "Calculer"; renders, when
// given, counts the map's full renders from "Calculer" on.
Answering Calculate(CReperagePanel* panel, const char* radius, bool onWindowThread = false, int* renders = nullptr)
{
    CReperageCriteriaPage* criteria = panel->Criteria();
    panel->SelectPage(CReperagePanel::kCriteriaPage);
    criteria->RadiusField()->SetValue(radius);
    tvtest::Pump(50);
    const StoppableWorkRunner runner = criteria->Model().WorkRunner();
    if (onWindowThread)
        criteria->Model().SetWorkRunner({});
    const CTibravelView* view = Program().frame->ActiveView();
    const int before = view->FullRenderCount();
    const Answering a = Program().Measured([&] { criteria->OnCalculate(); });
    criteria->Model().SetWorkRunner(runner);
    if (renders) {
        tvtest::Pump(100);
        *renders = view->FullRenderCount() - before;
    }
    return a;
}

void BM_Reperage(benchmark::State& state)
{
    state.SetLabel(Load().Label());
    constexpr int kCount = 1000000;
    benchx::PingedProgram& program = Program();
    if (!HaveBase(state, kCount))
        return;
    // The first search of the base builds its index: a base loaded again.
    program.Document().OnCloseContactBase();
    tvtest::Pump(300);
    if (!HaveBase(state, kCount))
        return;
    CReperagePanel* panel = ReperageOnCompanies();
    const Answering first = Calculate(panel, kReperageCases[0].radius);
    for (const ReperageCase& c : kReperageCases)
        Calculate(panel, c.radius, c.onWindowThread);
    const int rounds = static_cast<int>(state.range(0));
    Rounds figures[std::size(kReperageCases)];
    int found[std::size(kReperageCases)] = {};
    std::vector<double> renders[std::size(kReperageCases)];
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (size_t i = 0; i < std::size(kReperageCases); ++i) {
                int drawn = 0;
                figures[i].Add(Calculate(panel, kReperageCases[i].radius, kReperageCases[i].onWindowThread, &drawn));
                renders[i].push_back(drawn);
                const ReperageResultSet* shown = panel->Results()->Shown();
                found[i] = shown ? shown->GetCount() : -1;
            }
        state.SetIterationTime(Median(figures[0].seconds));
    }
    state.counters["first_s"] = first.seconds;
    state.counters["first_longest_s"] = first.longest;
    for (size_t i = 0; i < std::size(kReperageCases); ++i) {
        figures[i].Report(state, kReperageCases[i].name);
        state.counters[std::string(kReperageCases[i].name) + "renders"] = Max(renders[i]);
        state.counters[std::string(kReperageCases[i].name) + "found"] = found[i];
        if (found[i] <= 0)
            state.SkipWithError("the Repérage found nothing");
    }
}
BENCHMARK(BM_Reperage)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Print and clipboard with 120,000 markers

// 20,000 companies and 100,000 clients shown, the map over Paris.
CTibravelView* MarkersShown(benchmark::State& state)
{
    benchx::PingedProgram& program = Program();
    if (!HaveBase(state, 20000))
        return nullptr;
    if (!program.frame->SalesFolder()) {
        static SalesFolderFiles files(kProductKey, 100000, kSalesPerClient);
        if (!files.why.empty()) {
            state.SkipWithError(files.why.c_str());
            return nullptr;
        }
        program.Document().OpenSalesFolder(files.path, files.name, true);
    }
    CTibravelView* view = program.frame->ActiveView();
    if (!view || !program.frame->SalesFolder()) {
        state.SkipWithError("no map view or no sales folder");
        return nullptr;
    }
    view->CenterOn(kParis.x, kParis.y);
    tvtest::Pump(300);
    return view;
}

// A hand at the print dialog once a window other than the main one is
// active: Down (the first printer, "Print to File", which writes a PDF file
// of the current folder) and Return ("Imprimer").
class PrintDialogHand {
public:
    // pressed is called as Return is pressed.
    PrintDialogHand(Window main, std::function<void()> pressed)
    {
        m_thread = std::thread([this, main, pressed] {
            tvtest::DesktopInput hand;
            while (!m_stop) {
                const Window active = hand.ActiveWindow();
                if (active && active != main) {
                    m_shown = Clock::now();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    hand.Press(XK_Down);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    m_pressed = Clock::now();
                    pressed();
                    hand.Press(XK_Return);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PrintDialogHand()
    {
        m_stop = true;
        m_thread.join();
    }
    // The time the dialog was up, from its showing to the Return.
    double DialogSeconds() const { return std::chrono::duration<double>(m_pressed - m_shown).count(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    Clock::time_point m_shown{}, m_pressed{};
};

// The view's long work run at once, on the window's thread, as before.
bool AtOnce(const std::string&, const std::function<void(CWorkProgress&)>& work)
{
    CWorkProgress progress;
    work(progress);
    return true;
}

// How a print is made: the program's way; the PDF file written by the
// toolkit's file printer on the window's thread; and as before that too.
enum PrintWay { kNow, kToolkitFile, kBefore };
constexpr const char* kPrintWayNames[] = {"print_", "print_toolkit_file_", "print_before_"};

void BM_PrintAndCopy(benchmark::State& state)
{
    state.SetLabel(Load().Label());
    benchx::PingedProgram& program = Program();
    CTibravelView* view = MarkersShown(state);
    if (!view)
        return;
    // The print dialog writes output.pdf in the current folder (the run's
    // own): one each time.
    static tvtest::TempDir printFolder;
    fs::current_path(printFolder.path());
    uintmax_t pdfBytes = 0;
    // Before: the picture taken once the map was drawn again, which a change
    // waiting for its full paint still asks for.
    auto asBefore = [&](bool before) {
        view->SetWorkRunner(before ? AtOnce : StoppableWorkRunner());
        if (before)
            view->Engine().SetRestoreOnly(false);
    };
    auto print = [&](PrintWay way) {
        asBefore(way == kBefore);
        view->SetToolkitWritesPdfFiles(way != kNow);
        fs::remove("output.pdf");
        Answering a;
        double dialog = 0, untilPressed = 0;
        {
            PrintDialogHand hand(program.window, [&] { untilPressed = program.pinger->TakeLongestAnswered(); });
            a = program.Measured([&] { program.Command(cmd::kPrint); });
            dialog = hand.DialogSeconds();
        }
        a.seconds -= dialog;
        std::error_code error;
        pdfBytes = fs::exists("output.pdf", error) ? fs::file_size("output.pdf", error) : 0;
        // The whole print, and from "Imprimer" on (the dialog built before).
        Answering afterDialog = a;
        a.longest = std::max(a.longest, untilPressed);
        return std::pair{a, afterDialog};
    };
    auto copy = [&](bool before) {
        asBefore(before);
        return program.Measured([&] { program.Command(cmd::kCopy); });
    };
    for (PrintWay way : {kNow, kToolkitFile, kBefore})
        print(way);
    for (bool before : {false, true})
        copy(before);
    const int rounds = static_cast<int>(state.range(0));
    Rounds printed[3], afterDialog[3], copied[2];
    bool everyPrintWritten = true;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (PrintWay way : {kNow, kToolkitFile, kBefore}) {
                const auto [whole, after] = print(way);
                printed[way].Add(whole);
                afterDialog[way].Add(after);
                everyPrintWritten = everyPrintWritten && pdfBytes > 0;
            }
            for (bool before : {false, true})
                copied[before].Add(copy(before));
        }
        state.SetIterationTime(Median(printed[kNow].seconds));
    }
    asBefore(false);
    view->SetToolkitWritesPdfFiles(false);
    for (PrintWay way : {kNow, kToolkitFile, kBefore}) {
        printed[way].Report(state, kPrintWayNames[way]);
        afterDialog[way].Report(state, std::string(kPrintWayNames[way]) + "after_dialog_");
    }
    state.counters["print_pdf_bytes"] = static_cast<double>(pdfBytes);
    if (!everyPrintWritten)
        state.SkipWithError("a print wrote no PDF file");
    copied[0].Report(state, "copy_");
    copied[1].Report(state, "copy_before_");
}
BENCHMARK(BM_PrintAndCopy)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- A base chosen over a loaded one

void BM_LoadOverBase(benchmark::State& state)
{
    state.SetLabel(Load().Label());
    benchx::PingedProgram& program = Program();
    const std::string* big = BaseFile(state, 1000000);
    if (!big)
        return;
    program.Document().OnCloseSalesFolder();
    const int rounds = static_cast<int>(state.range(0));
    Rounds windowUp, whole;
    bool warmed = false;
    for (auto _ : state) {
        for (int round = 0; round <= rounds; ++round) {
            if (!HaveBase(state, 100000))
                return;
            // From "Ouvrir" to the locating window: the pings of that span.
            Clock::time_point chosen{}, shown{};
            Answering upTo;
            program.frame->LocatingPassUi().SetProgressWatcher([&](CGeocodeProgressDialog&) {
                if (shown != Clock::time_point{})
                    return;
                shown = Clock::now();
                upTo.longest = program.pinger->LongestUnansweredSeconds();
            });
            const Answering a = program.Measured([&] { program.LoadBase(*big, [&] { chosen = Clock::now(); }); });
            program.frame->LocatingPassUi().SetProgressWatcher({});
            upTo.seconds = std::chrono::duration<double>(shown - chosen).count();
            if (!Loaded(1000000)) {
                state.SkipWithError("the base was not loaded");
                return;
            }
            if (warmed) {
                windowUp.Add(upTo);
                whole.Add(a);
            }
            warmed = true;
        }
        state.SetIterationTime(Median(whole.seconds));
    }
    windowUp.Report(state, "window_");
    whole.Report(state, "load_");
}
BENCHMARK(BM_LoadOverBase)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
