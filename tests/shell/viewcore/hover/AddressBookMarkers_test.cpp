// The address book's contacts as map markers: which of a contact's two
// addresses has a marker under the book's options and the address's own
// flag and level.
#include "shell/viewcore/hover/AddressBookMarkers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sources/addressbook/AddressBook.h"
#include "tests/support/TestSupport.h"

namespace {

// One row of the table: each address's level and shown flag, the book's four option bytes as set
// before the check, and whether a marker is expected at index 0 (home) and 1 (office).
struct Case {
    const char* name;
    int homeLevel, officeLevel;
    bool homeShown, officeShown;
    uint8_t showHome, showOffice, showOutlook, showMarkers;
    bool homeDrawn, officeDrawn;
};

// Read across the rows: level 1 and level 0 give no marker while level 2 does, an unticked address
// loses only its own marker, and the contacts option or the master switch turned off removes both.
const Case kCases[] = {
    {"both located and shown", 6, 4, true, true, 1, 1, 1, 1, true, true},
    {"country and not located", 1, 0, true, true, 1, 1, 1, 1, false, false},
    {"region: the first level drawn", 2, 2, true, true, 1, 1, 1, 1, true, true},
    {"home unticked", 5, 5, false, true, 1, 1, 1, 1, false, true},
    {"office addresses off", 5, 5, true, true, 1, 0, 1, 1, true, false},
    {"home addresses off", 5, 5, true, true, 0, 1, 1, 1, false, true},
    {"contacts off", 5, 5, true, true, 1, 1, 0, 1, false, false},
    {"master switch off", 5, 5, true, true, 1, 1, 1, 0, false, false},
};

TEST(AddressBookMarkers, AnAddressHasAMarkerWhenShownLocatedAboveTheCountryAndItsOptionsOn)
{
    tvtest::TempDir data, cards;
    // The card directory holds one vCard whose FN is Dupont, so the book loads exactly one contact
    // and the marker name checked below comes from that FN.
    tvtest::WriteFileBytes(cards.file("a.vcf"), "BEGIN:VCARD\nVERSION:3.0\nUID:a\nFN:Dupont\nEND:VCARD\n");
    CAddressBook book(data.path(), cards.path());
    book.Load(true);
    // ASSERT rather than EXPECT: contact 0 is dereferenced on the next line, so the test must stop
    // if the card was not loaded.
    ASSERT_EQ(book.GetCount(), 1);
    ContactRecord& contact = *book.GetContact(0);
    CAddressBookMarkers markers;
    EXPECT_FALSE(markers.IsShown()) << "no book";
    EXPECT_EQ(markers.GetMarkerCount(), 0);
    // With one contact the count becomes 2, two markers per contact; index 2 is then past the end.
    markers.SetBook(&book);
    ASSERT_EQ(markers.GetMarkerCount(), 2);

    for (const Case& c : kCases) {
        // Both addresses are reset at each row so that no field set by an earlier row carries into
        // this one.
        contact.home = {};
        contact.office = {};
        contact.home.level = c.homeLevel;
        // The two addresses get distinct x values (1.5 and 2.5) so a drawn marker shows which
        // address it was built from.
        contact.home.x = 1.5f;
        contact.home.shown = c.homeShown;
        contact.office.level = c.officeLevel;
        contact.office.x = 2.5f;
        contact.office.shown = c.officeShown;
        book.showHome = c.showHome;
        book.showOffice = c.showOffice;
        book.showOutlook = c.showOutlook;
        book.showMarkers = c.showMarkers;
        // When the whole source reports itself hidden, the row must expect no marker at all and
        // GetMarker is not called.
        if (!markers.IsShown()) {
            EXPECT_FALSE(c.homeDrawn || c.officeDrawn) << c.name;
            continue;
        }
        IMapMarkerSource::Marker home, office;
        EXPECT_EQ(markers.GetMarker(0, home), c.homeDrawn) << c.name;
        EXPECT_EQ(markers.GetMarker(1, office), c.officeDrawn) << c.name;
        if (c.homeDrawn) {
            EXPECT_EQ(home.x, 1.5f) << c.name;
            EXPECT_EQ(home.level, c.homeLevel) << c.name;
            EXPECT_STREQ(home.name, "Dupont") << c.name;
        }
        if (c.officeDrawn) {
            EXPECT_EQ(office.x, 2.5f) << c.name;
        }
    }
    IMapMarkerSource::Marker none;
    EXPECT_FALSE(markers.GetMarker(2, none)) << "past the last contact";
}

} // namespace
