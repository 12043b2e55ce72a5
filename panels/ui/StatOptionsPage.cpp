#include <cstdio>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/TextHelpers.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/ui/StatPages.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"

namespace {

const char* const kProfileNames[2] = {"ApparenceClient", "ApparenceVente"};

tvc::Rgb RgbOf(uint32_t c)
{
    return tvc::Rgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

uint32_t ColourOf(tvc::Rgb c)
{
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16;
}

// The profile's five colours, in the swatches' order.
uint32_t* ProfileColour(CColourScale& s, int i)
{
    uint32_t* colours[5] = {&s.maximumColour, &s.minimumColour, &s.neutralColour, &s.negativeNearColour,
                            &s.negativeExtremeColour};
    return colours[i];
}

} // namespace

CStatOptionsPage::CStatOptionsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey)
    : wxPanel(parent), m_model(model), m_productKey(productKey)
{
    SetBackgroundColour(wxColour(250, 240, 245));
    for (int p = 0; p < 2; ++p)
        m_model.Appearance(p).Load(kProfileNames[p], m_productKey.c_str());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticText(this, 1080, "Graphique"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_profileChoice = new wxChoice(this, kProfile);
    m_profileChoice->Append("Statistiques Clients");
    m_profileChoice->Append("Statistiques Ventes");
    head->Add(m_profileChoice, 1);
    sizer->Add(head, 0, wxEXPAND | wxALL, 4);

    auto* range = new wxStaticBoxSizer(wxVERTICAL, this, "Intervalle");
    auto limitRow = [&](const char* label, int editId, int checkId, wxTextCtrl*& edit, wxCheckBox*& check) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(range->GetStaticBox(), wxID_ANY, label, wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);
        edit = new wxTextCtrl(range->GetStaticBox(), editId, "0");
        row->Add(edit, 1, wxRIGHT, 4);
        check = new wxCheckBox(range->GetStaticBox(), checkId, "Auto");
        row->Add(check, 0, wxALIGN_CENTER_VERTICAL);
        range->Add(row, 0, wxEXPAND | wxALL, 2);
    };
    limitRow("Maximum", kMaximum, kAutoMaximum, m_maximum, m_autoMaximum);
    limitRow("Minimum", kMinimum, kAutoMinimum, m_minimum, m_autoMinimum);
    sizer->Add(range, 0, wxEXPAND | wxALL, 4);

    auto* colours = new wxStaticBoxSizer(wxVERTICAL, this, "Couleurs");
    const char* labels[5] = {"Maximum positif", "Minimum positif", "Valeur nulle", "Maximum n\xE9gatif",
                             "Minimum n\xE9gatif"};
    const int ids[5] = {kMaxColour, kMinColour, kZeroColour, kNegNearColour, kNegExtremeColour};
    for (int i = 0; i < 5; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(colours->GetStaticBox(), wxID_ANY, tvc::ToWx(labels[i]), wxDefaultPosition,
                                  wxSize(110, -1)),
                 0, wxALIGN_CENTER_VERTICAL);
        m_swatches[i] = new CColorSwatch(colours->GetStaticBox(), ids[i], wxDefaultPosition, wxSize(40, 16));
        m_swatches[i]->Bind(wxEVT_LEFT_DOWN, [this, id = ids[i]](wxMouseEvent&) { OnColour(id); });
        row->Add(m_swatches[i], 0);
        colours->Add(row, 0, wxALL, 2);
    }
    sizer->Add(colours, 0, wxEXPAND | wxALL, 4);

    auto* mode = new wxStaticBoxSizer(wxHORIZONTAL, this, "Mode");
    m_stepped = new wxCheckBox(mode->GetStaticBox(), kStepped, "Par tranche");
    mode->Add(m_stepped, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_classStep = new wxChoice(mode->GetStaticBox(), kClassStep);
    for (const char* step : {"Auto", "par unit\xE9", "par 10", "par 100", "par 1 000", "par 10 000", "par 100 000",
                             "par 1 000 000", "par 10 000 000"})
        m_classStep->Append(tvc::ToWx(step));
    mode->Add(m_classStep, 1);
    sizer->Add(mode, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);

    m_profileChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectProfile(m_profileChoice->GetSelection()); Apply(); });
    m_maximum->Bind(wxEVT_TEXT, &CStatOptionsPage::OnLimit, this);
    m_minimum->Bind(wxEVT_TEXT, &CStatOptionsPage::OnLimit, this);
    for (wxCheckBox* c : {m_autoMaximum, m_autoMinimum, m_stepped})
        c->Bind(wxEVT_CHECKBOX, &CStatOptionsPage::OnCheck, this);
    m_classStep->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.Appearance(m_profile).stepExponent = m_classStep->GetSelection();
        Apply();
    });
    const std::string last = StatSettings(m_productKey).GetString("Settings\\OptionStat", "DernierChoix", "");
    m_profile = last == "1" ? 1 : 0;
    UpdateControls();
}

CStatOptionsPage::~CStatOptionsPage()
{
    for (int p = 0; p < 2; ++p)
        m_model.Appearance(p).Save(kProfileNames[p], m_productKey.c_str());
    StatSettings(m_productKey).SetString("Settings\\OptionStat", "DernierChoix", std::to_string(m_profile).c_str());
}

void CStatOptionsPage::SelectProfile(int profile)
{
    m_profile = profile == 1 ? 1 : 0;
    UpdateControls();
}

void CStatOptionsPage::UpdateControls()
{
    const bool open = m_model.GetSalesFolder() != nullptr;
    for (wxWindow* w : {static_cast<wxWindow*>(m_profileChoice), static_cast<wxWindow*>(m_classStep),
                        static_cast<wxWindow*>(m_maximum), static_cast<wxWindow*>(m_minimum)})
        w->Enable(open);
    for (CColorSwatch* s : m_swatches)
        s->Enable(open);
    m_profileChoice->SetSelection(m_profile);
    const CColourScale& s = m_model.Appearance(m_profile);
    m_stepped->SetValue(s.roundToClasses != 0);
    m_autoMinimum->SetValue(s.automaticMinimum != 0);
    m_autoMaximum->SetValue(s.automaticMaximum != 0);
    if (!open)
        return;
    m_classStep->SetSelection(s.stepExponent >= 0 && s.stepExponent < 9 ? s.stepExponent : 0);
    char buf[64];
    const char* form = m_profile == 0 ? "%.0f" : "%.2f";
    std::snprintf(buf, sizeof buf, form, s.maximum);
    m_maximum->ChangeValue(buf);
    std::snprintf(buf, sizeof buf, form, s.minimum);
    m_minimum->ChangeValue(buf);
    m_classStep->Enable(m_stepped->GetValue());
    m_minimum->Enable(!m_autoMinimum->GetValue());
    m_maximum->Enable(!m_autoMaximum->GetValue());
    for (int i = 0; i < 5; ++i) {
        m_swatches[i]->m_color = RgbOf(*ProfileColour(m_model.Appearance(m_profile), i));
        m_swatches[i]->Refresh();
    }
}

void CStatOptionsPage::OnLimit(wxCommandEvent& e)
{
    auto* edit = e.GetId() == kMaximum ? m_maximum : m_minimum;
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    std::string clean;
    CleanNumberText(tvc::FromWx(edit->GetValue()), clean, m_profile == 0);
    // ChangeValue sends no text event: the handler does not run again.
    if (tvc::ToWx(clean) != edit->GetValue()) {
        edit->ChangeValue(tvc::ToWx(clean));
        const long n = static_cast<long>(clean.size());
        edit->SetSelection(std::min(from, n), std::min(to, n));
    }
    CColourScale& s = m_model.Appearance(m_profile);
    (e.GetId() == kMaximum ? s.maximum : s.minimum) = static_cast<float>(std::atof(clean.c_str()));
    Apply();
}

void CStatOptionsPage::OnCheck(wxCommandEvent& e)
{
    CColourScale& s = m_model.Appearance(m_profile);
    if (e.GetId() == kAutoMinimum) {
        s.automaticMinimum = m_autoMinimum->GetValue() ? 1 : 0;
        m_minimum->Enable(!m_autoMinimum->GetValue());
    } else if (e.GetId() == kAutoMaximum) {
        s.automaticMaximum = m_autoMaximum->GetValue() ? 1 : 0;
        m_maximum->Enable(!m_autoMaximum->GetValue());
    } else {
        s.roundToClasses = m_stepped->GetValue() ? 1 : 0;
        m_classStep->Enable(m_stepped->GetValue());
    }
    Apply();
}

void CStatOptionsPage::OnColour(int id)
{
    if (!m_model.GetSalesFolder())
        return;
    const int ids[5] = {kMaxColour, kMinColour, kZeroColour, kNegNearColour, kNegExtremeColour};
    for (int i = 0; i < 5; ++i)
        if (ids[i] == id) {
            m_swatches[i]->PickColor();
            *ProfileColour(m_model.Appearance(m_profile), i) = ColourOf(m_swatches[i]->m_color);
        }
    Apply();
}

void CStatOptionsPage::Apply()
{
    m_model.ApplyProfile(m_profile);
}
