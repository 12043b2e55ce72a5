/*
 * Copies the tree's check boxes into the address book's and contact base's display flags, and
 * reports whether any change reaches what the map shows. The root's box drives both the book's
 * markers flag and the base's master switch. The book part runs only when the address-book box is
 * present, and the base part only when the base box is. Entry boxes are matched to contacts and
 * records by index, and an absent box leaves its flag alone. A flag that changes under a hidden
 * branch is still written but does not count as a change.
 */
#include "panels/contacts/MapFlags.h"

#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"

namespace contacts {

namespace {

// nullopt past the end of the box list, so contacts or records beyond it keep their flags.
template <class T>
std::optional<bool> At(const std::vector<T>& boxes, int i)
{
    return i < static_cast<int>(boxes.size()) ? boxes[static_cast<size_t>(i)] : std::nullopt;
}

bool CopyAddressBook(const TreeChecks& checks, CAddressBook& book)
{
    bool changed = false;
    if (checks.outlook && *checks.outlook != (book.showOutlook != 0)) {
        book.SetShowOutlook(*checks.outlook);
        changed = true;
    }
    if (checks.home && *checks.home != (book.showHome != 0)) {
        book.SetShowHome(*checks.home);
        changed = true;
    }
    if (checks.office && *checks.office != (book.showOffice != 0)) {
        book.SetShowOffice(*checks.office);
        changed = true;
    }
    // Read after the node flags above are written, so entry changes are judged with the new
    // settings. An entry change counts only while markers and the address book are both shown, and
    // an office entry only when offices are shown too.
    const bool bookShown = book.showMarkers && book.showOutlook;
    for (int i = 0; i < book.GetCount(); ++i) {
        ContactRecord* c = book.GetContact(i);
        const std::optional<bool> home = At(checks.homeEntries, i);
        // A home box is applied only while the book shows homes, as just set from the home node's
        // box.
        if (home && book.showHome && *home != (c->home.shown != 0)) {
            book.SetContactHomeShown(c, *home);
            changed = changed || bookShown;
        }
        const std::optional<bool> office = At(checks.officeEntries, i);
        if (office && *office != (c->office.shown != 0)) {
            book.SetContactOfficeShown(c, *office);
            changed = changed || (bookShown && book.showOffice);
        }
    }
    return changed;
}

// checks.baseNode is dereferenced without a test; UpdateMapFlags checks it first. allContacts is
// the book's markers flag when there is a book, otherwise the base's master switch.
bool CopyBase(const TreeChecks& checks, CContactBase& base, BaseSwitches& switches, bool allContacts)
{
    bool changed = false;
    if (*checks.baseNode != switches.shown) {
        switches.shown = *checks.baseNode;
        changed = true;
    }
    for (int i = 0; i < base.GetCount(); ++i) {
        ContactBaseRecord* r = base.GetRecord(i);
        const std::optional<bool> box = At(checks.points, i);
        // Null records and records past the box list are left alone; a record change counts only
        // when allContacts and the base's own switch are both on.
        if (r && box && *box != (r->shown != 0)) {
            r->shown = *box ? 1 : 0;
            changed = changed || (allContacts && switches.shown);
        }
    }
    return changed;
}

} // namespace

bool UpdateMapFlags(const TreeChecks& checks, CAddressBook* book, CContactBase* base, BaseSwitches& switches)
{
    bool changed = false;
    if (checks.root) {
        const bool c = *checks.root;
        if (book && c != (book->showMarkers != 0)) {
            book->showMarkers = c ? 1 : 0;
            changed = true;
        }
        if (base && c != switches.master) {
            switches.master = c;
            changed = true;
        }
    }
    // The helper stands before || so it always runs; the other order would skip it once a change
    // was found.
    if (book && checks.outlook)
        changed = CopyAddressBook(checks, *book) || changed;
    if (base && checks.baseNode)
        changed = CopyBase(checks, *base, switches, book ? book->showMarkers != 0 : switches.master) || changed;
    return changed;
}

} // namespace contacts
