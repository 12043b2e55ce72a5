/*
 * Lays out a skinned contacts page from a table of labels, value fields and buttons, and places a
 * contacts tree over it with fixed root nodes. The tree is then filled from the address book, as
 * entries in three groups, and from the contact base, as point children. Tree selection is
 * mirrored into m_selection, which drives the button states and the detail fields; a left-button
 * release reads the tree's boxes into the map flags and redraws the view when they changed.
 * m_filling is raised around every rebuild so the selection hook ignores the churn, and each fill
 * or relabel re-reads or clears the selection itself afterwards. The constructor must create the
 * controls before building the roots, because both the roots and the button update use the tree
 * and the statics.
 */
#include "panels/ui/contacts/ContactsPanel.h"

#include <cstring>
#include <functional>
#include <utility>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "panels/contacts/MapFlags.h"
#include "shell/controls/FramedPanelPaint.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/KeyboardFocus.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ActionPictures.h"
#include "shell/view/TibravelView.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"

using contacts::Group;
using contacts::NodeKind;

namespace {

// Colours of the painted frame and of the skinned statics; the Rgb values for frame and face
// repeat the wxColour ones for the skin API.
const wxColour kCorner(255, 230, 180);
const wxColour kFrame(70, 180, 200);
const wxColour kFace(210, 248, 248);
const tvc::Rgb kFrameRgb(70, 180, 200);
const tvc::Rgb kFaceRgb(210, 248, 248);
const tvc::Rgb kHoverFace(72, 200, 220);
const tvc::Rgb kDetailText(20, 95, 125);
const tvc::Rgb kDisabledText(32, 156, 204);

// The tree's distance from the page's sides, inside the painted frame.
constexpr int kTreeMargin = 8;

// Dialog units of the page's template to pixels.
int Px(int units)
{
    // Integer arithmetic truncates: 200 units give 300 px, and 15 units give 45 / 2 = 22 px.
    return units * 3 / 2;
}

// Only the three address-book entry kinds count; points and fixed nodes do not.
bool IsEntry(NodeKind k)
{
    return k == NodeKind::HomeEntry || k == NodeKind::OfficeEntry || k == NodeKind::OtherEntry;
}

NodeKind EntryKind(Group group)
{
    // Any group that is neither Home nor Office falls through to OtherEntry.
    return group == Group::Home ? NodeKind::HomeEntry : group == Group::Office ? NodeKind::OfficeEntry : NodeKind::OtherEntry;
}

NodeKind GroupKind(Group group)
{
    // Same mapping as EntryKind, but to the group's fixed node; any group that is not Home or
    // Office gives Other.
    return group == Group::Home ? NodeKind::Home : group == Group::Office ? NodeKind::Office : NodeKind::Other;
}

} // namespace

// The page starts at Px(200) x Px(268), that is 300 x 402 px.
CContactsPanel::CContactsPanel(wxWindow* parent, CMessageSink* messages)
    : CAnchoredPanel(parent, wxID_ANY, wxSize(Px(200), Px(268))), m_messages(messages)
{
    // The controls must exist first: BuildTreeRoots uses m_tree, and UpdateButtons looks up the
    // edit and reload buttons through Static.
    CreateControls();
    BuildTreeRoots();
    UpdateButtons();
    Bind(wxEVT_PAINT, &CContactsPanel::OnPaint, this);
}

CContactsPanel::~CContactsPanel() = default;

void CContactsPanel::AddStatic(int id, int x, int y, int w, int h, const char* text, bool value)
{
    // Every static goes into m_statics so Static(id) can find it later; value fields get a sunken
    // border on top of the filled style.
    auto* s = new CSkinStatic(this, id, tvc::ToWx(text), wxPoint(Px(x), Px(y)), wxSize(Px(w), Px(h)));
    s->SetFilledStyle();
    s->SetNormalLook(kFaceRgb, kDetailText);
    s->SetDisabledLook(kFaceRgb, kDisabledText);
    if (value)
        s->SetWindowStyleFlag(s->GetWindowStyleFlag() | wxBORDER_SUNKEN);
    m_statics.push_back(s);
}

void CContactsPanel::AddButton(int id, int x, int y, int w, int h, const char* text)
{
    auto* b = new CSkinStatic(this, id, tvc::ToWx(text), wxPoint(Px(x), Px(y)), wxSize(Px(w), Px(h)));
    // The control's own id is handed to the push-button style.
    b->SetPushButtonStyle(static_cast<unsigned>(id));
    b->SetNormalLook(kFrameRgb, tvc::Rgb(0, 0, 0));
    b->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
    b->SetHoverLook(kHoverFace, tvc::Rgb(0, 0, 50));
    m_statics.push_back(b);
}

void CContactsPanel::SetButtonPicture(int id, unsigned picture)
{
    // Static returns null for an unknown id, so id must be one made by AddButton.
    CSkinStatic* b = Static(id);
    // UpdateButtons calls this on every selection change; leaving early when the picture is
    // already set avoids a redraw each time.
    if (b->State().Look(SkinState::Normal).icon == picture)
        return;
    // All three looks are set again so the picture shows in normal, disabled and hover states
    // alike.
    b->SetNormalLook(kFrameRgb, tvc::Rgb(0, 0, 0), 0, picture);
    b->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, picture);
    b->SetHoverLook(kHoverFace, tvc::Rgb(0, 0, 50), 0, picture);
    b->Redraw();
}

void CContactsPanel::CreateControls()
{
    struct Row {
        int id, x, y, w, h;
        const char* text;
        bool value;
    };
    // Rows with value true are sunken fields that ShowDetails fills; the others are captions. The
    // selection title is unsunken but is filled by ShowDetails too.
    static const Row kRows[] = {
        {1280, 19, 210, 52, 10, "Code NAF", false}, {kNafId, 81, 210, 98, 10, "", true},
        {kTitleId, 103, 4, 93, 11, "Affichage des contacts", false}, {kCapitalId, 81, 184, 60, 10, "", true},
        {kStaffId, 81, 197, 60, 10, "", true}, {1270, 19, 197, 40, 10, "Effectif / CA", false},
        {kManagerId, 144, 184, 35, 10, "", true}, {1268, 19, 184, 53, 10, "Capital / G\xE9rant", false},
        {kTurnoverId, 144, 197, 35, 10, "", true}, {kTownId, 97, 129, 82, 10, "", true},
        {kPhoneId, 57, 144, 63, 10, "", true}, {1252, 19, 144, 29, 10, "T\xE9l / fax", false},
        {1259, 19, 159, 37, 10, "Mob / mail", false}, {1242, 19, 114, 29, 10, "Adresse", false},
        {kSelectionTitleId, 42, 93, 138, 10, "", false}, {kMobileId, 57, 157, 63, 10, "", true},
        {kEmailId, 123, 157, 56, 10, "", true}, {kFaxId, 123, 144, 56, 10, "", true},
        {kPostCodeId, 57, 129, 37, 10, "", true}, {kAddressId, 57, 114, 122, 10, "", true},
        // Wider than the template: GTK's font is larger than the original's.
        {1234, 7, 244, 64, 11, "Communiquer par", false},
    };
    for (const Row& r : kRows)
        AddStatic(r.id, r.x, r.y, r.w, r.h, r.text, r.value);
    // The page title is bold and drawn in the frame colour instead of the detail text colour.
    Static(kTitleId)->SetBold(true);
    Static(kTitleId)->SetNormalLook(kFaceRgb, kFrameRgb);
    Static(kSelectionTitleId)->SetBold(true);
    AddButton(kSmsButton, 102, 241, 28, 15, "sms");
    AddButton(kFaxButton, 132, 241, 28, 15, "fax");
    AddButton(kEmailButton, 72, 241, 28, 15, "e-mail");
    AddButton(kLetterButton, 162, 241, 28, 15, "courrier");
    // The two icon buttons: a blank text beside the picture.
    tvc::RegisterActionPictures();
    AddButton(kReloadButton, 11, 10, 17, 15, " ");
    AddButton(kEditButton, 19, 86, 17, 15, " ");
    // Pictures are set only after RegisterActionPictures.
    SetButtonPicture(kReloadButton, actionpictures::kReloadContacts);
    SetButtonPicture(kEditButton, actionpictures::kEditContact);
    Static(kReloadButton)->SetToolTip(tvc::ToWx("Mettre \xE0 jour les contacts du carnet d'adresses"));
    Static(kEditButton)->SetToolTip(tvc::ToWx("Editer le contact dans le carnet d'adresses"));
    // The tree takes the page's width inside its frame: at the pane's
    // default width the template's margins cut "Base de contacts (non
    // charg\xE9e)" in GTK's font.
    m_tree = new CContactsTree(this, wxPoint(kTreeMargin, Px(30)), wxSize(Px(200) - 2 * kTreeMargin, Px(43)));
    // Tab in reading order: the reload button above the tree, the edit
    // button under it, then the row of ways to write.
    tvc::SetTabOrder({Static(kReloadButton), m_tree, Static(kEditButton), Static(kEmailButton), Static(kSmsButton),
                      Static(kFaxButton), Static(kLetterButton)});

    // Anchors decide the resize behaviour: the title follows the right side, the tree stretches
    // both ways, the first list moves down only, and the second list also stretches sideways.
    InitAnchors();
    AddAnchor(kTitleId, ANCHOR_MOVE, ANCHOR_FIXED);
    AddAnchor(CContactsTree::kId, ANCHOR_STRETCH, ANCHOR_STRETCH);
    for (int id : {1234, 1194, 1131, 1129, 1133, 1119, 1242, 1246, 1252, 1259, 1254, 1262, 1270, 1268, 1278, 1276, 1280})
        AddAnchor(id, ANCHOR_FIXED, ANCHOR_MOVE);
    for (int id : {1241, 1244, 1248, 1256, 1264, 1272, 1274, 1282})
        AddAnchor(id, ANCHOR_STRETCH, ANCHOR_MOVE);

    // Entry labels are computed on demand by EntryLabel, so they follow the current display modes.
    m_tree->Model().SetEntryLabels([this](const contacts::TreeItem& item) { return EntryLabel(item); });
    m_tree->SetSelectionHook([this] {
        // While a fill or relabel runs, tree selection changes are ignored; the caller re-reads or
        // clears the selection once the tree is rebuilt.
        if (!m_filling)
            UpdateSelection();
    });
    m_tree->SetMenuHook([this](const wxTreeItemId& item) { OnRightClick(item); });
    m_tree->SetActivationHook([this] {
        // Activation updates the selection even during a fill, then reports the position status.
        UpdateSelection();
        ShowPositionStatus();
    });
    m_tree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        // Skip lets the tree handle the click first, such as toggling a box; CallAfter defers
        // reading the boxes until that handling is done.
        e.Skip();
        CallAfter([this] { OnTreeButtonReleased(); });
    });
    Bind(wxEVT_MENU, &CContactsPanel::OnButton, this);
}

CSkinStatic* CContactsPanel::Static(int id) const
{
    // Linear search over every created static; it yields null for an unknown id, and most callers
    // dereference the result directly.
    for (CSkinStatic* s : m_statics)
        if (s->GetId() == id)
            return s;
    return nullptr;
}

void CContactsPanel::SetView(CTibravelView* view)
{
    m_view = view;
    // SetAddressBook does the same from the other side, so the view receives the book whichever of
    // the two is set last.
    if (m_view && m_book)
        m_view->SetOutlookContacts(m_book, false);
}

void CContactsPanel::SetAddressBook(CAddressBook* book)
{
    m_book = book;
    // Refilling clears any selected address entry and rebuilds the three groups.
    FillAddressBookContacts(false);
    if (m_view)
        m_view->SetOutlookContacts(m_book, false);
}

void CContactsPanel::SetContactBase(CContactBase* base)
{
    m_base = base;
    // A newly set base is always shown expanded.
    FillContactBase(true);
}

// Fixed nodes are found statically by kind with index -1; entries and points are looked up through
// the tree instance.
wxTreeItemId CContactsPanel::RootNode() const { return CContactsTree::IdOf({NodeKind::Root, -1}); }
wxTreeItemId CContactsPanel::OutlookNode() const { return CContactsTree::IdOf({NodeKind::Outlook, -1}); }
wxTreeItemId CContactsPanel::BaseNode() const { return CContactsTree::IdOf({NodeKind::BaseNode, -1}); }

wxTreeItemId CContactsPanel::GroupNode(Group group) const
{
    return CContactsTree::IdOf({GroupKind(group), -1});
}

wxTreeItemId CContactsPanel::EntryOf(Group group, int contactIndex) const
{
    return m_tree->Find({EntryKind(group), contactIndex});
}

wxTreeItemId CContactsPanel::PointOf(int recordIndex) const
{
    return m_tree->Find({NodeKind::Point, recordIndex});
}

std::string CContactsPanel::EntryLabel(const contacts::TreeItem& item) const
{
    switch (item.kind) {
    case NodeKind::HomeEntry:
    case NodeKind::OfficeEntry:
    case NodeKind::OtherEntry: {
        const Group g = item.kind == NodeKind::HomeEntry     ? Group::Home
                        : item.kind == NodeKind::OfficeEntry ? Group::Office
                                                             : Group::Other;
        // An empty label results when the book is missing or the index is past its count.
        return m_book && item.index < m_book->GetCount()
                   ? contacts::EntryLabel(*m_book->GetContact(item.index), g, ModeOf(g))
                   : std::string();
    }
    case NodeKind::Point:
        // Points are labelled with the base's display mode; missing base or an index past the
        // count gives an empty label.
        return m_base && item.index < m_base->GetCount()
                   ? contacts::FormatBasePoint(*std::as_const(*m_base).GetRecord(item.index), m_modes.base)
                   : std::string();
    default: return std::string();
    }
}

// m_base must be set. Orders are cached per mode and the cache is dropped whenever the base's
// generation changes, so asking twice for mode 2 in one generation computes it once.
const std::vector<int32_t>& CContactsPanel::BaseOrder(int mode)
{
    if (m_ordersGeneration != m_base->GetGeneration()) {
        m_baseOrders.clear();
        m_ordersGeneration = m_base->GetGeneration();
    }
    auto known = m_baseOrders.find(mode);
    if (known == m_baseOrders.end())
        known = m_baseOrders.emplace(mode, contacts::BaseOrder(*m_base, mode)).first;
    return known->second;
}

void CContactsPanel::BuildTreeRoots()
{
    struct Fixed {
        NodeKind kind;
        const char* label;
        int image;
    };
    // The address book is the desktop's folder of vCards, not a mail
    // client's: its node is named for what it is.
    static const Fixed kNodes[] = {
        {NodeKind::Root, "Contacts", CContactsTree::kNoIcon},
        {NodeKind::Outlook, "Carnet d'adresses", contacts::kOutlookImage},
        {NodeKind::Home, "Domicile", contacts::kGroupImage},
        {NodeKind::Office, "Professionnel", contacts::kGroupImage},
        {NodeKind::Other, "Autres", contacts::kGroupImage},
        {NodeKind::BaseNode, "Base de contacts (non charg\xE9" "e)", contacts::kOutlookImage},
    };
    contacts::ContactsTreeModel& model = m_tree->Model();
    // Every fixed node starts labelled, with its image and its box checked.
    for (const Fixed& n : kNodes) {
        model.SetLabel(n.kind, n.label);
        model.SetImage({n.kind, -1}, n.image);
        model.SetChecked({n.kind, -1}, true);
    }
    if (m_book)
        m_book->showOutlook = m_book->showHome = m_book->showOffice = 1;
    if (m_base)
        m_base->displayChecked = true;
    model.SetExpanded(NodeKind::Root, true);
    // Only the root is expanded; the groups and the base stay folded.
    m_tree->Rebuild();
}

void CContactsPanel::ClearSelection(bool bookPart, bool basePart)
{
    const bool onBook = IsEntry(m_selection.kind);
    const bool onBase = m_selection.kind == NodeKind::Point;
    // The selection is cleared only when it lies in the part being refilled; refilling the base
    // while an address entry is selected keeps that entry.
    if ((bookPart && onBook) || (basePart && onBase)) {
        m_selection = Selection();
        m_tree->Unselect();
    }
}

void CContactsPanel::FillContactBase(bool expand)
{
    // The base's order and its points' items, made before the tree changes
    // (a million records: long enough to run while the window answers).
    m_baseOrders.clear();
    std::vector<contacts::TreeChild> children;
    if (m_base) {
        const auto make = [&] {
            const std::vector<int32_t>& order = BaseOrder(m_modes.base);
            children.reserve(order.size());
            for (int32_t i : order) {
                const ContactBaseRecord& r = *std::as_const(*m_base).GetRecord(i);
                // A record's shown value becomes its child's box.
                children.push_back({i, contacts::PointImage(r.level), r.shown != 0});
            }
        };
        // When set, m_longWork is handed the work to run; without it the work runs directly.
        if (m_longWork)
            m_longWork(make);
        else
            make();
    }
    // The guard is raised only after the slow part, just around the tree changes.
    m_filling = true;
    ClearSelection(false, true);
    contacts::ContactsTreeModel& model = m_tree->Model();
    model.ClearChildren(NodeKind::BaseNode);
    if (m_base) {
        m_tree->SetChecked(BaseNode(), m_base->displayChecked);
        model.SetLabel(NodeKind::BaseNode, m_base->GetFileName());
        m_tree->SetIcon(BaseNode(), contacts::BaseNodeImage(true, m_base->GetKind()));
        // The base's full count is passed along with the ordered children.
        model.SetChildren(NodeKind::BaseNode, children, m_base->GetCount());
        if (expand)
            model.SetExpanded(NodeKind::BaseNode, true);
    } else {
        // Without a base the node returns to its placeholder label and icon, with no children.
        model.SetLabel(NodeKind::BaseNode, "Base de contacts (non charg\xE9" "e)");
        m_tree->SetIcon(BaseNode(), contacts::kOutlookImage);
    }
    m_tree->Rebuild();
    m_filling = false;
}

int CContactsPanel::ModeOf(Group group) const
{
    // Any group that is not Home or Office reads the Other mode.
    return group == Group::Home ? m_modes.home : group == Group::Office ? m_modes.office : m_modes.other;
}

void CContactsPanel::FillAddressBookContacts(bool expand)
{
    m_filling = true;
    ClearSelection(true, false);
    contacts::ContactsTreeModel& model = m_tree->Model();
    // All three groups are emptied even when no book is set, which leaves them empty.
    for (Group g : {Group::Home, Group::Office, Group::Other})
        model.ClearChildren(GroupKind(g));
    if (m_book) {
        // Only three boxes come from the book's flags; the Other group's box is left as it is.
        m_tree->SetChecked(OutlookNode(), m_book->showOutlook != 0);
        m_tree->SetChecked(GroupNode(Group::Office), m_book->showOffice != 0);
        m_tree->SetChecked(GroupNode(Group::Home), m_book->showHome != 0);
        // Indexed by the group's integer value, so each group must map into 0..2.
        std::vector<EntryRow> rows[3];
        for (int i = 0; i < m_book->GetCount(); ++i) {
            const ContactRecord& c = *m_book->GetContact(i);
            for (const contacts::ContactEntry& e : contacts::EntriesOf(c))
                rows[static_cast<int>(e.group)].push_back(
                    {contacts::EntryLabel(c, e.group, ModeOf(e.group)), i, e.image, e.checked});
        }
        for (Group g : {Group::Home, Group::Office, Group::Other})
            AppendSorted(g, rows[static_cast<int>(g)]);
        if (expand)
            model.SetExpanded(NodeKind::Outlook, true);
    }
    m_tree->Rebuild();
    m_filling = false;
}

void CContactsPanel::AppendSorted(Group group, std::vector<EntryRow>& rows)
{
    contacts::SortByLabel(rows);
    std::vector<contacts::TreeChild> children;
    children.reserve(rows.size());
    for (const EntryRow& r : rows)
        children.push_back({r.index, r.image, r.checked});
    // The book's count is passed, or 0 without a book.
    m_tree->Model().SetChildren(GroupKind(group), children, m_book ? m_book->GetCount() : 0);
}

void CContactsPanel::AddressBookReloaded()
{
    // Groups expand after a reload; the buttons and details are then refreshed for the cleared
    // selection.
    FillAddressBookContacts(true);
    UpdateButtons();
    ShowDetails();
}

// Relabelled by putting each group's entries in the new order: their boxes
// as they are now (not yet read into the flags) and the selection kept.
void CContactsPanel::RelabelContacts()
{
    if (!m_book)
        return;
    // The selection is copied before the rebuild, since the rebuild can drop the tree's selection.
    const Selection kept = m_selection;
    m_filling = true;
    const contacts::ContactsTreeModel& model = m_tree->Model();
    for (Group g : {Group::Office, Group::Home, Group::Other}) {
        std::vector<EntryRow> rows;
        for (int32_t i : model.ChildOrder(GroupKind(g))) {
            const contacts::TreeItem item{EntryKind(g), i};
            // Image and box are read back from the model, so each entry keeps its current state
            // and only its label and place change.
            rows.push_back({EntryLabel(item), i, model.Image(item), model.IsChecked(item)});
        }
        AppendSorted(g, rows);
    }
    m_tree->Rebuild();
    m_filling = false;
    Reselect(kept);
}

// The companies keep their icons and boxes (held by record): only their
// order changes.
void CContactsPanel::RelabelBasePoints()
{
    if (!m_base)
        return;
    const Selection kept = m_selection;
    m_filling = true;
    // BaseOrder recomputes only if the mode or generation changed since the last call.
    m_tree->Model().Reorder(NodeKind::BaseNode, BaseOrder(m_modes.base));
    m_tree->Rebuild();
    m_filling = false;
    Reselect(kept);
}

void CContactsPanel::Reselect(const Selection& kept)
{
    wxTreeItemId item;
    switch (kept.kind) {
    case NodeKind::HomeEntry:
        item = EntryOf(Group::Home, kept.index);
        break;
    case NodeKind::OfficeEntry:
        item = EntryOf(Group::Office, kept.index);
        break;
    case NodeKind::OtherEntry:
        item = EntryOf(Group::Other, kept.index);
        break;
    case NodeKind::Point:
        item = PointOf(kept.index);
        break;
    default:
        // Here UpdateSelection is not called, so the buttons and details are not refreshed.
        return; // a fixed node stays selected
    }
    // When the kept item is gone, UpdateSelection below reads whatever the tree now has selected.
    if (item.IsOk()) {
        m_tree->SelectItem(item);
        m_tree->EnsureVisible(item);
    }
    UpdateSelection();
}

void CContactsPanel::UpdateSelection()
{
    // Any item that fails the checks below leaves an empty selection; a fixed node keeps only its
    // kind.
    m_selection = Selection();
    const wxTreeItemId item = m_tree->GetSelection();
    const NodeKind kind = m_tree->KindOf(item);
    const int i = m_tree->IndexOf(item);
    m_selection.kind = kind;
    if (IsEntry(kind)) {
        const ContactRecord* c = m_book && i >= 0 && i < m_book->GetCount() ? m_book->GetContact(i) : nullptr;
        if (!c) {
            m_selection = Selection();
        } else {
            m_selection.index = i;
            // The email field counts as present when it holds an '@'.
            m_selection.hasEmail = std::strchr(c->email, '@') != nullptr;
            // Only home and office entries carry a level; Other entries get 0.
            m_selection.level = kind == NodeKind::HomeEntry     ? c->home.level
                                : kind == NodeKind::OfficeEntry ? c->office.level
                                                                : 0;
        }
    } else if (kind == NodeKind::Point) {
        if (!m_base || i < 0 || i >= m_base->GetCount()) {
            m_selection = Selection();
        } else {
            m_selection.index = i;
            m_selection.level = std::as_const(*m_base).GetRecord(i)->level;
        }
    }
    UpdateButtons();
    ShowDetails();
}

const ContactRecord* CContactsPanel::SelectedContact() const
{
    // A negative index never gets here, because UpdateSelection stores only indices it has
    // checked.
    if (!IsEntry(m_selection.kind) || !m_book || m_selection.index >= m_book->GetCount())
        return nullptr;
    return m_book->GetContact(m_selection.index);
}

const ContactBaseRecord* CContactsPanel::SelectedRecord() const
{
    if (m_selection.kind != NodeKind::Point || !m_base || m_selection.index >= m_base->GetCount())
        return nullptr;
    return std::as_const(*m_base).GetRecord(m_selection.index);
}

void CContactsPanel::UpdateButtons()
{
    m_tree->Enable();
    const bool point = m_selection.kind == NodeKind::Point;
    // The edit button works for any contact or point, and its picture tells which action it takes.
    Static(kEditButton)->Enable(IsEntry(m_selection.kind) || point);
    // A base point is made a contact; a contact is edited.
    SetButtonPicture(kEditButton, point ? actionpictures::kNewContact : actionpictures::kEditContact);
    Static(kReloadButton)->Enable();
    // These are the company captions (staff/turnover, capital/manager, NAF code), enabled only
    // when a point is selected.
    for (int id : {1270, 1268, 1280})
        Static(id)->Enable(point);
}

void CContactsPanel::ShowDetails()
{
    // With nothing selected, every field below is set from empty texts.
    m_details = contacts::DetailTexts();
    if (const ContactRecord* c = SelectedContact()) {
        const Group g = m_selection.kind == NodeKind::HomeEntry     ? Group::Home
                        : m_selection.kind == NodeKind::OfficeEntry ? Group::Office
                                                                    : Group::Other;
        // Contact details follow the group's display mode; Other covers every entry that is not
        // home or office.
        m_details = contacts::DetailsOf(*c, g, ModeOf(g));
    } else if (const ContactBaseRecord* r = SelectedRecord()) {
        m_details = contacts::DetailsOf(*r);
    }
    const contacts::DetailTexts& d = m_details;
    const std::pair<int, const std::string*> fields[] = {
        {kSelectionTitleId, &d.title}, {kAddressId, &d.address}, {kPostCodeId, &d.postCode}, {kTownId, &d.town},
        {kPhoneId, &d.phone},          {kFaxId, &d.fax},         {kMobileId, &d.mobile},     {kEmailId, &d.email},
        {kCapitalId, &d.capital},      {kManagerId, &d.manager}, {kStaffId, &d.staff},       {kTurnoverId, &d.turnover},
        {kNafId, &d.naf},
    };
    for (const auto& [id, text] : fields)
        Static(id)->SetText(*text);
}

void CContactsPanel::SelectContact(const ContactBaseRecord* record, const ContactRecord* contact, bool home)
{
    wxTreeItemId item;
    if (record && m_base && m_base->GetCount() > 0) {
        // The records lie in one array: the index is the distance.
        const ContactBaseRecord* first = m_base->GetRecord(0);
        // For example, record == first + 5 selects point 5; a pointer outside the array selects
        // nothing.
        if (record >= first && record < first + m_base->GetCount())
            item = PointOf(static_cast<int>(record - first));
    } else if (contact && m_book) {
        for (int i = 0; i < m_book->GetCount(); ++i)
            if (m_book->GetContact(i) == contact)
                item = EntryOf(home ? Group::Home : Group::Office, i);
    }
    // Nothing changes when no item was found.
    if (item.IsOk()) {
        m_tree->SelectItem(item);
        m_tree->EnsureVisible(item);
        UpdateSelection();
    }
}

bool CContactsPanel::UpdateMapFlags()
{
    contacts::TreeChecks checks;
    const auto box = [this](const wxTreeItemId& item) -> std::optional<bool> {
        // Items missing from the tree report nullopt instead of a box state.
        return item.IsOk() ? std::optional<bool>(m_tree->IsChecked(item)) : std::nullopt;
    };
    checks.root = box(RootNode());
    checks.outlook = box(OutlookNode());
    checks.home = box(GroupNode(Group::Home));
    checks.office = box(GroupNode(Group::Office));
    // Home and office entries are collected for every book index; Other entries are not gathered.
    for (int i = 0; m_book && i < m_book->GetCount(); ++i) {
        checks.homeEntries.push_back(box(EntryOf(Group::Home, i)));
        checks.officeEntries.push_back(box(EntryOf(Group::Office, i)));
    }
    if (m_base) {
        checks.baseNode = box(BaseNode());
        checks.points.reserve(static_cast<size_t>(m_base->GetCount()));
        for (int i = 0; i < m_base->GetCount(); ++i)
            checks.points.push_back(box(PointOf(i)));
    }
    contacts::BaseSwitches switches;
    // The base's two switches are passed in and written back, since UpdateMapFlags can change
    // them.
    if (m_base)
        switches = {m_base->displayEnabled, m_base->displayChecked};
    const bool changed = contacts::UpdateMapFlags(checks, m_book, m_base, switches);
    if (m_base) {
        m_base->displayEnabled = switches.master;
        m_base->displayChecked = switches.shown;
    }
    return changed;
}

void CContactsPanel::OnTreeButtonReleased()
{
    // The map is redrawn only when a flag actually changed.
    if (UpdateMapFlags())
        RedrawMap();
}

void CContactsPanel::RedrawMap()
{
    if (!m_view)
        return;
    wxBusyCursor wait;
    // Setting the view's current format again makes it redraw, under a busy cursor.
    m_view->SetFormat(m_view->GetFormatId());
}

void CContactsPanel::OnSize(wxSizeEvent& e)
{
    CAnchoredPanel::OnSize(e);
    // A pane smaller than the page squeezes the tree; GTK refuses to lay out
    // its scroll bars in less than their own size, so it is hidden instead.
    constexpr int kSmallestTree = 48;
    const wxSize tree = m_tree->GetSize();
    // With either side below 48 px the tree is hidden; Show is called only when that state flips.
    const bool fits = tree.x >= kSmallestTree && tree.y >= kSmallestTree;
    if (m_tree->IsShown() != fits)
        m_tree->Show(fits);
    Refresh();
}

void CContactsPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The frame is painted over the whole client area on each paint.
    PaintFramedPanel(dc, GetClientSize(), kCorner, kFrame, kFace);
}
