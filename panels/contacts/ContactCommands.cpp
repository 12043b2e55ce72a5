/*
 * Decides what the contacts page's commands do, without any window. It covers the right-click
 * menu's grey and check marks for each item kind, the modes a sort command changes and which
 * labels must then be rebuilt, and the scope and level filter of the check commands. It also
 * builds the ";"-joined e-mails of the contacts near a point and the texts handed to the compose
 * dialog. No function keeps state of its own; only ApplySort writes, and only to the caller's
 * Modes.
 */
#include "panels/contacts/ContactCommands.h"

#include <cctype>
#include <cstring>

#include "mapengine/foundation/GeoGeometry.h"
#include "panels/reperagecore/ReperageActions.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace contacts {

namespace {

// Ids beyond the ninth are silently dropped; the longest list built here, the Root case's, has
// eight.
void Grey(MenuMarks& m, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (m.greyedCount < 9)
            m.greyed[m.greyedCount++] = id;
}

// Any mode other than last or first name maps to the company item.
int ContactModeItem(int mode)
{
    return mode == kByLastName ? kSortByLastName : mode == kByFirstName ? kSortByFirstName : kSortByCompany;
}

// True when k is the group's node itself or one of that group's entries.
bool InGroup(NodeKind k, NodeKind node, NodeKind entry)
{
    return k == node || k == entry;
}

// Strings of different lengths are never equal. The unsigned char cast keeps bytes above 127 from
// reaching tolower as negative values, which it does not accept.
bool CaseFoldEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Only the filled part of the array is searched.
bool MenuMarks::Greyed(int id) const
{
    for (int i = 0; i < greyedCount; ++i)
        if (greyed[i] == id)
            return true;
    return false;
}

MenuMarks MenuMarksFor(NodeKind item, const Modes& modes, int level)
{
    MenuMarks m;
    // Each case greys the commands that do not apply to that item and checks the item of the mode
    // in force; a checked value of 0 marks nothing.
    switch (item) {
    case NodeKind::Root:
        Grey(m, {kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName, kSortByCompany,
                 kSortByPostCode, kSortByNafCode});
        break;
    case NodeKind::Outlook:
        Grey(m, {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode});
        // Outlook stands for all three contact groups, so a name item is checked only when all
        // three share it, and the company item is never checked there.
        if (modes.home == kByLastName && modes.office == kByLastName && modes.other == kByLastName)
            m.checked = kSortByLastName;
        else if (modes.home == kByFirstName && modes.office == kByFirstName && modes.other == kByFirstName)
            m.checked = kSortByFirstName;
        break;
    case NodeKind::Office:
        Grey(m, {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode});
        m.checked = ContactModeItem(modes.office);
        break;
    case NodeKind::Home:
    case NodeKind::Other: {
        Grey(m, {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode, kSortByCompany});
        const int mode = item == NodeKind::Home ? modes.home : modes.other;
        // Home and Other grey the company item, so a company mode there checks nothing rather than
        // a greyed item.
        m.checked = mode == kByCompany ? 0 : ContactModeItem(mode);
        break;
    }
    case NodeKind::OfficeEntry:
        Grey(m, {kSortByPostCode, kSortByNafCode});
        // Below level 2 an entry has no position to search around, so the nearby e-mail command is
        // greyed.
        if (level < 2)
            Grey(m, {kEmailNearby});
        m.checked = ContactModeItem(modes.office);
        break;
    case NodeKind::HomeEntry:
    case NodeKind::OtherEntry: {
        Grey(m, {kSortByPostCode, kSortByNafCode, kSortByCompany});
        if (level < 2)
            Grey(m, {kEmailNearby});
        const int mode = item == NodeKind::HomeEntry ? modes.home : modes.other;
        m.checked = mode == kByCompany ? 0 : ContactModeItem(mode);
        break;
    }
    case NodeKind::BaseNode:
    case NodeKind::Point:
        Grey(m, {kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName});
        // kByName checks the company item, kByPostCode the post code item, and any other base mode
        // the NAF item.
        m.checked = modes.base == kByName ? kSortByCompany : modes.base == kByPostCode ? kSortByPostCode : kSortByNafCode;
        break;
    case NodeKind::None:
        break;
    }
    return m;
}

SortResult ApplySort(int command, NodeKind item, Modes& modes)
{
    SortResult r;
    // Root and None change nothing, and both flags stay false.
    if (item == NodeKind::Root || item == NodeKind::None)
        return r;
    const bool onBase = item == NodeKind::BaseNode || item == NodeKind::Point;
    if (command == kSortByLastName || command == kSortByFirstName) {
        const int mode = command == kSortByLastName ? kByLastName : kByFirstName;
        // On Outlook a name sort sets all three groups; otherwise only the item's own group.
        // Example: kSortByFirstName on a HomeEntry sets modes.home and leaves office and other as
        // they were.
        const bool all = item == NodeKind::Outlook;
        if (all || InGroup(item, NodeKind::Office, NodeKind::OfficeEntry))
            modes.office = mode;
        if (all || InGroup(item, NodeKind::Home, NodeKind::HomeEntry))
            modes.home = mode;
        if (all || InGroup(item, NodeKind::Other, NodeKind::OtherEntry))
            modes.other = mode;
        r.relabelContacts = true;
    } else if (command == kSortByCompany) {
        // A company sort changes only the office mode, or the base's name mode on base items. On
        // Home, Other and their entries nothing changes and no relabel is asked for.
        if (item == NodeKind::Outlook || InGroup(item, NodeKind::Office, NodeKind::OfficeEntry)) {
            modes.office = kByCompany;
            r.relabelContacts = true;
        } else if (onBase) {
            modes.base = kByName;
            r.relabelPoints = true;
        }
    } else if ((command == kSortByPostCode || command == kSortByNafCode) && onBase) {
        modes.base = command == kSortByPostCode ? kByPostCode : kByNafCode;
        r.relabelPoints = true;
    }
    return r;
}

CheckScope CheckScopeFor(NodeKind item)
{
    // Root covers every group and the base; Outlook covers only the contact groups.
    const bool all = item == NodeKind::Outlook || item == NodeKind::Root;
    CheckScope s;
    s.office = all || InGroup(item, NodeKind::Office, NodeKind::OfficeEntry);
    s.home = all || InGroup(item, NodeKind::Home, NodeKind::HomeEntry);
    s.base = item == NodeKind::Root || InGroup(item, NodeKind::BaseNode, NodeKind::Point);
    return s;
}

bool CheckTreats(int command, int level)
{
    // level is the precision level of the address or company. Each of the three level commands
    // takes only its own level (town 4, street 5, number 6), and unknown commands treat nothing.
    switch (command) {
    case kUncheckAll:
        return true;
    case kCheckTown:
        return level == 4;
    case kCheckStreet:
        return level == 5;
    case kCheckNumber:
        return level == 6;
    default:
        return false;
    }
}

bool IsValidEmail(const char* address)
{
    // A null pointer fails before strlen is reached. The "@" may stand anywhere: "@ab" passes,
    // while "a@" fails on length.
    return address && std::strlen(address) >= 3 && std::strchr(address, '@');
}

NearbyList NearbyEmails(const CAddressBook& book, float x, float y, double radiusMetres, int kind, bool shownOnly)
{
    NearbyList list;
    // Holds only the address added most recently, so a duplicate that is separated from its twin
    // by another added address is appended again.
    std::string last;
    // An address qualifies when it is located above level 1, is of a wanted kind, is shown if that
    // is required, and lies strictly inside the radius by great-circle distance.
    const auto qualifies = [&](const ContactAddress& a, bool kindWanted) {
        return a.level > 1 && kindWanted && (!shownOnly || a.shown) &&
               GreatCircleDistance(x, y, a.x, a.y) < radiusMetres;
    };
    for (int i = 0; i < book.GetCount(); ++i) {
        const ContactRecord& c = *book.GetContact(i);
        const std::string email = FieldText(c.email);
        if (!IsValidEmail(email.c_str()) || CaseFoldEqual(email, last))
            continue;
        if (qualifies(c.office, kind == 0 || kind == 2) || qualifies(c.home, kind == 1 || kind == 2)) {
            last = email;
            // The separator goes before every address but the first, so the list never begins or
            // ends with ";".
            if (list.count > 0)
                list.addresses += ";";
            list.addresses += email;
            ++list.count;
        }
    }
    return list;
}

bool ApplyTitleRule(ContactRecord& c)
{
    // The title is completed first so that the savable check sees the filled-in title.
    CompleteContactTitle(c);
    return IsSavableContact(c);
}

ComposeTexts ComposeForContact(int mode, const ContactRecord& c, Group group)
{
    ComposeTexts t;
    t.mode = mode;
    // Mode 1 gives the mobile number, mode 2 the fax, and any other mode the postal texts.
    if (mode == 1) {
        t.numbers = FieldText(c.mobile);
    } else if (mode == 2) {
        // Home entries use the home fax. Office entries, and other entries whose office fax is
        // set, use the office fax; otherwise the home fax is used. Example: an Other entry with an
        // empty office fax gets the home fax.
        if (group == Group::Home)
            t.numbers = FieldText(c.home.fax);
        else if (group == Group::Office || c.office.fax[0])
            t.numbers = FieldText(c.office.fax);
        else
            t.numbers = FieldText(c.home.fax);
    } else {
        // Other entries take the office address.
        const ContactAddress& a = group == Group::Home ? c.home : c.office;
        // The first name and its space are added only when the first name is set, so the result is
        // "Dupont" and not " Dupont".
        t.name = (c.firstName[0] ? FieldText(c.firstName) + " " : std::string()) + FieldText(c.lastName);
        t.company = FieldText(c.company);
        t.address = FieldText(a.street);
        t.postCode = FieldText(a.postCode);
        t.town = FieldText(a.town);
    }
    return t;
}

ComposeTexts ComposeForCompany(int mode, const ContactBaseRecord& r)
{
    ComposeTexts t;
    t.mode = mode;
    if (mode == 1) {
        t.numbers = FieldText(r.mobile);
    } else if (mode == 2) {
        t.numbers = FieldText(r.fax);
    } else {
        t.name = FieldText(r.manager);
        // Example: legal form "SARL", name "Durand" and trade name "Bati" give "SARL Durand -
        // Bati".
        t.company = (r.legalForm[0] ? FieldText(r.legalForm) + " " : std::string()) + FieldText(r.name) +
                    (r.tradeName[0] ? " - " + FieldText(r.tradeName) : std::string());
        t.address = FieldText(r.address);
        const std::string complement = FieldText(r.addressComplement), box = FieldText(r.postBox);
        // " - " is used only when both parts are set; otherwise the result is whichever part is
        // non-empty, or an empty string.
        t.complement = !complement.empty() && !box.empty() ? complement + " - " + box : complement + box;
        t.postCode = FieldText(r.postCode);
        t.town = FieldText(r.town);
    }
    return t;
}

} // namespace contacts
