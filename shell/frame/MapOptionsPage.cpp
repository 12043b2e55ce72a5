/*
 * Builds the "Options cartes" panel: a format choice and a check list with one row per kLayerTable
 * entry, where row i is profile bit i. BindView fills the format choice and the frame's toolbar
 * choice once, at one position per format id, and Rebind keeps both selections and the checks in
 * step with the chosen format. A toggle, Enter or the default button writes the checks as the
 * format's profile in CMapSettings and sets the format on the view. Escape re-applies the selected
 * format through a 50 ms timer.
 */
#include "shell/frame/MapOptionsPage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "mapengine/settings/MapSettings.h"
#include "mapengine/style/MapFormat.h"
#include "shell/controls/CustomControls.h"
#include "shell/frame/FrameText.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/TibravelApp.h"
#include "shell/framecore/LayerTable.h"
#include "shell/framecore/MapFormatSource.h"
#include "shell/framecore/ProfileBits.h"
#include "shell/view/TibravelView.h"

namespace {
const wxColour kPanelColour(255, 220, 150);
const wxColour kBorderColour(255, 150, 0);
constexpr int kLayerListId = 1012;
constexpr int kFormatListId = 1062;
constexpr int kDefaultButtonId = 1118;

CMainFrame* Frame()
{
    // Null when the top window is not the main frame, so every caller checks it.
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}
} // namespace

CMapOptionsPage::CMapOptionsPage(wxWindow* parent, const EditionSettings& edition, CMapSettings& engineSettings)
    : wxPanel(parent, wxID_ANY), m_edition(edition), m_settings(engineSettings)
{
    SetBackgroundColour(kPanelColour);
    m_title = new wxStaticText(this, 1245, FromCp1252("Options cartes"));
    m_title->SetForegroundColour(kBorderColour);
    m_title->SetFont(m_title->GetFont().Bold());
    m_profileLabel = new wxStaticText(this, 1203, FromCp1252("Profil"));
    m_profileLabel->SetForegroundColour(wxColour(50, 35, 20));
    m_formats = new wxChoice(this, kFormatListId);
    m_layers = new wxCheckListBox(this, kLayerListId);
    m_default = new wxButton(this, kDefaultButtonId, FromCp1252("R\xE9glage par d\xE9" "faut"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_title, 0, wxALIGN_RIGHT | wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_profileLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(m_formats, 1, wxEXPAND);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    sizer->Add(m_layers, 1, wxEXPAND | wxALL, 4);
    sizer->Add(m_default, 0, wxALIGN_CENTER | wxBOTTOM, 4);
    SetSizer(sizer);

    FillLayerList();
    // Returns at once here, because m_format stays null until a view is bound.
    ApplyLayerBits();
    m_formats->Bind(wxEVT_CHOICE, &CMapOptionsPage::OnFormatChoice, this);
    m_layers->Bind(wxEVT_CHECKLISTBOX, &CMapOptionsPage::OnLayerToggled, this);
    m_default->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultProfile(); });
    m_layers->Bind(wxEVT_CHAR_HOOK, &CMapOptionsPage::OnKey, this);
    // The timer's only job is to reapply the selected format to the view.
    m_cancelTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SelectInView(); });
}

void CMapOptionsPage::FillLayerList()
{
    m_layers->Clear();
    for (const LayerTableRow& row : kLayerTable)
        m_layers->Append(FromCp1252(row.name));
}

void CMapOptionsPage::BindView(IMapFormatSource* engine, int formatId, CTibravelView* view)
{
    m_engine = engine;
    m_view = view;
    // With a null engine the page becomes unbound; m_selected keeps its old value.
    m_format = nullptr;
    if (!engine)
        return;
    // The lists are filled only on the first bind that has an engine. Later binds reuse them.
    if (m_formats->IsEmpty()) {
        // Positions are format ids; a sheet that did not load keeps its place
        // with an empty title, so that the positions stay the ids.
        CMainFrame* frame = Frame();
        for (int id = 0; id < engine->GetFormatCount(); ++id) {
            const CMapFormat* f = engine->FindFormat(id);
            const wxString title = f ? FromCp1252(f->title) : wxString();
            m_formats->Append(title);
            if (frame && frame->FormatCombo())
                frame->FormatCombo()->Append(title);
        }
    }
    Rebind(formatId);
}

void CMapOptionsPage::Rebind(int formatId)
{
    // m_selected takes the id even when no format is found. The selections move only for ids
    // within the lists, so -1 leaves them as they are.
    m_format = m_engine ? m_engine->FindFormat(formatId) : nullptr;
    m_selected = formatId;
    if (formatId >= 0 && formatId < static_cast<int>(m_formats->GetCount()))
        m_formats->SetSelection(formatId);
    CMainFrame* frame = Frame();
    if (frame && frame->FormatCombo() && formatId >= 0 &&
        formatId < static_cast<int>(frame->FormatCombo()->GetCount()))
        frame->FormatCombo()->SetSelection(formatId);
    ApplyLayerBits();
}

void CMapOptionsPage::ApplyLayerBits()
{
    if (!m_format)
        return;
    // Checks are applied only with a format, for the selected id.
    const LayerProfile bits = ProfileForChecks(m_settings, m_format, m_selected);
    for (int i = 0; i < kLayerRowCount; ++i)
        m_layers->Check(i, ProfileBit(bits.data(), i));
    m_layers->Refresh();
}

void CMapOptionsPage::SelectInView()
{
    if (!m_view)
        return;
    // The busy cursor stays until the view has switched format.
    wxBusyCursor wait;
    m_view->SetFormat(m_selected);
}

void CMapOptionsPage::ToggleRow(int row)
{
    if (row < 0 || row >= kLayerRowCount)
        return;
    m_layers->Check(row, !m_layers->IsChecked(row));
    OnOK();
}

void CMapOptionsPage::OnLayerToggled(wxCommandEvent&)
{
    // The list has reversed the mark already.
    Refresh();
    OnOK();
}

void CMapOptionsPage::OnOK()
{
    // Starts from all zeros, so only checked rows set bits before the profile is stored and
    // written.
    LayerProfile bits{};
    for (int i = 0; i < kLayerRowCount; ++i)
        SetProfileBit(bits.data(), i, m_layers->IsChecked(i));
    m_settings.SetFormatProfile(m_selected, bits.data(), static_cast<int>(bits.size()));
    WriteLayerBits(m_settings, m_format, m_selected);
    SelectInView();
}

void CMapOptionsPage::OnCancel()
{
    // The format is reapplied from the timer, 50 ms later, not inside the key handler.
    m_cancelTimer.StartOnce(50);
}

void CMapOptionsPage::OnKey(wxKeyEvent& e)
{
    if (e.GetKeyCode() == WXK_ESCAPE)
        OnCancel();
    else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
        OnOK();
    else
        e.Skip();
}

void CMapOptionsPage::OnDefaultProfile()
{
    // A null profile, or one that is all zeros, counts as no default and only shows a message.
    const uint8_t* defaults = m_settings.GetFormatProfile2(m_selected);
    bool any = false;
    for (int i = 0; defaults && i < CMapSettings::kProfileSize; ++i)
        any = any || defaults[i] != 0;
    if (!any) {
        TheApp().ShowMessage("Fonction non disponible.");
        return;
    }
    LayerProfile copy;
    std::copy_n(defaults, copy.size(), copy.begin());
    m_settings.SetFormatProfile(m_selected, copy.data(), static_cast<int>(copy.size()));
    ApplyLayerBits();
    OnOK();
}

void CMapOptionsPage::OnFormatChoice(wxCommandEvent&)
{
    Rebind(m_formats->GetSelection());
    SelectInView();
}

void CMapOptionsPage::SyncToolbarFormat()
{
    CMainFrame* frame = Frame();
    if (!frame || !frame->FormatCombo())
        return;
    const int id = frame->FormatCombo()->GetSelection();
    if (id < 0)
        return;
    Rebind(id);
    SelectInView();
    // A format counts as statistics when its title contains "Statistique"; the id is remembered
    // for that kind.
    const bool statistics = m_formats->GetString(id).Contains("Statistique");
    frame->RememberFormat(statistics, id);
}

void CMapOptionsPage::SelectFormat(int formatId)
{
    Rebind(formatId);
    SelectInView();
}
