#include "routing/ui/RouteOptionsPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "shell/controls/FramedPanelPaint.h"
#include "routing/ui/RoutePageLook.h"
#include "shell/controls/SkinStatic.h"

using namespace routepage;

namespace {

struct OptionSpec {
    const char* label;
    bool RouteOptionsValues::*member;
    wxPoint at;
};
// In the order of CRouteOptionsPage::kOptionIds.
const OptionSpec kOptionSpecs[CRouteOptionsPage::kOptionCount] = {
    {"A p\xE9" "age", &RouteOptionsValues::allowToll, {14, 26}},
    {"Autorail", &RouteOptionsValues::allowRail, {104, 26}},
    {"Ferry/ bac", &RouteOptionsValues::allowFerry, {194, 26}},
    {"Non rev\xEAtues", &RouteOptionsValues::allowUnpaved, {14, 48}},
    {"A usage restreint", &RouteOptionsValues::allowRestricted, {124, 48}},
    {"D\xE9part autoris\xE9 sur c\xF4t\xE9 oppos\xE9", &RouteOptionsValues::allowDepartureOpposite, {14, 178}},
    {"Arriv\xE9" "e autoris\xE9" "e sur c\xF4t\xE9 oppos\xE9", &RouteOptionsValues::allowArrivalOpposite, {14, 200}},
    {"Demi-tour autoris\xE9 (u-turn)", &RouteOptionsValues::allowUTurn, {14, 222}},
};

CSkinStatic* Label(wxWindow* parent, int id, const char* text, wxPoint at, wxSize size, bool frame = false)
{
    auto* label = new CSkinStatic(parent, id, tvc::ToWx(text), at, size);
    if (frame)
        label->SetGroupFrameStyle();
    else
        label->SetFilledStyle();
    label->SetNormalLook(kFaceRgb, kText);
    label->SetDisabledLook(kFaceRgb, kDisabledText);
    return label;
}

} // namespace

const int CRouteOptionsPage::kOptionIds[kOptionCount] = {1311, 1039, 1312, 1045, 1048, 1166, 1167, 1168};

CRouteOptionsPage::CRouteOptionsPage(wxWindow* parent, const CRegistrySettings& settings)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 260)), m_settings(settings)
{
    m_values = LoadRouteOptions(m_settings);
    CreateControls();
    ValuesToControls();
    UpdateControls(false);
    Bind(wxEVT_PAINT, &CRouteOptionsPage::OnPaint, this);
}

CRouteOptionsPage::~CRouteOptionsPage()
{
    SaveRouteOptions(m_settings, m_values);
}

void CRouteOptionsPage::CreateControls()
{
    Label(this, 1036, "Routes utilisables", wxPoint(6, 6), wxSize(288, 68), true);
    Label(this, 1040, "Calcul", wxPoint(6, 80), wxSize(288, 168), true);
    Label(this, 1169, "Mode", wxPoint(14, 100), wxSize(70, 22));
    Label(this, 1170, "V\xE9hicule", wxPoint(14, 126), wxSize(70, 22));
    Label(this, 1205, "Vitesse Max", wxPoint(14, 152), wxSize(70, 22));
    Label(this, 1208, "Km/h", wxPoint(150, 152), wxSize(40, 22));
    m_mode = new wxChoice(this, kModeId, wxPoint(90, 99), wxSize(130, 24));
    m_mode->Append(tvc::ToWx("Le + court"));
    m_mode->Append(tvc::ToWx("Le + rapide"));
    m_vehicle = new wxChoice(this, kVehicleId, wxPoint(90, 125), wxSize(130, 24));
    for (const char* v : {"Bus", "Camion", "Voiture", "Urgence", "Taxi"})
        m_vehicle->Append(tvc::ToWx(v));
    m_speed = new wxTextCtrl(this, kSpeedId, wxEmptyString, wxPoint(90, 151), wxSize(56, 24), 0,
                             wxTextValidator(wxFILTER_DIGITS));
    for (int i = 0; i < kOptionCount; ++i) {
        m_options[i] = new wxCheckBox(this, kOptionIds[i], tvc::ToWx(kOptionSpecs[i].label), kOptionSpecs[i].at);
        m_options[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ControlsToValues(); });
    }
    m_mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ControlsToValues(); });
    m_vehicle->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ControlsToValues(); });
    m_speed->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ControlsToValues(); });
    InitAnchors();
    AddAnchor(1036, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(1040, ANCHOR_STRETCH, ANCHOR_FIXED);
}

wxCheckBox* CRouteOptionsPage::Option(int id) const
{
    for (int i = 0; i < kOptionCount; ++i)
        if (kOptionIds[i] == id)
            return m_options[i];
    return nullptr;
}

void CRouteOptionsPage::ValuesToControls()
{
    m_mode->SetSelection(m_values.mode == kShortest ? 0 : 1);
    m_vehicle->SetSelection(m_values.vehicleType);
    m_speed->ChangeValue(tvc::ToWx(m_values.maxSpeed)); // no text event: the fill is not an edit
    for (int i = 0; i < kOptionCount; ++i)
        m_options[i]->SetValue(m_values.*kOptionSpecs[i].member);
}

void CRouteOptionsPage::ControlsToValues()
{
    m_values.mode = m_mode->GetSelection() == 0 ? kShortest : kFastest;
    if (m_vehicle->GetSelection() >= 0)
        m_values.vehicleType = m_vehicle->GetSelection();
    m_values.maxSpeed = tvc::FromWx(m_speed->GetValue());
    for (int i = 0; i < kOptionCount; ++i)
        m_values.*kOptionSpecs[i].member = m_options[i]->GetValue();
}

void CRouteOptionsPage::UpdateControls(bool busy)
{
    m_mode->Enable(!busy);
    m_vehicle->Enable(!busy);
    m_speed->Enable(!busy);
    for (wxCheckBox* option : m_options)
        option->Enable(!busy);
}

void CRouteOptionsPage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintFramedPanel(dc, GetClientSize(), kCorner, kFrame, kFace);
}
