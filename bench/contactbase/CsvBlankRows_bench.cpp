// A CSV contact file of a header and 1.2 MB of empty rows, as a spreadsheet
// saves a sheet whose rows were cleared: line feeds alone (Arg 0), or ";;;"
// and CR LF (Arg 1). Neither row is a company. The core's import of the file,
// and the program's own "Charger une base de contacts..." command on it in
// its running window, in the same run (the program needs a display: run
// under xvfb-run; without one its figure is skipped with a message).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/CsvContactImport.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr std::size_t kBlankBytes = 1200000;

struct BlankFiles {
    tvtest::TempDir dir;
    std::string path[2] = {dir.file("sauts.csv"), dir.file("separateurs.csv")};
    BlankFiles()
    {
        const std::string header = "Nom;Adresse;CP;Ville\r\n";
        tvtest::WriteFileBytes(path[0], header + std::string(kBlankBytes, '\n'));
        std::string rows;
        while (rows.size() < kBlankBytes)
            rows += ";;;\r\n";
        tvtest::WriteFileBytes(path[1], header + rows);
    }
};

const BlankFiles& Files()
{
    static const BlankFiles files;
    return files;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ImportBlankRows(benchmark::State& state)
{
    const std::string& path = Files().path[state.range(0)];
    for (auto _ : state) {
        std::vector<ContactBaseRecord> records;
        if (!ImportContactCsvFile(path, records, nullptr) || !records.empty())
            state.SkipWithError("not imported as an empty base");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBlankBytes));
}
BENCHMARK(BM_ImportBlankRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Messages are counted, never shown: a message box would wait for a click.
struct CountingSink : CMessageSink {
    int said = 0;
    void ShowMessage(const std::string&) override { ++said; }
};

// The first edition running over the geocoder's small map, in this process.
struct RunningProgram {
    tvtest::TempDir dir;
    CountingSink sink;
    CTibravelApp* app = nullptr;
    CMainFrame* frame = nullptr;
    RunningProgram()
    {
        const std::string map = dir.file("carto");
        if (!basetest::WriteProgramMap(map))
            return;
        tvtest::UseTestProfile(dir.str(), map);
        app = new CTibravelApp;
        app->SetMessageSink(&sink);
        if (tvtest::StartApp(app))
            frame = app->MainFrame();
    }
};

CMainFrame* Program()
{
    static RunningProgram program;
    return program.frame;
}

void BM_ProgramLoadsBlankRows(benchmark::State& state)
{
    CMainFrame* frame = Program();
    if (!frame) {
        state.SkipWithError("the program did not start (no display: run under xvfb-run)");
        return;
    }
    const std::string path = Files().path[state.range(0)];
    frame->SetBaseFileChooser([path](std::string& chosen) {
        chosen = path;
        return true;
    });
    CTibravelDoc* doc = frame->Document();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        wxCommandEvent load(wxEVT_MENU, WxIdOf(cmd::kLoadContactBase));
        frame->GetEventHandler()->ProcessEvent(load);
        wxTheApp->ProcessPendingEvents();
        state.SetIterationTime(Seconds(start));
        if (!doc->IsBaseLoaded() || doc->ContactBase()->GetCount() != 0)
            state.SkipWithError("not loaded as an empty base");
        state.PauseTiming();
        doc->OnCloseContactBase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgramLoadsBlankRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
