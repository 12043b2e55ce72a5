// The main window's geocoding and contact-base side: GeocodeAddress over the
// application's geocoder, the window state of the locating passes, and the
// document's contact-base commands with their dialogs.
#include <wx/filedlg.h>

#include "editions/EditionSettings.h"
#include "platform/settings/UserDataFolder.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "app/ui/FileChooserPath.h"
#include "app/ui/LoadContactBaseDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "app/framecore/MachineSettings.h"
#include "shell/framecore/CommandIds.h"
#include "shell/framecore/DocumentTitle.h"
#include "shell/view/TibravelDoc.h"
#include "sources/contactbase/BaseFileProblem.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/locating/GeocoderLocator.h"

CGeocoder* CMainFrame::Geocoder()
{
    return &TheApp().Geocoder();
}

CFrameGeocodeUi& CMainFrame::GeocodeUi()
{
    // Created on first call and kept. LocatingPassUi and AddressLocator build on it, so it exists
    // before either of them.
    if (!m_geocodeUi)
        m_geocodeUi = std::make_unique<CFrameGeocodeUi>(*this, TheApp().GeocoderForLater());
    return *m_geocodeUi;
}

CFrameLocatingUi& CMainFrame::LocatingPassUi()
{
    // Also created lazily. Calling GeocodeUi() here creates that object first if needed, so the
    // locating UI and the locator share one geocode UI.
    if (!m_locatingUi)
        m_locatingUi = std::make_unique<CFrameLocatingUi>(*this, m_services, TheApp().MessageRelay(), GeocodeUi());
    return *m_locatingUi;
}

int CMainFrame::GeocodeAddress(const AddressQuery& query, AddressLocation& out, bool fillAddressPage,
                               bool centreMap)
{
    // The flag belongs to this search: an Esc of an earlier one is forgotten.
    CTibravelApp& app = TheApp();
    app.AbortFlag() = false;
    // busy is saved and restored, not cleared, so a search run inside another busy operation
    // leaves busy true afterwards.
    const bool wasBusy = m_services.busy;
    m_services.busy = true;
    CAddressGeocoding geocoding(app.Geocoder(), &GeocodeUi());
    const int status = geocoding.Geocode(query, out, fillAddressPage, centreMap);
    m_services.busy = wasBusy;
    // Cleared again, so an Esc pressed during this search cannot abort the next one.
    app.AbortFlag() = false;
    return status;
}

ILocatingUi& CMainFrame::LocatingUi()
{
    // LocatingUi and WorkUi both hand out the same lazily created locating UI: one as a reference,
    // one as a pointer.
    return LocatingPassUi();
}

ILocatingUi* CMainFrame::WorkUi()
{
    return &LocatingPassUi();
}

IAddressLocator& CMainFrame::AddressLocator()
{
    // Built lazily on the application's geocoder, with this frame's geocode UI, which this call
    // may create.
    if (!m_locator)
        m_locator = std::make_unique<CGeocoderLocator>(TheApp().Geocoder(), &GeocodeUi());
    return *m_locator;
}

void CMainFrame::SetDocumentTitle(const std::string& fileName)
{
    // The name comes from the file system: its bytes are in that encoding.
    const wxString name(fileName.c_str(), *wxConvFileName);
    // The name passes from file-system bytes to wxString, then to CP1252 for DocumentTitle, and
    // back to wxString for the title bar.
    SetTitle(FromCp1252(DocumentTitle(m_edition.productName, ToCp1252(name))));
}

std::filesystem::path CMainFrame::CacheFolder() const
{
    return tvsettings::UserDataFolder(m_edition.productKey);
}

CTibravelDoc* CMainFrame::Document() const
{
    // GetDocumentManager is not const, hence the cast. The result is null when there is no
    // manager, or when the current document is not a CTibravelDoc.
    wxDocManager* manager = const_cast<CMainFrame*>(this)->GetDocumentManager();
    return manager ? dynamic_cast<CTibravelDoc*>(manager->GetCurrentDocument()) : nullptr;
}

bool CMainFrame::ChooseContactBaseFile(std::string& path)
{
    // An injected chooser replaces both the offer dialog and the file dialog.
    if (m_baseFileChooser)
        return m_baseFileChooser(path);
    {
        // Scoped so that the offer dialog is destroyed before the file dialog opens; its callback
        // runs ConvertBaseForExcel.
        CLoadContactBaseDialog offer(this, m_edition, [this] { ConvertBaseForExcel(); });
        if (offer.ShowModal() != wxID_OK)
            return false;
    }
    // The filter follows the edition here, while ConvertBaseForExcel always passes true.
    wxFileDialog files(this, "Fichiers base de contacts", wxString(), wxString(),
                       FromCp1252(WxFileFilter(ContactBaseFileFilter(m_edition.isDirectoryEdition))), wxFD_OPEN);
    if (files.ShowModal() != wxID_OK)
        return false;
    // The path in the file system's encoding, as the readers open it.
    path = ChosenFilePath(files);
    return !path.empty();
}

void CMainFrame::ReportContactBaseProblem(const std::string& path, const BaseFileProblem& problem)
{
    ShowMessage(BaseFileProblemText(path, problem, m_edition.productName, m_edition.isDirectoryEdition));
}

void CMainFrame::NoteUnplacedBase(const std::string& path)
{
    // The message appears only when the geocoder has zero countries; with one or more countries,
    // nothing is shown.
    if (TheApp().Geocoder().GetCountries().GetCount() > 0)
        return;
    // The name comes from the file system: its bytes are in that encoding.
    ShowMessage(BaseWithoutMapMessage(ToCp1252(wxString(TitleFileName(path).c_str(), *wxConvFileName))));
}

bool CMainFrame::RunDocumentCommand(int command)
{
    CTibravelDoc* doc = Document();
    // false means the command did not run: either there is no current CTibravelDoc, or the command
    // is not in the switch below.
    if (!doc)
        return false;
    switch (command) {
    case cmd::kLoadContactBase:
        doc->OnLoadContactBase();
        return true;
    case cmd::kCloseContactBase:
        doc->OnCloseContactBase();
        return true;
    case cmd::kExportBaseCsv:
        doc->OnExportBaseToCsv();
        return true;
    case cmd::kOpenSalesFolder:
        doc->OnOpenSalesFolder();
        return true;
    case cmd::kCloseSalesFolder:
        doc->OnCloseSalesFolder();
        return true;
    case cmd::kImportSalesCsv:
        doc->OnImportCsv();
        return true;
    default:
        return false;
    }
}
