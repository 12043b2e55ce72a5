// The contacts page's commands: the right-click menu, the double click,
// e-mail to a contact or to the contacts around it, editing and creating a
// contact, reloading the address book and the compose dialog.
#include <cstring>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "panels/reperagecore/ReperageActions.h"
#include "panels/ui/MailRadiusDialogs.h"
#include "panels/ui/reperage/PointPropertiesDialog.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "platform/messages/MessageSink.h"
#include "shell/app/MessagingDialogs.h"
#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/TibravelView.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/mail/MailGateway.h"

using contacts::Group;
using contacts::NodeKind;

namespace {

// One row of the right-click menu: a command id and its label. An id of 0 marks a separator, and
// its text is then never read.
struct MenuItem {
    int id;
    const char* text;
};
// Menu 186; 0 is a separator.
const MenuItem kMenu[] = {
    {contacts::kNewContact, "Nouveau contact..."},
    {contacts::kEditContact, "Red\xE9" "finir ce contact..."},
    {0, nullptr},
    {contacts::kEmailContact, "Ecrire un message \xE0 ce contact..."},
    {contacts::kEmailNearby, "Ecrire un message aux contacts proches..."},
    {0, nullptr},
    {contacts::kSortByLastName, "Classer par nom puis pr\xE9nom"},
    {contacts::kSortByFirstName, "Classer par pr\xE9nom puis nom"},
    {contacts::kSortByCompany, "Classer par entreprise"},
    {contacts::kSortByPostCode, "Classer par code postal"},
    {contacts::kSortByNafCode, "Classer par code NAF"},
    {0, nullptr},
    {contacts::kCheckNumber, "Cocher les contacts localis\xE9s au n\xB0 de rue"},
    {contacts::kCheckStreet, "Cocher les contacts localis\xE9s \xE0 la rue"},
    {contacts::kCheckTown, "Cocher les contacts localis\xE9s \xE0 la ville"},
    {contacts::kUncheckAll, "D\xE9" "cocher tout"},
};

// The main window disabled while the mail client is called, enabled and
// shown again whatever happens.
class MainWindowLock {
public:
    // Takes the application's top window, or nothing when there is no application object. Each
    // call below checks for null first.
    MainWindowLock() : m_window(wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
    {
        if (m_window)
            m_window->Disable();
    }
    // Runs on every way out of the holder's scope, including the early return after a refused
    // AddTo, so the window is always enabled again and brought to the front.
    ~MainWindowLock()
    {
        if (m_window) {
            m_window->Enable();
            m_window->Raise();
        }
    }

private:
    wxWindow* m_window;
};

// Messages are dropped when no sink is set.
void Tell(CMessageSink* sink, const std::string& text)
{
    if (sink)
        sink->ShowMessage(text);
}

} // namespace

// The marks depend on the kind of the tree's current item (None when nothing is selected), the
// sort modes and the selected level. The level comes from m_selection, so UpdateSelection must
// have run first, as OnRightClick does.
contacts::MenuMarks CContactsPanel::CurrentMenuMarks() const
{
    return contacts::MenuMarksFor(m_tree->KindOf(m_tree->GetSelection()), m_modes, m_selection.level);
}

// The clicked row becomes the selection before the menu is built, so the marks and the chosen
// command both act on that row rather than on the previous one.
void CContactsPanel::OnRightClick(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return;
    if (m_tree->GetSelection() != item)
        m_tree->SelectItem(item);
    UpdateSelection();
    const contacts::MenuMarks marks = CurrentMenuMarks();
    wxMenu menu;
    // Every entry is a check item, so the sort entries can show the current mode. The marks decide
    // which entries are ticked and which are greyed.
    for (const MenuItem& m : kMenu) {
        if (!m.id) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* added = menu.AppendCheckItem(WxIdOf(m.id), tvc::ToWx(m.text));
        added->Check(marks.Checked(m.id));
        added->Enable(!marks.Greyed(m.id));
    }
    // The menu pops up at the mouse position in this panel's coordinates. wxID_NONE means it was
    // dismissed; CommandOf turns the wx id back into the contacts command the switch uses.
    const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    if (chosen != wxID_NONE)
        RunCommand(CommandOf(chosen));
}

// Serves both the menu and the e-mail button. Any id not named in the switch goes to ApplySort,
// which changes m_modes for the selected node's kind and reports which labels must be rebuilt.
void CContactsPanel::RunCommand(int id)
{
    const NodeKind item = m_tree->KindOf(m_tree->GetSelection());
    switch (id) {
    case contacts::kNewContact:
        OnNewContact();
        return;
    case contacts::kEditContact:
        OnEditContact();
        return;
    case contacts::kEmailContact:
        // A selected address-book contact wins. The company record is used only when there is no
        // contact, and EmailAddress returns at once if both are null.
        EmailAddress(SelectedContact(), SelectedContact() ? nullptr : SelectedRecord());
        return;
    case contacts::kEmailNearby:
        // Needs a home or office entry located at level 1 or above. Other entries, companies and
        // unlocated contacts make the command do nothing.
        if ((m_selection.kind == NodeKind::HomeEntry || m_selection.kind == NodeKind::OfficeEntry) &&
            m_selection.level >= 1)
            EmailContactsAround(m_selection.index, m_selection.kind == NodeKind::HomeEntry);
        return;
    case contacts::kCheckNumber:
    case contacts::kCheckStreet:
    case contacts::kCheckTown:
    case contacts::kUncheckAll:
        RunCheckCommand(id);
        return;
    default: {
        const contacts::SortResult r = contacts::ApplySort(id, item, m_modes);
        if (r.relabelContacts)
            RelabelContacts();
        if (r.relabelPoints)
            RelabelBasePoints();
    }
    }
}

// The scope says which groups the selected node covers. CheckTreats decides, for each address's
// level, whether the command applies to it. Uncheck-all sets shown to false, and the other
// commands set it to true.
void CContactsPanel::RunCheckCommand(int command)
{
    const contacts::CheckScope scope = contacts::CheckScopeFor(m_tree->KindOf(m_tree->GetSelection()));
    const bool shown = command != contacts::kUncheckAll;
    // With no book the loop does not run. A contact's office and home are treated separately, each
    // with the book's flag first and then its tree box.
    for (int i = 0; m_book && i < m_book->GetCount(); ++i) {
        ContactRecord* c = m_book->GetContact(i);
        if (scope.office && contacts::CheckTreats(command, c->office.level)) {
            m_book->SetContactOfficeShown(c, shown);
            m_tree->SetChecked(EntryOf(Group::Office, i), shown);
        }
        if (scope.home && contacts::CheckTreats(command, c->home.level)) {
            m_book->SetContactHomeShown(c, shown);
            m_tree->SetChecked(EntryOf(Group::Home, i), shown);
        }
    }
    // The companies' boxes set in the model, the tree drawn once.
    contacts::ContactsTreeModel& model = m_tree->Model();
    for (int i = 0; scope.base && m_base && i < m_base->GetCount(); ++i) {
        ContactBaseRecord* r = m_base->GetRecord(i);
        // Only companies that have a node in the model are changed; the others keep their shown
        // flag.
        if (model.Exists({NodeKind::Point, i}) && contacts::CheckTreats(command, r->level)) {
            r->shown = shown ? 1 : 0;
            model.SetChecked({NodeKind::Point, i}, shown);
        }
    }
    // The model's SetChecked does not repaint, so the tree is refreshed once here, and then the
    // map is drawn with the new flags.
    m_tree->Refresh();
    RedrawMap();
}

// Other entries have no home or office place to show and are skipped. A home entry uses the home
// address; every other contact entry uses the office address.
void CContactsPanel::ShowPositionStatus()
{
    if (const ContactRecord* c = SelectedContact()) {
        if (m_selection.kind == NodeKind::OtherEntry)
            return;
        const ContactAddress& a = m_selection.kind == NodeKind::HomeEntry ? c->home : c->office;
        CentreOrExplain(a.x, a.y, a.level, a.status, true);
    } else if (const ContactBaseRecord* r = SelectedRecord()) {
        CentreOrExplain(r->x, r->y, r->level, r->status, false);
    }
}

void CContactsPanel::CentreOrExplain(float x, float y, int level, int status, bool addressBookEntry)
{
    // Level 2 or more counts as placed: under a busy cursor, the view gets a marker whose kind
    // follows the level and is centred on the point. Below 2, the status explains why the point is
    // not placed.
    if (level >= 2) {
        if (!m_view)
            return;
        wxBusyCursor wait;
        m_view->SetTargetMarker(x, y, contacts::MarkerKind(level));
        m_view->CenterOn(x, y);
        return;
    }
    const std::string text = contacts::PositionMessage(status, addressBookEntry);
    // The record is not read after the question: correcting the address
    // reloads the book.
    if (addressBookEntry) {
        // For an address-book entry the message is a yes/no question, and yes opens the contact
        // for correction.
        if (m_messages && m_messages->AskYesNo(text))
            OnEditContact();
    } else {
        Tell(m_messages, text);
    }
    // A level of -1 removes the marker, and centring on the view's own centre redraws the view
    // without moving it.
    if (m_view) {
        const mapview::CMapView& v = m_view->Engine().GetView();
        m_view->SetTargetMarker(0, 0, -1);
        m_view->CenterOn(v.CenterX(), v.CenterY());
    }
}

void CContactsPanel::EmailAddress(const ContactRecord* contact, const ContactBaseRecord* record)
{
    std::string address;
    // The e-mail fields are fixed-size arrays that may lack a terminator, so strnlen limits the
    // read to the array's size.
    if (contact)
        address.assign(contact->email, strnlen(contact->email, sizeof contact->email));
    else if (record)
        address.assign(record->email, strnlen(record->email, sizeof record->email));
    else
        return;
    if (!contacts::IsValidEmail(address.c_str())) {
        Tell(m_messages, "L'adresse de messagerie \xE9lectronique n'est pas valide.");
        return;
    }
    // The lock lives until the function returns, so the main window stays disabled for as long as
    // the mail client's dialog is open.
    MainWindowLock lock;
    CMailGateway mail;
    // The gateway checks the address again: it reaches the mail client only
    // as one argument of its vector, never as an option.
    if (mail.AddTo(address.c_str()))
        mail.SendWithDialog();
}

void CContactsPanel::EmailContactsAround(int contactIndex, bool home)
{
    if (!m_book || contactIndex < 0 || contactIndex >= m_book->GetCount())
        return;
    // The centre is read before the dialog: the book may be reloaded while
    // it is open (a contact edited elsewhere).
    const ContactRecord& c = *m_book->GetContact(contactIndex);
    // The coordinates are copied as floats, so later use does not depend on the record staying
    // valid.
    const float x = home ? c.home.x : c.office.x, y = home ? c.home.y : c.office.y;
    NearbyChoice choice;
    // An asker set through SetNearbyAsker replaces the built-in dialog. A false answer from either
    // one cancels.
    if (m_nearbyAsker) {
        if (!m_nearbyAsker(choice))
            return;
    } else {
        CMailNearbyContactsDialog dialog(nullptr);
        if (dialog.ShowModal() != wxID_OK)
            return;
        choice = {dialog.RadiusMetres(), dialog.AddressKind(), dialog.ShownOnly() == 1};
    }
    if (!m_book)
        return;
    // NearbyEmails keeps the book's contacts within the radius of (x, y), by address kind and, if
    // asked, only those shown. It returns their count and their addresses joined into one string.
    const contacts::NearbyList list =
        contacts::NearbyEmails(*m_book, x, y, choice.radiusMetres, choice.addressKind, choice.shownOnly);
    if (list.count == 0) {
        Tell(m_messages, "Aucun point avec une adresse de messagerie valide n'a \xE9t\xE9 trouv\xE9 aux alentours.");
        return;
    }
    MainWindowLock lock;
    CMailGateway mail;
    // The recipients go as blind copies, so no contact sees the others' addresses.
    if (mail.AddBcc(list.addresses.c_str()))
        mail.SendWithDialog();
}

void CContactsPanel::OnEditContact()
{
    // A contact opens in the book's own viewer, and a success reloads the book. A company is not
    // edited in place: a new contact prefilled from it goes through CreateContact.
    if (const ContactRecord* c = SelectedContact()) {
        if (!m_book)
            return;
        // No Outlook here: the contact opens in the desktop's address book,
        // which the program reads again when it is active again.
        std::string failure;
        if (m_book->ShowContact(*c, &failure))
            OnReloadContacts();
        else if (!failure.empty())
            Tell(m_messages, failure);
    } else if (const ContactBaseRecord* r = SelectedRecord()) {
        CreateContact(ContactFromCompany(*r));
    }
}

void CContactsPanel::OnNewContact()
{
    CreateContact(ContactRecord());
}

bool CContactsPanel::EditRecord(ContactRecord& record)
{
    // Mode 1 when the mail gateway uses Outlook, otherwise 2, matching ContactEditor's modes. On
    // cancel the record is left untouched.
    const int mode = CMailGateway().UsesOutlook() ? 1 : 2;
    if (m_editor)
        return m_editor(record, mode);
    CPointPropertiesDialog dialog(record, mode, nullptr, m_messages);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    record = dialog.Record();
    return true;
}

// A card that is refused (no e-mail or no name) or cannot be written is said
// so, and the dialog comes back with what was typed until it is saved or the
// user gives up.
void CContactsPanel::CreateContact(ContactRecord record)
{
    // The loop ends on cancel, on a successful write, or when there is no book.
    while (m_book && EditRecord(record)) {
        if (!contacts::ApplyTitleRule(record)) {
            Tell(m_messages, "L'adresse de messagerie et le nom du contact doivent \xEAtre renseign\xE9s.");
            continue;
        }
        wxMilliSleep(150);
        std::string failure;
        if (m_book->CreateContact(record, &failure)) {
            OnReloadContacts();
            RedrawMap();
            return;
        }
        Tell(m_messages, failure);
    }
}

// The order matters: the hook drops outside references to the book's records before Load replaces
// them, and then the tree is refilled expanded. The busy cursor ends at the inner brace, before
// the view gets the new contacts.
void CContactsPanel::OnReloadContacts()
{
    if (!m_book)
        return;
    {
        wxBusyCursor wait;
        if (m_beforeReload)
            m_beforeReload();
        m_book->Load(false);
        FillAddressBookContacts(true);
        UpdateButtons();
    }
    if (m_view)
        m_view->SetOutlookContacts(m_book, true);
}

void CContactsPanel::OnCompose(int mode)
{
    // Mode 1 is SMS, 2 fax and 3 letter, as OnButton sends them. With no selection, t keeps only
    // its mode. A contact selected under a kind other than home or office is composed as Other.
    if (!m_dialogs)
        return;
    contacts::ComposeTexts t;
    t.mode = mode;
    if (const ContactRecord* c = SelectedContact())
        t = contacts::ComposeForContact(mode, *c,
                                        m_selection.kind == NodeKind::HomeEntry     ? Group::Home
                                        : m_selection.kind == NodeKind::OfficeEntry ? Group::Office
                                                                                    : Group::Other);
    else if (const ContactBaseRecord* r = SelectedRecord())
        t = contacts::ComposeForCompany(mode, *r);
    m_dialogs->Compose(t, nullptr);
}

void CContactsPanel::OnButton(wxCommandEvent& e)
{
    // The e-mail button goes through RunCommand, so it makes the same choice between contact and
    // company as the menu. Unknown ids are skipped, so other handlers can take the event.
    switch (e.GetId()) {
    case kEditButton:
        OnEditContact();
        break;
    case kReloadButton:
        OnReloadContacts();
        break;
    case kEmailButton:
        RunCommand(contacts::kEmailContact);
        break;
    case kSmsButton:
        OnCompose(1);
        break;
    case kFaxButton:
        OnCompose(2);
        break;
    case kLetterButton:
        OnCompose(3);
        break;
    default:
        e.Skip();
    }
}
