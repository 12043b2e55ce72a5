#pragma once
// "Statistiques autour d'un point" (template 308): a modeless tool window
// showing the active statistic's value for the listed clients within a
// radius of a centre, with the radius drawn on the map.
#include <vector>

#include <wx/dialog.h>

#include "panels/statistics/StatsAroundPoint.h"

class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

// What the dialog asks of the map view and the statistics panel.
class IStatsAroundPointHost {
public:
    virtual ~IStatsAroundPointHost() = default;
    // Draws (or removes) the circle and redraws the map.
    virtual void SetRadiusCircle(float x, float y, float radiusMetres) = 0;
    virtual void HideRadiusCircle() = 0;
    // The view's client selection and its folder; null when none.
    virtual const std::vector<SalesClientRecord*>* ClientSelection(const CSalesFolder*& folder) = 0;
    virtual int GetStatType() = 0;
};

class CStatsAroundPointDialog : public wxDialog {
public:
    enum { kRadiusLabel = 1053, kRadius = 1052, kSpin = 1175, kValueLabel = 1177, kValue = 1176 };

    explicit CStatsAroundPointDialog(wxWindow* parent);

    void SetView(IStatsAroundPointHost* host) { m_host = host; }
    void SetStatistics(const CAreaStatistics* stats);
    void SetCentre(float x, float y);
    void ShowHoverValue(double value);
    const CStatsAroundPointModel& Model() const { return m_model; }
    // The spin's arrows (delta < 0 up), as the up-down control sends them.
    void StepRadius(int delta);

private:
    void LayOut();
    void FitContent();
    void TakeFocus();
    void UpdateControls();
    void Recompute();
    void RadiusChanged();
    void OnRadiusText(wxCommandEvent& e);
    void OnSpinUp(wxSpinEvent& e);
    void OnSpinDown(wxSpinEvent& e);
    void OnShow(wxShowEvent& e);
    void OnSize(wxSizeEvent& e);

    CStatsAroundPointModel m_model;
    IStatsAroundPointHost* m_host = nullptr;
    wxStaticText* m_valueLabel = nullptr;
    wxStaticText* m_radiusLabel = nullptr;
    wxStaticText* m_value = nullptr;
    wxTextCtrl* m_radius = nullptr;
    wxSpinButton* m_spin = nullptr;
    static constexpr int kMostRefits = 3;
    int m_refits = 0; // since the window was last shown
};
