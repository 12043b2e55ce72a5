/*
 * Builds the route panel: a title, three tabs that each show one of three sub-pages (step search,
 * road book, options), a row of step buttons, the list of steps and a compute button, all over a
 * CRoutePanelModel that holds the steps and the route. The panel is also the model's outlet: it
 * passes itself to the model, and its SetRoute, step, progress, pump and road book methods forward
 * to the map view or progress dialog only while one exists. After every change to the steps or the
 * selection, UpdateButtons takes each button's state from the model. On each resize the sub-pages,
 * button row and list are placed from RoutePanelRowsFor after the anchors have moved the rest.
 */
#include "routing/ui/RoutePanel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "shell/controls/FramedPanelPaint.h"
#include "shell/controls/PageLook.h"
#include "shell/pages/StreetSearchPage.h"
#include "routing/panel/RoutePanelLayout.h"
#include "routing/panel/RoutePictures.h"
#include "routing/panel/TownStep.h"
#include "routing/ui/RoadBookPage.h"
#include "routing/ui/RouteOptionsPage.h"
#include "routing/ui/RoutePictureBitmaps.h"
#include "routing/ui/RoutePageLook.h"
#include "routing/ui/RouteProgressDialog.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/KeyboardFocus.h"
#include "shell/controls/SkinStatic.h"
#include "shell/view/TibravelView.h"

using namespace routepage;

namespace {

// The panel's own corner and face colours; the sub-pages use the lighter face of RoutePageLook.
const wxColour kPanelCorner(255, 230, 180);
const wxColour kPanelFace(180, 230, 150);
// Sub-pages sit 12 pixels in from the sides and 47 from the top, over the
// point list and its buttons.
constexpr int kPageX = 12, kPageY = kRoutePageY, kPageMarginX = 24;

// Wide text buttons carry icon 0; the icon buttons carry a tip instead of a word.
struct ButtonSpec {
    int id;
    const char* label;
    const char* tip;
    int x;         // from the left; the row lies above the list
    unsigned icon; // the icon buttons' picture
};
// The skinned control paints its icon with its text only: the icon buttons
// carry a blank text.
constexpr const char* kIconOnly = " ";
// The order is shared with m_buttons and with the states array in UpdateButtons (clear, add,
// reverse, delete, down, up, compute); changing one means changing both.
const ButtonSpec kButtonSpecs[7] = {
    {CRoutePanel::kClearId, kIconOnly, "Supprimer les itin\xE9raires calcul\xE9s", 236, routepictures::kClearIcon},
    {CRoutePanel::kAddId, "Ajouter", nullptr, 12, 0},
    {CRoutePanel::kReverseId, kIconOnly, "Inverser le trajet", 206, routepictures::kReverseIcon},
    {CRoutePanel::kDeleteId, kIconOnly, "Supprimer l'\xE9tape", 176, routepictures::kDeleteIcon},
    {CRoutePanel::kDownId, kIconOnly, "Descendre l'\xE9tape", 146, routepictures::kDownIcon},
    {CRoutePanel::kUpId, kIconOnly, "Remonter l'\xE9tape", 116, routepictures::kUpIcon},
    {CRoutePanel::kComputeId, "Calculer", nullptr, 12, 0},
};

struct Column {
    const char* title;
    int width;
};
// Column 0 is right-aligned; the rest are left-aligned.
const Column kPointColumns[9] = {{"N\xB0", 46},        {"Pr\xE9" "fixe", 65},      {"Nom", 110},
                                 {"Suffixe", 45},      {"Agglom\xE9ration", 75},   {"Commune", 80},
                                 {"D\xE9partement", 80}, {"R\xE9gion", 80},        {"Pays", 80}};

} // namespace

CRoutePanel::CRoutePanel(wxWindow* parent, CGeocoder& geocoder, const CRegistrySettings& settings, bool& busy,
                         std::function<void(const std::string&)> showMessage)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(326, 395)),
      m_model(&geocoder),
      m_busy(busy),
      m_showMessage(std::move(showMessage))
{
    // The title ends 10 pixels from the right edge: it starts 170 in and is 160 wide.
    const int w = GetClientSize().x;
    auto* title = new CSkinStatic(this, kTitleId, tvc::ToWx("Calcul d'itin\xE9raires"), wxPoint(w - 170, 6),
                                  wxSize(160, 18));
    title->SetFilledStyle();
    title->SetBold(true);
    title->SetNormalLook(tvc::FromWxColour(kPanelFace), tvc::FromWxColour(kFrame));
    title->SetDisabledLook(tvc::FromWxColour(kPanelFace), tvc::FromWxColour(kFrame));

    RegisterRoutePictures();
    const char* const tabLabels[3] = {"Etapes", "Itin\xE9raires", "Options"};
    const int tabIds[3] = {kStepsTabId, kRoadBookTabId, kOptionsTabId};
    const unsigned tabIcons[3] = {routepictures::kStepsTabIcon, routepictures::kRoadBookTabIcon,
                                  routepictures::kOptionsTabIcon};
    for (int i = 0; i < 3; ++i) {
        // Tabs are 80 wide on an 82-pixel pitch, at x 12, 94 and 176.
        m_tabs[i] = new CSkinStatic(this, tabIds[i], tvc::ToWx(tabLabels[i]), wxPoint(12 + 82 * i, 24), wxSize(80, 20));
        m_tabs[i]->SetTabButtonStyle(static_cast<unsigned>(tabIds[i]));
        m_tabs[i]->SetNormalLook(tvc::Rgb(50, 160, 0), tvc::kBlack, 0, tabIcons[i]);
        m_tabs[i]->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, tabIcons[i]);
        m_tabs[i]->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 50, 0), 0, tabIcons[i]);
        // A tab leaves its click to the static's own notification.
        Bind(tvEVT_STN_CLICKED, [this, i](wxCommandEvent&) { ShowSubPage(i); }, tabIds[i]);
    }

    m_streetPage = new CStreetSearchPage(this, geocoder);
    m_streetPage->SetRoutePanel([this] { UpdateButtons(); });
    m_roadBook = new CRoadBookPage(this, m_busy);
    m_options = new CRouteOptionsPage(this, settings);
    // Tab i calls ShowSubPage(i), so the tab labels must stay in the order of these page indices.
    m_pages[kStepsPage] = m_streetPage;
    m_pages[kRoadBookPage] = m_roadBook;
    m_pages[kOptionsPage] = m_options;
    // All pages start hidden; ShowSubPage then shows exactly one.
    for (wxWindow* page : m_pages)
        page->Hide();
    // The model hands its road book legs straight to the road book page.
    m_model.SetRoadBook([this](const RoadBookLegs& legs) { m_roadBook->SetResults(legs); });

    // The buttons and list must exist before UpdateButtons reads them, so it comes last.
    CreateButtons();
    ShowSubPage(kStepsPage);
    PlaceSubPages();
    PlaceButtonRow();
    UpdateButtons();
    Bind(wxEVT_PAINT, &CRoutePanel::OnPaint, this);
}

CRoutePanel::~CRoutePanel()
{
    // The view (if still there) forgets the steps and the route before they go.
    SetView(nullptr);
    // A progress dialog still open is destroyed with the panel.
    if (m_progress)
        m_progress->Destroy();
}

void CRoutePanel::CreateButtons()
{
    const wxSize size = GetClientSize();
    // Initially the button row sits 232 pixels above the bottom and the compute button 36 above
    // it; PlaceButtonRow later moves the row.
    const int rowY = size.y - 232;
    for (int i = 0; i < 7; ++i) {
        const ButtonSpec& spec = kButtonSpecs[i];
        const bool wide = spec.id == kAddId || spec.id == kComputeId;
        const wxPoint at(spec.x, spec.id == kComputeId ? size.y - 36 : rowY);
        // Add and Calculer are 90 wide, the icon buttons 28.
        auto* button = new CSkinStatic(this, spec.id, tvc::ToWx(spec.label), at, wxSize(wide ? 90 : 28, 24));
        button->SetPushButtonStyle(static_cast<unsigned>(spec.id));
        if (wide) {
            button->SetNormalLook(tvc::Rgb(240, 130, 0), tvc::kBlack);
            button->SetHoverLook(tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
        } else {
            button->SetNormalLook(tvc::Rgb(50, 160, 0), tvc::kBlack, 0, spec.icon);
            button->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 50, 0), 0, spec.icon);
        }
        // Every button gets its disabled look, the wide ones with icon 0.
        button->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, spec.icon);
        if (spec.tip)
            button->SetToolTip(tvc::ToWx(spec.tip));
        m_buttons[i] = button;
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnClearRoutes(); }, kClearId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAdd(); }, kAddId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnReverse(); }, kReverseId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDeletePoint(); }, kDeleteId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMoveDown(); }, kDownId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMoveUp(); }, kUpId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCompute(); }, kComputeId);

    // The list lies 28 pixels under the button row; its cells come from the model.
    auto* list = new addresspage::CTextList(this, kPointListId, wxPoint(12, rowY + 28), wxSize(size.x - 24, 160),
                                            [this](int row, int column) { return m_model.CellText(row, column); });
    // Every row shows the first picture of the step image list.
    list->SetRowImage([](int) { return 0; });
    m_list = list;
    m_list->SetBackgroundColour(kFace);
    m_list->AssignImageList(MakeStepImageList(), wxIMAGE_LIST_SMALL);
    for (int k = 0; k < 9; ++k)
        m_list->InsertColumn(k, tvc::ToWx(kPointColumns[k].title), k == 0 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                             kPointColumns[k].width);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnPointActivated(static_cast<int>(e.GetIndex())); });
    // Tab in reading order: the row of buttons from the left, the steps,
    // then "Calculer" under them.
    tvc::SetTabOrder({m_pages[kOptionsPage], Button(kAddId), Button(kUpId), Button(kDownId), Button(kDeleteId),
                      Button(kReverseId), Button(kClearId), m_list, Button(kComputeId)});

    InitAnchors();
    // The buttons keep their x and move with the bottom edge.
    for (const ButtonSpec& spec : kButtonSpecs)
        AddAnchor(spec.id, ANCHOR_FIXED, ANCHOR_MOVE);
    // The point list has no anchor: PlaceButtonRow places it at every size.
    // An anchor finds its control by id through the sub-pages too, and the
    // street search's result list, created first, shares the id 1012: the
    // anchor moved that list out of its page, and the streets found were
    // never seen.
    AddAnchor(kTitleId, ANCHOR_MOVE, ANCHOR_FIXED);
}

// Looks in the buttons, then the tabs; nullptr if neither has the id.
CSkinStatic* CRoutePanel::Button(int id) const
{
    for (int i = 0; i < 7; ++i)
        if (kButtonSpecs[i].id == id)
            return m_buttons[i];
    for (CSkinStatic* tab : m_tabs)
        if (tab && tab->GetId() == id)
            return tab;
    return nullptr;
}

void CRoutePanel::SetView(CTibravelView* view)
{
    // Leaving a view clears its route and steps; setting the same view again keeps them.
    if (m_view && m_view != view) {
        m_view->ClearRoute();
        m_view->ClearRouteSteps();
    }
    m_view = view;
    // The model reports to the panel only while a view exists.
    m_model.SetView(view ? this : nullptr);
    m_streetPage->SetView(view);
    m_roadBook->SetView(view);
    if (!view)
        return;
    // A new view gets the current steps and, if a route was computed, its polyline: the float
    // array holds x, y pairs, so 10 floats give 5 points.
    m_view->SetRouteSteps(&m_model.Point(0), m_model.PointCount());
    if (m_model.RouteComputed())
        SetRoute(static_cast<int>(m_model.Polyline().size() / 2), m_model.Polyline().data());
}

void CRoutePanel::SetGeocodeUi(IGeocodeUi* ui)
{
    m_streetPage->SetGeocodeUi(ui);
}

bool CRoutePanel::AddRoutePoint(const RoadSegment* segment, long houseNumber, float fraction, bool side,
                                float offsetX, float offsetY)
{
    // The side flag becomes 1 or 0 and the house number is narrowed to int.
    return StepAdded(
        m_model.AddRoutePoint(segment, static_cast<int>(houseNumber), fraction, side ? 1 : 0, offsetX, offsetY));
}

bool CRoutePanel::StepAdded(AddPointResult result, const std::string& message)
{
    // Every failure but NoSegment shows a message; NoSegment fails silently.
    switch (result) {
    case AddPointResult::Full: ShowMessage(CRoutePanelModel::kFullMessage); return false;
    case AddPointResult::Duplicate: ShowMessage(CRoutePanelModel::kDuplicateMessage); return false;
    case AddPointResult::TownNotPlaced: ShowMessage(message); return false;
    case AddPointResult::NoSegment: return false;
    case AddPointResult::Added: break;
    }
    // The list grows by the new step while the current selection is kept.
    PointsChanged(SelectedPoint());
    return true;
}

void CRoutePanel::OnAdd()
{
    // Defaults, overwritten when a street result is selected.
    int houseNumber = 0;
    RoadSegment segment;
    float fraction = 0.5f;
    uint8_t side = 1;
    if (!m_streetPage->GetSelectedRoutePoint(houseNumber, segment, fraction, side)) {
        // No street chosen: a town typed alone is the step.
        const StreetAddressFields& fields = m_streetPage->Search().Fields();
        if (!IsTownStep(fields))
            return;
        std::string message;
        AddPointResult result = AddPointResult::NoSegment;
        {
            wxBusyCursor wait;
            result = m_model.AddTownStep(fields, m_options->Values(), message);
        }
        StepAdded(result, message);
        return;
    }
    // The street selection is cleared before the step is added.
    m_streetPage->ClearSelection();
    float offsetX = 0, offsetY = 0;
    // The offsets come from the segment, fraction and house number.
    SearchedStepOffsets(segment, fraction, houseNumber, offsetX, offsetY);
    AddRoutePoint(&segment, houseNumber, fraction, side != 0, offsetX, offsetY);
}

// Each edit returns the row to select afterwards.
void CRoutePanel::OnDeletePoint() { PointsChanged(m_model.DeletePoint(SelectedPoint())); }
void CRoutePanel::OnMoveUp() { PointsChanged(m_model.MoveUp(SelectedPoint())); }
void CRoutePanel::OnMoveDown() { PointsChanged(m_model.MoveDown(SelectedPoint())); }
void CRoutePanel::OnReverse() { PointsChanged(m_model.Reverse(SelectedPoint())); }

void CRoutePanel::OnClearRoutes()
{
    m_model.ClearRoutes();
    // -1 leaves no step selected.
    PointsChanged(-1);
}

void CRoutePanel::OnCompute()
{
    // The panel is passed as the model's outlet for progress, route and road book during the
    // computation.
    m_model.Compute(m_options->Values(), *this);
}

void CRoutePanel::OnPointActivated(int row)
{
    // Rows outside the step list are ignored.
    if (!m_view || row < 0 || row >= m_model.PointCount())
        return;
    const RoutePoint& p = m_model.Point(row);
    wxBusyCursor wait;
    m_view->SetTargetMarker(p.x, p.y, 2);
    m_view->CenterOn(p.x, p.y);
}

void CRoutePanel::PointsChanged(int selected)
{
    // The count is set first so that SelectPoint covers the new rows; Update repaints at once
    // rather than on the next idle.
    m_list->SetItemCount(m_model.PointCount());
    SelectPoint(selected);
    m_list->Refresh();
    m_list->Update();
    UpdateButtons();
}

void CRoutePanel::SelectPoint(int row)
{
    // Exactly the given row is selected; -1 or a row past the end clears every selection.
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        m_list->SetItemState(i, i == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

int CRoutePanel::SelectedPoint() const
{
    // The first selected row, or -1 when none is.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CRoutePanel::UpdateButtons()
{
    // The sub-pages update first, then the panel's own buttons.
    m_streetPage->UpdateControls();
    m_options->UpdateControls(m_busy);
    m_roadBook->UpdateControls();
    const RoutePanelButtons b = m_model.Buttons(SelectedPoint(), m_streetPage->ResultsCurrent(),
                                                m_streetPage->HasSelection(), IsTownStep(m_streetPage->Search().Fields()));
    // The same order as kButtonSpecs, so states[i] belongs to m_buttons[i].
    const bool states[7] = {b.clear, b.add, b.reverse, b.remove, b.down, b.up, b.compute};
    // A button is enabled or disabled only when its state changes.
    for (int i = 0; i < 7; ++i)
        if (m_buttons[i]->IsEnabled() != states[i])
            m_buttons[i]->Enable(states[i]);
    CSkinStatic* add = Button(kAddId);
    // The add tip is replaced only when it differs; an empty tip removes it.
    if (tvc::FromWx(add->GetToolTipText()) != b.addTip) {
        if (b.addTip.empty())
            add->UnsetToolTip();
        else
            add->SetToolTip(tvc::ToWx(b.addTip));
    }
}

void CRoutePanel::ShowSubPage(int index)
{
    // Any index outside 0 to 2 shows the steps page.
    if (index < 0 || index > 2)
        index = kStepsPage;
    // The current page is hidden before the new one is shown and recorded.
    m_pages[m_current]->Hide();
    m_pages[index]->Show();
    m_current = index;
    for (int i = 0; i < 3; ++i)
        m_tabs[i]->SetSelected(i == index);
}

void CRoutePanel::PlaceSubPages()
{
    const wxSize size = GetClientSize();
    // All three pages share one rectangle: 12 in, 24 narrower than the client, never below zero
    // wide.
    const RoutePanelRows rows = RoutePanelRowsFor(size.y);
    for (wxWindow* page : m_pages)
        page->SetSize(kPageX, kPageY, std::max(0, size.x - kPageMarginX), rows.pageHeight);
}

// The anchors place the button row and the point list for the designed
// heights; a short pane moves them down and shortens the list.
void CRoutePanel::PlaceButtonRow()
{
    const wxSize size = GetClientSize();
    const RoutePanelRows rows = RoutePanelRowsFor(size.y);
    // Calculer is left where its anchor put it; only the row above the list moves.
    for (int i = 0; i < 7; ++i)
        if (kButtonSpecs[i].id != kComputeId && m_buttons[i])
            m_buttons[i]->Move(kButtonSpecs[i].x, rows.buttonRowY);
    if (m_list)
        m_list->SetSize(kPageX, rows.listY, std::max(0, size.x - kPageMarginX), rows.listHeight);
}

void CRoutePanel::OnSize(wxSizeEvent& e)
{
    // PlaceButtonRow runs after the anchors, so its placement of the row and list wins over
    // theirs.
    Refresh();
    PlaceSubPages();
    CAnchoredPanel::OnSize(e);
    PlaceButtonRow();
}

void CRoutePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintFramedPanel(dc, GetClientSize(), kPanelCorner, kFrame, kPanelFace);
}

// The route always goes to layer 0 of the view.
void CRoutePanel::SetRoute(int count, const float* points)
{
    if (m_view)
        m_view->SetRoute(0, count, points);
}

void CRoutePanel::ClearRoute()
{
    if (m_view)
        m_view->ClearRoute();
}

void CRoutePanel::SetRouteSteps(const RoutePoint* steps, int count)
{
    if (m_view)
        m_view->SetRouteSteps(steps, count);
}

void CRoutePanel::ClearRouteSteps()
{
    if (m_view)
        m_view->ClearRouteSteps();
}

void CRoutePanel::Redraw()
{
    if (m_view)
        m_view->SetFormat(m_view->GetFormatId());
}

void CRoutePanel::OpenProgress()
{
    // The dialog hangs off the top-level window; its cancel asks the model to stop.
    m_progress = new CRouteProgressDialog(wxGetTopLevelParent(this), [this] { m_model.RequestCancel(); });
    m_progress->Show();
}

void CRoutePanel::CloseProgress()
{
    if (!m_progress)
        return;
    // Clearing the pointer makes a second close a no-op and keeps the destructor from destroying
    // it again.
    m_progress->Destroy();
    m_progress = nullptr;
}

void CRoutePanel::SetLegText(const std::string& text)
{
    if (m_progress)
        m_progress->SetLegText(text);
}

void CRoutePanel::SetStepText(const std::string& text)
{
    if (m_progress)
        m_progress->SetStepText(text);
}

void CRoutePanel::Pump(int milliseconds)
{
    // A negative wait is pumped as zero; the hook runs after every pump.
    CAppUiServices::PumpMessages(static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0));
    if (m_pumpHook)
        m_pumpHook();
}

void CRoutePanel::ShowMessage(const std::string& text)
{
    if (m_showMessage)
        m_showMessage(text);
}

void CRoutePanel::ShowRoadBook(const RoadBookLegs& legs)
{
    // New results are shown by switching to the road book page.
    m_roadBook->SetResults(legs);
    ShowSubPage(kRoadBookPage);
}
