#pragma once
// Page 0 of the side panel, "Rechercher une adresse": the "Localités" and
// "Adresses" tab buttons over their two sub-pages, one shown at a time.
#include "mapengine/foundation/RegistrySettings.h"
#include "shell/controls/AnchoredPanel.h"

class CGeocoder;
class CPlaceSearchPage;
class CStreetSearchPage;
class IGeocodeUi;
class CSkinStatic;
class CTibravelView;

class CAddressSearchPanel : public CAnchoredPanel {
public:
    enum : int { kPlacesButtonId = 1238, kAddressesButtonId = 1239, kTitleId = 1253 };
    enum : int { kPlacesPage = 0, kAddressesPage = 1 };

    CAddressSearchPanel(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings);
    ~CAddressSearchPanel() override;

    void SetView(CTibravelView* view);
    void SetGeocodeUi(IGeocodeUi* ui);
    // The address database's countries changed: the "Base" list is filled again.
    void RefreshBases();
    // Any index other than 0 or 1 shows the places.
    void SelectPage(int page);
    int CurrentPage() const { return m_current; }
    wxWindow* SubPage(int page) const { return m_pages[page == kAddressesPage ? 1 : 0]; }
    CPlaceSearchPage* PlacePage() const { return m_placePage; }
    CStreetSearchPage* StreetPage() const { return m_streetPage; }
    CSkinStatic* TabButton(int page) const { return m_tabs[page == kAddressesPage ? 1 : 0]; }

private:
    void PlaceSubPages();
    void OnSize(wxSizeEvent& e) override;
    void OnPaint(wxPaintEvent& e);

    CRegistrySettings m_settings;
    CPlaceSearchPage* m_placePage = nullptr;
    CStreetSearchPage* m_streetPage = nullptr;
    wxWindow* m_pages[2] = {};
    CSkinStatic* m_title = nullptr;
    CSkinStatic* m_tabs[2] = {}; // Localités, Adresses
    int m_current = kPlacesPage;
};
