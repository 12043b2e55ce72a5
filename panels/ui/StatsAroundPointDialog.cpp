#include "panels/ui/StatsAroundPointDialog.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "shell/controls/ControlSupport.h"

namespace {

constexpr const char* kTitle = "Statistiques autour d'un point";
// Beside the title, the window manager draws the window's icon and its
// close box, and leaves margins.
constexpr int kTitleBarExtra = 80;
constexpr int kGap = 10;

} // namespace

CStatsAroundPointDialog::CStatsAroundPointDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, tvc::ToWx(kTitle), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW)
{
    m_radiusLabel = new wxStaticText(this, kRadiusLabel, "Rayon (km)");
    m_radius = new wxTextCtrl(this, kRadius, m_model.RadiusText());
    m_spin = new wxSpinButton(this, kSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_spin->SetRange(-1000, 1000);
    m_valueLabel = new wxStaticText(this, kValueLabel, "Valeur statistique");
    // Wide enough for a sum of sales with its share, so that a new value
    // never resizes the window.
    m_value = new wxStaticText(this, kValue, "", wxDefaultPosition, wxDefaultSize,
                               wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
    m_value->SetMinSize(wxSize(GetTextExtent("000 000 000 / 100.0 %").x + 8, -1));
    m_radius->SetMinSize(wxSize(GetTextExtent("100000.000").x + 24, -1));
    LayOut();
    m_radius->Bind(wxEVT_TEXT, &CStatsAroundPointDialog::OnRadiusText, this);
    m_spin->Bind(wxEVT_SPIN_UP, &CStatsAroundPointDialog::OnSpinUp, this);
    m_spin->Bind(wxEVT_SPIN_DOWN, &CStatsAroundPointDialog::OnSpinDown, this);
    Bind(wxEVT_SHOW, &CStatsAroundPointDialog::OnShow, this);
    Bind(wxEVT_SIZE, &CStatsAroundPointDialog::OnSize, this);
    // Enter does nothing; Esc and the close box only hide the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            Hide();
        else if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER)
            e.Skip();
    });
    // Shown without taking the focus: once the user activates the window,
    // the radius takes it, so that Esc reaches the window.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        e.Skip();
        if (e.GetActive())
            CallAfter([this] { TakeFocus(); });
    });
    m_model.SetStatistics(nullptr);
    m_valueLabel->SetLabel(tvc::ToWx(m_model.LabelText()));
    UpdateControls();
    FitContent();
    Centre();
}

// Two rows: the radius with its arrows, the value; the window as wide as
// its title at least.
void CStatsAroundPointDialog::LayOut()
{
    auto* radius = new wxBoxSizer(wxHORIZONTAL);
    radius->Add(m_radius, 1, wxALIGN_CENTER_VERTICAL);
    radius->Add(m_spin, 0, wxEXPAND | wxLEFT, 2);
    auto* grid = new wxFlexGridSizer(2, kGap, kGap);
    grid->AddGrowableCol(1);
    grid->Add(m_radiusLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(radius, 1, wxEXPAND);
    grid->Add(m_valueLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_value, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, kGap);
    const wxFont bold = GetFont().Bold();
    int titleWidth = 0, titleHeight = 0;
    GetTextExtent(tvc::ToWx(kTitle), &titleWidth, &titleHeight, nullptr, nullptr, &bold);
    top->SetMinSize(wxSize(titleWidth + kTitleBarExtra, -1));
    SetSizer(top);
}

void CStatsAroundPointDialog::TakeFocus()
{
    if (IsActive() && m_radius->IsEnabled() && !(FindFocus() && IsDescendant(FindFocus())))
        m_radius->SetFocus();
}

void CStatsAroundPointDialog::FitContent()
{
    Layout();
    Fit();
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
    FitContent(); // the unit's label may be longer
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
    m_refits = 0;
    if (!e.IsShown() && m_host)
        m_host->HideRadiusCircle();
}

// The toolkit learns the size of the window manager's frame only once the
// window is shown: the size set before kept the outer size and gave the
// content less room than it needs. The content's size is asked again (a few
// times at most, should the window manager keep refusing it).
void CStatsAroundPointDialog::OnSize(wxSizeEvent& e)
{
    e.Skip();
    const wxSize need = GetSizer()->GetMinSize();
    const wxSize has = GetClientSize();
    if ((has.x < need.x || has.y < need.y) && IsShown() && m_refits < kMostRefits) {
        ++m_refits;
        CallAfter([this] {
            SetMinClientSize(GetSizer()->GetMinSize());
            SetClientSize(GetSizer()->GetMinSize());
        });
    }
}
