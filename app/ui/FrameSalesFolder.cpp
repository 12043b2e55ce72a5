// The main window's sales-folder side: the open-folder dialog and the CSV
// file dialog for the document's commands, the locating pass's services, and
// the clients' geocoding cache loaded at creation and written at the end.
#include <wx/filedlg.h>

#include "editions/EditionSettings.h"
#include "app/ui/FileChooserPath.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "app/ui/OpenSalesFolderDialog.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "panels/ui/StatisticsPanel.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/geocache/WorkWhilePumping.h"

void CMainFrame::LoadClientCache()
{
    m_clientCache = std::make_unique<CClientGeocodeCache>(CacheFolder());
    m_clientCache->Load();
}

void CMainFrame::SaveClientCache()
{
    if (m_clientCache && m_clientCache->IsDirty())
        m_clientCache->Save();
}

std::string CMainFrame::ProgramFolder() const
{
    return TheApp().Services().programFolder;
}

std::string CMainFrame::ProductKey() const
{
    return m_edition.productKey;
}

int CMainFrame::CurrentSidePage() const
{
    return m_sidePanel ? m_sidePanel->Current() : -1;
}

// The statistics pages rebuild their statistics for the folder (or empty
// themselves when it closes); the Repérage page offers its clients.
void CMainFrame::SetSalesFolder(CSalesFolder* folder)
{
    m_salesFolder = folder;
    if (CStatisticsPanel* stats = m_sidePanel ? m_sidePanel->Statistics() : nullptr) {
        // Two million sales summed by area take a tenth of a second or more:
        // a new folder's statistics are built on a thread of their own while
        // the window answers, disabled so that no command reaches the pages
        // meanwhile.
        if (folder) {
            CLocatingWaitLock wait(LocatingUi());
            stats->SetSalesFolder(folder, [this](const std::function<void()>& build) {
                RunWhilePumping(LocatingUi(), [&] {
                    if (m_statisticsBuildWatcher)
                        m_statisticsBuildWatcher();
                    build();
                });
            });
        } else {
            stats->SetSalesFolder(nullptr);
        }
    }
    if (CReperagePanel* reperage = m_sidePanel ? m_sidePanel->Reperage() : nullptr)
        reperage->SetSalesFolder(folder);
}

SalesFolderServices CMainFrame::SalesServices()
{
    SalesFolderServices services;
    services.geocoder = Geocoder();
    services.cache = m_clientCache.get();
    services.locator = &AddressLocator();
    services.ui = &LocatingUi();
    services.productKey = m_edition.productKey;
    return services;
}

bool CMainFrame::ChooseSalesFolder(std::string& path, std::string& name)
{
    if (m_folderChooser)
        return m_folderChooser(path, name);
    COpenSalesFolderDialog dialog(this, m_edition.productKey, ProgramFolder());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.PathToOpen();
    name = dialog.NameToOpen();
    return !path.empty();
}

bool CMainFrame::ChooseSalesCsvFile(const std::string& startFolder, std::string& path)
{
    if (m_csvChooser)
        return m_csvChooser(startFolder, path);
    wxFileDialog files(this, FromCp1252("Fichiers d'importation csv (s\xE9parateur : point-virgule)"),
                       wxString(startFolder.c_str(), *wxConvFileName), wxString(),
                       "Fichiers d'importation CSV(*.csv)|*.csv", wxFD_OPEN);
    if (files.ShowModal() != wxID_OK)
        return false;
    path = ChosenFilePath(files);
    return !path.empty();
}
