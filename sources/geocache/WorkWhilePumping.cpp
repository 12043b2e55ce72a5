#include "sources/geocache/WorkWhilePumping.h"

#include <atomic>
#include <chrono>
#include <exception>

#include "platform/work/BackgroundWork.h"

#include "sources/geocache/LocatingProgress.h"

namespace {

// Between two pumps: well inside what a desktop waits for an answer.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

} // namespace

void RunWhilePumping(ILocatingUi& ui, const std::function<void()>& work)
{
    RunWhilePumping(ui, work, {});
}

void RunWhilePumping(ILocatingUi& ui, const std::function<void()>& work, const std::function<void()>& between)
{
    // The worker of every long action (platform/work); here the window's
    // thread pumps through the locating seam instead of a waiter's window.
    std::exception_ptr failure;
    CBackgroundWork worker([&](const std::atomic<bool>&) {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.Start();
    // What waits is handled at once, then every few milliseconds.
    for (;;) {
        ui.PumpMessages(0);
        if (between)
            between();
        if (worker.WaitFor(kPumpInterval))
            break;
    }
    worker.Wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool RunStoppableWork(ILocatingUi& ui, const std::string& caption,
                      const std::function<void(CWorkProgress& progress)>& work)
{
    CLocatingWaitLock wait(ui);
    CWorkWindowLock window(ui, caption);
    CWorkProgress progress;
    auto shown = std::chrono::steady_clock::now();
    RunWhilePumping(
        ui, [&] { work(progress); },
        [&] {
            if (ui.IsWorkCancelled())
                progress.Stop();
            const auto now = std::chrono::steady_clock::now();
            if (now - shown >= CLocatingProgress::kShowInterval) {
                ui.SetWorkProgress(progress.Thousandths());
                shown = now;
            }
        });
    return !progress.IsStopped() && !ui.IsWorkCancelled();
}

void CMessagesHeld::ShowTo(CMessageSink* sink)
{
    std::vector<std::string> texts = std::move(m_texts);
    m_texts.clear();
    if (sink)
        for (const std::string& text : texts)
            sink->ShowMessage(text);
}
