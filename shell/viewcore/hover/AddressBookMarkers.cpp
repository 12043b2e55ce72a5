/*
 * Serves the address book to the map engine as markers and to the hover pass as bubble lines.
 * DrawnBlock is the one rule both use to decide whether an address is drawn.
 */
#include "shell/viewcore/hover/AddressBookMarkers.h"

#include "sources/addressbook/AddressBook.h"

bool CAddressBookMarkers::IsShown() const
{
    return m_book && m_book->showMarkers && m_book->showOutlook;
}

int CAddressBookMarkers::GetMarkerCount() const
{
    // There are two slots per contact whether or not its addresses are drawn; GetMarker answers
    // false for the empty ones.
    return m_book ? 2 * m_book->GetCount() : 0;
}

const ContactAddress* CAddressBookMarkers::DrawnBlock(const ContactRecord& contact, bool home) const
{
    const ContactAddress& block = home ? contact.home : contact.office;
    const bool optionOn = home ? m_book->showHome : m_book->showOffice;
    // Levels 0 and 1 (not located, country) have no place on the map.
    return optionOn && block.shown && block.level > 1 ? &block : nullptr;
}

bool CAddressBookMarkers::GetMarker(int index, Marker& out) const
{
    // index / 2 picks the contact, and an even index picks its home: index 5 is contact 2's
    // office.
    const ContactRecord* contact = m_book ? m_book->GetContact(index / 2) : nullptr;
    const ContactAddress* block = contact ? DrawnBlock(*contact, index % 2 == 0) : nullptr;
    if (!block)
        return false;
    out.x = block->x;
    out.y = block->y;
    out.level = block->level;
    out.name = contact->title;
    return true;
}

void CAddressBookMarkers::AddHovered(const HoverProbe& probe, HoverResult& result)
{
    if (!IsShown() || !m_formatShows)
        return;
    for (int i = m_book->GetCount() - 1; i >= 0; --i) {
        const ContactRecord* contact = m_book->GetContact(i);
        // Office is checked before home. Every near address adds a line, but the result keeps only
        // the first contact found, so the last near contact in the book wins.
        for (const bool home : {false, true}) {
            const ContactAddress* block = DrawnBlock(*contact, home);
            if (!block || !probe.IsNear(block->x, block->y))
                continue;
            result.lines.Add(contact->title);
            if (!result.contact) {
                result.contact = contact;
                result.contactAtHome = home;
            }
            result.finds.contact = true;
        }
    }
}
