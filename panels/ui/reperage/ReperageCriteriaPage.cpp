/*
 * Builds the proximity-search criteria page: the source and type lists, a framed centre area with
 * Zoom Auto, the radius and Calculer, and a client search of the sales folder that stays hidden
 * but is kept in step. All state lives in m_model. Each handler passes its control's value to the
 * model, then ShowModel copies the whole model back into the controls, rewriting only what
 * differs. Settings are loaded before the controls are built and saved in the destructor. The
 * model calls back into the page through the two events that WithViewEvents adds, which clear a
 * centred target marker or show a client's position on m_view.
 */
#include "panels/ui/reperage/ReperageCriteriaPage.h"

#include <algorithm>
#include <ctime>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "mapengine/engine/MapEngine.h"
#include "shell/controls/FramedPanelPaint.h"
#include "shell/controls/PageLook.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

const tvc::Rgb kOuter(180, 200, 245), kFrame(120, 130, 220), kFace(220, 238, 255), kText(30, 50, 128),
    kDisabledText(150, 170, 200), kRed(255, 0, 0);

// Template 144's dialog units in pixels (8-point font).
wxPoint At(int x, int y) { return wxPoint(x * 3 / 2, y * 13 / 8); }
// Both helpers scale by 3/2 across and 13/8 down, with integer division. Size also adds 4 pixels
// of height. For example, At(46, 83) is (69, 134), and Size(131, 12) is (196, 23).
wxSize Size(int w, int h) { return wxSize(w * 3 / 2, h * 13 / 8 + 4); }

// The page is laid out in GTK's font, larger than the template's: each list
// under its label across the centre frame's width, each control as high as
// the toolkit draws it, the centre's text on a row of its own.
constexpr int kLeft = 8;    // the lists' and the centre frame's sides
// 299 leaves the same 8-pixel margin on the right as kLeft does on the left of the 307-pixel page.
constexpr int kRight = 299; // (the page is 307 pixels wide)
constexpr int kLabelHeight = 18;
constexpr int kRowGap = 6;
constexpr int kInset = 12;  // the frame's content from its sides

// Takes the control's best height, but never less than atLeast, so a small toolkit height still
// gets the minimum row.
int HeightOf(wxWindow* control, int atLeast)
{
    return std::max(control->GetBestSize().y, atLeast);
}

CalendarDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so both are shifted. The date is returned as
    // day, month, year.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void ShowEntries(wxChoice* list, const std::vector<std::string>& entries, int selection)
{
    // The list is refilled only when its count or any string differs from entries. An unchanged
    // list is never cleared, so it keeps its current state.
    bool same = list->GetCount() == entries.size();
    for (unsigned i = 0; same && i < entries.size(); ++i)
        same = tvc::FromWx(list->GetString(i)) == entries[i];
    if (!same) {
        list->Clear();
        for (const std::string& e : entries)
            list->Append(tvc::ToWx(e));
    }
    // A selection outside the entries, such as -1 or an index past the end, shows no selection.
    list->SetSelection(selection >= 0 && selection < static_cast<int>(entries.size()) ? selection : wxNOT_FOUND);
}

// What the client's position allows, as the message box says it.
std::string PositionMessage(int level, int status)
{
    // Level 0 or 1 gives the first sentence, levels 2 and 3 the second, and 4 or more none. A
    // status from 1 to 4 then adds kStatus[status], and entry 0 is never read. For example, level
    // 2 with status 3 gives the second sentence followed by kStatus[3].
    std::string text;
    if (level <= 1)
        text = "La position du client n'est pas connue.\n";
    else if (level <= 3)
        text = "La position du client n'est pas connue pr\xE9" "cis\xE9ment.\n";
    static const char* const kStatus[] = {"", "La base de donn\xE9" "es cartographique ne couvre pas ce pays",
                                          "Le code postal n'est pas correctement renseign\xE9",
                                          "Le nom de commune n'existe pas dans la base.",
                                          "Ce nom de ville appartient \xE0 plusieurs communes."};
    if (status >= 1 && status <= 4)
        text += kStatus[status];
    return text;
}

} // namespace

// The page has a fixed size of 307 by 513 pixels, which the layout constants below assume.
CReperageCriteriaPage::CReperageCriteriaPage(wxWindow* parent, CRegistrySettings& settings, CMessageSink* messages,
                                             ReperageCriteriaEvents events)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(307, 513)),
      m_settings(settings),
      m_messages(messages),
      m_model(WithViewEvents(std::move(events)))
{
    SetBackgroundColour(tvc::ToWxColour(kFace));
    // Load runs before CreateControls and Initialise after it. ShowModel comes last because it
    // writes into the controls that CreateControls made.
    m_model.Load(m_settings, Today());
    CreateControls();
    m_model.Initialise();
    ShowModel();
    Bind(wxEVT_PAINT, &CReperageCriteriaPage::OnPaintPage, this);
}

// Saving in the destructor keeps the last criteria for the next page.
CReperageCriteriaPage::~CReperageCriteriaPage() { SaveSettings(); }

ReperageCriteriaEvents CReperageCriteriaPage::WithViewEvents(ReperageCriteriaEvents events)
{
    // These replace any handlers of the same name in the caller's events. They capture this, which
    // stays valid because m_model is a member of the page.
    events.nameCentreChanged = [this] { RemoveCentredTarget(); };
    events.showClientLocation = [this](int row) { ShowClientLocation(row); };
    return events;
}

void CReperageCriteriaPage::SaveSettings() { m_model.Save(m_settings); }

void CReperageCriteriaPage::CreateControls()
{
    // Placed by PlaceControls.
    auto label = [&](int id, const char* text, bool bold) {
        auto* s = new CSkinStatic(this, id, tvc::ToWx(text), wxDefaultPosition, wxDefaultSize);
        s->SetFilledStyle();
        s->SetBold(bold);
        s->SetNormalLook(kFace, kText);
        s->SetDisabledLook(kFace, kDisabledText);
        return s;
    };
    auto* frame = new CSkinStatic(this, kCentreFrameId, wxString(), wxDefaultPosition, wxDefaultSize);
    frame->SetRoundedFrameStyle();
    frame->SetNormalLook(kFace, kFrame);
    frame->SetDisabledLook(kFace, kFrame);
    label(kSourceLabelId, "Base", true);
    m_sourceList = new wxChoice(this, kSourceListId);
    m_typeLabel = label(kTypeLabelId, "Type", true);
    m_typeList = new wxChoice(this, kTypeListId);
    m_subTypeList = new wxChoice(this, kSubTypeListId);
    // The sub-type list is still placed, filled and enabled by ShowModel, but it is never shown.
    m_subTypeList->Hide();
    label(kCentreTitleId, "Centre", true);
    m_centreLabel = label(kCentreLabelId, "(clic droit sur la carte)", false);
    m_zoomCheck = label(kZoomAutoId, "Zoom Auto", false);
    // The check drawn on this label reads m_zoomAuto, so every change to that flag must be
    // followed by Redraw, as in ShowModel and OnZoomAutoClick.
    m_zoomCheck->SetCheckTitleStyle(kZoomAutoId, &m_zoomAuto);
    label(kRadiusLabelId, "Rayon (km)", true);
    // Return in the radius runs "Calculer", the page's default button.
    m_radius = new wxTextCtrl(this, kRadiusId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_calculate = new CSkinStatic(this, kCalculateId, "Calculer", wxDefaultPosition, wxDefaultSize);
    m_calculate->SetPushButtonStyle(kCalculateId);
    m_calculate->SetNormalLook(tvc::Rgb(240, 130, 0), tvc::Rgb(0, 0, 0));
    m_calculate->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
    m_calculate->SetHoverLook(tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    // PlaceControls looks each id up with FindWindow, so it must run once every visible control
    // exists. The hidden search controls that follow use the template's own positions.
    PlaceControls();

    // The client search of the sales folder: never shown, kept in step.
    m_nameField = new wxTextCtrl(this, kNameId, wxString(), At(46, 83), Size(131, 12));
    m_clientList = new addresspage::CTextList(this, kClientListId, At(18, 102), Size(159, 57),
                                              [this](int row, int column) { return m_model.ClientCell(row, column); });
    m_clientList->SetWindowStyleFlag(m_clientList->GetWindowStyleFlag() | wxLC_SINGLE_SEL);
    m_clientList->SetBackgroundColour(*wxWHITE);
    m_nameField->Hide();
    m_clientList->Hide();

    InitAnchors();
    for (int id : {int(kSourceListId), int(kTypeListId), int(kCentreFrameId), int(kCentreLabelId)})
        AddAnchor(id, 1, 0);
    for (int id : {int(kZoomAutoId), int(kCalculateId)})
        AddAnchor(id, 2, 0);

    Bind(wxEVT_MENU, &CReperageCriteriaPage::OnCommand, this);
    Bind(tvEVT_STN_CLICKED, &CReperageCriteriaPage::OnZoomAutoClick, this, kZoomAutoId);
    m_sourceList->Bind(wxEVT_CHOICE, &CReperageCriteriaPage::OnSourceChoice, this);
    m_typeList->Bind(wxEVT_CHOICE, &CReperageCriteriaPage::OnTypeChoice, this);
    m_radius->Bind(wxEVT_TEXT, &CReperageCriteriaPage::OnRadiusText, this);
    m_radius->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        // Enter presses Calculer only while the button is enabled, so the keyboard obeys the same
        // enable as the mouse.
        if (m_calculate->IsEnabled())
            m_calculate->Press();
    });
    m_nameField->Bind(wxEVT_TEXT, &CReperageCriteriaPage::OnNameText, this);
    m_clientList->Bind(wxEVT_LIST_ITEM_SELECTED, &CReperageCriteriaPage::OnClientSelected, this);
}

void CReperageCriteriaPage::PlaceControls()
{
    const auto place = [this](int id, int x, int y, int w, int h) { FindWindow(id)->SetSize(x, y, w, h); };
    // Both lists take the same height, at least 23. With 23, the source label sits at y 10 and its
    // list at 28, and the type label then starts at y 57 with its list at 75.
    const int listHeight = std::max(HeightOf(m_sourceList, 23), HeightOf(m_typeList, 23));
    int y = 10;
    place(kSourceLabelId, kLeft + 4, y, 61, kLabelHeight);
    place(kSourceListId, kLeft, y + kLabelHeight, kRight - kLeft, listHeight);
    y += kLabelHeight + listHeight + kRowGap;
    place(kTypeLabelId, kLeft + 4, y, 61, kLabelHeight);
    place(kTypeListId, kLeft, y + kLabelHeight, kRight - kLeft, listHeight);
    place(kSubTypeListId, kLeft, y + kLabelHeight + listHeight + kRowGap, kRight - kLeft, listHeight);
    y += kLabelHeight + listHeight + 2 * kRowGap;

    // The centre frame: its title and "Zoom Auto", the centre's text, then
    // the radius and "Calculer".
    const int frameTop = y;
    // Continuing with heights of 23: frameTop is 110, the title row is at 122, the centre text at
    // 144 and the radius row at 170. The frame is then 95 pixels high (205 - 110).
    y += kInset;
    place(kCentreTitleId, kLeft + kInset, y, 54, 20);
    place(kZoomAutoId, kRight - kInset - 72, y, 72, 20);
    y += 20 + 2;
    place(kCentreLabelId, kLeft + kInset, y, kRight - kLeft - 2 * kInset, 20);
    y += 20 + kRowGap;
    const int fieldHeight = HeightOf(m_radius, 23);
    // The 20-pixel label is centred on the field's height: 1 pixel down when the field is 23 high.
    place(kRadiusLabelId, kLeft + kInset, y + (fieldHeight - 20) / 2, 72, 20);
    place(kRadiusId, kLeft + kInset + 78, y, 66, fieldHeight);
    place(kCalculateId, kRight - kInset - 70, y, 70, fieldHeight);
    y += fieldHeight + kInset;
    place(kCentreFrameId, kLeft, frameTop, kRight - kLeft, y - frameTop);
}

void CReperageCriteriaPage::ShowModel()
{
    // Only two sources are listed. A selector of 2 or more shows no selection.
    const int sources = 2;
    std::vector<std::string> entries;
    for (int i = 0; i < sources; ++i)
        entries.push_back(m_model.SourceEntry(i));
    ShowEntries(m_sourceList, entries, m_model.Selector() < sources ? m_model.Selector() : -1);
    ShowEntries(m_typeList, m_model.TypeEntries(), m_model.TypeIndex());
    // The sub-type list always shows its first entry as selected, when it has one.
    ShowEntries(m_subTypeList, m_model.SubTypeEntries(), 0);
    // ChangeValue sends no text event: the page's own writes never run the
    // name search (which would make the first client the centre).
    if (tvc::FromWx(m_nameField->GetValue()) != m_model.NameText())
        m_nameField->ChangeValue(tvc::ToWx(m_model.NameText()));
    if (tvc::FromWx(m_radius->GetValue()) != m_model.RadiusText())
        m_radius->ChangeValue(tvc::ToWx(m_model.RadiusText()));
    m_zoomAuto = m_model.ZoomAuto();
    m_zoomCheck->Redraw();

    // When the centre text is only a prompt, it is drawn in red.
    const bool prompt = m_model.CentreLabelIsPrompt();
    m_centreLabel->SetNormalLook(kFace, prompt ? kRed : kText);
    m_centreLabel->SetText(m_model.CentreLabel());

    ShowClientColumns();
    ShowClientSelection();

    // The enables are applied after the content, so each control ends in the state the model gives
    // it for its new content.
    const CriteriaEnables e = m_model.Enables();
    m_nameField->Enable(e.clientSearch);
    m_clientList->Enable(e.clientSearch);
    m_calculate->Enable(e.calculate);
    m_typeLabel->Enable(e.type);
    m_typeList->Enable(e.typeList);
    m_subTypeList->Enable(e.subType);
}

void CReperageCriteriaPage::ShowClientColumns()
{
    const std::vector<ReperageColumnDef> columns = m_model.ClientColumns();
    // Columns are rebuilt only when their count changes. m_shownColumns set to -1 forces a
    // rebuild.
    if (static_cast<int>(columns.size()) != m_shownColumns) {
        m_clientList->DeleteAllColumns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            m_clientList->InsertColumn(static_cast<long>(i), tvc::ToWx(columns[i].heading), wxLIST_FORMAT_LEFT,
                                       columns[i].width);
        m_shownColumns = static_cast<int>(columns.size());
    }
    // The list holds only a row count. Its cells come from ClientCell through the callback given
    // when it was made.
    if (m_clientList->GetItemCount() != m_model.ClientRowCount())
        m_clientList->SetItemCount(m_model.ClientRowCount());
}

void CReperageCriteriaPage::ShowClientSelection()
{
    // Selecting a row sends the list's selection event: held off meanwhile.
    m_listBusy = true;
    // Takes the first selected row, or -1 when none is selected.
    const long shown = m_clientList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const int row = m_model.SelectedClientRow();
    if (shown != row) {
        if (shown >= 0)
            m_clientList->SetItemState(shown, 0, wxLIST_STATE_SELECTED);
        if (row >= 0) {
            m_clientList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            // Bringing the row above into view first also shows one row before the selected one;
            // row 5 shows rows 4 and 5, and row 0 shows row 0 twice.
            m_clientList->EnsureVisible(row > 0 ? row - 1 : 0);
            m_clientList->EnsureVisible(row);
        }
    }
    m_listBusy = false;
}

void CReperageCriteriaPage::SetSalesFolder(CSalesFolder* folder)
{
    m_model.SetSalesFolder(folder);
    // Forces the columns to be rebuilt even when the new folder has as many columns as the old
    // one.
    m_shownColumns = -1;
    ShowModel();
}

void CReperageCriteriaPage::SetContactBase(CContactBase* base)
{
    m_model.SetContactBase(base);
    ShowModel();
}

void CReperageCriteriaPage::SetCentre(SalesClientRecord* client, float x, float y)
{
    m_model.SetCentre(client, x, y);
    ShowModel();
}

void CReperageCriteriaPage::SelectCentreClient(SalesClientRecord* client)
{
    m_model.SelectCentreClient(client);
    ShowModel();
}

void CReperageCriteriaPage::OnCalculate()
{
    // The results emptied, then the new ones shown: the map drawn once, in
    // a turn of its own after the results page (a million results: each a
    // tenth of a second or more, the window answering between them).
    std::vector<CTibravelView*> maps;
    // Without a view, held covers no map at all.
    if (m_view)
        maps.push_back(m_view);
    CMapRendersHeld held(std::move(maps), CMapRendersHeld::kRenderLater);
    // The message comes after ShowModel, so the page already shows the model's state behind the
    // message box.
    const bool badRadius = m_model.Calculate() == CReperageSearch::kBadRadius;
    ShowModel();
    if (badRadius && m_messages)
        m_messages->ShowMessage(kBadRadiusMessage);
}

void CReperageCriteriaPage::OnCommand(wxCommandEvent& e)
{
    // Other menu commands are skipped so they can reach other handlers.
    if (e.GetId() == kCalculateId)
        OnCalculate();
    else
        e.Skip();
}

void CReperageCriteriaPage::OnSourceChoice(wxCommandEvent&)
{
    // GetSelection may be wxNOT_FOUND, which is passed on unchanged.
    m_model.OnSourceChange(m_sourceList->GetSelection());
    ShowModel();
}

void CReperageCriteriaPage::OnTypeChoice(wxCommandEvent&)
{
    m_model.OnTypeChange(m_typeList->GetSelection());
    ShowModel();
}

void CReperageCriteriaPage::OnRadiusText(wxCommandEvent&)
{
    // Only the model is told here. The page's controls are not refreshed on each radius keystroke.
    m_model.OnRadiusChange(tvc::FromWx(m_radius->GetValue()));
}

void CReperageCriteriaPage::OnNameText(wxCommandEvent&)
{
    m_model.OnNameChange(tvc::FromWx(m_nameField->GetValue()));
    ShowModel();
}

void CReperageCriteriaPage::OnClientSelected(wxListEvent& e)
{
    // Selections made by ShowClientSelection itself are not passed back to the model.
    if (m_listBusy)
        return;
    m_model.OnClientRowSelected(static_cast<int>(e.GetIndex()));
    ShowModel();
}

void CReperageCriteriaPage::OnZoomAutoClick(wxCommandEvent&)
{
    m_model.OnZoomAuto();
    // The model flips the flag, and the check then shows the model's value rather than guessing
    // it.
    m_zoomAuto = m_model.ZoomAuto();
    m_zoomCheck->Redraw();
}

void CReperageCriteriaPage::RemoveCentredTarget()
{
    // Acts only when the map engine reports a target at its centre. Re-applying the current format
    // afterwards draws the map again.
    if (!m_view || !m_view->Engine().IsTargetAtCenter())
        return;
    wxBusyCursor wait;
    m_view->SetTargetMarker(0, 0, -1);
    m_view->SetFormat(m_view->GetFormatId());
}

void CReperageCriteriaPage::ShowClientLocation(int row)
{
    CSalesFolder* folder = m_model.SalesFolder();
    // The row is checked against the folder before the client is fetched.
    if (!folder || row < 0 || row >= folder->GetClientCount())
        return;
    float x = 0, y = 0;
    int32_t level = 0;
    int status = 0;
    const bool located = m_model.Search().GetClientPosition(folder->GetClient(row), x, y, level, status);
    // The message is shown whenever the status is not 0, even when a position was found.
    if (status != 0 && m_messages)
        m_messages->ShowMessage(PositionMessage(level, status));
    // A position of (0, 0) is treated as no position, and nothing is drawn.
    if (!located || !m_view || (x == 0 && y == 0))
        return;
    wxBusyCursor wait;
    // Levels from 4 up pass level - 4, so level 6 gives 2, and any lower level gives 0.
    m_view->SetTargetMarker(x, y, level >= 4 ? level - 4 : 0);
    m_view->CenterOn(x, y);
}

void CReperageCriteriaPage::OnPaintPage(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The frame and background are drawn by PaintFramedPanel in the page's outer, frame and face
    // colours.
    PaintFramedPanel(dc, GetClientSize(), tvc::ToWxColour(kOuter), tvc::ToWxColour(kFrame), tvc::ToWxColour(kFace));
}
