#include "app/ui/TibravelApp.h"

#include <cstdio>
#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/FileSettingsStore.h"
#include "shell/controls/CheckBoxCache.h"
#include "shell/controls/FolderBrowser.h"
#include "shell/controls/SplashWindow.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "messaging/core/MessagingEnvironment.h"
#include "platform/memory/HeapOnLargePages.h"
#include "sources/mail/MailGateway.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/ProgramPictures.h"
#include "sources/addressbook/AddressBook.h"
#include "app/framecore/MachineSettings.h"
#include "app/framecore/SettingsAtExit.h"
#include "app/framecore/StartupArgs.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"

namespace {

std::string NoHelpViewerMessage(const std::string& shownPath)
{
    return "L'aide n'a pas pu \xEAtre affich\xE9" "e : aucun navigateur ni aucun programme du bureau n'ouvre les "
           "pages HTML (xdg-open a \xE9" "chou\xE9).\n\nInstallez un navigateur (par exemple Firefox), ou ouvrez "
           "vous-m\xEAme le fichier :\n" + shownPath;
}

} // namespace

void CWxMessageSink::ShowMessage(const std::string& text)
{
    wxMessageBox(FromCp1252(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK,
                 wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

bool CWxMessageSink::AskYesNo(const std::string& text)
{
    return wxMessageBox(FromCp1252(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO | wxICON_QUESTION, wxTheApp ? wxTheApp->GetTopWindow() : nullptr) == wxYES;
}

MessageAnswer CWxMessageSink::AskYesNoCancel(const std::string& text)
{
    const int answer = wxMessageBox(FromCp1252(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                    wxYES_NO | wxCANCEL | wxICON_QUESTION, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return answer == wxYES ? MessageAnswer::Yes : answer == wxNO ? MessageAnswer::No : MessageAnswer::Cancel;
}

void CStderrMessageSink::ShowMessage(const std::string& text)
{
    std::fprintf(stderr, "%s\n", FromCp1252(text).utf8_str().data());
}

void CAppSinkRelay::ShowMessage(const std::string& text)
{
    TheApp().MessageSink().ShowMessage(text);
}

bool CAppSinkRelay::AskYesNo(const std::string& text)
{
    return TheApp().MessageSink().AskYesNo(text);
}

MessageAnswer CAppSinkRelay::AskYesNoCancel(const std::string& text)
{
    return TheApp().MessageSink().AskYesNoCancel(text);
}

CTibravelApp::CTibravelApp() : CTibravelApp(CurrentEdition())
{
    // The program's own start, before GTK and the map: a new process's first
    // frame is otherwise mostly page faults on fresh heap. Its workers take
    // their memory from the same heap, so that a close gives it back.
    tvplatform::ShareOneHeap();
    tvplatform::GrowHeapOnLargePages();
}

CTibravelApp::CTibravelApp(const EditionSettings& edition) : m_edition(edition)
{
    m_geocoder.SetAbortFlag(&m_abort);
}

CTibravelApp::~CTibravelApp()
{
    CloseAddressBook();
}

bool CTibravelApp::AcquireSingleInstance()
{
    // The lock lies in the settings folder: one copy per set of settings.
    const std::filesystem::path folder = tvsettings::FileSettingsStore::FolderForProduct(m_edition.productKey);
    switch (m_instance.Acquire(folder, m_edition.InstanceLockName())) {
    case tvsettings::InstanceLock::Result::kHeldElsewhere: {
        char text[256];
        std::snprintf(text, sizeof text, "Le programme %s est d\xE9j\xE0 lanc\xE9 dans une autre fen\xEAtre.",
                      m_edition.productName);
        ShowMessage(text);
        return false;
    }
    case tvsettings::InstanceLock::Result::kFolderNotWritable:
        // Said once the messages have their place; the settings stay in memory.
        m_settingsNotWritable = tvsettings::SettingsFolderNotWritableText(folder);
        break;
    case tvsettings::InstanceLock::Result::kAcquired: break;
    }
    return true;
}

bool CTibravelApp::OnInit()
{
    for (int i = 1; i < argc; ++i)
        m_args.push_back(ToCp1252(argv[i]));
    SetAppName(m_edition.productKey);
    SetAppDisplayName(FromCp1252(m_edition.productName));
    UseDesktopLocale();
    UseFrenchTranslations();

    if (!AcquireSingleInstance())
        return false;
    CRegistrySettings::OpenDefaultStore(m_edition.productKey);
    if (!m_settingsNotWritable.empty())
        if (auto* files = dynamic_cast<tvsettings::FileSettingsStore*>(CRegistrySettings::DefaultStore().get()))
            files->KeepInMemoryOnly();
    CSplashWindow::Enable(SplashAllowed(m_args));

    m_services.CreateFontAndCursors();
    // The lists' check boxes drawn from kept pictures (CheckBoxCache.h).
    CCheckBoxCache::Install();
    m_services.SetProgramFolderFromExecutable(CurrentExecutablePath());

    // A run that only takes a screenshot shows no dialog: what the program
    // would say goes to the error output.
    const std::string shot = ScreenshotRequest(m_args);
    if (!shot.empty()) {
        CSplashWindow::Enable(false);
        if (m_sink == &m_wxSink)
            m_sink = &m_stderrSink;
    }

    if (!m_settingsNotWritable.empty())
        m_sink->ShowMessage(m_settingsNotWritable);
    if (const std::string unreadable = UnreadableSettingsText(*CRegistrySettings::DefaultStore());
        !unreadable.empty())
        m_sink->ShowMessage(unreadable);

    CRegistrySettings machine;
    const std::string mapFolder = PrepareMachineSettings(machine, m_edition, m_services.programFolder);
    m_engineSettings.Load(kMakerKey, m_edition.productKey, m_edition.versionText);
    if (m_engineSettings.GetCountryCount() == 0)
        AskForMapFolder(mapFolder);
    m_services.ReadRenderSettings(m_edition.productKey);
    m_services.ReadDebugGL(m_edition.productKey);
    m_services.ReadCompanyName(m_edition.productKey);
    MessagingEnvironment messaging;
    messaging.messages = &m_relay;
    messaging.productKey = m_edition.productKey;
    messaging.companyName = m_services.companyName;
    messaging.registrationScript = m_edition.registrationScript;
    messaging.directoryEdition = m_edition.isDirectoryEdition;
    MessagingEnvironment::Set(messaging);
    // Faxes and letters go out through the mail gateway's SMTP settings.
    MailEnvironment mail;
    mail.messages = &m_relay;
    mail.settingsKey = messaging.UserKey();
    CMailGateway::SetEnvironment(mail);

    if (!CreateMainWindow())
        return false;

    if (m_beforeAddressBook)
        m_beforeAddressBook();
    LoadAddressBook();
    if (m_edition.isDirectoryEdition && shot.empty())
        RunWelcomeStep();
    // The contact base named after "<base>", or given as a plain path, is
    // opened now. The path is taken from the arguments' own bytes (the file
    // system's encoding), not from their Windows-1252 form, so that any
    // name opens.
    std::vector<std::string> rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs.emplace_back(argv[i].fn_str());
    // Without one, a demonstration base opened by the welcome stays open.
    const std::optional<std::string> basePath = StartupBasePath(rawArgs);
    wxDocument* doc = m_docManager->GetCurrentDocument();
    if (doc && basePath)
        static_cast<CTibravelDoc*>(doc)->OpenContactBase(*basePath);
    if (CTibravelView* view = m_frame->ActiveView())
        view->SetFormat(view->GetFormatId());

    if (!shot.empty())
        TakeScreenshotAndClose(shot);
    return true;
}

void CTibravelApp::AskForMapFolder(const std::string& looked)
{
    // The folder comes from the settings or the file system: its bytes are
    // the file system's encoding, not the program's Windows-1252 text.
    const auto shown = [](const std::string& path) { return ToCp1252(wxString(path.c_str(), *wxConvFileName)); };
    std::string folder = looked;
    std::error_code ec;
    while (m_sink->AskYesNo(NoMapQuestion(shown(folder), std::filesystem::is_directory(folder, ec)))) {
        // The browser starts at the nearest folder that exists.
        std::filesystem::path start = std::filesystem::path(folder);
        while (!start.empty() && start != start.root_path() && !std::filesystem::is_directory(start, ec))
            start = start.parent_path();
        CFolderBrowser browser("Dossier de la carte", "Choisissez le dossier qui contient Pays et Format :",
                               start.string(), nullptr);
        // No main window yet: the dialog goes to the middle of the screen,
        // its path field ready for a typed or pasted folder. GTK drops a
        // position given to a window that has never been shown (it would
        // open in the screen's corner): the window is realised first.
        wxDialog* window = browser.CreateBrowseWindow();
        window->Show();
        window->Hide();
        window->CentreOnScreen();
        browser.PathEdit()->SetFocus();
        if (browser.Browse() != 1)
            return;
        folder = browser.GetFolder();
        if (!FolderHoldsMap(folder)) {
            m_sink->ShowMessage(NotAMapFolderMessage(shown(folder)));
            continue;
        }
        CRegistrySettings machine;
        SetMapFolder(machine, m_edition, folder);
        m_engineSettings.Load(kMakerKey, m_edition.productKey, m_edition.versionText);
        return;
    }
}

CGeocoder& CTibravelApp::Geocoder()
{
    if (m_frame)
        if (CTibravelView* view = m_frame->ActiveView())
            view->EnsureAddressDatabase();
    return m_geocoder;
}

bool CTibravelApp::CreateMainWindow()
{
    m_docManager = new wxDocManager;
    const wxString name = FromCp1252(m_edition.productName);
    new wxDocTemplate(m_docManager, name, "*.tzd", "", "tzd", name + ".Document", name + " View",
                      CLASSINFO(CTibravelDoc), CLASSINFO(CTibravelView));
    m_docManager->SetMaxDocsOpen(1);

    pictures::RegisterProgramPictures(m_edition);
    m_frame = new CMainFrame(m_docManager, m_edition, m_services, m_engineSettings);
    m_frame->SetIcons(ProgramIcons(m_edition));
    SetTopWindow(m_frame);
    if (!m_docManager->CreateNewDocument()) {
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    m_frame->InstallMenu();
    m_frame->ShowAtStart();
    m_frame->SetTitle(wxString::Format("%s - Vide", name));
    m_frame->Update();
    return true;
}

int CTibravelApp::FilterEvent(wxEvent& event)
{
    // Esc while the application is busy stops the address and street searches.
    if (event.GetEventType() == wxEVT_KEY_DOWN && m_services.busy &&
        static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE)
        m_abort = true;
    // A press while the splash shows only closes it.
    return CSplashWindow::FilterMessage(event) ? Event_Processed : Event_Skip;
}

void CTibravelApp::SaveBeforeExit()
{
    m_engineSettings.Save(kMakerKey, m_edition.productKey);
    if (m_addressBook)
        m_addressBook->SaveChanges();
}

void CTibravelApp::BeginExitSettings()
{
    if (m_exitSettings)
        return;
    m_exitSettings = true;
    BeginSettingsExit(*CRegistrySettings::DefaultStore());
}

void CTibravelApp::EndExitSettings()
{
    if (!m_exitSettings)
        return;
    m_exitSettings = false;
    EndSettingsExit(*CRegistrySettings::DefaultStore(), *m_sink);
}

int CTibravelApp::OnExit()
{
    m_engineSettings.Save(kMakerKey, m_edition.productKey);
    EndExitSettings();
    m_instance.Release();
    // The main window is gone by now.
    ReleaseAddressBookWindows();
    m_frame = nullptr;
    delete m_docManager;
    m_docManager = nullptr;
    return wxApp::OnExit();
}

void CTibravelApp::OpenHelp()
{
    // The program folder comes from the file system: its bytes are the file
    // system's encoding, not the program's Windows-1252 text.
    const std::string path = m_services.programFolder + "/" + m_edition.HelpFileName();
    const wxString wxPath(path.c_str(), *wxConvFileName);
    const std::string shown = ToCp1252(wxPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ShowMessage("Le fichier d'aide " + shown + " est introuvable.");
        return;
    }
    // An argument vector: the path never goes through a shell.
    const wchar_t* argvHelp[] = {L"xdg-open", wxPath.wc_str(), nullptr};
    wxExecuteEnv env;
    env.cwd = wxString(m_services.programFolder.c_str(), *wxConvFileName);
    // xdg-open says nothing when no program of the desktop shows HTML pages:
    // it only ends with a status other than 0 (3 when it found no way).
    auto* opener = new CHelpOpener(shown);
    if (wxExecute(argvHelp, wxEXEC_ASYNC, opener, &env) <= 0) {
        delete opener;
        ShowMessage("Le fichier d'aide " + shown + " n'a pas pu \xEAtre ouvert.");
    }
}

void CHelpOpener::OnTerminate(int, int status)
{
    if (status != 0 && wxTheApp)
        wxTheApp->CallAfter([text = NoHelpViewerMessage(m_shownPath)] { TheApp().ShowMessage(text); });
    delete this;
}

// For the tests: once the window has settled, the screen area of the main
// window is written as a PNG file and the window closes as the user would.
void CTibravelApp::TakeScreenshotAndClose(const std::string& file)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [this, timer, file](wxTimerEvent&) {
        if (m_frame) {
            m_frame->Raise();
            m_frame->Update();
            const wxRect rect = m_frame->GetScreenRect();
            wxBitmap bitmap(rect.width, rect.height);
            wxScreenDC screen;
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
            memory.SelectObject(wxNullBitmap);
            wxImage::AddHandler(new wxPNGHandler);
            bitmap.SaveFile(file, wxBITMAP_TYPE_PNG);
            m_frame->Close();
        }
        CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(1500);
}
