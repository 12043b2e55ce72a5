// The document's sales-folder commands: open through the open-folder dialog
// (32779), close (32780) and import a CSV set (32820), with the last-folder
// settings of the user.
#include "shell/view/TibravelDoc.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/strconv.h>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/SalesFolderHost.h"
#include "shell/view/TibravelView.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocache/WorkWhilePumping.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

CRegistrySettings UserSettingsOf(const std::string& productKey)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey + "\\" + productKey).c_str());
    return reg;
}

void RememberFolder(const std::string& productKey, const std::string& path, const std::string& name)
{
    CRegistrySettings reg = UserSettingsOf(productKey);
    reg.SetString("Settings", "DernierDossier", path.c_str());
    reg.SetString("Settings", "DernierNom", name.c_str());
}

constexpr int kReperagePage = 2;

} // namespace

ISalesFolderHost* CTibravelDoc::SalesHost() const
{
    return wxTheApp ? dynamic_cast<ISalesFolderHost*>(wxTheApp->GetTopWindow()) : nullptr;
}

std::vector<CTibravelView*> CTibravelDoc::MapViews() const
{
    std::vector<CTibravelView*> maps;
    for (wxView* view : GetViewsVector())
        if (auto* map = dynamic_cast<CTibravelView*>(view))
            maps.push_back(map);
    return maps;
}

void CTibravelDoc::HandOnFolder(CSalesFolder* folder)
{
    CMapRendersHeld held(MapViews());
    if (ISalesFolderHost* host = SalesHost())
        host->SetSalesFolder(folder);
    for (CTibravelView* map : held.Maps())
        map->SetSalesFolder(folder, true);
}

void CTibravelDoc::OnOpenSalesFolder()
{
    ISalesFolderHost* host = SalesHost();
    std::string path, name;
    if (!host || !host->ChooseSalesFolder(path, name))
        return;
    OpenSalesFolder(path, name, true);
}

// The chosen folder is read beside the open one, which is closed only once
// the new one has opened: a folder that fails leaves the user's work as it was.
bool CTibravelDoc::OpenSalesFolder(const std::string& path, const std::string& name, bool report)
{
    ISalesFolderHost* host = SalesHost();
    if (!host)
        return false;
    const SalesFolderServices services = host->SalesServices();
    ILocatingUi& ui = services.ui ? *services.ui : NullLocatingUi();
    auto folder = std::make_unique<CSalesFolder>(services);
    bool aborted = false;
    bool opened = false;
    {
        // The main window stays disabled from the reading to the hand-over,
        // and the map is drawn once, when the pages and the views have the
        // folder (and the open one is gone).
        CLocatingWaitLock wait(ui);
        opened = folder->Open(path.c_str(), name.c_str(), aborted);
        if (opened) {
            CMapRendersHeld held(MapViews());
            if (m_folderOpen)
                OnCloseSalesFolder();
            m_folder = std::move(folder);
            m_folderOpen = true;
            m_folderPath = path;
            m_folderName = name;
            HandOnFolder(m_folder.get());
            ui.PumpMessages(0);
        }
    }
    if (!opened) {
        if (report && !aborted) {
            std::string text = "Les fichiers d'\xE9" "changes ne sont pas disponibles.";
            if (!folder->FailureText().empty())
                text += "\n" + folder->FailureText();
            host->ShowSalesMessage(text);
        }
        // A cancelled pass emptied the last-folder settings: they name the
        // folder still open.
        if (m_folderOpen)
            RememberFolder(host->ProductKey(), m_folderPath, m_folderName);
        else
            HandOnFolder(nullptr);
        return false;
    }
    if (IDocumentHost* titles = Host()) {
        // A folder's name comes from the file system; a CSV set's title
        // from its Windows-1252 "Titre.csv".
        const std::string title =
            name.empty() ? std::string(wxString(m_folder->GetTitle().c_str(), wxCSConv("CP1252")).fn_str()) : name;
        titles->SetDocumentTitle(title);
    }
    RememberFolder(host->ProductKey(), path, name);
    return true;
}

void CTibravelDoc::OnCloseSalesFolder()
{
    ISalesFolderHost* host = SalesHost();
    if (!host)
        return;
    // No command is taken until the folder is gone, and the window answers
    // throughout, the pause before the views let go of it included.
    const SalesFolderServices services = host->SalesServices();
    ILocatingUi& ui = services.ui ? *services.ui : NullLocatingUi();
    CLocatingWaitLock wait(ui);
    if (IDocumentHost* titles = Host())
        titles->SetDocumentTitle("");
    RememberFolder(host->ProductKey(), "", "");
    ui.PumpMessages(50);
    const bool reperageShown = host->CurrentSidePage() == kReperagePage;
    CMapRendersHeld held(MapViews());
    for (CTibravelView* map : held.Maps()) {
        map->SetStatisticsLayer(nullptr, nullptr);
        if (reperageShown)
            map->ShowReperageResult(nullptr, false, 0);
        map->SetClientSelection(nullptr, nullptr, true);
    }
    HandOnFolder(nullptr);
    m_folderOpen = false;
    if (!m_folder)
        return;
    // The tables' pages go back to the system as they are freed, on a
    // worker. The whole heap is not trimmed: that also gave back the memory
    // the map's paints free and take again, and the redraw that follows
    // faulted it all in anew (most of a second on a loaded machine).
    RunWhilePumping(ui, [this] { m_folder->Close(); });
}

void CTibravelDoc::OnImportCsv()
{
    ISalesFolderHost* host = SalesHost();
    if (!host)
        return;
    CRegistrySettings reg = UserSettingsOf(host->ProductKey());
    std::string start = reg.GetString("Settings", "DossierCSV", "");
    if (start.empty())
        start = host->ProgramFolder() + "/Exemples/";
    std::string file;
    if (!host->ChooseSalesCsvFile(start, file))
        return;
    // The set is read from the chosen file's folder; the file names it.
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    OpenSalesFolder(file, "", true);
    reg.SetString("Settings", "DossierCSV", folder.c_str());
}
