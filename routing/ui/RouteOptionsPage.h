#pragma once
// The "Options" sub-page of the route panel: criterion, vehicle, maximum
// speed and the road options, read from the user's Settings key when the
// page is built and written back when it goes. The cost rates are kept and
// saved but not shown.
#include "mapengine/foundation/RegistrySettings.h"
#include "routing/panel/RouteOptionsValues.h"
#include "shell/controls/AnchoredPanel.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CRouteOptionsPage : public CAnchoredPanel {
public:
    enum : int { kModeId = 1028, kVehicleId = 1029, kSpeedId = 1310 };
    static constexpr int kOptionCount = 8;
    static const int kOptionIds[kOptionCount];

    CRouteOptionsPage(wxWindow* parent, const CRegistrySettings& settings);
    ~CRouteOptionsPage() override;

    // Every input enabled unless the application is busy.
    void UpdateControls(bool busy);
    const RouteOptionsValues& Values() const { return m_values; }

    wxChoice* Mode() const { return m_mode; }
    wxChoice* Vehicle() const { return m_vehicle; }
    wxTextCtrl* Speed() const { return m_speed; }
    wxCheckBox* Option(int id) const;

private:
    void CreateControls();
    void ValuesToControls();
    void ControlsToValues();
    void OnPaint(wxPaintEvent& e);

    CRegistrySettings m_settings;
    RouteOptionsValues m_values;
    wxChoice* m_mode = nullptr;
    wxChoice* m_vehicle = nullptr;
    wxTextCtrl* m_speed = nullptr;
    wxCheckBox* m_options[kOptionCount] = {};
};
