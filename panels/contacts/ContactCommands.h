#pragma once
// What the contacts page's commands decide without windows: the right-click
// menu's grey and check marks, the modes a sort command changes, the scope
// of the check commands, the e-mail list of the contacts around a point,
// the title rule of an edited contact, a contact made from a company and the
// texts handed to the compose dialog.
#include <string>

#include "messaging/core/ComposeTexts.h"
#include "panels/contacts/ContactEntries.h"

class CAddressBook;

namespace contacts {

// What the right-clicked (current) item is.
enum class NodeKind { None, Root, Outlook, Home, Office, Other, BaseNode, HomeEntry, OfficeEntry, OtherEntry, Point };

// Menu command ids.
enum MenuId : int {
    kNewContact = 32863, kEditContact = 32827, kEmailContact = 32828, kEmailNearby = 32829,
    kSortByLastName = 32845, kSortByFirstName = 32847, kSortByCompany = 32846, kSortByPostCode = 32858,
    kSortByNafCode = 32859, kCheckNumber = 32853, kCheckStreet = 32854, kCheckTown = 32855, kUncheckAll = 32856,
};

struct Modes {
    int home = kByFirstName;
    int office = kByCompany;
    int other = kByFirstName;
    int base = kByName;
};

struct MenuMarks {
    bool Greyed(int id) const;
    bool Checked(int id) const { return checked == id; }
    int greyed[9] = {};
    int greyedCount = 0;
    int checked = 0;
};

// Grey and check marks of the menu for the current item (level: the
// selected entry's precision level).
MenuMarks MenuMarksFor(NodeKind item, const Modes& modes, int level);

// The sort commands: the modes after the command on the current item; true
// when the groups (contacts) or the base points must be relabelled.
struct SortResult {
    bool relabelContacts = false;
    bool relabelPoints = false;
};
SortResult ApplySort(int command, NodeKind item, Modes& modes);

// The scopes of the check commands for the current item.
struct CheckScope {
    bool office = false, home = false, base = false;
};
CheckScope CheckScopeFor(NodeKind item);
// Whether a check command treats an address or company of that level
// ("Décocher tout" every one; the three others only their level).
bool CheckTreats(int command, int level);

// An e-mail address the commands accept: at least 3 characters with "@".
bool IsValidEmail(const char* address);

// The ";"-joined e-mail addresses of the address book's contacts within
// radius metres of (x, y): office addresses when kind is 0 or 2, home when
// 1 or 2, only shown ones with shownOnly; a contact counts once (office
// first); an address equal to the one added just before is not repeated.
struct NearbyList {
    std::string addresses;
    int count = 0;
};
NearbyList NearbyEmails(const CAddressBook& book, float x, float y, double radiusMetres, int kind, bool shownOnly);

// The title rule of an edited or new contact (CompleteContactTitle): a
// field of blanks only is empty, an empty title is made from the names or
// the company. False when the e-mail or the title is empty (the contact is
// then refused).
bool ApplyTitleRule(ContactRecord& contact);

// The compose dialog's texts for a contact's entry or a company.
using ::ComposeTexts;
ComposeTexts ComposeForContact(int mode, const ContactRecord& contact, Group group);
ComposeTexts ComposeForCompany(int mode, const ContactBaseRecord& record);

} // namespace contacts
