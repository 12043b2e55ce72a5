#pragma once
// The "Critères" page of the Repérage panel over CReperageCriteriaModel: the
// source list, the type list, the centre label, "Zoom Auto", the radius and
// "Calculer". The client search controls that the page never shows (name
// field, client list) exist hidden and follow the model like the others.
// The page writes its controls without change events, so only the user's
// own changes reach the model's handlers.
#include <string>

#include "panels/reperagecore/ReperageCriteriaModel.h"
#include "shell/controls/AnchoredPanel.h"

class CRegistrySettings;
class CMessageSink;
class CSkinStatic;
class CTibravelView;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CReperageCriteriaPage : public CAnchoredPanel {
public:
    enum : int {
        kSourceListId = 1214, kTypeListId = 1222, kSubTypeListId = 1220, kCentreLabelId = 1213,
        kZoomAutoId = 1225, kRadiusId = 1223, kCalculateId = 1218, kNameId = 1043, kClientListId = 1012,
        kSourceLabelId = 1086, kTypeLabelId = 1219, kCentreTitleId = 1226, kRadiusLabelId = 1227,
        kCentreFrameId = 1216,
    };

    CReperageCriteriaPage(wxWindow* parent, CRegistrySettings& settings, CMessageSink* messages,
                          ReperageCriteriaEvents events);
    ~CReperageCriteriaPage() override;

    void SetSalesFolder(CSalesFolder* folder);
    void SetContactBase(CContactBase* base);
    void SetAddressBook(CAddressBook* book) { m_model.SetAddressBook(book); }
    void SetGeocoder(CGeocoder* geocoder) { m_model.SetGeocoder(geocoder); }
    void SetView(CTibravelView* view) { m_view = view; }
    void SetCentre(SalesClientRecord* client, float x, float y);
    void SelectCentreClient(SalesClientRecord* client);
    void OnCalculate();
    void SaveSettings();

    CReperageCriteriaModel& Model() { return m_model; }
    CSkinStatic* CentreLabel() const { return m_centreLabel; }
    CSkinStatic* CalculateButton() const { return m_calculate; }
    wxTextCtrl* RadiusField() const { return m_radius; }
    wxTextCtrl* NameField() const { return m_nameField; }
    wxChoice* SourceList() const { return m_sourceList; }
    wxChoice* TypeList() const { return m_typeList; }
    wxListCtrl* ClientList() const { return m_clientList; }

private:
    ReperageCriteriaEvents WithViewEvents(ReperageCriteriaEvents events);
    void CreateControls();
    // Each control in its place, as high as the toolkit draws it.
    void PlaceControls();
    // Model -> controls, without change events.
    void ShowModel();
    void ShowClientColumns();
    void ShowClientSelection();
    void RemoveCentredTarget();
    void ShowClientLocation(int row);
    void OnCommand(wxCommandEvent& e);
    void OnSourceChoice(wxCommandEvent& e);
    void OnTypeChoice(wxCommandEvent& e);
    void OnRadiusText(wxCommandEvent& e);
    void OnNameText(wxCommandEvent& e);
    void OnClientSelected(wxListEvent& e);
    void OnZoomAutoClick(wxCommandEvent& e);
    void OnPaintPage(wxPaintEvent& e);

    CRegistrySettings& m_settings;
    CMessageSink* m_messages;
    CReperageCriteriaModel m_model;
    CTibravelView* m_view = nullptr;
    bool m_zoomAuto = true; // the check title's mark
    bool m_listBusy = false;
    int m_shownColumns = -1;
    wxChoice* m_sourceList = nullptr;
    wxChoice* m_typeList = nullptr;
    wxChoice* m_subTypeList = nullptr;
    wxTextCtrl* m_radius = nullptr;
    wxTextCtrl* m_nameField = nullptr;
    wxListCtrl* m_clientList = nullptr;
    CSkinStatic* m_centreLabel = nullptr;
    CSkinStatic* m_zoomCheck = nullptr;
    CSkinStatic* m_calculate = nullptr;
    CSkinStatic* m_typeLabel = nullptr;
};
