// The application's address book: loaded and located at start-up with the
// main window's progress dialog, shown on the map, reloaded when the program
// is active again after a contact was opened elsewhere, and let go at the end
// (its flags and geocoding cache written then).
#include <string>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/UserDataFolder.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "app/framecore/MachineSettings.h"
#include "shell/view/TibravelView.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/addressbook/CardFolder.h"

void CTibravelApp::LoadAddressBook()
{
    const bool firstLoad = !m_addressBook;
    if (firstLoad) {
        CRegistrySettings user;
        user.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey + "\\" + m_edition.productKey).c_str());
        m_addressBook = std::make_unique<CAddressBook>(tvsettings::UserDataFolder(m_edition.productKey),
                                                       CardFolderFromSettings(user));
        Bind(wxEVT_ACTIVATE_APP, &CTibravelApp::OnActivateApp, this);
    }
    if (m_frame) {
        m_addressBook->SetLocator(&m_frame->AddressLocator());
        m_addressBook->SetLocatingUi(&m_frame->LocatingPassUi());
    }
    m_addressBook->Load(firstLoad);
    if (m_frame)
        m_frame->AddressBookChanged(m_addressBook.get(), false);
}

void CTibravelApp::CloseAddressBook()
{
    if (!m_addressBook)
        return;
    if (m_frame)
        m_frame->AddressBookChanged(nullptr, false);
    ReleaseAddressBookWindows();
    m_addressBook.reset();
    Unbind(wxEVT_ACTIVATE_APP, &CTibravelApp::OnActivateApp, this);
}

void CTibravelApp::ReleaseAddressBookWindows()
{
    if (!m_addressBook)
        return;
    m_addressBook->SetLocator(nullptr);
    m_addressBook->SetLocatingUi(nullptr);
}

void CTibravelApp::OnActivateApp(wxActivateEvent& e)
{
    e.Skip();
    if (!e.GetActive() || !m_addressBook || !m_frame)
        return;
    // A contact opened in the desktop's address book may have changed.
    const uint64_t before = m_addressBook->GetGeneration();
    // The reload pumps messages while it locates: nothing may read the old
    // records meanwhile.
    if (m_addressBook->ReloadsWhenActive())
        m_frame->ReleaseContactsResult();
    m_addressBook->OnProgramActivated();
    if (m_addressBook->GetGeneration() == before)
        return;
    // The contacts are new records: the page rebuilds its entries from them.
    m_frame->AddressBookChanged(m_addressBook.get(), true);
}
