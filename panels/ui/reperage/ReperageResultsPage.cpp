/*
 * Builds and runs the results page: icon buttons and a checked counter on top, the virtual results
 * list, detail rows for the selected entry, then the sending and new-search buttons. ShowResults
 * passes a set to the list, the print client and the map. Ticking rows, selecting a row, moving
 * columns and checking by level each change the set or the page's state, then refresh the list,
 * the counter, the buttons or the map. Each source's column order and the circle colour are read
 * from settings at construction and written back on destruction.
 */
#include "panels/ui/reperage/ReperageResultsPage.h"
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/core/MailingModel.h"
#include "panels/ui/reperage/PointPropertiesDialog.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/mail/MailGateway.h"
#include "panels/reperagecore/ReperageColumnMenu.h"
#include "platform/messages/MessageSink.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageColumns.h"
#include "panels/reperagecore/ReperageExport.h"
#include "panels/reperagecore/ReperagePageSettings.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "shell/app/MessagingDialogs.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ActionPictures.h"
#include "shell/view/TibravelView.h"
#include "shell/viewcore/MapImageExport.h"

namespace {

namespace rs = reperage_settings;
// Every key this page reads or writes sits in this one section.
const char kSection[] = "Settings";

// Ids of the page's controls. PlaceBody and UpdateButtons look controls up by these ids with
// FindWindow.
enum : int {
    kCircleId = 1127,
    kPrintId = 1233,
    kExportId = 1124,
    kCounterId = 1291,
    kClearId = 1126,
    kListId = 1012,
    kEmailId = 1122,
    kSmsId = 1131,
    kFaxId = 1129,
    kLetterId = 1133,
    kNewSearchId = 1232,
    kSaveContactId = 1119,
};

// kOuter colours the frame's corners and kFrame its sides and the buttons' normal face. kHover is
// the hover face, and the text colours serve enabled and disabled details.
const tvc::Rgb kOuter(180, 200, 245), kFrame(120, 130, 220), kHover(90, 100, 240), kFace(220, 238, 255),
    kText(30, 50, 128), kDisabledText(150, 170, 200);

// Detail statics in the order they are written: name, street, post code,
// town, phone, fax, mobile, e-mail, manager, staff, capital, turnover,
// activity.
const int kDetailIds[] = {1241, 1244, 1246, 1248, 1254, 1256, 1262, 1264, 1272, 1276, 1278, 1274, 1282};

// The details under the list, a row each, a label at the left with its one
// or two values: the name line; "Adresse" street; post code and town; "Tél
// / fax"; "Mob / mail"; then, for a contact base's companies only,
// "Capital / Gérant", "Effectif / CA" and "Code NAF". The list takes the
// rest of the page's height.
struct DetailRow {
    int labelId; // 0: none
    const char* label;
    int values[2]; // detail ids; 0: none (the first value then takes the row)
};
// The first kContactRows rows serve clients and contacts. Row 2 pairs the post code 1246 with the
// town 1248, and PlaceBody gives the post code a fixed width.
const DetailRow kDetailRows[] = {
    {0, "", {1241, 0}},
    {1242, "Adresse", {1244, 0}},
    {0, "", {1246, 1248}},
    {1252, "T\xE9l / fax", {1254, 1256}},
    {1259, "Mob / mail", {1262, 1264}},
    {1268, "Capital / G\xE9rant", {1278, 1272}},
    {1270, "Effectif / CA", {1276, 1274}},
    {1280, "Code NAF", {1282, 0}},
};
constexpr int kContactRows = 5; // the rows of clients and address-book contacts
constexpr int kDetailRowHeight = 16;
constexpr int kMargin = 8;
// The list starts just under the top icon buttons, which span y 7 to 29.
constexpr int kListTop = 34;
constexpr int kButtonHeight = 20;
constexpr int kPostCodeWidth = 48;

// Must follow the order of kDetailIds. SelectRow writes element i into the static built from
// kDetailIds[i].
std::vector<std::string> DetailTexts(const ReperageDetails& d)
{
    return {d.name,  d.street,  d.postCode, d.town,    d.phone,    d.fax,     d.mobile,
            d.email, d.manager, d.staff,    d.capital, d.turnover, d.activity};
}

} // namespace

CReperageResultsPage::CReperageResultsPage(wxWindow* parent, CRegistrySettings& settings, CMessageSink* messages)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(300, 560)), m_settings(settings), m_messages(messages)
{
    SetBackgroundColour(tvc::ToWxColour(kFace));
    LoadSettings();
    CreateControls();
    Bind(wxEVT_PAINT, &CReperageResultsPage::OnPaintPage, this);
    // The push-button statics and the column menu's commands all arrive as menu events. OnButton
    // dispatches them by id.
    Bind(wxEVT_MENU, &CReperageResultsPage::OnButton, this);
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, &CReperageResultsPage::OnItemChecked, this);
    // Ticks and unticks both go to one handler, which compares the event with the entry's state.
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CReperageResultsPage::OnItemChecked, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CReperageResultsPage::OnItemSelected, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &CReperageResultsPage::OnColumnClick, this);
    // Left and right clicks on a heading both open the column menu.
    m_list->Bind(wxEVT_LIST_COL_RIGHT_CLICK, &CReperageResultsPage::OnColumnClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CReperageResultsPage::OnItemRightClick, this);
    // With no set yet, this starts every button in its empty state.
    UpdateButtons();
}

CReperageResultsPage::~CReperageResultsPage()
{
    SaveSettings();
    // The view must stop calling m_print, which is destroyed with this page.
    if (m_view)
        m_view->SetResultListPrinting(nullptr);
}

void CReperageResultsPage::CreateControls()
{
    // An icon button shows its picture (the skinned control paints an icon
    // beside a text only: the text is a blank).
    auto button = [&](int id, const char* text, wxPoint at, wxSize size, unsigned picture = 0) {
        auto* b = new CSkinStatic(this, id, tvc::ToWx(picture ? " " : text), at, size);
        b->SetPushButtonStyle(static_cast<unsigned>(id));
        b->SetNormalLook(kFrame, tvc::Rgb(0, 0, 0), 0, picture);
        b->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, picture);
        b->SetHoverLook(kHover, tvc::Rgb(0, 0, 50), 0, picture);
        m_actionButtons.push_back(b);
        return b;
    };
    // The action pictures are registered before any button below refers to them.
    tvc::RegisterActionPictures();
    const wxSize icon(24, 22);
    button(kCircleId, "", wxPoint(8, 7), icon, actionpictures::kCircleColour)
        ->SetToolTip(tvc::ToWx("Couleur du cercle"));
    button(kPrintId, "", wxPoint(34, 7), icon, actionpictures::kPrint)
        ->SetToolTip(tvc::ToWx("Imprimer les r\xE9sultats s\xE9lectionn\xE9s"));
    button(kExportId, "", wxPoint(60, 7), icon, actionpictures::kExport)
        ->SetToolTip(tvc::ToWx("Exporter la s\xE9lection dans un fichier"));
    m_counterStatic = new CSkinStatic(this, kCounterId, wxString(), wxPoint(90, 10), wxSize(172, 16));
    m_counterStatic->SetFilledStyle();
    m_counterStatic->SetBold(true);
    m_counterStatic->SetNormalLook(kFace, kText);
    m_counterStatic->SetDisabledLook(kFace, kDisabledText);
    button(kClearId, "", wxPoint(268, 7), icon, actionpictures::kClearResults)
        ->SetToolTip(tvc::ToWx("Supprimer les r\xE9sultats du rep\xE9rage"));
    // Start size only. PlaceBody sets the real size.
    m_list = new CReperageResultsList(this, kListId, wxPoint(kMargin, kListTop), wxSize(284, 250));

    auto detail = [&](int id, const char* text) {
        auto* s = new CSkinStatic(this, id, tvc::ToWx(text), wxDefaultPosition, wxSize(60, kDetailRowHeight));
        s->SetFilledStyle();
        s->SetNormalLook(kFace, kText);
        s->SetDisabledLook(kFace, kDisabledText);
        return s;
    };
    // The statics are made in kDetailIds order, so index i matches DetailTexts' field i.
    for (int id : kDetailIds)
        m_detailStatics.push_back(detail(id, ""));
    m_detailStatics[0]->SetBold(true);
    // Label statics exist only for rows with a label id. PlaceBody's label width is measured over
    // these.
    for (const DetailRow& row : kDetailRows)
        if (row.labelId)
            m_detailLabels.push_back(detail(row.labelId, row.label));
    button(kSaveContactId, "", wxDefaultPosition, wxSize(24, kButtonHeight), actionpictures::kNewContact)
        ->SetToolTip(tvc::ToWx("Editer le contact dans le carnet d'adresses"));
    button(kEmailId, "e-mail", wxDefaultPosition, wxSize(66, kButtonHeight))
        ->SetToolTip(tvc::ToWx("Ecrire un message aux \xE9l\xE9ments s\xE9lectionn\xE9s"));
    button(kSmsId, "sms", wxDefaultPosition, wxSize(66, kButtonHeight))
        ->SetToolTip(tvc::ToWx("Envoyer un sms aux \xE9l\xE9ments s\xE9lectionn\xE9s"));
    button(kFaxId, "fax", wxDefaultPosition, wxSize(66, kButtonHeight))
        ->SetToolTip(tvc::ToWx("Envoyer un fax aux \xE9l\xE9ments s\xE9lectionn\xE9s"));
    button(kLetterId, "courrier", wxDefaultPosition, wxSize(74, kButtonHeight))
        ->SetToolTip(tvc::ToWx("Envoyer un courrier aux \xE9l\xE9ments s\xE9lectionn\xE9s"));
    CSkinStatic* again = button(kNewSearchId, "Nouveau rep\xE9rage", wxDefaultPosition, wxSize(120, kButtonHeight));
    again->SetNormalLook(tvc::Rgb(240, 130, 0), tvc::Rgb(0, 0, 0));
    again->SetHoverLook(tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    again->SetToolTip(tvc::ToWx("Effacer les r\xE9sultats et recommencer"));

    InitAnchors();
    // Only the counter and the clear button follow the anchors. PlaceBody places everything below
    // the top row.
    AddAnchor(kCounterId, 1, 0);
    AddAnchor(kClearId, 2, 0);
    // The list, the details and the buttons below follow the page's size
    // and the source's detail rows (PlaceBody).
    PlaceBody();
}

void CReperageResultsPage::OnSize(wxSizeEvent& e)
{
    // The anchored controls are moved first, then the size-dependent body is placed.
    CAnchoredPanel::OnSize(e);
    PlaceBody();
}

void CReperageResultsPage::PlaceBody()
{
    if (!m_list)
        return; // a size event before the controls
    const wxSize page = GetClientSize();
    const int right = page.x - kMargin;
    // Companies of a contact base show all 8 detail rows. Any other source, or no set, shows 5.
    const int rows = m_set && m_set->source == kReperageCompanies ? static_cast<int>(std::size(kDetailRows))
                                                                   : kContactRows;
    // The buttons at the bottom: the sending ones in a row, the new search
    // centred under them.
    const int againTop = page.y - kMargin - kButtonHeight;
    // On a 560-high page, "Nouveau repérage" sits at y 532 and the sending row at 506.
    const int sendTop = againTop - 6 - kButtonHeight;
    int x = kMargin;
    // The sending buttons are 4 pixels apart. With widths 66, 66, 66 and 74 they start at x 8, 78,
    // 148 and 218.
    for (int id : {kEmailId, kSmsId, kFaxId, kLetterId}) {
        wxWindow* b = FindWindow(id);
        b->SetSize(x, sendTop, b->GetSize().x, kButtonHeight);
        x += b->GetSize().x + 4;
    }
    wxWindow* again = FindWindow(kNewSearchId);
    // A 120-wide button on a 300-wide page starts at x 90.
    again->SetSize((page.x - again->GetSize().x) / 2, againTop, again->GetSize().x, kButtonHeight);

    // The details above them; the labels' column as wide as its widest label.
    int labelWidth = 0;
    for (CSkinStatic* label : m_detailLabels)
        labelWidth = std::max(labelWidth, label->TextWidth() + 8);
    const int valueLeft = kMargin + labelWidth;
    // Width of each of two values sharing a row, with a 4-pixel gap between them. Clamped at 0 on
    // narrow pages.
    const int half = std::max(0, (right - valueLeft - 4) / 2);
    // The name line is as high as the save-as-contact button beside it.
    const int nameHeight = kButtonHeight + 2;
    // Rows are stacked upward from the sending buttons. With 5 rows and sendTop 506: 506 − 8 − 22
    // − 4×16 = 412. With 8 rows the details start at 364.
    const int detailsTop = sendTop - 8 - nameHeight - (rows - 1) * kDetailRowHeight;
    for (std::size_t r = 0; r < std::size(kDetailRows); ++r) {
        const DetailRow& row = kDetailRows[r];
        const bool shown = static_cast<int>(r) < rows;
        // The 16-high name static is centred in the 22-high name line, 3 pixels down. Row r after
        // it starts at detailsTop + 22 + (r − 1)×16.
        const int y = r == 0 ? detailsTop + (nameHeight - kDetailRowHeight) / 2
                             : detailsTop + nameHeight + static_cast<int>(r - 1) * kDetailRowHeight;
        if (row.labelId)
            FindWindow(row.labelId)->SetSize(kMargin, y, labelWidth, kDetailRowHeight);
        wxWindow* first = FindWindow(row.values[0]);
        wxWindow* second = row.values[1] ? FindWindow(row.values[1]) : nullptr;
        // The name starts 28 pixels in, leaving the 24-wide save button and a 4-pixel gap.
        if (r == 0) // the name line, beside the save-as-contact button
            first->SetSize(kMargin + 28, y, right - kMargin - 28, kDetailRowHeight);
        else if (!second)
            first->SetSize(valueLeft, y, right - valueLeft, kDetailRowHeight);
        else {
            // The post code row keeps a fixed width for the code and gives the town the rest.
            // Other paired rows split the width in halves.
            const int firstWidth = row.values[0] == 1246 ? kPostCodeWidth : half;
            first->SetSize(valueLeft, y, firstWidth, kDetailRowHeight);
            second->SetSize(valueLeft + firstWidth + 4, y, right - valueLeft - firstWidth - 4, kDetailRowHeight);
        }
        // Rows beyond the source's count are still placed but hidden. A later set with more rows
        // only needs to show them.
        for (int id : {row.labelId, row.values[0], row.values[1]})
            if (id)
                FindWindow(id)->Show(shown);
    }
    // The save-as-contact button shares the name line's top.
    FindWindow(kSaveContactId)->SetSize(kMargin, detailsTop, 24, kButtonHeight);
    // The list fills from y 34 down to 6 pixels above the details. With details at 412 that is 372
    // pixels high.
    m_list->SetSize(kMargin, kListTop, right - kMargin, std::max(0, detailsTop - 6 - kListTop));
}

void CReperageResultsPage::LoadSettings()
{
    // Each source's column order is read separately, so moving a column for one source leaves the
    // others unchanged.
    m_clientOrder = ParsePermutationOrder(
        m_settings.GetString(kSection, rs::kResultClientOrder, rs::kResultClientOrderDefault), 9);
    m_contactOrder = ParsePermutationOrder(
        m_settings.GetString(kSection, rs::kResultContactOrder, rs::kResultContactOrderDefault), 10);
    m_baseOrder =
        ParsePermutationOrder(m_settings.GetString(kSection, rs::kResultBaseOrder, rs::kResultBaseOrderDefault), 14);
    m_circleColour = ParseCircleColour(m_settings.GetString(kSection, rs::kCircleColour, rs::kCircleColourDefault));
}

void CReperageResultsPage::SaveSettings()
{
    m_settings.SetString(kSection, rs::kResultClientOrder, FormatColumnOrder(m_clientOrder).c_str());
    m_settings.SetString(kSection, rs::kResultContactOrder, FormatColumnOrder(m_contactOrder).c_str());
    m_settings.SetString(kSection, rs::kResultBaseOrder, FormatColumnOrder(m_baseOrder).c_str());
    m_settings.SetString(kSection, rs::kCircleColour, FormatCircleColour(m_circleColour).c_str());
}

// The pointer is into this page's own vector, so changes through it are saved on destruction.
// Unknown sources give null, and the list then shows no columns.
std::vector<int>* CReperageResultsPage::OrderOf(int source)
{
    switch (source) {
    case kReperageClients: return &m_clientOrder;
    case kReperageContacts: return &m_contactOrder;
    case kReperageCompanies: return &m_baseOrder;
    default: return nullptr;
    }
}

const std::vector<int>& CReperageResultsPage::Order(int source) const
{
    static const std::vector<int> kNone;
    // Reuses OrderOf for const callers. The static empty vector stands in for unknown sources, so
    // a reference can always be returned.
    const std::vector<int>* order = const_cast<CReperageResultsPage*>(this)->OrderOf(source);
    return order ? *order : kNone;
}

void CReperageResultsPage::SetSalesFolder(const CSalesFolder* folder)
{
    m_folder = folder;
    // Only a client set shows the folder's extra columns, so only that set is rebuilt.
    if (m_set && m_set->source == kReperageClients)
        Refresh();
}

void CReperageResultsPage::SetContactBase(const CContactBase* base)
{
    m_base = base;
    if (m_set && m_set->source == kReperageCompanies)
        Refresh();
}

void CReperageResultsPage::SetView(CTibravelView* view)
{
    m_view = view;
    // The print client must see the new view, or its flag would be set on the old one.
    m_print.Attach(m_set, m_folder, m_view);
}

void CReperageResultsPage::Refresh()
{
    // The source decides how many detail rows show, so the body is placed again before the list.
    PlaceBody(); // the source decides the detail rows
    // The list rebuilds its columns from the source's current order.
    m_list->Show(m_set, m_folder, m_set ? OrderOf(m_set->source) : nullptr);
    m_print.Attach(m_set, m_folder, m_view);
    UpdateButtons();
}

void CReperageResultsPage::ShowResults(ReperageResultSet* set, bool zoom)
{
    m_set = set;
    // An empty set leaves the previous counter text in place.
    if (!set)
        m_counter.clear();
    else if (set->GetCount() > 0)
        UpdateCheckedCount();
    m_counterStatic->SetText(m_counter);
    // A new set starts with no row selected and empty details.
    m_selected = -1;
    m_details = ReperageDetails();
    for (CSkinStatic* s : m_detailStatics)
        s->SetText(std::string());
    Refresh();
    // Zoom is passed on as given.
    RedrawMap(zoom);
}

void CReperageResultsPage::RedrawMap(bool zoom)
{
    if (m_view)
        m_view->ShowReperageResult(m_set, zoom, static_cast<int>(m_circleColour)); // radius and centre from the set
}

void CReperageResultsPage::UpdateCheckedCount()
{
    if (!m_set)
        return;
    // Recounts the ticked entries over the whole set on each change.
    m_counter = FormatCheckedCounter(CountChecked(m_set), m_set->GetCount());
    m_counterStatic->SetText(m_counter);
}

void CReperageResultsPage::UpdateButtons()
{
    ResultsState s;
    s.hasSet = m_set != nullptr;
    s.source = m_set ? m_set->source : kReperageNone;
    s.count = m_set ? m_set->GetCount() : 0;
    s.hasFolder = m_folder != nullptr;
    s.hasBase = m_base != nullptr;
    s.selectedIndex = m_selected;
    // ComputeResultButtons decides every button's state from this snapshot. This method only
    // applies the result.
    m_buttons = ComputeResultButtons(s);
    m_list->Enable(m_buttons.list);
    auto enable = [&](int id, bool on) {
        // An id with no control on the page is skipped.
        if (wxWindow* w = FindWindow(id))
            w->Enable(on);
    };
    for (int id : {kExportId, kEmailId, kSmsId, kFaxId, kLetterId})
        enable(id, m_buttons.exportAndSend);
    enable(kNewSearchId, m_buttons.clearAndNew);
    enable(kClearId, m_buttons.clearAndNew);
    enable(kPrintId, m_buttons.print);
    enable(kCircleId, m_buttons.circle);
    enable(kSaveContactId, m_buttons.saveContact);
    // A negative value leaves the button's visibility as it was. 0 hides it and 1 shows it.
    if (m_buttons.saveContactShown >= 0)
        if (wxWindow* w = FindWindow(kSaveContactId))
            w->Show(m_buttons.saveContactShown == 1);
}

void CReperageResultsPage::ToggleChecked(int row)
{
    // The entry is read through the const overload; the change goes through SetChecked.
    const ReperageResult* e = m_set ? std::as_const(*m_set).GetAt(row) : nullptr;
    if (!e)
        return;
    m_set->SetChecked(row, !e->checked);
    UpdateCheckedCount();
    // Only the changed row is repainted, not the whole list.
    m_list->RefreshItem(row);
    // Ticks show on the map, but the map keeps its zoom.
    RedrawMap(false);
}

void CReperageResultsPage::SelectRow(int row)
{
    // Re-selecting the current row returns early, so the map is not centred again.
    if (!m_set || row == m_selected)
        return;
    // An index outside the set is stored as −1.
    m_selected = row >= 0 && row < m_set->GetCount() ? row : -1;
    const ReperageResult* e = m_set->GetAt(m_selected);
    if (e && m_view) {
        // Levels below 4 give marker 0. Level 6, for example, gives 2.
        m_view->SetTargetMarker(e->x, e->y, e->level < 4 ? 0 : e->level - 4);
        m_view->CenterOn(e->x, e->y);
    }
    // Details are built with the source's own fields and then written to the statics in
    // DetailTexts order.
    m_details = BuildReperageDetails(e, m_set->source, m_folder);
    const std::vector<std::string> texts = DetailTexts(m_details);
    for (std::size_t i = 0; i < m_detailStatics.size(); ++i)
        m_detailStatics[i]->SetText(texts[i]);
    UpdateButtons();
}

void CReperageResultsPage::MoveColumn(int position, int delta)
{
    std::vector<int>* order = m_set ? OrderOf(m_set->source) : nullptr;
    // The namespace-scope MoveColumn reports whether the order changed. Only then are the columns
    // rebuilt.
    if (order && ::MoveColumn(*order, position, delta))
        Refresh();
}

void CReperageResultsPage::CheckByLevel(int level)
{
    if (!m_set || m_set->GetCount() == 0)
        return;
    // Level 0 unticks everything. Any other level ticks the entries of that level.
    const int changed = level == 0 ? UncheckAll(*m_set) : CheckLevel(*m_set, level);
    if (changed == 0)
        return;
    // Any number of rows may have changed, so every row is repainted.
    m_list->RefreshItems(0, m_set->GetCount() - 1);
    UpdateCheckedCount();
    RedrawMap(false);
}

bool CReperageResultsPage::ExportTo(const std::string& path)
{
    return m_set && ExportReperageToFile(*m_set, m_folder, path, m_messages);
}

int CReperageResultsPage::SendEmail(const RecipientChoice& choice, int splitMode, const EmailMessage& message)
{
    if (!m_set || m_set->source == kReperageNone)
        return 0;
    wxWindow* top = wxGetTopLevelParent(this);
    // The top-level window is disabled while the batches open, so no other input reaches the
    // program meanwhile. It is enabled again afterwards.
    if (top)
        top->Disable();
    // The return value is the number of batches SendEmailBatches reports as opened.
    const int opened = SendEmailBatches(BuildEmailBatches(*m_set, choice, m_selected, splitMode), message);
    if (top)
        top->Enable();
    return opened;
}

void CReperageResultsPage::ClearResults()
{
    // The shared set is emptied, not just hidden, before the page shows no set.
    if (m_set)
        m_set->Clear();
    ShowResults(nullptr, false);
}

void CReperageResultsPage::OnButton(wxCommandEvent& e)
{
    // The tick-by-level menu commands are tried first. Any other id gives −1 and falls to the
    // switch.
    const int level = CheckCommandLevel(static_cast<unsigned>(e.GetId()));
    if (level >= 0) {
        CheckByLevel(level);
        return;
    }
    switch (e.GetId()) {
    case reperagemenu::kMoveRight: MoveColumn(m_clickedColumn, +1); break;
    case reperagemenu::kMoveLeft: MoveColumn(m_clickedColumn, -1); break;
    case kCircleId: OnCircleColour(); break;
    case kExportId: OnExport(); break;
    case kEmailId: OnEmail(); break;
    case kSmsId: OnSms(); break;
    case kFaxId: OnFax(); break;
    case kLetterId: OnLetter(); break;
    case kSaveContactId: OnSaveAsAddressBookContact(); break;
    case kPrintId: Print(); break;
    case kClearId: ClearResults(); break;
    case kNewSearchId:
        // The set is cleared before the hook, so the criteria page comes back with no results
        // left.
        ClearResults();
        if (m_newSearch)
            m_newSearch();
        break;
    // Ids this page does not own go on to other handlers.
    default: e.Skip(); break;
    }
}

void CReperageResultsPage::OnItemChecked(wxListEvent& e)
{
    const ReperageResult* entry = m_set ? m_set->GetAt(static_cast<int>(e.GetIndex())) : nullptr;
    // Only a state that differs from the entry is toggled. An event that repeats the entry's own
    // state changes nothing.
    if (entry && static_cast<bool>(entry->checked) != (e.GetEventType() == wxEVT_LIST_ITEM_CHECKED))
        ToggleChecked(static_cast<int>(e.GetIndex()));
}

void CReperageResultsPage::OnItemSelected(wxListEvent& e) { SelectRow(static_cast<int>(e.GetIndex())); }

void CReperageResultsPage::OnPaintPage(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(tvc::ToWxColour(kOuter)));
    // The four 2-pixel corners are painted in the outer colour, and the four sides between them in
    // the frame colour.
    for (wxPoint p : {wxPoint(0, 0), wxPoint(size.x - 2, 0), wxPoint(0, size.y - 2), wxPoint(size.x - 2, size.y - 2)})
        dc.DrawRectangle(p.x, p.y, 2, 2);
    dc.SetBrush(wxBrush(tvc::ToWxColour(kFrame)));
    dc.DrawRectangle(2, 0, size.x - 4, 2);
    dc.DrawRectangle(2, size.y - 2, size.x - 4, 2);
    dc.DrawRectangle(0, 2, 2, size.y - 4);
    dc.DrawRectangle(size.x - 2, 2, 2, size.y - 4);
}

bool CReperageResultsPage::ChooseColour(uint32_t& colour)
{
    // A set chooser hook replaces the colour dialog entirely.
    if (m_colourChooser)
        return m_colourChooser(colour);
    wxColourData data;
    data.SetChooseFull(true);
    // Colours are kept as 0x00BBGGRR, with red in the low byte. 0x0000FF opens the dialog on pure
    // red.
    data.SetColour(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxColour c = dialog.GetColourData().GetColour();
    // The chosen colour is packed back the same way. Blue 255 alone gives 0xFF0000.
    colour = static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 |
             static_cast<uint32_t>(c.Blue()) << 16;
    return true;
}

void CReperageResultsPage::OnCircleColour()
{
    uint32_t colour = m_circleColour;
    if (!ChooseColour(colour))
        return;
    m_circleColour = colour;
    // The new colour is kept only after the dialog's OK, and the map is redrawn without zoom.
    RedrawMap(false);
}

bool CReperageResultsPage::ChooseExportFile(std::string& path, int& filterIndex)
{
    if (m_exportChooser)
        return m_exportChooser(path, filterIndex);
    wxFileDialog dialog(this, tvc::ToWx(kReperageExportTitle), wxString(), wxString(),
                        tvc::ToWx(kReperageExportFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = std::string(dialog.GetPath().fn_str());
    filterIndex = dialog.GetFilterIndex();
    // An empty path counts as a cancel.
    return !path.empty();
}

void CReperageResultsPage::OnExport()
{
    std::string chosen;
    int filterIndex = 0;
    if (!m_set || !ChooseExportFile(chosen, filterIndex))
        return;
    // A name typed without extension takes the filter's.
    const std::string path = ReperageExportPath(chosen, filterIndex);
    // The completed path is converted with the file-name conversion, to show it in messages.
    const std::string shown = tvc::FromWx(wxString(path.c_str(), *wxConvFileName));
    // With no message sink there is no check, and the file is written.
    if (m_messages && !MayWriteCompletedName(chosen, path, shown, *m_messages))
        return;
    // The busy cursor stays for the whole export.
    wxBusyCursor wait;
    ExportTo(path);
}

void CReperageResultsPage::RunMailing(
    int mode, const std::function<void(const RecipientChoice&, const CMailingModel&)>& afterOk)
{
    // Without a set, a known source and the dialogs, no dialog opens at all.
    if (!m_set || m_set->source == kReperageNone || !m_dialogs)
        return;
    const std::optional<CMailingModel> m = m_dialogs->RunMailing(m_selected, mode, m_set, this);
    // A cancelled dialog gives no model, so nothing is sent. SMS passes no action, so its dialog
    // does all the work.
    if (!m || !afterOk)
        return;
    // The three recipient flags of the dialog's model become the choice passed on.
    afterOk(RecipientChoice{m->onSelected != 0, m->onChecked != 0, m->onUnchecked != 0}, *m);
}

void CReperageResultsPage::OnEmail()
{
    RunMailing(kMessageEmail, [this](const RecipientChoice& choice, const CMailingModel& m) {
        EmailMessage message;
        message.subject = m.subject;
        message.body = m.text;
        message.recipientKind = m.recipientKind;
        for (const MailingAttachment& a : m.attachments)
            message.attachments.push_back(a.path);
        SendEmail(choice, m.splitMode, message);
    });
}

void CReperageResultsPage::OnSms() { RunMailing(kMessageSms, nullptr); }

void CReperageResultsPage::OnFax()
{
    RunMailing(kMessageFax, [this](const RecipientChoice& choice, const CMailingModel&) {
        // The report is shown only when FaxReport returns one and a message sink exists.
        if (const char* report = FaxReport(*m_set, choice, m_selected); report && m_messages)
            m_messages->ShowMessage(report);
    });
}

void CReperageResultsPage::OnLetter()
{
    RunMailing(kMessageLetter, [this](const RecipientChoice& choice, const CMailingModel&) {
        if (const char* report = LetterReport(*m_set, choice, m_selected); report && m_messages)
            m_messages->ShowMessage(report);
    });
}

void CReperageResultsPage::ShowColumnMenu(int column)
{
    if (!m_set)
        return;
    // The menu state depends on the clicked column and the last fixed column's index. A column
    // where no menu is shown returns early.
    const ColumnMenuState state = ColumnMenuFor(column, FixedResultColumnCount(m_set->source) - 1, true);
    if (!state.shown)
        return;
    m_clickedColumn = column;
    // The menu is built once, measured with the default GUI font, and reused for every later
    // click.
    if (!m_columnMenu) {
        m_columnMenu = std::make_unique<COwnerDrawMenu>();
        wxClientDC dc(this);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        m_columnMenu->LoadMenu(ReperageColumnMenuTemplate(),
                               [&dc](const std::string& s) { return dc.GetTextExtent(tvc::ToWx(s)).x; });
    }
    COwnerDrawMenu* items = m_columnMenu->GetSubMenu(0);
    if (!items)
        return;
    // Both move commands are enabled again first, because the reused menu keeps the grayed items
    // of the previous click.
    for (unsigned command : {reperagemenu::kMoveRight, reperagemenu::kMoveLeft})
        items->EnableMenuItem(command, true);
    for (unsigned command : state.grayed)
        items->EnableMenuItem(command, false);
    // The popup is reused as well. A popup still open is dismissed before it opens again at the
    // mouse.
    if (!m_popup)
        m_popup = new COwnerDrawPopup(this, *items, this);
    else if (m_popup->IsShown())
        m_popup->Dismiss();
    m_popup->PopupAt(wxGetMousePosition());
}

void CReperageResultsPage::OnColumnClick(wxListEvent& e) { ShowColumnMenu(e.GetColumn()); }

void CReperageResultsPage::OnItemRightClick(wxListEvent& e)
{
    // A right press while no row is current comes once without a row, then
    // with its row when it is on one: only the row's opens the menu.
    if (e.GetIndex() < 0)
        return;
    // The clicked column is found from the mouse's x position within the list.
    ShowColumnMenu(tvc::ListColumnAt(m_list, e.GetIndex(), m_list->ScreenToClient(wxGetMousePosition()).x));
}

void CReperageResultsPage::OnSaveAsAddressBookContact()
{
    const ReperageResult* entry = m_set ? m_set->GetAt(m_selected) : nullptr;
    // Entries of the address-book contact source, or of no source, are never saved as new
    // contacts.
    if (!entry || m_set->source == kReperageContacts || m_set->source == kReperageNone)
        return;
    ContactRecord record;
    if (!ContactFromResult(*entry, m_set->source, record))
        return;
    // The dialog's mode is 1 or 2 depending on the mail gateway's setting.
    const int mode = CMailGateway().UsesOutlook() ? 1 : 2;
    // A card that is refused (no e-mail or no name) or cannot be written is
    // said so, and the dialog comes back with what was typed until it is
    // saved or the user gives up.
    for (;;) {
        CPointPropertiesDialog dialog(record, mode, this, m_messages);
        const int answer = m_contactRunner ? m_contactRunner(dialog) : dialog.ShowModal();
        if (answer != wxID_OK)
            return;
        // The edited card is kept, so a refused card reopens with what was typed.
        record = dialog.Record();
        CompleteContactTitle(record);
        if (!IsSavableContact(record)) {
            if (m_messages)
                m_messages->ShowMessage(kContactIncomplete);
            continue;
        }
        wxMilliSleep(150);
        CAddressBook* book = m_addressBook ? m_addressBook() : nullptr;
        // Without an address book the card is dropped and nothing is said.
        if (!book)
            return;
        std::string failure;
        // On success, the created hook runs. On failure, the book's message is shown and the
        // dialog opens again.
        if (book->CreateContact(record, &failure)) {
            if (m_contactCreated)
                m_contactCreated();
            return;
        }
        if (m_messages)
            m_messages->ShowMessage(failure);
    }
}
