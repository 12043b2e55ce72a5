#pragma once
// Page 2 of the side panel, "Repérage": the "Critères" and "Résultats" tab
// buttons over the criteria page and the results page, one shown at a time.
// The panel hands the sources and the view on to both, and the search's
// results from the one to the other.
#include <functional>

#include "mapengine/foundation/RegistrySettings.h"
#include "shell/controls/AnchoredPanel.h"
#include "sources/geocache/WorkWhilePumping.h"

class CAddressBook;
class CContactBase;
class CGeocoder;
class CMessageSink;
class CReperageCriteriaPage;
class CReperageResultsPage;
class CSalesFolder;
class CSkinStatic;
class CTibravelView;

class CReperagePanel : public CAnchoredPanel {
public:
    enum : int { kCriteriaTabId = 1209, kResultsTabId = 1210, kTitleId = 1251 };
    enum : int { kCriteriaPage = 0, kResultsPage = 1 };

    using AddressBookSource = std::function<CAddressBook*()>;
    CReperagePanel(wxWindow* parent, const CRegistrySettings& settings, CMessageSink* messages = nullptr,
                   AddressBookSource addressBook = {});
    ~CReperagePanel() override;

    // Any index other than 1 shows the criteria.
    void SelectPage(int page);
    int CurrentPage() const { return m_current; }
    void SetSalesFolder(CSalesFolder* folder);
    void SetContactBase(CContactBase* base);
    void SetView(CTibravelView* view);
    void SetGeocoder(CGeocoder* geocoder);
    // How "Calculer" runs a search: off the window's thread, with its window
    // and "Annuler" (the main window's runner); at once without one.
    void SetWorkRunner(StoppableWorkRunner runner);
    // Empties the results page when the records of the shown set were
    // reloaded or freed since the search; true when it did.
    bool DropStaleResults();
    // Esc: the map is drawn again.
    void OnCancel();

    CReperageCriteriaPage* Criteria() const { return m_criteria; }
    CReperageResultsPage* Results() const { return m_results; }
    CSkinStatic* TabButton(int page) const { return m_tabs[page == kResultsPage ? 1 : 0]; }

private:
    void PlaceSubPages();
    void OnSize(wxSizeEvent& e) override;
    void OnPaint(wxPaintEvent& e);

    CRegistrySettings m_settings;
    CTibravelView* m_view = nullptr;
    CReperageCriteriaPage* m_criteria = nullptr;
    CReperageResultsPage* m_results = nullptr;
    wxWindow* m_pages[2] = {};
    CSkinStatic* m_title = nullptr;
    CSkinStatic* m_tabs[2] = {};
    int m_current = kCriteriaPage;
};
