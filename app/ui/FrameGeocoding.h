#pragma once
// The main window's side of geocoding: what is interactive in an address
// search (town choice, messages, target marker, key presses) and the window
// state of a locating pass (progress dialog, busy flag, main window
// disabled for the pass's length).
#include <functional>
#include <memory>

#include "sources/geocache/LocatingUi.h"
#include "sources/geocoder/GeocodeUi.h"

class CAppServices;
class CGeocodeProgressDialog;
class CWorkProgressDialog;
class CGeocoder;
class CMainFrame;
class CMessageSink;
class wxEventLoopGuarantor;
class wxWindowDisabler;

class CFrameGeocodeUi : public IGeocodeUi {
public:
    // Answers the town choice in place of the dialog (tests): the chosen
    // index or -1.
    using TownChooser = std::function<int(CMapCountry* country, const std::vector<int32_t>& candidates)>;

    CFrameGeocodeUi(CMainFrame& frame, CGeocoder& geocoder) : m_frame(frame), m_geocoder(geocoder) {}

    int ChooseTown(CMapCountry* country, const std::vector<int32_t>& candidates) override;
    void ShowMessage(const std::string& text) override;
    void SetTargetMarker(float x, float y, int kind) override;
    void CenterOn(float x, float y) override;
    // The street search page of the side panel receives the address searched.
    void FillAddressPage(const std::string& country, const std::string& town, const std::string& postCode,
                         int houseNumber, const std::string& street) override;
    void PumpKeys(int ms) override;

    void SetTownChooser(TownChooser chooser) { m_chooser = std::move(chooser); }

private:
    CMainFrame& m_frame;
    CGeocoder& m_geocoder;
    TownChooser m_chooser;
};

class CFrameLocatingUi : public ILocatingUi {
public:
    CFrameLocatingUi(CMainFrame& frame, CAppServices& services, CMessageSink& messages, IGeocodeUi& geocodeUi);
    ~CFrameLocatingUi() override;

    void BeginPass(LocatingMode mode) override;
    void EndPass() override;
    void BeginWait() override;
    void EndWait() override;
    void SetProgress(int index, int total) override;
    void SetCounts(const int (&counts)[kPrecisionLevelCount]) override;
    void SetReadingProgress(int done, int total) override;
    void BeginWork(const std::string& caption) override;
    void EndWork() override;
    void SetWorkProgress(int thousandths) override;
    bool IsWorkCancelled() const override;
    // While a work's window is still to come, only the window system's own
    // events: the user's keys and clicks wait for the window.
    void PumpMessages(int milliseconds) override;
    bool IsCancelled() const override;
    bool IsFullMode() const override;
    CMessageSink* Messages() override { return &m_messages; }
    IGeocodeUi* GeocodeUi() override { return &m_geocodeUi; }

    // The dialog of the pass under way, null between passes.
    CGeocodeProgressDialog* Dialog() const { return m_dialog; }
    // Called with the dialog each time the pass shows its progress (tests
    // read it and press its buttons).
    void SetProgressWatcher(std::function<void(CGeocodeProgressDialog&)> watcher) { m_watcher = std::move(watcher); }
    // The window of the command's work under way, null when none is shown.
    CWorkProgressDialog* WorkDialog() const { return m_workShown ? m_work : nullptr; }
    // Called with the work's window each time it shows its progress.
    void SetWorkWatcher(std::function<void(CWorkProgressDialog&)> watcher) { m_workWatcher = std::move(watcher); }

private:
    CMainFrame& m_frame;
    CAppServices& m_services;
    CMessageSink& m_messages;
    IGeocodeUi& m_geocodeUi;
    CGeocodeProgressDialog* m_dialog = nullptr;
    // The event loop that serves a pass run before the program's own loop
    // (a base named on the command line).
    std::unique_ptr<wxEventLoopGuarantor> m_loop;
    std::unique_ptr<wxEventLoopGuarantor> m_waitLoop;
    std::unique_ptr<wxWindowDisabler> m_otherWindows; // the program's other windows, during a wait
    bool m_busyBeforeWait = false;
    int m_waits = 0;
    std::function<void(CGeocodeProgressDialog&)> m_watcher;
    CWorkProgressDialog* m_work = nullptr;
    bool m_workShown = false;
    std::function<void(CWorkProgressDialog&)> m_workWatcher;
};
