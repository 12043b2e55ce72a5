// The limit a warm frame's paint is measured against: the same frame's GL
// stream, captured as the engine sends it, replayed in the same process and
// context as sent and with redundant states dropped and immediate-mode runs
// merged into vertex-array multi-draws. Each iteration times the engine's
// warm paint and both replays in turn (each ended by glFinish). Counters:
// medians in ms, the ratio engine / merged replay, and the pixels each replay
// leaves different from the engine's frame (from a magenta-cleared buffer);
// the run stops with an error when a replay is not the frame (as sent: not a
// pixel; merged: more than one colour level) or a call was not captured.
#include "bench/engine/GLCapture.h"
#include "bench/engine/RealDemoMap.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using benchmap::kHeight;
using benchmap::kViews;
using benchmap::kWidth;

struct PixelDiff {
    long pixels = 0;
    int maxLevel = 0;
};

PixelDiff Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    PixelDiff d;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        d.pixels += worst != 0;
        d.maxLevel = std::max(d.maxLevel, worst);
    }
    return d;
}

void ClearToMagenta()
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

template <class F>
double TimedMs(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ReplayLimit(benchmark::State& state)
{
    const auto& nv = kViews[state.range(0)];
    state.SetLabel(nv.name);
    if (benchmap::SkippedWithoutDemoMap(state))
        return;
    tvtest::MapFolderEngine v(benchmap::MapFolder(), nv.view.sheet, kWidth, kHeight);
    if (!v.Ok()) {
        state.SkipWithError("the view does not open");
        return;
    }
    v.Paint(nv.view);
    v.Engine().WaitForSurfaceTriangles();
    v.Paint(nv.view);
    glcap::BeginCapture();
    v.Paint(nv.view);
    const glcap::Capture capture = glcap::EndCapture();
    const glcap::Merged merged = glcap::Merge(capture);
    const std::vector<uint8_t> frame = v.Pixels();

    ClearToMagenta();
    glcap::ReplayAsSent(capture);
    const PixelDiff asSent = Compare(frame, v.Pixels());
    ClearToMagenta();
    glcap::ReplayMerged(merged);
    const PixelDiff mergedDiff = Compare(frame, v.Pixels());
    if (!capture.uncaptured.empty() || asSent.pixels || mergedDiff.maxLevel > 1) {
        state.SkipWithError(("the replay is not the engine's frame: " + std::to_string(asSent.pixels) +
                             " pixels differ as sent, " + std::to_string(mergedDiff.pixels) + " merged (up to " +
                             std::to_string(mergedDiff.maxLevel) + " levels), " +
                             std::to_string(capture.uncaptured.size()) + " calls not captured")
                                .c_str());
        return;
    }

    std::vector<double> engine, replay, fast;
    for (auto _ : state) {
        engine.push_back(TimedMs([&] { v.Paint(nv.view); }));
        replay.push_back(TimedMs([&] { glcap::ReplayAsSent(capture); }));
        fast.push_back(TimedMs([&] { glcap::ReplayMerged(merged); }));
        state.SetIterationTime(engine.back() / 1000);
    }
    // The replays in between must not have changed what the engine draws.
    v.Paint(nv.view);
    state.counters["engineAfterDiffPx"] = static_cast<double>(Compare(frame, v.Pixels()).pixels);
    state.counters["engine_ms"] = Median(engine);
    state.counters["asSent_ms"] = Median(replay);
    state.counters["merged_ms"] = Median(fast);
    state.counters["engine_over_merged"] = Median(engine) / Median(fast);
    state.counters["calls"] = static_cast<double>(capture.cmds.size());
    state.counters["mergedCalls"] = static_cast<double>(merged.cmds.size());
    state.counters["begins"] = static_cast<double>(merged.mergedBegins);
    state.counters["draws"] = static_cast<double>(merged.draws.size());
    state.counters["droppedStates"] = static_cast<double>(merged.droppedStates);
    state.counters["drawPixelsBytes"] = static_cast<double>(glcap::DrawnPixelBytes(capture));
    state.counters["asSentDiffPx"] = static_cast<double>(asSent.pixels);
    state.counters["mergedDiffPx"] = static_cast<double>(mergedDiff.pixels);
    state.counters["mergedMaxLevel"] = mergedDiff.maxLevel;
}

BENCHMARK(BM_ReplayLimit)
    ->DenseRange(0, static_cast<int>(std::size(kViews)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace
