#pragma once
// Long work of a command (a file read, a base packed or freed, a cache
// written) that would leave the window deaf for seconds: it runs on a thread
// of its own while the calling, window thread keeps dispatching the window's
// messages, so that the desktop sees the program answer and the progress
// dialog's buttons are heard. The work must not touch the window nor what
// the window reads meanwhile.
#include <functional>
#include <string>
#include <vector>

#include "platform/messages/MessageSink.h"
#include "sources/geocache/LocatingUi.h"
#include "platform/work/WorkProgress.h"

// Runs work on another thread and, until it is done, dispatches what is
// waiting through ui at once and then every few milliseconds. An exception
// the work throws comes out here.
void RunWhilePumping(ILocatingUi& ui, const std::function<void()>& work);
// The same, calling between() on the calling thread after each dispatch: it
// shows how far the work has come, passes "Annuler" on to it.
void RunWhilePumping(ILocatingUi& ui, const std::function<void()>& work, const std::function<void()>& between);

// A command's work that the user may stop (a Repérage, the map's picture
// printed or copied): run as RunWhilePumping within a wait, the work's
// window shown once it has run for CLocatingProgress::kShowInterval, then
// its bar every as often; its "Annuler" stops progress, which the work reads
// between its steps. False when "Annuler" was pressed: what the work made
// is not to be used.
bool RunStoppableWork(ILocatingUi& ui, const std::string& caption,
                      const std::function<void(CWorkProgress& progress)>& work);
// How a page or a view has its stoppable work run: by RunStoppableWork over
// the main window's seam, or at once where there is none (tests, batch).
using StoppableWorkRunner =
    std::function<bool(const std::string& caption, const std::function<void(CWorkProgress& progress)>& work)>;

// Messages said by work that runs away from the window thread, kept in
// their order and shown by the window thread once the work is done.
class CMessagesHeld : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override { m_texts.push_back(text); }
    // Each message kept, to sink (none when null), then forgotten.
    void ShowTo(CMessageSink* sink);

private:
    std::vector<std::string> m_texts;
};
