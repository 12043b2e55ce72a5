/*
 * Edits the route options held in m_values. They are loaded from the settings before the controls
 * exist, copied into the controls once, copied back whole on every choice, text or check change,
 * and saved when the page is destroyed. One table pairs each check box with a bool member of the
 * values, so both copies walk the same list. The first five boxes sit at fixed points in the upper
 * frame; the rest are stacked under the calculation rows, whose height follows the platform's best
 * sizes, and the frame and page are sized last.
 */
#include "routing/ui/RouteOptionsPage.h"

#include <algorithm>
#include <tuple>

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

// The member pointer ties a box to its field, so the same entry both fills and reads the box.
struct OptionSpec {
    const char* label;
    bool RouteOptionsValues::*member;
    wxPoint at; // the last three are placed under the calculation's lists
};
// In the order of CRouteOptionsPage::kOptionIds.
const OptionSpec kOptionSpecs[CRouteOptionsPage::kOptionCount] = {
    {"A p\xE9" "age", &RouteOptionsValues::allowToll, {14, 26}},
    {"Autorail", &RouteOptionsValues::allowRail, {104, 26}},
    {"Ferry/ bac", &RouteOptionsValues::allowFerry, {194, 26}},
    {"Non rev\xEAtues", &RouteOptionsValues::allowUnpaved, {14, 48}},
    {"A usage restreint", &RouteOptionsValues::allowRestricted, {124, 48}},
    {"D\xE9part autoris\xE9 sur c\xF4t\xE9 oppos\xE9", &RouteOptionsValues::allowDepartureOpposite, {14, 0}},
    {"Arriv\xE9" "e autoris\xE9" "e sur c\xF4t\xE9 oppos\xE9", &RouteOptionsValues::allowArrivalOpposite, {14, 0}},
    {"Demi-tour autoris\xE9", &RouteOptionsValues::allowUTurn, {14, 0}},
};
// Entries from this index on ignore their y: CreateControls stacks them one per kOptionRow under
// the speed row.
constexpr int kFirstCalculationOption = 5;

// The calculation's rows (mode, vehicle, maximum speed) are as high as GTK
// draws a list, so that none is cut at its top; the page grows with them.
constexpr int kCalculationTop = 80;
// The first calculation row starts 18 pixels below the frame's top.
constexpr int kFirstRow = 98;
constexpr int kRowGap = 2;
constexpr int kOptionRow = 22;

// A group frame or a filled label, either way with the page's face colour and green text.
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

// Must stay in the order of kOptionSpecs: index i names box i, and Option searches by this list.
const int CRouteOptionsPage::kOptionIds[kOptionCount] = {1311, 1039, 1312, 1045, 1048, 1166, 1167, 1168};

CRouteOptionsPage::CRouteOptionsPage(wxWindow* parent, const CRegistrySettings& settings)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 300)), m_settings(settings)
{
    // Values first, then controls, then their fill, since ValuesToControls writes into the
    // controls.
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
    // The frame first, below the controls it holds; its height once they are placed.
    CSkinStatic* calculation = Label(this, 1040, "Calcul", wxPoint(6, kCalculationTop), wxSize(288, 168), true);
    m_mode = new wxChoice(this, kModeId);
    m_mode->Append(tvc::ToWx("Le + court"));
    m_mode->Append(tvc::ToWx("Le + rapide"));
    m_vehicle = new wxChoice(this, kVehicleId);
    for (const char* v : {"Bus", "Camion", "Voiture", "Urgence", "Taxi"})
        m_vehicle->Append(tvc::ToWx(v));
    m_speed = new wxTextCtrl(this, kSpeedId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             wxTextValidator(wxFILTER_DIGITS));
    // The row height is the tallest best height of the three inputs, never under 24; the lists
    // share a width of at least 130.
    const int row = std::max({24, m_mode->GetBestSize().y, m_vehicle->GetBestSize().y, m_speed->GetBestSize().y});
    const int listWidth = std::max({130, m_mode->GetBestSize().x, m_vehicle->GetBestSize().x});
    int y = kFirstRow;
    for (auto [label, id, text] : {std::tuple{"Mode", 1169, static_cast<wxWindow*>(m_mode)},
                                   std::tuple{"V\xE9hicule", 1170, static_cast<wxWindow*>(m_vehicle)},
                                   std::tuple{"Vitesse Max", 1205, static_cast<wxWindow*>(m_speed)}}) {
        // A 22-high label is centred on the row: with a 34-high row it sits 6 pixels down.
        Label(this, id, label, wxPoint(14, y + (row - 22) / 2), wxSize(70, 22));
        // The speed field is 56 wide; the two lists take listWidth.
        text->SetSize(90, y, text == m_speed ? 56 : listWidth, row);
        y += row + kRowGap;
    }
    // Placed after the speed field, which spans x 90 to 146.
    Label(this, 1208, "Km/h", wxPoint(150, m_speed->GetPosition().y + (row - 22) / 2), wxSize(40, 22));
    y += kRowGap;
    // With 24-high rows, the three rows end at y 98 + 3 × 26 = 176, the gap makes 178, and the
    // last three boxes land at 178, 200 and 222, leaving y at 244.
    for (int i = 0; i < kOptionCount; ++i) {
        wxPoint at = kOptionSpecs[i].at;
        if (i >= kFirstCalculationOption) {
            at.y = y;
            y += kOptionRow;
        }
        m_options[i] = new wxCheckBox(this, kOptionIds[i], tvc::ToWx(kOptionSpecs[i].label), at);
        m_options[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ControlsToValues(); });
    }
    // In that example the frame becomes 244 + 6 − 80 = 170 high and the page 256.
    calculation->SetSize(wxSize(288, y + 6 - kCalculationTop));
    SetSize(wxSize(GetSize().x, y + 12));
    // Any change in a list or the speed text copies every control back, not just the one changed.
    m_mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ControlsToValues(); });
    m_vehicle->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ControlsToValues(); });
    m_speed->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ControlsToValues(); });
    InitAnchors();
    AddAnchor(1036, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(1040, ANCHOR_STRETCH, ANCHOR_FIXED);
}

// Returns nullptr for an id not in kOptionIds.
wxCheckBox* CRouteOptionsPage::Option(int id) const
{
    for (int i = 0; i < kOptionCount; ++i)
        if (kOptionIds[i] == id)
            return m_options[i];
    return nullptr;
}

void CRouteOptionsPage::ValuesToControls()
{
    // Any mode other than kShortest shows as the second entry.
    m_mode->SetSelection(m_values.mode == kShortest ? 0 : 1);
    // The vehicle type is the list index, in the order the names were appended.
    m_vehicle->SetSelection(m_values.vehicleType);
    m_speed->ChangeValue(tvc::ToWx(m_values.maxSpeed)); // no text event: the fill is not an edit
    for (int i = 0; i < kOptionCount; ++i)
        m_options[i]->SetValue(m_values.*kOptionSpecs[i].member);
}

void CRouteOptionsPage::ControlsToValues()
{
    // Anything but the first entry, including no selection, gives kFastest.
    m_values.mode = m_mode->GetSelection() == 0 ? kShortest : kFastest;
    // With no vehicle selected (-1) the previous type is kept.
    if (m_vehicle->GetSelection() >= 0)
        m_values.vehicleType = m_vehicle->GetSelection();
    // The speed's text is stored as it stands.
    m_values.maxSpeed = tvc::FromWx(m_speed->GetValue());
    for (int i = 0; i < kOptionCount; ++i)
        m_values.*kOptionSpecs[i].member = m_options[i]->GetValue();
}

// Only the inputs are disabled; the labels and frames stay.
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
