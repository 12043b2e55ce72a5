#include "panels/ui/StatsAroundPointDialog.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "shell/controls/ControlSupport.h"

CStatsAroundPointDialog::CStatsAroundPointDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, tvc::ToWx("Statistiques autour d'un point"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW)
{
    auto at = [&](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [&](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(140, 47));
    m_radiusLabel = new wxStaticText(this, kRadiusLabel, "Rayon (km)", at(7, 8), size(45, 10));
    m_radius = new wxTextCtrl(this, kRadius, m_model.RadiusText(), at(55, 6), size(55, 13));
    m_spin = new wxSpinButton(this, kSpin, at(110, 6), size(10, 13), wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_spin->SetRange(-1000, 1000);
    m_valueLabel = new wxStaticText(this, kValueLabel, "Valeur statistique", at(7, 29), size(45, 10));
    m_value = new wxStaticText(this, kValue, "", at(55, 27), size(78, 13), wxBORDER_SUNKEN);
    m_radius->Bind(wxEVT_TEXT, &CStatsAroundPointDialog::OnRadiusText, this);
    m_spin->Bind(wxEVT_SPIN_UP, &CStatsAroundPointDialog::OnSpinUp, this);
    m_spin->Bind(wxEVT_SPIN_DOWN, &CStatsAroundPointDialog::OnSpinDown, this);
    Bind(wxEVT_SHOW, &CStatsAroundPointDialog::OnShow, this);
    // Enter does nothing; Esc and the close box only hide the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            Hide();
        else if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER)
            e.Skip();
    });
    m_model.SetStatistics(nullptr);
    m_valueLabel->SetLabel(tvc::ToWx(m_model.LabelText()));
    UpdateControls();
    Centre();
}

void CStatsAroundPointDialog::UpdateControls()
{
    const bool on = m_model.ControlsEnabled();
    for (wxWindow* w : {static_cast<wxWindow*>(m_spin), static_cast<wxWindow*>(m_valueLabel),
                        static_cast<wxWindow*>(m_radiusLabel), static_cast<wxWindow*>(m_radius),
                        static_cast<wxWindow*>(m_value)})
        w->Enable(on);
}

void CStatsAroundPointDialog::SetStatistics(const CAreaStatistics* stats)
{
    m_model.SetStatistics(stats);
    m_valueLabel->SetLabel(tvc::ToWx(m_model.LabelText()));
    m_value->SetLabel("");
    UpdateControls();
    Recompute();
}

void CStatsAroundPointDialog::Recompute()
{
    if (!m_host) {
        m_value->SetLabel(""); // no view: no value
        return;
    }
    const CSalesFolder* folder = nullptr;
    const std::vector<SalesClientRecord*>* clients = m_host->ClientSelection(folder);
    m_model.Recompute(clients, folder, m_host->GetStatType());
    m_value->SetLabel(tvc::ToWx(m_model.ValueText()));
}

void CStatsAroundPointDialog::SetCentre(float x, float y)
{
    m_model.SetCentre(x, y);
    if (!m_host)
        return;
    m_host->SetRadiusCircle(x, y, m_model.RadiusMetres());
    Recompute();
}

void CStatsAroundPointDialog::RadiusChanged()
{
    if (!m_host)
        return;
    m_host->SetRadiusCircle(m_model.CentreX(), m_model.CentreY(), m_model.RadiusMetres());
    Recompute();
}

void CStatsAroundPointDialog::StepRadius(int delta)
{
    bool dropped = false, beep = false;
    m_model.TypeRadius(tvc::FromWx(m_radius->GetValue()), dropped);
    m_model.Spin(delta, beep);
    if (beep)
        wxBell();
    m_radius->ChangeValue(tvc::ToWx(m_model.RadiusText()));
    RadiusChanged();
}

void CStatsAroundPointDialog::OnSpinUp(wxSpinEvent&)
{
    StepRadius(-1);
}

void CStatsAroundPointDialog::OnSpinDown(wxSpinEvent&)
{
    StepRadius(1);
}

void CStatsAroundPointDialog::OnRadiusText(wxCommandEvent&)
{
    long from = 0, to = 0;
    m_radius->GetSelection(&from, &to);
    bool dropped = false;
    m_model.TypeRadius(tvc::FromWx(m_radius->GetValue()), dropped);
    if (dropped) {
        // ChangeValue sends no text event: the filter does not run again.
        const long length = static_cast<long>(m_model.RadiusText().size());
        m_radius->ChangeValue(tvc::ToWx(m_model.RadiusText()));
        m_radius->SetSelection(std::clamp(from - 1, 0L, length), std::clamp(to - 1, 0L, length));
        m_radius->ShowPosition(m_radius->GetInsertionPoint());
    }
    RadiusChanged();
}

void CStatsAroundPointDialog::ShowHoverValue(double value)
{
    m_model.ShowHoverValue(value);
    m_value->SetLabel(tvc::ToWx(m_model.ValueText()));
}

void CStatsAroundPointDialog::OnShow(wxShowEvent& e)
{
    e.Skip();
    if (!e.IsShown() && m_host)
        m_host->HideRadiusCircle();
}
