#pragma once
// The side panel of the "Outils" pane: a row of page buttons above one of
// six pages. Pages whose subsystem is not part of the program are empty.
#include <wx/panel.h>

#include "app/framecore/SidePanelPages.h"

struct EditionSettings;
class CAddressSearchPanel;
class CContactsPanel;
class CMapOptionsPage;
class CMapSettings;
class CSkinStatic;
class CRoutePanel;
class CStatisticsPanel;
class CReperagePanel;

class CSidePanel : public wxPanel {
public:
    CSidePanel(wxWindow* parent, const EditionSettings& edition, CMapSettings& engineSettings);
    ~CSidePanel() override;

    void SelectPage(int page);
    int Current() const { return m_state.Current(); }
    wxWindow* Page(int i) const { return m_pages[i]; }
    CSkinStatic* Button(int page) const { return m_buttons[page]; }
    CMapOptionsPage* MapOptions() const { return m_mapOptions; }
    CStatisticsPanel* Statistics() const { return m_statistics; }
    CAddressSearchPanel* AddressSearch() const { return m_addressSearch; }
    CReperagePanel* Reperage() const { return m_reperage; }
    // Null in the directory edition, which has no route planning.
    CRoutePanel* Route() const { return m_route; }
    CContactsPanel* Contacts() const { return m_contacts; }

private:
    void PlacePages();
    void SetButtonLooks();
    void OnSize(wxSizeEvent& e);
    void OnButton(wxCommandEvent& e);

    const EditionSettings& m_edition;
    CSkinStatic* m_buttons[kSidePanelPageCount] = {};
    wxWindow* m_pages[kSidePanelPageCount] = {};
    CSidePanelState m_state;
    CMapOptionsPage* m_mapOptions = nullptr;
    CStatisticsPanel* m_statistics = nullptr;
    CAddressSearchPanel* m_addressSearch = nullptr;
    CReperagePanel* m_reperage = nullptr;
    CRoutePanel* m_route = nullptr;
    CContactsPanel* m_contacts = nullptr;
};
