#pragma once
// The application object: refuses a second copy, prepares the settings,
// fonts and cursors, creates the document, the main frame and the map view,
// and saves the engine settings at the end. It owns what lives as long as
// the process.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/process.h>

#include "mapengine/settings/MapSettings.h"
#include "platform/messages/MessageSink.h"
#include "platform/settings/InstanceLock.h"
#include "shell/app/AppUiServices.h"
#include "sources/geocoder/Geocoder.h"

struct EditionSettings;
class CAddressBook;
class CMainFrame;
class CWelcomeDialog;
class wxDocManager;

// Message boxes with OK and the application's title.
class CWxMessageSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    MessageAnswer AskYesNoCancel(const std::string& text) override;
};

// Where a run without a user (a screenshot run) says what it would show:
// the error output; every question is answered No.
class CStderrMessageSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
};

// The desktop's opener of the help page: when it ends in failure (no
// browser, no program for HTML pages) the user is told.
class CHelpOpener : public wxProcess {
public:
    explicit CHelpOpener(std::string shownPath) : m_shownPath(std::move(shownPath)) {}
    void OnTerminate(int pid, int status) override;

private:
    std::string m_shownPath;
};

// Passes the messages of the core services to the application's current sink.
class CAppSinkRelay : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    MessageAnswer AskYesNoCancel(const std::string& text) override;
};

class CTibravelApp : public wxApp {
public:
    CTibravelApp();
    // Tests run either edition in their own process.
    explicit CTibravelApp(const EditionSettings& edition);
    ~CTibravelApp() override;

    bool OnInit() override; // the start-up sequence
    int OnExit() override;  // saves the engine settings, lets go of the lock
    // From the moment the main window starts closing, the settings written
    // by the end of the program are held and saved once, at OnExit (or when
    // the close is refused: EndExitSettings).
    void BeginExitSettings();
    void EndExitSettings();
    // Writes the engine settings and the address book's flags and cache once
    // the main window is closing (its document closed); the later steps of
    // the shutdown then find nothing left to write.
    void SaveBeforeExit();
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }
    // The splash window sees every event first.
    int FilterEvent(wxEvent& event) override;

    // Takes the single-instance lock "#" + product key + "#"; when another
    // copy holds it, says so through the message sink and returns false.
    bool AcquireSingleInstance();

    // Opens the HTML help of the program folder with the desktop's viewer.
    void OpenHelp();
    void ShowMessage(const std::string& text) { m_sink->ShowMessage(text); }
    // Tests replace the message boxes; null gives them back.
    void SetMessageSink(CMessageSink* sink) { m_sink = sink ? sink : &m_wxSink; }
    CMessageSink& MessageSink() { return *m_sink; }
    // Passes on to whichever sink is current when a message comes.
    CMessageSink& MessageRelay() { return m_relay; }

    const EditionSettings& Edition() const { return m_edition; }
    CAppUiServices& Services() { return m_services; }
    CMapSettings& EngineSettings() { return m_engineSettings; }
    CMainFrame* MainFrame() const { return m_frame; }
    // The address database and geocoder, wired by the map view to its
    // engine's countries and layers (now, if the view had not done it yet).
    CGeocoder& Geocoder();
    // The same object for a holder that only uses it on later user input:
    // taking it leaves the wiring to the view's first idle pass.
    CGeocoder& GeocoderForLater() { return m_geocoder; }
    // Set by Esc while the application is busy; the address and street
    // searches stop on it.
    std::atomic<bool>& AbortFlag() { return m_abort; }

    // The address book (AppAddressBook.cpp), null until loaded at start-up.
    CAddressBook* AddressBook() const { return m_addressBook.get(); }
    // Reads and locates the contacts (the first load reads the flag file)
    // and shows them on the map.
    void LoadAddressBook();
    // Takes the contacts off the map and lets the book go: its flags are
    // stored when changed and its geocoding cache written.
    void CloseAddressBook();
    // Runs once the main window is up, before the address book loads (tests
    // watch its locating pass).
    void SetBeforeAddressBook(std::function<void()> hook) { m_beforeAddressBook = std::move(hook); }

    // Shows the directory edition's welcome dialog and gives its result;
    // tests answer it themselves. Null: modal, as the user sees it.
    void SetWelcomeRunner(std::function<int(CWelcomeDialog&)> runner) { m_welcomeRunner = std::move(runner); }
    // The directory edition's welcome at start-up (AppWelcome.cpp): the
    // dialog while IniFlag asks for it, the demonstration base opened on OK.
    void RunWelcomeStep();

private:
    bool CreateMainWindow();
    // No map in the folder the settings name (looked): says so, and lets the
    // user choose the map folder, which becomes DossierCarto.
    void AskForMapFolder(const std::string& looked);
    void TakeScreenshotAndClose(const std::string& file);
    void OnActivateApp(wxActivateEvent& e);
    // The main window is going: the book no longer reaches its dialogs.
    void ReleaseAddressBookWindows();

    const EditionSettings& m_edition;
    CAppUiServices m_services;
    CMapSettings m_engineSettings;
    std::atomic<bool> m_abort{false};
    CGeocoder m_geocoder;
    // After the geocoder: destroyed before it, as the shutdown order wants.
    std::unique_ptr<CAddressBook> m_addressBook;
    std::function<void()> m_beforeAddressBook;
    std::function<int(CWelcomeDialog&)> m_welcomeRunner;
    tvsettings::InstanceLock m_instance;
    std::string m_settingsNotWritable; // said at start when not empty
    wxDocManager* m_docManager = nullptr;
    CMainFrame* m_frame = nullptr;
    std::vector<std::string> m_args;
    CWxMessageSink m_wxSink;
    CStderrMessageSink m_stderrSink;
    CMessageSink* m_sink = &m_wxSink;
    CAppSinkRelay m_relay;
    bool m_exitSettings = false; // between BeginExitSettings and EndExitSettings
};

// The running application object (wxTheApp is one in the programs).
inline CTibravelApp& TheApp()
{
    return *static_cast<CTibravelApp*>(wxTheApp);
}
