/*
 * Lets the user edit two colour-scale profiles of the statistics model and pushes each edit to the
 * model at once. The constructor loads both profiles from the product's settings, builds and
 * places the controls by hand, and reopens the profile last shown. The destructor saves both
 * profiles and that choice. UpdateControls copies the shown profile into the controls, and the
 * edit, check-title and swatch handlers write back into that same profile and then call Apply. The
 * check-title booleans mirror the shown profile's flags and are changed before each title is
 * redrawn.
 */
#include <cstdio>
#include <cstdlib>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/TextHelpers.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/ui/StatPages.h"
#include "shell/controls/FramedPanelPaint.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/SkinStatic.h"

namespace {

// Settings names of profile 0 and profile 1, used by both Load and Save; their index must match
// the profile choice's entries and m_profile.
const char* const kProfileNames[2] = {"ApparenceClient", "ApparenceVente"};

const tvc::Rgb kBackground(225, 200, 220);
const tvc::Rgb kBorder(180, 50, 170);
const tvc::Rgb kFace(250, 240, 245);
const tvc::Rgb kLabelText(100, 0, 50);
const tvc::Rgb kLabelDisabled(230, 170, 210);


// Unpacks a stored colour with red in the lowest byte: 0x00FF8000 gives red 0, green 128, blue
// 255. ColourOf packs it back the same way, so the two are inverses.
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
    // i must lie in 0..4. It matches the swatch index and the order of the ids in the constructor
    // and in OnColour, so reordering only one of these lists would edit the wrong colour.
    uint32_t* colours[5] = {&s.maximumColour, &s.minimumColour, &s.neutralColour, &s.negativeNearColour,
                            &s.negativeExtremeColour};
    return colours[i];
}

} // namespace

CStatOptionsPage::CStatOptionsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 400)), m_model(model), m_productKey(productKey)
{
    SetBackgroundColour(tvc::ToWxColour(kFace));
    // Both profiles are loaded before any control reads them, because UpdateControls at the end of
    // the constructor reads the shown one.
    for (int p = 0; p < 2; ++p)
        m_model.Appearance(p).Load(kProfileNames[p], m_productKey.c_str());

    // Frames first, so that the controls inside them lie above; every place
    // is set below from the toolkit's heights of the combos and edits.
    CSkinStatic* frames[3] = {Skin(1067, "Intervalle", {}), Skin(1071, "Couleurs", {}), Skin(1075, "Mode", {})};
    for (CSkinStatic* f : frames)
        f->SetGroupFrameStyle();
    CSkinStatic* profileLabel = Skin(1080, "Graphique", {});
    profileLabel->SetFilledStyle();
    // The entries are indexed 0 and 1, the same indices as kProfileNames and m_profile.
    m_profileChoice = new wxChoice(this, kProfile);
    m_profileChoice->Append("Statistiques Clients");
    m_profileChoice->Append("Statistiques Ventes");

    CSkinStatic* limitLabels[2] = {Skin(1083, "Maximum", {}), Skin(1081, "Minimum", {})};
    m_maximum = new wxTextCtrl(this, kMaximum, "0");
    m_minimum = new wxTextCtrl(this, kMinimum, "0");
    m_autoMaximum = Skin(kAutoMaximum, "Auto", {});
    // The check title is handed the address of its state member; OnCheckTitle and UpdateControls
    // change that member before calling Redraw.
    m_autoMaximum->SetCheckTitleStyle(kAutoMaximum, &m_autoMaximumOn);
    m_autoMinimum = Skin(kAutoMinimum, "Auto", {});
    m_autoMinimum->SetCheckTitleStyle(kAutoMinimum, &m_autoMinimumOn);

    const int labelIds[5] = {1084, 1082, 1087, 1088, 1092};
    const char* labels[5] = {"Maximum positif", "Minimum positif", "Valeur nulle", "Maximum n\xE9gatif",
                             "Minimum n\xE9gatif"};
    const int ids[5] = {kMaxColour, kMinColour, kZeroColour, kNegNearColour, kNegExtremeColour};
    CSkinStatic* colourLabels[5];
    for (int i = 0; i < 5; ++i) {
        colourLabels[i] = Skin(labelIds[i], labels[i], {});
        colourLabels[i]->SetFilledStyle();
        m_swatches[i] = new CColorSwatch(this, ids[i]);
        m_swatches[i]->Bind(wxEVT_LEFT_DOWN, [this, id = ids[i]](wxMouseEvent&) { OnColour(id); });
    }
    m_stepped = Skin(kStepped, "Par tranche", {});
    m_stepped->SetCheckTitleStyle(kStepped, &m_steppedOn);
    m_classStep = new wxChoice(this, kClassStep);
    // Nine entries, so valid selections run 0..8, the range UpdateControls accepts for
    // stepExponent; the selection index is stored as the exponent itself.
    for (const char* step : {"Auto", "par unit\xE9", "par 10", "par 100", "par 1 000", "par 10 000", "par 100 000",
                             "par 1 000 000", "par 10 000 000"})
        m_classStep->Append(tvc::ToWx(step));

    // Rows of 18-pixel labels centred on their combo or edit, frames 6 apart.
    const int combo = m_profileChoice->GetBestSize().y, edit = m_maximum->GetBestSize().y;
    // Vertically centres an 18-pixel control in a row: with a 30-pixel combo the label's top is
    // rowTop + 6, and a row shorter than 18 puts it above rowTop.
    auto centred = [](wxWindow* w, int x, int rowTop, int rowHeight, int width) {
        w->SetSize(x, rowTop + (rowHeight - 18) / 2, width, 18);
    };
    int y = 6;
    centred(profileLabel, 12, y, combo, 70);
    m_profileChoice->SetSize(84, y, 208, combo);
    y += combo + 6;
    const int intervalTop = y;
    y += 16;
    // Each frame starts at the current y, its first row 16 or 18 below, and ends 4 below the last
    // row; 10 pixels separate the frames. With edits 24 high, the rows sit at intervalTop + 16 and
    // + 44, y ends at + 72, and the frame is 76 high.
    for (int i = 0; i < 2; ++i, y += edit + 4) {
        centred(limitLabels[i], 16, y, edit, 70);
        (i == 0 ? m_maximum : m_minimum)->SetSize(92, y, 100, edit);
        centred(i == 0 ? m_autoMaximum : m_autoMinimum, 200, y, edit, 60);
    }
    frames[0]->SetSize(8, intervalTop, 284, y + 4 - intervalTop);
    y += 10;
    const int coloursTop = y;
    y += 18;
    for (int i = 0; i < 5; ++i, y += 22) {
        colourLabels[i]->SetSize(16, y, 110, 18);
        m_swatches[i]->SetSize(132, y + 1, 40, 16);
    }
    frames[1]->SetSize(8, coloursTop, 284, y + 4 - coloursTop);
    y += 10;
    const int modeTop = y;
    y += 16;
    centred(m_stepped, 16, y, combo, 90);
    m_classStep->SetSize(110, y, 174, combo);
    // The mode frame is closed from the combo row itself, since no loop advances y past that row.
    frames[2]->SetSize(8, modeTop, 284, y + combo + 8 - modeTop);

    InitAnchors();
    // Only the profile choice, the three frames and the class step stretch with the page's width;
    // the other controls get no anchor.
    for (int id : {static_cast<int>(kProfile), 1067, 1071, 1075, static_cast<int>(kClassStep)})
        AddAnchor(id, ANCHOR_STRETCH, ANCHOR_FIXED);

    // Switching profile first refreshes the controls from the new profile, then applies that
    // profile to the model.
    m_profileChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        SelectProfile(m_profileChoice->GetSelection());
        Apply();
    });
    m_maximum->Bind(wxEVT_TEXT, &CStatOptionsPage::OnLimit, this);
    m_minimum->Bind(wxEVT_TEXT, &CStatOptionsPage::OnLimit, this);
    Bind(tvEVT_STN_CLICKED, &CStatOptionsPage::OnCheckTitle, this);
    m_classStep->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.Appearance(m_profile).stepExponent = m_classStep->GetSelection();
        Apply();
    });
    Bind(wxEVT_PAINT, &CStatOptionsPage::OnPaint, this);
    // Only the text "1" reopens profile 1; a missing or other value gives profile 0.
    const std::string last = StatSettings(m_productKey).GetString("Settings\\OptionStat", "DernierChoix", "");
    m_profile = last == "1" ? 1 : 0;
    UpdateControls();
}

CStatOptionsPage::~CStatOptionsPage()
{
    // Both profiles are saved, not just the one shown, because edits to either stay only in the
    // model until here.
    for (int p = 0; p < 2; ++p)
        m_model.Appearance(p).Save(kProfileNames[p], m_productKey.c_str());
    StatSettings(m_productKey).SetString("Settings\\OptionStat", "DernierChoix", std::to_string(m_profile).c_str());
}

// Labels, frames and check titles on the page's face in the label colours.
CSkinStatic* CStatOptionsPage::Skin(int id, const char* text, const wxRect& at)
{
    auto* s = new CSkinStatic(this, id, tvc::ToWx(text), at.GetPosition(), at.GetSize());
    s->SetNormalLook(kFace, kLabelText);
    s->SetDisabledLook(kFace, kLabelDisabled);
    // The three check titles stay out of this list, so UpdateControls leaves them enabled without
    // a folder.
    if (id != kAutoMaximum && id != kAutoMinimum && id != kStepped)
        m_labelsAndFrames.push_back(s);
    return s;
}

bool CStatOptionsPage::IsChecked(int id) const
{
    // Any id other than the three check titles reads the auto-maximum state.
    return id == kStepped ? m_steppedOn : id == kAutoMinimum ? m_autoMinimumOn : m_autoMaximumOn;
}

void CStatOptionsPage::SelectProfile(int profile)
{
    // Any value other than 1, including -1 from a choice with no selection, selects profile 0.
    m_profile = profile == 1 ? 1 : 0;
    UpdateControls();
}

// Everything but the check titles follows the folder; the controls show the
// profile only while one is open.
void CStatOptionsPage::UpdateControls()
{
    // The folder gates enabling here; the per-check enables further down run after this loop, so
    // they override it for the class step and the two edits.
    const bool open = m_model.GetSalesFolder() != nullptr;
    for (wxWindow* w : {static_cast<wxWindow*>(m_profileChoice), static_cast<wxWindow*>(m_classStep),
                        static_cast<wxWindow*>(m_maximum), static_cast<wxWindow*>(m_minimum)})
        w->Enable(open);
    for (CColorSwatch* s : m_swatches)
        s->Enable(open);
    for (CSkinStatic* s : m_labelsAndFrames)
        s->Enable(open);
    // The choice follows m_profile even without a folder; the early return then leaves the other
    // controls with their previous values.
    m_profileChoice->SetSelection(m_profile);
    if (!open)
        return;
    const CColourScale& s = m_model.Appearance(m_profile);
    // A stored exponent outside 0..8 shows entry 0.
    m_classStep->SetSelection(s.stepExponent >= 0 && s.stepExponent < 9 ? s.stepExponent : 0);
    m_steppedOn = s.roundToClasses != 0;
    m_autoMinimumOn = s.automaticMinimum != 0;
    m_autoMaximumOn = s.automaticMaximum != 0;
    char buf[64];
    // Profile 0 shows whole numbers and profile 1 two decimals: 1234.567 shows as 1235 or as
    // 1234.57.
    const char* form = m_profile == 0 ? "%.0f" : "%.2f";
    std::snprintf(buf, sizeof buf, form, s.maximum);
    // ChangeValue sends no text event, so filling the edits here neither runs OnLimit nor calls
    // Apply.
    m_maximum->ChangeValue(buf);
    std::snprintf(buf, sizeof buf, form, s.minimum);
    m_minimum->ChangeValue(buf);
    m_classStep->Enable(m_steppedOn);
    m_minimum->Enable(!m_autoMinimumOn);
    m_maximum->Enable(!m_autoMaximumOn);
    for (int i = 0; i < 5; ++i) {
        m_swatches[i]->m_color = RgbOf(*ProfileColour(m_model.Appearance(m_profile), i));
        m_swatches[i]->Refresh();
    }
    for (CSkinStatic* check : {m_autoMaximum, m_autoMinimum, m_stepped})
        check->Redraw();
}

void CStatOptionsPage::OnLimit(wxCommandEvent& e)
{
    // Both edits share this handler; the event id tells which limit to write.
    auto* edit = e.GetId() == kMaximum ? m_maximum : m_minimum;
    long from = 0, to = 0;
    // The selection is read before the text is replaced, so that the cursor can be restored
    // afterwards.
    edit->GetSelection(&from, &to);
    std::string clean;
    // The last argument is true only for profile 0, the profile shown with whole numbers.
    CleanNumberText(tvc::FromWx(edit->GetValue()), clean, m_profile == 0);
    // ChangeValue sends no text event: the handler does not run again.
    if (tvc::ToWx(clean) != edit->GetValue()) {
        edit->ChangeValue(tvc::ToWx(clean));
        const long n = static_cast<long>(clean.size());
        // The old selection is clamped to the cleaned length: a cursor at 5 in text cleaned to 3
        // characters ends at 3.
        edit->SetSelection(std::min(from, n), std::min(to, n));
    }
    CColourScale& s = m_model.Appearance(m_profile);
    (e.GetId() == kMaximum ? s.maximum : s.minimum) = std::atof(clean.c_str());
    Apply();
}

// A check title toggles its state in the profile shown, folder or not, and
// enables its edit or combo accordingly.
void CStatOptionsPage::OnCheckTitle(wxCommandEvent& e)
{
    CColourScale& s = m_model.Appearance(m_profile);
    // The state flips, its field follows it and the title shows it.
    auto toggle = [](bool& state, wxWindow* field, bool fieldWhenOn, CSkinStatic* title) {
        // The lambda returns the new state, which the caller stores in the profile as 1 or 0.
        // fieldWhenOn is false for the automatic limits, whose edit is enabled only while
        // automatic is off, and true for stepping.
        state = !state;
        field->Enable(state == fieldWhenOn);
        title->Redraw();
        return state;
    };
    switch (e.GetId()) {
    case kAutoMinimum:
        s.automaticMinimum = toggle(m_autoMinimumOn, m_minimum, false, m_autoMinimum) ? 1 : 0;
        break;
    case kAutoMaximum:
        s.automaticMaximum = toggle(m_autoMaximumOn, m_maximum, false, m_autoMaximum) ? 1 : 0;
        break;
    case kStepped:
        s.roundToClasses = toggle(m_steppedOn, m_classStep, true, m_stepped) ? 1 : 0;
        break;
    default:
        // Clicks on the other statics are passed on to other handlers and do not call Apply.
        e.Skip();
        return;
    }
    Apply();
}

void CStatOptionsPage::OnColour(int id)
{
    // Without a folder a swatch click does nothing, in line with the swatches being disabled then.
    if (!m_model.GetSalesFolder())
        return;
    const int ids[5] = {kMaxColour, kMinColour, kZeroColour, kNegNearColour, kNegExtremeColour};
    for (int i = 0; i < 5; ++i)
        if (ids[i] == id) {
            // The profile takes the swatch's colour after the picker closes, whether or not it
            // changed.
            m_swatches[i]->PickColor();
            *ProfileColour(m_model.Appearance(m_profile), i) = ColourOf(m_swatches[i]->m_color);
        }
    // Apply runs for any id, even one that matches no swatch.
    Apply();
}

void CStatOptionsPage::Apply()
{
    // Each edit handler ends here, so every change reaches the model at once, for the profile
    // shown.
    m_model.ApplyProfile(m_profile);
}

void CStatOptionsPage::OnPaint(wxPaintEvent&)
{
    // The page paints its own framed background with the border and face colours over the whole
    // client area.
    wxPaintDC dc(this);
    PaintFramedPanel(dc, GetClientSize(), tvc::ToWxColour(kBackground), tvc::ToWxColour(kBorder),
                     tvc::ToWxColour(kFace));
}
