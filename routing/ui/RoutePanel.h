#pragma once
// Page 3 of the side panel, "Calcul d'itinéraires": the departure and the
// arrival (from the address search or the map), their list and its
// buttons, the "Etapes", "Itinéraires" and "Options" sub-pages, and
// "Calculer" with its progress window.
#include <functional>
#include <string>

#include "mapengine/foundation/RegistrySettings.h"
#include "routing/panel/RoutePanelModel.h"
#include "shell/controls/AnchoredPanel.h"

class CGeocoder;
class CRoadBookPage;
class CRouteOptionsPage;
class CRouteProgressDialog;
class CSkinStatic;
class CStreetSearchPage;
class CTibravelView;
class IGeocodeUi;
class wxListCtrl;

class CRoutePanel : public CAnchoredPanel, private IRouteMapView, private IRouteComputeHost {
public:
    enum : int {
        kTitleId = 1247,
        kOptionsTabId = 1160,
        kRoadBookTabId = 1157,
        kStepsTabId = 1151,
        kClearId = 1161,
        kAddId = 1147,
        kPointListId = 1012,
        kReverseId = 1158,
        kDeleteId = 1162,
        kDownId = 1155,
        kUpId = 1153,
        kComputeId = 1020
    };
    enum : int { kStepsPage = 0, kRoadBookPage = 1, kOptionsPage = 2 };

    // busy: the application's busy flag; showMessage: the program's message box.
    CRoutePanel(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings, bool& busy,
                std::function<void(const std::string&)> showMessage);
    ~CRoutePanel() override;

    void SetView(CTibravelView* view);
    void SetGeocodeUi(IGeocodeUi* ui);

    // The map's "Ajouter une étape" and "Ajouter": false, with its message
    // when there is one, when the step is refused. "Ajouter" without a
    // street chosen in the list takes a town typed alone.
    bool AddRoutePoint(const RoadSegment* segment, long houseNumber, float fraction, bool side, float offsetX,
                       float offsetY);
    void OnAdd();
    void OnDeletePoint();
    void OnMoveUp();
    void OnMoveDown();
    void OnReverse();
    void OnClearRoutes();
    void OnCompute();
    void OnPointActivated(int row);
    void UpdateButtons();
    // Any index outside 0..2 shows the steps.
    void ShowSubPage(int index);
    int CurrentSubPage() const { return m_current; }
    void SelectPoint(int row);
    int SelectedPoint() const;

    // Called at each pump of a computation (the tests press "Interrompre").
    void SetPumpHook(std::function<void()> hook) { m_pumpHook = std::move(hook); }

    const CRoutePanelModel& Model() const { return m_model; }
    CStreetSearchPage* StreetPage() const { return m_streetPage; }
    CRoadBookPage* RoadBook() const { return m_roadBook; }
    CRouteOptionsPage* Options() const { return m_options; }
    CRouteProgressDialog* Progress() const { return m_progress; }
    wxListCtrl* PointList() const { return m_list; }
    CSkinStatic* Button(int id) const;

private:
    void CreateButtons();
    // Shows the refusal's message; true when the step was added.
    bool StepAdded(AddPointResult result, const std::string& message = {});
    void PointsChanged(int selected);
    void PlaceSubPages();
    void PlaceButtonRow();
    void OnSize(wxSizeEvent& e) override;
    void OnPaint(wxPaintEvent& e);

    // IRouteMapView over the map view.
    void SetRoute(int count, const float* points) override;
    void ClearRoute() override;
    void SetRouteSteps(const RoutePoint* steps, int count) override;
    void ClearRouteSteps() override;
    void Redraw() override;
    // IRouteComputeHost over the windows.
    bool& BusyFlag() override { return m_busy; }
    void RefreshControls() override { UpdateButtons(); }
    void OpenProgress() override;
    void CloseProgress() override;
    void SetLegText(const std::string& text) override;
    void SetStepText(const std::string& text) override;
    void Pump(int milliseconds) override;
    void ShowMessage(const std::string& text) override;
    void ShowRoadBook(const RoadBookLegs& legs) override;

    CRoutePanelModel m_model;
    bool& m_busy;
    std::function<void(const std::string&)> m_showMessage;
    std::function<void()> m_pumpHook;
    CTibravelView* m_view = nullptr;
    CStreetSearchPage* m_streetPage = nullptr;
    CRoadBookPage* m_roadBook = nullptr;
    CRouteOptionsPage* m_options = nullptr;
    wxWindow* m_pages[3] = {};
    int m_current = kStepsPage;
    CRouteProgressDialog* m_progress = nullptr;
    wxListCtrl* m_list = nullptr;
    CSkinStatic* m_tabs[3] = {};
    CSkinStatic* m_buttons[7] = {}; // clear, add, reverse, delete, down, up, compute
};
