// The end of the program over a user.reg of 20 MB (a user who keeps many
// display profiles and lists): the 49 values the shutdown writes (window and
// pane placements, every page's settings, the view, the engine settings),
// each saved as it changes (range 0: the whole file written 49 times) or
// held from the close to the end and saved once (range 1: what the program
// does).
#include <benchmark/benchmark.h>

#include <string>

#include "app/framecore/SettingsAtExit.h"
#include "platform/messages/MessageSink.h"
#include "platform/settings/FileSettingsStore.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kExitValues = 49;
constexpr std::size_t kFileBytes = 20u << 20;

const tvtest::TempDir& Folder()
{
    static tvtest::TempDir dir;
    static const bool written = [] {
        std::string text;
        for (int key = 0; text.size() < kFileBytes; ++key) {
            text += "[Software\\Dravelin\\Trevolunde\\Profils\\P" + std::to_string(key) + "]\n";
            for (int v = 0; v < 20; ++v)
                text += "\"Valeur" + std::to_string(v) + "\"=\"" + std::string(40, 'a' + v % 26) + "\"\n";
        }
        tvtest::WriteFileBytes(dir.file("user.reg"), text);
        return true;
    }();
    (void)written;
    return dir;
}

struct SilentSink : CMessageSink {
    void ShowMessage(const std::string&) override {}
};

void BM_ExitSaves(benchmark::State& state)
{
    const bool once = state.range(0) == 1;
    tvsettings::FileSettingsStore store(Folder().path());
    SilentSink sink;
    int round = 0;
    for (auto _ : state) {
        if (once)
            BeginSettingsExit(store);
        for (int i = 0; i < kExitValues; ++i)
            store.SetValue(tvsettings::Root::CurrentUser, "Software\\Dravelin\\Trevolunde\\Settings",
                           "Fin" + std::to_string(i), tvsettings::Value::String(std::to_string(round)));
        if (once && !EndSettingsExit(store, sink))
            state.SkipWithError("not saved");
        ++round;
    }
    state.counters["writes"] = once ? 1 : kExitValues;
}
BENCHMARK(BM_ExitSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
