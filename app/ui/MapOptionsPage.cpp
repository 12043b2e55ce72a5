/*
 * Shows the map formats in a drop-down list and, for the selected format, a check list of layer
 * rows whose marks are that format's display profile in the engine settings. BindView fills the
 * drop-down, and the main frame's format combo, once, with each position equal to a format id;
 * Rebind then picks a usable format and ApplyLayerBits copies its profile bits into the checks.
 * Each check change, the Enter key and the default-profile button go through OnOK, which packs the
 * checks into a profile, stores it, writes the layer bits and asks the view to draw format
 * m_selected. Esc only schedules that redraw through a one-shot timer. Until Rebind sets m_format,
 * ApplyLayerBits leaves the checks as they are.
 */
#include "app/ui/MapOptionsPage.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "mapengine/settings/MapSettings.h"
#include "mapengine/style/MapFormat.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/GroupCheckListCtrl.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameText.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/LayerTable.h"
#include "shell/framecore/MapFormatSource.h"
#include "shell/framecore/ProfileBits.h"
#include "shell/framecore/RoundedPanel.h"
#include "app/framecore/SidePanelPages.h"
#include "shell/view/TibravelView.h"

namespace {
constexpr tvc::Rgb kPanelColour(255, 220, 150);
constexpr tvc::Rgb kBorderColour(255, 150, 0);
constexpr tvc::Rgb kSidePanelColour(255, 230, 180);
constexpr int kLayerListId = 1012;
constexpr int kFormatListId = 1062;
constexpr int kDefaultButtonId = 1118;
constexpr int kTitleId = 1245;
constexpr int kProfileLabelId = 1203;
// The page's first size, which the anchors take as their reference.
constexpr int kPageWidth = 326;
constexpr int kPageHeight = 395;

CMainFrame* Frame()
{
    // Yields null when the top window is not a CMainFrame, so every caller checks it before use.
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}
} // namespace

CMapOptionsPage::CMapOptionsPage(wxWindow* parent, const EditionSettings& edition, CMapSettings& engineSettings)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(kPageWidth, kPageHeight)), m_edition(edition), m_settings(engineSettings)
{
    // With this style wx does not erase the background, so OnPaint must cover the whole client
    // area, which PaintPanel does with one bitmap of the client size.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(tvc::ToWxColour(kPanelColour));
    CreateControls();
    // The rows must exist before any check can be set; at this point m_format is still null, so
    // ApplyLayerBits returns without touching them.
    FillLayerList();
    ApplyLayerBits();
    m_formats->Bind(wxEVT_CHOICE, &CMapOptionsPage::OnFormatChoice, this);
    // Checking and unchecking share one handler because the list has already flipped the mark in
    // both cases.
    m_layers->Bind(wxEVT_LIST_ITEM_CHECKED, &CMapOptionsPage::OnLayerChecked, this);
    m_layers->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CMapOptionsPage::OnLayerChecked, this);
    m_layers->Bind(wxEVT_LIST_ITEM_SELECTED, &CMapOptionsPage::OnLayerClicked, this);
    // The default button's click arrives as a menu command carrying kDefaultButtonId.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDefaultProfile(); }, kDefaultButtonId);
    // Enter and Esc anywhere in the page, as a dialog takes them.
    Bind(wxEVT_CHAR_HOOK, &CMapOptionsPage::OnKey, this);
    Bind(wxEVT_PAINT, &CMapOptionsPage::OnPaint, this);
    // Esc starts this timer, so the redraw runs after the key event has been handled.
    m_cancelTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SelectInView(); });
}

void CMapOptionsPage::CreateControls()
{
    const int w = kPageWidth, h = kPageHeight;
    m_title = new CSkinStatic(this, kTitleId, FromCp1252("Options cartes"), wxPoint(w - 118, 6), wxSize(110, 18));
    m_title->SetFilledStyle();
    m_title->SetBold(true);
    m_title->SetNormalLook(kPanelColour, kBorderColour);
    m_title->SetDisabledLook(kPanelColour, kBorderColour);
    m_profileLabel = new CSkinStatic(this, kProfileLabelId, FromCp1252("Profil"), wxPoint(10, 34), wxSize(40, 16));
    m_profileLabel->SetFilledStyle();
    m_profileLabel->SetNormalLook(kPanelColour, tvc::Rgb(50, 35, 20));
    m_formats = new wxChoice(this, kFormatListId, wxPoint(52, 28), wxSize(w - 62, -1));
    // The list starts 6 pixels below the drop-down; with a drop-down 23 pixels high, listTop is 28
    // + 23 + 6 = 57 and the list is 395 - 57 - 38 = 300 high, ending above the button at 363.
    const int listTop = 28 + m_formats->GetSize().y + 6;
    m_layers = new CGroupCheckListCtrl(this, kLayerListId, wxPoint(8, listTop), wxSize(w - 16, h - listTop - 38));
    // The button is centred: (326 - 130) / 2 = 98.
    m_default = new CSkinStatic(this, kDefaultButtonId, FromCp1252("R\xE9glage par d\xE9" "faut"),
                                wxPoint((w - 130) / 2, h - 32), wxSize(130, 24));
    m_default->SetPushButtonStyle(kDefaultButtonId);
    m_default->SetMainActionLook();

    // Anchors are set after every control exists, and they find each control by the same id it was
    // created with.
    InitAnchors();
    AddAnchor(kTitleId, ANCHOR_MOVE, ANCHOR_FIXED);
    AddAnchor(kFormatListId, ANCHOR_STRETCH, ANCHOR_FIXED);
    AddAnchor(kLayerListId, ANCHOR_STRETCH, ANCHOR_STRETCH);
    AddAnchor(kDefaultButtonId, ANCHOR_PROPORTIONAL, ANCHOR_MOVE);
}

void CMapOptionsPage::PaintPanel(wxDC& dc)
{
    const wxSize size = GetClientSize();
    // The panel is drawn off screen and then copied in one step.
    tvc::Pixmap surface(size.x, size.y);
    PaintRoundedPanel(surface, RoundedPanelColours{kSidePanelColour, kPanelColour, kBorderColour});
    dc.DrawBitmap(tvc::ToBitmap(surface), 0, 0);
}

void CMapOptionsPage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintPanel(dc);
}

void CMapOptionsPage::OnSize(wxSizeEvent& e)
{
    Refresh(); // the border follows the new edges
    CAnchoredPanel::OnSize(e);
}

void CMapOptionsPage::FillLayerList()
{
    m_layers->DeleteAllItems();
    // Rows follow kLayerTable order, so row i is profile bit i in ApplyLayerBits and OnOK.
    for (const LayerTableRow& row : kLayerTable)
        m_layers->InsertItem(m_layers->GetItemCount(), row.name);
}

namespace {

// The list's entry of a sheet that did not load, which cannot be chosen.
wxString UnloadedSheetTitle(const char* path)
{
    // A null path gives an empty name, so the entry is only the suffix.
    const std::string name = path ? std::filesystem::path(path).filename().string() : std::string();
    return wxString(name.c_str(), *wxConvFileName) + FromCp1252(" (illisible)");
}

} // namespace

void CMapOptionsPage::BindView(IMapFormatSource* engine, int formatId, CTibravelView* view)
{
    m_engine = engine;
    m_view = view;
    // With a null engine the page stays unbound and Rebind is skipped, so the checks keep their
    // last marks.
    m_format = nullptr;
    if (!engine)
        return;
    // Only the first binding fills the lists; later calls keep the entries already there.
    if (m_formats->IsEmpty()) {
        // Positions are format ids; a sheet that did not load keeps its place,
        // named by its file, so that the positions stay the ids.
        CMainFrame* frame = Frame();
        for (int id = 0; id < engine->GetFormatCount(); ++id) {
            const CMapFormat* f = engine->FindFormat(id);
            const wxString title = f ? FromCp1252(f->title) : UnloadedSheetTitle(m_settings.GetFormatFile(id));
            m_formats->Append(title);
            // The toolbar combo gets the same titles in the same order, so one id selects the same
            // format in both.
            if (frame && frame->FormatCombo())
                frame->FormatCombo()->Append(title);
        }
    }
    Rebind(formatId);
}

void CMapOptionsPage::Rebind(int formatId)
{
    // The entry of a sheet that did not load stays in the list (positions
    // are ids) but cannot be drawn: a loaded sheet takes its place.
    if (m_engine)
        formatId = UsableFormatId(*m_engine, formatId, m_engine->GetFormatCount());
    m_format = m_engine ? m_engine->FindFormat(formatId) : nullptr;
    m_selected = formatId;
    // An id outside the list, such as -1, leaves the drop-down's selection unchanged, while
    // m_selected still takes it.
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
    // The profile is read back from the settings, so the checks always show what was last stored
    // for this format.
    const LayerProfile bits = ProfileForChecks(m_settings, m_format, m_selected);
    for (int i = 0; i < kLayerRowCount; ++i)
        m_layers->SetCheck(i, ProfileBit(bits.data(), i));
    m_layers->Refresh();
}

void CMapOptionsPage::SelectInView()
{
    if (!m_view)
        return;
    // The cursor stays busy for as long as the view takes to switch format.
    wxBusyCursor wait;
    m_view->SetFormat(m_selected);
}

void CMapOptionsPage::ToggleRow(int row)
{
    // Indices outside 0 to kLayerRowCount - 1, such as -1 from an event without an item, are
    // ignored.
    if (row < 0 || row >= kLayerRowCount)
        return;
    m_layers->SetCheck(row, !m_layers->IsItemChecked(row));
    Refresh();
    OnOK();
}

void CMapOptionsPage::OnLayerChecked(wxListEvent&)
{
    // A click on the row's check icon: the list has reversed the mark already.
    Refresh();
    OnOK();
}

void CMapOptionsPage::OnLayerClicked(wxListEvent& e)
{
    // A click elsewhere on a row reverses it as well.
    ToggleRow(static_cast<int>(e.GetIndex()));
}

void CMapOptionsPage::OnOK()
{
    // Starting from zero leaves every bit past the last row cleared.
    LayerProfile bits{};
    for (int i = 0; i < kLayerRowCount; ++i)
        SetProfileBit(bits.data(), i, m_layers->IsItemChecked(i));
    // The profile is stored before WriteLayerBits and the redraw, and all three use the same
    // settings and m_selected.
    m_settings.SetFormatProfile(m_selected, bits.data(), static_cast<int>(bits.size()));
    WriteLayerBits(m_settings, m_format, m_selected);
    SelectInView();
}

void CMapOptionsPage::OnCancel()
{
    // Restarting the timer before it fires leaves one pending redraw, so quick repeated Esc
    // presses redraw once.
    m_cancelTimer.StartOnce(50);
}

void CMapOptionsPage::OnKey(wxKeyEvent& e)
{
    // Any other key is skipped so that it reaches the focused control.
    if (e.GetKeyCode() == WXK_ESCAPE)
        OnCancel();
    else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
        OnOK();
    else
        e.Skip();
}

void CMapOptionsPage::OnDefaultProfile()
{
    const uint8_t* defaults = m_settings.GetFormatProfile2(m_selected);
    bool any = false;
    // A null table, or one that is all zeros, counts as having no defaults, and the settings stay
    // unchanged.
    for (int i = 0; defaults && i < CMapSettings::kProfileSize; ++i)
        any = any || defaults[i] != 0;
    if (!any) {
        TheApp().ShowMessage("Fonction non disponible.");
        return;
    }
    LayerProfile copy;
    // Only the first copy.size() bytes of the defaults are taken.
    std::copy_n(defaults, copy.size(), copy.begin());
    m_settings.SetFormatProfile(m_selected, copy.data(), static_cast<int>(copy.size()));
    // The checks first show the defaults; OnOK then stores them back from the checks and redraws.
    ApplyLayerBits();
    OnOK();
}

void CMapOptionsPage::OnFormatChoice(wxCommandEvent&)
{
    // Positions are ids, so the selected position is the format id; -1, for no selection, goes to
    // Rebind as it stands.
    Rebind(m_formats->GetSelection());
    SelectInView();
}

void CMapOptionsPage::SyncToolbarFormat()
{
    CMainFrame* frame = Frame();
    if (!frame || !frame->FormatCombo())
        return;
    const int id = frame->FormatCombo()->GetSelection();
    // With nothing selected in the toolbar, the page and the view stay as they are.
    if (id < 0)
        return;
    Rebind(id);
    SelectInView();
    // m_selected is read after Rebind, which may have replaced the requested id with a usable one.
    const bool statistics = m_formats->GetString(m_selected).Contains("Statistique");
    frame->RememberFormat(statistics, m_selected);
    // A statistics map is worked from its page.
    if (statistics)
        frame->ShowPage(kStatisticsPage);
}

void CMapOptionsPage::SelectFormat(int formatId)
{
    // Does what a choice in the drop-down does, for a caller outside the page.
    Rebind(formatId);
    SelectInView();
}
