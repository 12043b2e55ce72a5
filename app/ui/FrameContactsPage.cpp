// The contacts and Repérage pages in the frame: the contact base and the address book
// handed to it when they come or go, the view and its context-menu hook.
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "shell/view/TibravelView.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/addressbook/AddressBook.h"

void CMainFrame::SetContactBase(CContactBase* base)
{
    // Stored on the frame whether or not the side panel and its pages exist; each page that does
    // exist gets the same pointer, null included.
    m_contactBase = base;
    if (CContactsPanel* page = m_sidePanel ? m_sidePanel->Contacts() : nullptr)
        page->SetContactBase(base);
    if (CReperagePanel* reperage = m_sidePanel ? m_sidePanel->Reperage() : nullptr)
        reperage->SetContactBase(base);
}

void CMainFrame::AddressBookChanged(CAddressBook* book, bool redraw)
{
    CContactsPanel* page = m_sidePanel ? m_sidePanel->Contacts() : nullptr;
    // The address book goes only to the contacts page and the active view; the Repérage page is
    // not given it.
    if (page)
        page->SetAddressBook(book);
    if (m_activeView)
        m_activeView->SetOutlookContacts(book, redraw);
}

void CMainFrame::ReleaseContactsResult()
{
    const ReperageResultSet* shown = m_activeView ? m_activeView->ShownReperageResult() : nullptr;
    // Only a Repérage result built from contacts is cleared; results from other sources stay
    // shown.
    if (shown && shown->source == kReperageContacts)
        m_activeView->ShowReperageResult(nullptr, false, 0);
}

void CMainFrame::WireContactsPage(CTibravelView* view)
{
    CContactsPanel* page = m_sidePanel ? m_sidePanel->Contacts() : nullptr;
    if (!page)
        return;
    page->SetView(view);
    // The page calls this before it reloads the book, so the view lets go of contact results
    // first.
    page->SetBeforeBookReload([this] { ReleaseContactsResult(); });
    page->SetLongWorkRunner([this](const std::function<void()>& work) {
        ILocatingUi& ui = LocatingUi();
        // The wait lock is held for the whole run of RunWhilePumping.
        CLocatingWaitLock wait(ui);
        RunWhilePumping(ui, work);
    });
    if (view)
        view->SetContactHook([view, page] {
            const HoverResult& hit = view->LastHover();
            page->SelectContact(static_cast<const ContactBaseRecord*>(hit.company),
                                static_cast<const ContactRecord*>(hit.contact), hit.contactAtHome);
        });
}
