#pragma once
// The application object: refuses a second copy, prepares the settings,
// fonts and cursors, creates the document, the main frame and the map view,
// and saves the engine settings at the end. It owns what lives as long as
// the process.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "mapengine/settings/MapSettings.h"
#include "platform/messages/MessageSink.h"
#include "shell/app/AppUiServices.h"

struct EditionSettings;
class CMainFrame;
class wxDocManager;
class wxSingleInstanceChecker;

// Message boxes with OK and the application's title.
class CWxMessageSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    MessageAnswer AskYesNoCancel(const std::string& text) override;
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
    ~CTibravelApp() override;

    bool OnInit() override; // the start-up sequence
    int OnExit() override;  // saves the engine settings, lets go of the lock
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

    const EditionSettings& Edition() const { return m_edition; }
    CAppUiServices& Services() { return m_services; }
    CMapSettings& EngineSettings() { return m_engineSettings; }
    CMainFrame* MainFrame() const { return m_frame; }

private:
    bool CreateMainWindow();
    void TakeScreenshotAndClose(const std::string& file);

    const EditionSettings& m_edition;
    CAppUiServices m_services;
    CMapSettings m_engineSettings;
    std::unique_ptr<wxSingleInstanceChecker> m_instance;
    wxDocManager* m_docManager = nullptr;
    CMainFrame* m_frame = nullptr;
    std::vector<std::string> m_args;
    CWxMessageSink m_wxSink;
    CMessageSink* m_sink = &m_wxSink;
    CAppSinkRelay m_relay;
};

// The running application object (wxTheApp is one in the programs).
inline CTibravelApp& TheApp()
{
    return *static_cast<CTibravelApp*>(wxTheApp);
}
