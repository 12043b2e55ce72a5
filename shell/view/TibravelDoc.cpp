#include "shell/view/TibravelDoc.h"

#include <wx/app.h>

#include "shell/framecore/DocumentTitle.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/ContactBase.h"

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
    OnCloseContactBase();
    LoadContactBase(path);
}

void CTibravelDoc::OnCloseContactBase()
{
    if (IDocumentHost* host = Host())
        host->SetDocumentTitle("");
    if (m_base)
        m_base->Free();
    m_baseLoaded = false;
    HandOn(nullptr);
}

bool CTibravelDoc::OpenContactBase(const std::string& path)
{
    OnCloseContactBase();
    if (path.empty() || !m_base)
        return false;
    LoadContactBase(path);
    return true;
}

void CTibravelDoc::LoadContactBase(const std::string& path)
{
    IDocumentHost* host = Host();
    if (!host)
        return;
    m_baseLoaded = m_base->Load(path.c_str(), host->AddressLocator(), host->LocatingUi());
    HandOn(m_baseLoaded ? m_base.get() : nullptr);
    host->SetDocumentTitle(TitleFileName(path));
}
