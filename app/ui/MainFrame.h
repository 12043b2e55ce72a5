#pragma once
// The main window: toolbar with the scale and format lists, status bar with
// the lock-key indicators, menus and accelerators, the "Outils" pane holding
// the side panel, and the modeless drawing settings dialog. It hands the
// active view on to the pages and saves its own and the pane's placement.
#include <functional>
#include <memory>

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include "shell/controls/core/OwnerDrawMenu.h"
#include "app/framecore/CommandRules.h"
#include "app/framecore/Placement.h"
#include "shell/view/DocumentHost.h"
#include "shell/view/SalesFolderHost.h"
#include "shell/view/ViewHost.h"
#include "sources/geocoder/AddressGeocoding.h"

struct EditionSettings;
class CAddressBook;
class CAppUiServices;
class CDrawSettingsDialog;
class CStatsAroundPointDialog;
class CFrameGeocodeUi;
class CFrameLocatingUi;
class CGeocoderLocator;
class CTibravelDoc;
class CFlatComboBox;
class CScaleToolBar;
class CSidePanel;
class CTibravelView;
class CClientGeocodeCache;

class CMainFrame : public wxDocParentFrame, public IViewHost, public IDocumentHost, public ISalesFolderHost {
public:
    // The "Outils" pane's default size.
    static constexpr int kPaneDefaultWidth = 330;
    static constexpr int kPaneDefaultHeight = 445;

    CMainFrame(wxDocManager* manager, const EditionSettings& edition, CAppUiServices& services,
               CMapSettings& engineSettings);
    ~CMainFrame() override;

    // Shows the window, maximised when it was closed maximised.
    void ShowAtStart();
    // Builds the owner-drawn menu with the toolbar images and makes it the
    // window's menu bar.
    bool InstallMenu();
    const COwnerDrawMenu& Menu() const { return m_menu; }

    // IViewHost
    wxWindow* MapParent() override { return this; }
    void AttachMapWindow(wxWindow* window) override;
    CMapSettings& EngineSettings() override { return m_engineSettings; }
    void SetActiveView(CTibravelView* view) override;

    // IViewHost: what the map view asks of the frame.
    CAppUiServices& UiServices() override { return m_services; }
    int CurrentTool() const override { return m_currentTool; }
    void SetCurrentTool(int tool) override { m_currentTool = tool; }
    void ShowMapWidth(float metres) override;
    void ShowMapOptions(CTibravelView* view) override;
    // Reached from the map, a page is shown as its button shows it.
    void ShowSidePage(int page) override { OpenPage(page); }
    void ShowMessage(const std::string& text) override;
    void ShowPixelInfo(int x, int y, const wxRect& mapRect) override;
    CGeocoder* Geocoder() override;
    void AddressDatabaseChanged() override;
    ILocatingUi* WorkUi() override;

    // Geocoding and the contact base (FrameContactBase.cpp).
    // Locates a postal address with the program's dialogs and view; returns
    // the town look-up status. Esc while it searches stops the street search.
    int GeocodeAddress(const AddressQuery& query, AddressLocation& out, bool fillAddressPage = false,
                       bool centreMap = false);
    // IDocumentHost
    bool ChooseContactBaseFile(std::string& path) override;
    void ReportContactBaseProblem(const std::string& path, const BaseFileProblem& problem) override;
    void NoteUnplacedBase(const std::string& path) override;
    ILocatingUi& LocatingUi() override;
    IAddressLocator& AddressLocator() override;
    void SetContactBase(CContactBase* base) override;
    // The address book was loaded, reloaded or let go: the contacts page
    // rebuilds its entries and the view draws the new contacts (AppAddressBook.cpp).
    void AddressBookChanged(CAddressBook* book, bool redraw);
    // Before the address book is reloaded: a shown Repérage result of its
    // contacts leaves the map (it points into the records a reload replaces).
    void ReleaseContactsResult();
    void SetDocumentTitle(const std::string& fileName) override;
    bool IsDirectoryEdition() const override;
    std::filesystem::path CacheFolder() const override;
    CContactBase* ContactBase() const { return m_contactBase; }
    CTibravelDoc* Document() const;
    CFrameGeocodeUi& GeocodeUi();
    CFrameLocatingUi& LocatingPassUi();
    // Chooses the contact-base file in place of the two dialogs (tests).
    using BaseFileChooser = std::function<bool(std::string& path)>;
    void SetBaseFileChooser(BaseFileChooser chooser) { m_baseFileChooser = std::move(chooser); }

    // The directory edition's CSV export (FrameBaseExport.cpp).
    // IDocumentHost: the save dialog of the export (a question before an
    // existing file is replaced).
    bool ChooseCsvExportFile(std::string& path) override;
    void ReportExportFailure(const std::string& path, int error) override;
    // "Convertir pour Excel" of the load dialog: a chosen .qvt read and
    // located into a base of its own, written as CSV; the document's base is
    // left as it is.
    void ConvertBaseForExcel();
    // Tests answer the open dialog (.qvt to convert) and the save dialog
    // (CSV to write) in place of the user.
    void SetConvertSourceChooser(BaseFileChooser chooser) { m_convertSourceChooser = std::move(chooser); }
    void SetCsvExportChooser(BaseFileChooser chooser) { m_csvExportChooser = std::move(chooser); }

    // The sales folder (FrameSalesFolder.cpp).
    bool ChooseSalesFolder(std::string& path, std::string& name) override;
    bool ChooseSalesCsvFile(const std::string& startFolder, std::string& path) override;
    SalesFolderServices SalesServices() override;
    void SetSalesFolder(CSalesFolder* folder) override;
    int CurrentSidePage() const override;
    std::string ProgramFolder() const override;
    std::string ProductKey() const override;
    void ShowSalesMessage(const std::string& text) override { ShowMessage(text); }
    CSalesFolder* SalesFolder() const { return m_salesFolder; }
    CClientGeocodeCache* ClientCache() const { return m_clientCache.get(); }
    // Answer the open-folder dialog and the CSV file dialog (tests).
    using SalesFolderChooser = std::function<bool(std::string& path, std::string& name)>;
    using SalesCsvChooser = std::function<bool(const std::string& startFolder, std::string& path)>;
    void SetSalesFolderChooser(SalesFolderChooser chooser) { m_folderChooser = std::move(chooser); }
    void SetSalesCsvChooser(SalesCsvChooser chooser) { m_csvChooser = std::move(chooser); }
    // Called on the worker as each build of a new folder's statistics starts,
    // before the build itself (tests).
    void SetStatisticsBuildWatcher(std::function<void()> watcher) { m_statisticsBuildWatcher = std::move(watcher); }

    CTibravelView* ActiveView() const { return m_activeView; }
    void ActivateView();
    void ReinitViewRenderer();
    // Applies the remembered format of the statistics page or of the others.
    void ApplyPageFormat(bool statistics);
    void RememberFormat(bool statistics, int id) { (statistics ? m_statisticsFormat : m_normalFormat) = id; }
    int RememberedFormat(bool statistics) const { return statistics ? m_statisticsFormat : m_normalFormat; }
    // Shows the "Outils" pane if hidden and selects page n.
    void ShowPage(int page);
    // The page as its button opens it: shown, then the map in the page's
    // remembered format (normal or statistics; none for the other pages).
    void OpenPage(int page);
    // The focus to the first field of the side panel's current page.
    void FocusPage();

    CSidePanel* SidePanel() const { return m_sidePanel; }
    wxAuiManager& Aui() { return m_aui; }
    CScaleToolBar* MainToolBar() const { return m_toolbar; }
    CFlatComboBox* FormatCombo() const;
    CFlatComboBox* ScaleCombo() const;
    CDrawSettingsDialog* DrawSettings() const { return m_drawSettings; }
    FrameState CommandContext() const;

    // The placements as they would be saved now.
    FramePlacement CurrentFramePlacement() const;
    PanePlacement CurrentPanePlacement();

protected:
    wxToolBar* OnCreateToolBar(long style, wxWindowID id, const wxString& name) override;

private:
    void RestoreFramePlacement();
    void CreateToolBarAndCombos();
    void CreateStatusBarPanes();
    void CreateAccelerators();
    void OnMapKey(wxKeyEvent& e);
    bool MapHasTheKeys() const;
    void NextPane();
    void CreateToolsPane();
    void RestorePanePlacement(const std::string& text);
    int PaneSideChrome();
    void SavePlacements();
    // The Repérage page's view and the map's "Repérage sur ce point" (FrameReperage.cpp).
    void HandViewToReperage(CTibravelView* view);

    void OnClose(wxCloseEvent& e);
    void OnCommand(wxCommandEvent& e);
    // The document's commands; false for another command.
    bool RunDocumentCommand(int command);
    void OnUpdateCommand(wxUpdateUIEvent& e);
    void OnIdleKeys(wxIdleEvent& e);
    void OnFormatCombo(wxCommandEvent& e);
    void OnPaneClose(wxAuiManagerEvent& e);
    void OnMoveOrSize(wxEvent& e);
    void OnNormalRectSettled(wxTimerEvent& e);
    // The contacts page gets the view, its hooks and what the map shows.
    void WireContactsPage(CTibravelView* view);

    const EditionSettings& m_edition;
    CAppUiServices& m_services;
    CMapSettings& m_engineSettings;
    wxAuiManager m_aui;
    CSidePanel* m_sidePanel = nullptr;
    CTibravelView* m_activeView = nullptr;
    int m_currentTool = 0;
    CDrawSettingsDialog* m_drawSettings = nullptr;
    CStatsAroundPointDialog* m_statsAroundPoint = nullptr;
    int m_normalFormat = -1;
    int m_statisticsFormat = -1;
    bool m_maximisedAtStart = false;
    // The restored rectangle without the window manager's frame, kept while
    // maximised; a new one counts once it has settled.
    wxRect m_normalRect;
    wxTimer m_normalRectSettle;
    wxSize m_paneHorzSize{kPaneDefaultWidth, kPaneDefaultHeight};
    COwnerDrawMenu m_menu;
    CScaleToolBar* m_toolbar = nullptr;
    bool m_lockKeys[3] = {false, false, false};
    CContactBase* m_contactBase = nullptr; // the document's, while loaded
    std::unique_ptr<CFrameGeocodeUi> m_geocodeUi;
    std::unique_ptr<CFrameLocatingUi> m_locatingUi;
    std::unique_ptr<CGeocoderLocator> m_locator;
    BaseFileChooser m_baseFileChooser;
    BaseFileChooser m_convertSourceChooser;
    BaseFileChooser m_csvExportChooser;
    // The clients' geocoding cache: loaded at creation, written at the end.
    void LoadClientCache();
    void SaveClientCache();
    std::unique_ptr<CClientGeocodeCache> m_clientCache;
    CSalesFolder* m_salesFolder = nullptr; // the document's, while open
    SalesFolderChooser m_folderChooser;
    SalesCsvChooser m_csvChooser;
    std::function<void()> m_statisticsBuildWatcher;
};
