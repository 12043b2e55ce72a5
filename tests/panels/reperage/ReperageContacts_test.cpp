// The Repérage search over the address book: a vCard folder loaded and
// located by the real geocoder on its small map of Dijon.
#include "panels/reperage/ReperageSearch.h"

#include <gtest/gtest.h>

#include "sources/addressbook/AddressBook.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The librairie card has a work address in Dijon and a home address in another town. Its entries
// are named by the last name in N, not by FN.
const char* const kLibrairie = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1111\r\nFN:Librairie\r\n"
                               "N:Libert\xC3\xA9;;;;\r\nEMAIL:contact@librairie.fr\r\n"
                               "ADR;TYPE=WORK:;;12 rue de la Libert\xC3\xA9;Dijon;;21000;France\r\n"
                               "ADR;TYPE=HOME:;;1 chemin Perdu;Nulle-Part;;99999;France\r\nEND:VCARD\r\n";
// The mairie card uses bare line feeds instead of CRLF and has only a home address, which holds a
// town and a post code but no street.
const char* const kMairie = "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:2222\nFN:Mairie\nN:Mairie;;;;\n"
                            "ADR;TYPE=home:;;;Dijon;;21000;\nEND:VCARD\n";

class ReperageContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the small map written, the geocoder has nothing to search, so each test here is
        // skipped instead of failing.
        if (tvtest::GeoTestMapFolder().empty())
            GTEST_SKIP() << "the geocoder's small map could not be written";
        fs::create_directories(cards);
        tvtest::WriteFileBytes((cards / "librairie.vcf").string(), kLibrairie);
        tvtest::WriteFileBytes((cards / "mairie.vcf").string(), kMairie);
        book = std::make_unique<CAddressBook>(data.path(), cards);
        // The locator and locating UI are attached before Load(true), so the levels checked below
        // come from this geocoder.
        book->SetLocator(&geocoder);
        book->SetLocatingUi(&ui);
        book->Load(true);
        ASSERT_EQ(book->GetCount(), 2);
        // The two contacts are told apart by last name, so nothing depends on the order in which
        // the folder's files were loaded.
        for (int i = 0; i < 2; ++i) {
            ContactRecord* c = book->GetContact(i);
            (std::string(c->lastName) == "Mairie" ? mairie : librairie) = c;
        }
        ASSERT_TRUE(librairie && mairie);
        // The tests rely on this split: the office is placed at level 5 or finer, and the home at
        // level 3 or coarser.
        ASSERT_GE(librairie->office.level, 5);
        ASSERT_LE(librairie->home.level, 3);
        search.SetAddressBook(book.get());
    }
    // Builds a contacts search centred on the librairie's office point with radius text "30". Only
    // the address type changes between calls.
    ReperageCriteria Around(int type)
    {
        ReperageCriteria c;
        c.source = kReperageContacts;
        c.centreDefined = c.pointCentre = true;
        c.centreX = librairie->office.x;
        c.centreY = librairie->office.y;
        c.radiusText = "30";
        c.typeIndex = type;
        return c;
    }
    // Reduces each result to its name and whether it is an office entry, so a whole result list
    // can be compared in one expectation.
    std::vector<std::pair<std::string, bool>> Entries()
    {
        std::vector<std::pair<std::string, bool>> out;
        const ReperageResultSet& set = search.Results();
        for (int i = 0; i < set.GetCount(); ++i)
            out.emplace_back(set.GetAt(i)->GetName(), set.GetAt(i)->officeAddress != 0);
        return out;
    }

    tvtest::TempDir data, folder;
    // Members are initialised in declaration order, so this path must come after folder, which it
    // reads.
    fs::path cards = folder.path() / "contacts";
    tvtest::CountingGeocoder geocoder{tvtest::GeoTestMapFolder()};
    tvtest::RecordingLocatingUi ui;
    std::unique_ptr<CAddressBook> book;
    ContactRecord* librairie = nullptr;
    ContactRecord* mairie = nullptr;
    CReperageSearch search;
};

TEST_F(ReperageContacts, PromotesTheChosenBlocksAndSkipsUnlocatedOnes)
{
    ASSERT_EQ(mairie->home.status, 0);
    mairie->home.level = 2; // town found: counts as a town
    // Type 0 lists only the librairie's office entry.
    ASSERT_EQ(search.Calculate(Around(0)), CReperageSearch::kDone);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, bool>>{{"Libert\xE9", true}}));
    EXPECT_EQ(mairie->home.level, 2) << "home blocks were not searched";
    // Type 2 also searches home blocks. The mairie's town-level block is raised from 2 to 4 and
    // listed after the office entry, and the entry carries the same level.
    ASSERT_EQ(search.Calculate(Around(2)), CReperageSearch::kDone);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, bool>>{{"Libert\xE9", true}, {"Mairie", false}}));
    EXPECT_EQ(mairie->home.level, 4);
    EXPECT_EQ(search.Results().GetAt(1)->level, 4);
    EXPECT_EQ(search.Results().source, kReperageContacts);
}

TEST_F(ReperageContacts, BothAddressesGiveTwoEntriesOfficeFirstAndUnplacedBlocksAreNeverFound)
{
    librairie->home = librairie->office; // a contact working at home
    // With home copied from office, both blocks lie at the centre, so the same contact gives two
    // entries.
    ASSERT_EQ(search.Calculate(Around(2)), CReperageSearch::kDone);
    auto entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, bool>{"Libert\xE9", true}));
    EXPECT_EQ(entries[1], (std::pair<std::string, bool>{"Libert\xE9", false}));
    EXPECT_STREQ(search.Results().GetAt(1)->GetTown(), librairie->home.town);

    // Not placed and no company: the contacts page lists no office entry,
    // though the promotion makes the block a town-level one.
    librairie->company[0] = '\0';
    librairie->office.level = 0;
    // Type 0 searches office blocks only, and this one no longer qualifies.
    ASSERT_EQ(search.Calculate(Around(0)), CReperageSearch::kDone);
    EXPECT_EQ(search.Results().GetCount(), 0);
    ASSERT_EQ(search.Calculate(Around(7)), CReperageSearch::kDone);
    EXPECT_EQ(search.Results().GetCount(), 0) << "an unknown address kind searches no block";
}

TEST_F(ReperageContacts, AReloadClearsTheResults)
{
    ASSERT_EQ(search.Calculate(Around(2)), CReperageSearch::kDone);
    ASSERT_GT(search.Results().GetCount(), 0);
    // Load(false) is called on the book alone, yet the search's results empty and searched resets.
    book->Load(false);
    EXPECT_EQ(search.Results().GetCount(), 0);
    EXPECT_FALSE(search.Results().searched);
}

} // namespace
