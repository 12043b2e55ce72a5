#include "shell/view/TibravelDoc.h"

#include <wx/app.h>

#include <chrono>
#include <optional>

#include "shell/framecore/DocumentTitle.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/geocache/LocatingProgress.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/salesfolder/SalesFolder.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTibravelDoc, wxDocument);

CTibravelDoc::CTibravelDoc() = default;

// The base writes its cache when it changed.
CTibravelDoc::~CTibravelDoc() = default;

IDocumentHost* CTibravelDoc::Host() const
{
    return wxTheApp ? dynamic_cast<IDocumentHost*>(wxTheApp->GetTopWindow()) : nullptr;
}

bool CTibravelDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    if (!m_base) {
        IDocumentHost* host = Host();
        if (!host)
            return false;
        m_base = std::make_unique<CContactBase>(host->CacheFolder(), host->IsDirectoryEdition());
    }
    return true;
}

void CTibravelDoc::HandOn(CContactBase* base)
{
    IDocumentHost* host = Host();
    if (host)
        host->SetContactBase(base);
    // The side panel and the map each take a while over a large base: the
    // window answers between them, and while the map sorts the companies.
    if (host && base)
        host->LocatingUi().PumpMessages(0);
    for (wxView* view : GetViewsVector())
        if (auto* map = dynamic_cast<CTibravelView*>(view)) {
            if (host && base)
                map->HandContactBase(base, host->LocatingUi());
            else
                map->SetContactBase(base, true);
        }
}

void CTibravelDoc::OnLoadContactBase()
{
    IDocumentHost* host = Host();
    std::string path;
    if (!host || !m_base || !host->ChooseContactBaseFile(path))
        return;
    LoadContactBase(path);
}

void CTibravelDoc::OnCloseContactBase()
{
    IDocumentHost* host = Host();
    if (host)
        host->SetDocumentTitle("");
    m_baseLoaded = false;
    m_basePath.clear();
    // The frame and the views let go of the records before they are freed.
    HandOn(nullptr);
    if (!m_base)
        return;
    if (!host) {
        m_base->Free();
        return;
    }
    // A large base's memory goes back to the system, the window answering:
    // its own pages, as they are freed, not the whole heap's free room (the
    // paints take theirs again at once).
    ILocatingUi& ui = host->LocatingUi();
    CLocatingWaitLock wait(ui);
    RunWhilePumping(ui, [this] { m_base->Free(); });
}

bool CTibravelDoc::OpenContactBase(const std::string& path)
{
    if (path.empty() || !m_base) {
        OnCloseContactBase();
        return false;
    }
    LoadContactBase(path);
    return true;
}

void CTibravelDoc::LoadContactBase(const std::string& path)
{
    IDocumentHost* host = Host();
    if (!host)
        return;
    ILocatingUi& ui = host->LocatingUi();
    // A file refused at once leaves everything as it was (the pages' state
    // with it).
    BaseFileProblem problem;
    if (!m_base->CheckFile(path.c_str(), problem)) {
        host->ReportContactBaseProblem(path, problem);
        return;
    }
    // One wait for the whole load: no command is taken, the window answers.
    // The locating window, with its "Annuler", from the first moment: the
    // pages letting go of a large base and the read of a million companies
    // take most of a second, and an Esc pressed meanwhile is its (the pass
    // takes it over). The map is drawn once, with what the load ends with.
    const bool hadBase = m_baseLoaded;
    std::optional<CMapRendersHeld> held(std::in_place, MapViews());
    std::optional<CLocatingWaitLock> wait(std::in_place, ui);
    ContactPassWindow window(std::in_place, ui, LocatingMode::ContactBase);
    ui.SetReadingProgress(0, 1000);
    // The frame and the views let go of the records first: they are packed
    // aside (the file is read into their memory) while the window keeps
    // answering, and nothing may read them meanwhile.
    host->SetDocumentTitle("");
    m_baseLoaded = false;
    HandOn(nullptr);
    ContactBaseFile file;
    CMessagesHeld notes;
    bool read = false;
    CBaseFileReading reading;
    // An Esc pressed before the read: heard now, nothing is read.
    ui.PumpMessages(0);
    if (ui.IsCancelled())
        reading.Stop();
    auto shown = std::chrono::steady_clock::now();
    RunWhilePumping(
        ui,
        [&] {
            if (reading.IsStopped())
                return;
            m_base->SetAside();
            read = m_base->ReadFile(path.c_str(), file, problem, &notes, &reading);
            if (!read)
                m_base->RestoreAside();
        },
        [&] {
            if (ui.IsCancelled())
                reading.Stop();
            if (std::chrono::steady_clock::now() - shown >= CLocatingProgress::kShowInterval) {
                ui.SetReadingProgress(reading.Thousandths(), 1000);
                shown = std::chrono::steady_clock::now();
            }
        });
    if (!read && reading.IsStopped()) {
        // "Annuler" during the read: nothing was taken, nothing is said. (Once
        // the file is read, the pass hears it.)
        window.reset();
        GiveBaseBack(hadBase);
        return;
    }
    notes.ShowTo(ui.Messages());
    if (!read) {
        // The loaded base, its pages and the title as they were.
        window.reset();
        GiveBaseBack(hadBase);
        wait.reset();
        held.reset();
        host->ReportContactBaseProblem(path, problem);
        return;
    }
    if (!m_base->TakeFile(std::move(file), host->AddressLocator(), ui, &window)) {
        // "Annuler": the base loaded before is back, as a failed read leaves it.
        GiveBaseBack(hadBase);
        return;
    }
    m_baseLoaded = true;
    m_basePath = path;
    HandOn(m_base.get());
    wait.reset();
    host->SetDocumentTitle(TitleFileName(path));
    host->NoteUnplacedBase(path);
}

void CTibravelDoc::GiveBaseBack(bool hadBase)
{
    if (!hadBase)
        return;
    m_baseLoaded = true;
    IDocumentHost* host = Host();
    if (!host) {
        HandOn(m_base.get());
        return;
    }
    {
        CLocatingWaitLock wait(host->LocatingUi());
        HandOn(m_base.get());
    }
    host->SetDocumentTitle(TitleFileName(m_basePath));
}
