#pragma once
// A sales folder's tables read on a thread of their own while the thread of
// the windows keeps answering: two million sales take seconds to read and
// sort, and a window that does not dispatch its events for that long is
// taken for a hung one. The reading thread shares with the waiting one the
// messages it would have said (shown afterwards, in their order, by the
// waiting thread), how far it has come, and the user's "Annuler".
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/messages/MessageSink.h"

class ILocatingUi;

class CSalesReading : public CMessageSink {
public:
    // The reader's messages, kept.
    void ShowMessage(const std::string& text) override;
    // The messages said so far belong before the clients' locating pass.
    void MarkClientsRead();
    // The messages said before the mark (all of them without one), then
    // those after it; both emptied.
    std::vector<std::string> TakeBeforeClients();
    std::vector<std::string> TakeAfterClients();

    // The reading is at step of steps (a table or a file), done of total
    // within it (lines, records).
    void SetStep(int step, int steps);
    void SetWithin(std::size_t done, std::size_t total);
    // How far the reading has come, in thousandths.
    int Thousandths() const;

    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_said;
    std::size_t m_mark = static_cast<std::size_t>(-1);
    std::atomic<int> m_step{0}, m_steps{1}, m_within{0}; // m_within in thousandths of the step
    std::atomic<bool> m_cancelled{false};
};

// Runs read on a thread of its own. Meanwhile the calling thread shows how
// far it has come every tenth of a second (as the locating passes do),
// dispatches the waiting window messages every 20 ms, and passes "Annuler"
// on to reading.
// Returns what read returned; an exception it threw is thrown here.
bool ReadWhilePumping(ILocatingUi& ui, CSalesReading& reading, const std::function<bool()>& read);
