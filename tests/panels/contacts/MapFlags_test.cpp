// The tree's check boxes copied into the display flags of a real address
// book read from vCards and of a contact base: what changes, and whether
// the map must be drawn again.
#include "panels/contacts/MapFlags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// One card with both a work and a home address, so the book has one contact with an entry in each
// group.
const char* const kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1111\r\nFN:Anne Roy\r\nN:Roy;Anne;;;\r\n"
                          "ORG:Acme\r\nADR;TYPE=WORK:;;1 rue Haute;Dijon;;21000;France\r\n"
                          "ADR;TYPE=HOME:;;2 rue Basse;Dijon;;21000;France\r\nEND:VCARD\r\n";

class MapFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The card goes in a fresh temporary folder, and the book is loaded from it.
        fs::create_directories(cards);
        tvtest::WriteFileBytes((cards / "anne.vcf").string(), kCard);
        book = std::make_unique<CAddressBook>(data.path(), cards);
        book->Load(true);
        ASSERT_EQ(book->GetCount(), 1);
        contact = book->GetContact(0);
        // Both entries start shown, so every test begins from known flags.
        contact->home.shown = contact->office.shown = 1;
    }

    // Every box as the flags are now.
    contacts::TreeChecks AsFlags()
    {
        contacts::TreeChecks t;
        t.root = book->showMarkers != 0;
        t.outlook = book->showOutlook != 0;
        t.home = book->showHome != 0;
        t.office = book->showOffice != 0;
        // One-element lists, because element i stands for contact i and the book holds one
        // contact.
        t.homeEntries = {contact->home.shown != 0};
        t.officeEntries = {contact->office.shown != 0};
        return t;
    }

    tvtest::TempDir data;
    fs::path cards = data.path() / "cards";
    std::unique_ptr<CAddressBook> book;
    ContactRecord* contact = nullptr;
    contacts::BaseSwitches switches;
};

TEST_F(MapFlagsTest, BoxesThatAgreeWithTheFlagsChangeNothing)
{
    // A false result means nothing to redraw. A null base means no contact base is loaded.
    EXPECT_FALSE(contacts::UpdateMapFlags(AsFlags(), book.get(), nullptr, switches));
}

TEST_F(MapFlagsTest, UntickedGroupHidesAndItsEntriesWaitForIt)
{
    contacts::TreeChecks t = AsFlags();
    t.home = false;
    t.homeEntries = {false};
    EXPECT_TRUE(contacts::UpdateMapFlags(t, book.get(), nullptr, switches));
    EXPECT_EQ(book->showHome, 0);
    // The home entry's box is read only while "Domicile" is ticked.
    EXPECT_EQ(contact->home.shown, 1);
    t.home = true;
    EXPECT_TRUE(contacts::UpdateMapFlags(t, book.get(), nullptr, switches));
    EXPECT_EQ(contact->home.shown, 0);
}

TEST_F(MapFlagsTest, AnEntryUnderAHiddenSwitchChangesItsFlagWithoutRedrawing)
{
    // With the master flag off no marker is drawn, so the entry's flag changes and the result
    // stays false.
    book->showMarkers = 0;
    contacts::TreeChecks t = AsFlags();
    t.officeEntries = {false};
    EXPECT_FALSE(contacts::UpdateMapFlags(t, book.get(), nullptr, switches));
    EXPECT_EQ(contact->office.shown, 0);
}

TEST_F(MapFlagsTest, MissingEntriesAndRowsBeyondTheBookAreLeftAlone)
{
    contacts::TreeChecks t = AsFlags();
    // nullopt leaves contact 0 as it is. Entries 1 and 2 have no contact, and an empty office list
    // touches nothing.
    t.homeEntries = {std::nullopt, false, true};
    t.officeEntries = {};
    EXPECT_FALSE(contacts::UpdateMapFlags(t, book.get(), nullptr, switches));
    EXPECT_EQ(contact->home.shown, 1);
    EXPECT_EQ(contact->office.shown, 1);
}

TEST_F(MapFlagsTest, RootIsTheMasterSwitchOfBothSources)
{
    tvtest::TempDir baseDir;
    CContactBase base{baseDir.path()};
    // Two companies, both shown, are written to a file and loaded as the contact base.
    std::vector<ContactBaseRecord> records = contacttest::MakeRecords({{"Acme", "", "21000", "Dijon", "France"},
                                                                      {"Bolt", "", "21000", "Dijon", "France"}});
    for (ContactBaseRecord& r : records)
        r.shown = 1;
    QvtHeader header;
    std::memcpy(header.tag, "QOZ", 3);
    const std::string path = baseDir.file("base.qvt");
    ASSERT_TRUE(WriteQvtFile(path, header, records));
    ASSERT_TRUE(base.LoadBaseFile(path.c_str()));

    contacts::TreeChecks t = AsFlags();
    t.root = false;
    t.baseNode = true;
    t.points = {true, false};
    // Root off clears the book's master flag and the base switch, yet the points' boxes are still
    // copied: record 1 off, record 0 kept on.
    EXPECT_TRUE(contacts::UpdateMapFlags(t, book.get(), &base, switches));
    EXPECT_EQ(book->showMarkers, 0);
    EXPECT_FALSE(switches.master);
    EXPECT_EQ(base.GetRecord(1)->shown, 0);
    EXPECT_EQ(base.GetRecord(0)->shown, 1);
}

} // namespace
