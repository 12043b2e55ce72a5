#pragma once
// The address book's contacts as the map shows them: the engine's markers
// (a contact's home address, then its office address) and the hover
// bubble's lines (the contact's title) of the addresses near the cursor.
// Both follow the book's display options; the bubble also the map format's
// contacts switch, which the paint reads itself.
#include "mapengine/engine/MapMarkerSource.h"
#include "shell/viewcore/hover/HoverPass.h"

class CAddressBook;
struct ContactAddress;
struct ContactRecord;

class CAddressBookMarkers : public IMapMarkerSource, public IHoverMarkers {
public:
    void SetBook(const CAddressBook* book) { m_book = book; }
    const CAddressBook* GetBook() const { return m_book; }
    // The current map format's "<CONTACT>" switch, for the bubble.
    void SetFormatShowsContacts(bool on) { m_formatShows = on; }

    // IMapMarkerSource: two entries a contact, 2 i its home and 2 i + 1 its
    // office address, each drawn when shown, its option on and above level 1.
    bool IsShown() const override;
    int GetMarkerCount() const override;
    bool GetMarker(int index, Marker& out) const override;

    // IHoverMarkers: every contact from the last to the first, its office
    // then its home address when drawn and near the cursor.
    void AddHovered(const HoverProbe& probe, HoverResult& result) override;

private:
    // The contact's block at home or at the office when it is drawn.
    const ContactAddress* DrawnBlock(const ContactRecord& contact, bool home) const;

    const CAddressBook* m_book = nullptr;
    bool m_formatShows = true;
};
