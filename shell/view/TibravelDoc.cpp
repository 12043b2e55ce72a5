#include "shell/view/TibravelDoc.h"

#include <wx/app.h>

#include "shell/framecore/DocumentTitle.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"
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
    if (IDocumentHost* host = Host())
        host->SetContactBase(base);
    for (wxView* view : GetViewsVector())
        if (auto* map = dynamic_cast<CTibravelView*>(view))
            map->SetContactBase(base, true);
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
    if (IDocumentHost* host = Host())
        host->SetDocumentTitle("");
    if (m_base)
        m_base->Free();
    m_baseLoaded = false;
    m_basePath.clear();
    HandOn(nullptr);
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
    ContactBaseFile file;
    BaseFileProblem problem;
    // The file is read into the memory of the loaded base's records.
    m_base->SetAside();
    const bool read = m_base->ReadFile(path.c_str(), file, problem, host->LocatingUi().Messages());
    if (!read) {
        // The loaded base, its pages and the title stay as they were.
        m_base->RestoreAside();
        host->ReportContactBaseProblem(path, problem);
        return;
    }
    // The frame and the views let go of the records the pass replaces; the
    // base keeps them aside until the pass ends.
    const bool hadBase = m_baseLoaded;
    host->SetDocumentTitle("");
    m_baseLoaded = false;
    HandOn(nullptr);
    if (!m_base->TakeFile(std::move(file), host->AddressLocator(), host->LocatingUi())) {
        // "Annuler": the base loaded before is back, as a failed read leaves it.
        if (hadBase) {
            m_baseLoaded = true;
            HandOn(m_base.get());
            host->SetDocumentTitle(TitleFileName(m_basePath));
        }
        return;
    }
    m_baseLoaded = true;
    m_basePath = path;
    HandOn(m_base.get());
    host->SetDocumentTitle(TitleFileName(path));
    host->NoteUnplacedBase(path);
}
