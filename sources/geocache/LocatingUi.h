#pragma once
// What a locating pass (contact base, sales folder's clients, address book)
// asks of the window layer, through one seam: the progress dialog with its
// seven counters, its "Annuler" and "Abréger" flags, the message pump, the
// user's messages, the town choice, and the busy flag with the main window
// disabled for the length of the pass. The defaults do nothing: a batch run or a test passes
// NullLocatingUi().
#include <string>

#include "platform/messages/MessageSink.h"

class IGeocodeUi;

// Precision levels 0 (not located) to 6 (house number).
constexpr int kPrecisionLevelCount = 7;

enum class LocatingMode { Clients, AddressBook, ContactBase };

class ILocatingUi {
public:
    virtual ~ILocatingUi() = default;

    // Shows the progress dialog in mode with every counter at 0, sets the
    // application busy and disables the main window. Paired with EndPass by
    // CLocatingPassLock.
    virtual void BeginPass(LocatingMode mode) { (void)mode; }
    // Destroys the dialog, clears the busy flag, enables, shows and activates
    // the main window.
    virtual void EndPass() {}

    // The work of a command before or after its pass (a file read, the
    // records it replaces freed): the application busy and the main window
    // disabled, no dialog. Waits nest; a pass run within one leaves the main
    // window disabled and the application busy until the outermost wait
    // ends. Paired with EndWait by CLocatingWaitLock.
    virtual void BeginWait() {}
    virtual void EndWait() {}

    // A command's own work run off the window's thread within a wait (a
    // Repérage, the map's picture printed or copied): its window, with the
    // caption, a bar and "Annuler" (Esc), from BeginWork to EndWork. The
    // window shows at the first SetWorkProgress; until then the user's input
    // waits for it, so that an Esc pressed from the command's first moment
    // reaches it. Paired by CWorkWindowLock.
    virtual void BeginWork(const std::string& caption) { (void)caption; }
    virtual void EndWork() {}
    // How far the work has come, in thousandths.
    virtual void SetWorkProgress(int thousandths) { (void)thousandths; }
    // "Annuler" (or Esc) pressed in the work's window.
    virtual bool IsWorkCancelled() const { return false; }

    // Entry index of total (0-based) and the entries counted per level. The
    // passes show them through CLocatingProgress: at most every 100 ms.
    virtual void SetProgress(int index, int total)
    {
        (void)index;
        (void)total;
    }
    virtual void SetCounts(const int (&counts)[kPrecisionLevelCount]) { (void)counts; }
    // How far the reading of the source's files has come (done of total),
    // shown before its entries are located.
    virtual void SetReadingProgress(int done, int total)
    {
        (void)done;
        (void)total;
    }

    // Dispatches pending window messages for up to milliseconds; with 0,
    // those waiting and no more.
    virtual void PumpMessages(int milliseconds) { (void)milliseconds; }

    // "Annuler" confirmed: the pass stops before its next entry.
    virtual bool IsCancelled() const { return false; }
    // False once "Abréger" is confirmed: the remaining entries are located
    // at town precision only, without the cache.
    virtual bool IsFullMode() const { return true; }

    // Where the readers report to the user (the CSV import's messages); null
    // says nothing.
    virtual CMessageSink* Messages() { return nullptr; }

    // The geocoder's interactive side (the town choice dialog) for a pass
    // run by the user; null in batch, where no question is asked.
    virtual IGeocodeUi* GeocodeUi() { return nullptr; }
};

// A seam that does nothing: batch runs and tests.
ILocatingUi& NullLocatingUi();

// The pass's window state for one scope: BeginPass now, EndPass when the
// scope ends, however it ends.
class CLocatingPassLock {
public:
    CLocatingPassLock(ILocatingUi& ui, LocatingMode mode) : m_ui(ui) { m_ui.BeginPass(mode); }
    ~CLocatingPassLock() { m_ui.EndPass(); }
    CLocatingPassLock(const CLocatingPassLock&) = delete;
    CLocatingPassLock& operator=(const CLocatingPassLock&) = delete;

private:
    ILocatingUi& m_ui;
};

// A command's work window for one scope: BeginWork now, EndWork when the
// scope ends.
class CWorkWindowLock {
public:
    CWorkWindowLock(ILocatingUi& ui, const std::string& caption) : m_ui(ui) { m_ui.BeginWork(caption); }
    ~CWorkWindowLock() { m_ui.EndWork(); }
    CWorkWindowLock(const CWorkWindowLock&) = delete;
    CWorkWindowLock& operator=(const CWorkWindowLock&) = delete;

private:
    ILocatingUi& m_ui;
};

// The command's busy state for one scope, around the work it does before or
// after its pass: BeginWait now, EndWait when the scope ends.
class CLocatingWaitLock {
public:
    explicit CLocatingWaitLock(ILocatingUi& ui) : m_ui(ui) { m_ui.BeginWait(); }
    ~CLocatingWaitLock() { m_ui.EndWait(); }
    CLocatingWaitLock(const CLocatingWaitLock&) = delete;
    CLocatingWaitLock& operator=(const CLocatingWaitLock&) = delete;

private:
    ILocatingUi& m_ui;
};
