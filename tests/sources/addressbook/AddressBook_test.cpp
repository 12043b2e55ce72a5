// The address book over a temporary vCard folder, located by the real
// geocoder on its small map of Dijon: loading, counting, the flags across
// reloads and restarts, writing contacts back and creating new ones.
#include "sources/addressbook/AddressBook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>

#include "mapengine/foundation/RegistrySettings.h"
#include "sources/addressbook/CardFolder.h"
#include "sources/addressbook/VCardContact.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/FileFaults.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Built once on first use and shared by every test of the program. The folder lasts the whole run,
// and an empty string means writing failed, which SetUp turns into a skip.
const std::string& MapFolder()
{
    static tvtest::TempDir dir;
    static const bool written = geotest::WriteGeoTestMap(dir.str());
    static const std::string folder = written ? dir.str() : std::string();
    return folder;
}

// Office in a street of Dijon, home in a town the map does not know.
const char* const kLibrairie = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1111\r\nFN:Librairie Libert\xC3\xA9\r\n"
                               "N:;;;;\r\nEMAIL:contact@librairie.fr\r\n"
                               "ADR;TYPE=WORK:;;12 rue de la Libert\xC3\xA9;Dijon;;21000;France\r\n"
                               "ADR;TYPE=HOME:;;1 chemin Perdu;Nulle-Part;;99999;France\r\n"
                               "NOTE:garder cette note\r\nEND:VCARD\r\n";
// vCard 4.0: the town only, no country (FRANCE is filled in).
const char* const kMairie = "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:2222\nFN:Mairie\nN:;;;;\n"
                            "ADR;TYPE=home:;;;Dijon;;21000;\nEND:VCARD\n";
// No address at all.
const char* const kSansAdresse = "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:3333\nFN:Sans Adresse\nN:;;;;\nEND:VCARD\n";
// Written by an older program in Windows-1252, without UID.
const char* const kAncien = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:B\xE9rard;Zo\xE9\r\nEND:VCARD\r\n";

// Each test gets fresh data and card folders, so flag and position files from one test never reach
// another. Two books opened within one test share those files, which is how a restart is played.
class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (MapFolder().empty())
            GTEST_SKIP() << "the geocoder's small map could not be written";
        fs::create_directories(cards);
        tvtest::WriteFileBytes((cards / "librairie.vcf").string(), kLibrairie);
        tvtest::WriteFileBytes((cards / "mairie.VCF").string(), kMairie);
        tvtest::WriteFileBytes((cards / "sans.vcf").string(), kSansAdresse);
        tvtest::WriteFileBytes((cards / "ancien.vcf").string(), kAncien);
        // The cut card lacks END:VCARD and notes.txt has another extension; the first test expects
        // four contacts, so neither counts, while mairie.VCF with its upper-case extension does.
        tvtest::WriteFileBytes((cards / "coupee.vcf").string(), "BEGIN:VCARD\nFN:Coup\xC3\xA9");
        tvtest::WriteFileBytes((cards / "notes.txt").string(), kSansAdresse);
    }

    // Each call gives a new book over the same data folder and cards, wired to the one counting
    // geocoder and recording UI. Calls and counts therefore add up across every book of a test.
    std::unique_ptr<CAddressBook> Open()
    {
        auto book = std::make_unique<CAddressBook>(data.path(), cards);
        book->SetLocator(&geocoder);
        book->SetLocatingUi(&ui);
        return book;
    }

    // A linear search by exact title; null when no contact has that title.
    static ContactRecord* ByTitle(CAddressBook& book, const char* title)
    {
        for (int i = 0; i < book.GetCount(); ++i)
            if (std::string(book.GetContact(i)->title) == title)
                return book.GetContact(i);
        return nullptr;
    }

    // Declared before cards, which is built from folder.path(): members are initialised in
    // declaration order.
    tvtest::TempDir data, folder;
    fs::path cards = folder.path() / "contacts";
    tvtest::CountingGeocoder geocoder{MapFolder()};
    tvtest::RecordingLocatingUi ui;
};

TEST_F(AddressBookTest, LoadsTheFolderLocatesEachBlockAndCountsByLevel)
{
    auto book = Open();
    book->Load(true);
    // Four contacts: the bookshop, the town hall, the one without address and the old card.
    ASSERT_EQ(book->GetCount(), 4) << "the cut card and the text file are not contacts";
    // Indices outside 0 to count minus one give null on both sides.
    EXPECT_EQ(book->GetContact(-1), nullptr);
    EXPECT_EQ(book->GetContact(4), nullptr);

    const ContactRecord* librairie = ByTitle(*book, "Librairie Libert\xE9");
    const ContactRecord* mairie = ByTitle(*book, "Mairie");
    const ContactRecord* ancien = ByTitle(*book, "Zo\xE9 B\xE9rard");
    ASSERT_TRUE(librairie && mairie && ancien);
    // The office locates at level 5 or more near longitude 5.04, while the home in an unknown town
    // stays at 3 or below. The town hall, given only its town, gets level 4 and FRANCE as its
    // country.
    EXPECT_GE(librairie->office.level, 5);
    EXPECT_NEAR(librairie->office.x, 5.04f, 0.05f);
    EXPECT_LE(librairie->home.level, 3);
    EXPECT_EQ(mairie->home.level, 4);
    EXPECT_STREQ(mairie->home.country, "FRANCE");

    // First start: located blocks (level 4 and up) are shown, the others not.
    EXPECT_EQ(librairie->office.shown, 1);
    // Below level 4, so it is not ticked on the first start.
    EXPECT_EQ(librairie->home.shown, 0);
    EXPECT_EQ(mairie->home.shown, 1);

    // One locating pass over four contacts, begun and ended once.
    EXPECT_EQ(ui.mode, LocatingMode::AddressBook);
    EXPECT_EQ(ui.begun, 1);
    EXPECT_EQ(ui.ended, 1);
    EXPECT_EQ(ui.lastTotal, 4);
    // Two blocks of the bookshop, one of the town hall, and one count at
    // level 0 for each contact without address.
    int total = 0;
    for (int n : ui.counts)
        total += n;
    EXPECT_EQ(total, 5);
    // The two contacts without address add one level-0 count each; the bookshop's home may add to
    // any level up to 3, hence at least two.
    EXPECT_GE(ui.counts[0], 2);
    EXPECT_EQ(ui.counts[4], 1);
    // Only the three address blocks reach the geocoder; contacts without address are counted
    // without a call.
    EXPECT_EQ(geocoder.Calls(), 3);
}

TEST_F(AddressBookTest, TicksAndOptionsSurviveARestart)
{
    // The temporary book is destroyed at the end of this line and writes the flag file then, which
    // the never-loaded test also relies on.
    Open()->Load(true); // every contact now known to the flag file
    {
        auto book = Open();
        book->Load(true);
        // Loading the same cards again changes no flag.
        EXPECT_FALSE(book->FlagsChanged());
        book->SetContactOfficeShown(ByTitle(*book, "Librairie Libert\xE9"), false);
        book->SetContactHomeShown(ByTitle(*book, "Sans Adresse"), true);
        book->SetShowHome(false);
        book->SetContactOfficeShown(nullptr, true); // nothing
    }
    // The inner book wrote the file when it left its scope.
    ASSERT_TRUE(fs::exists(data.path() / "SaveCtc.dat"));
    auto book = Open();
    book->Load(true);
    EXPECT_EQ(ByTitle(*book, "Librairie Libert\xE9")->office.shown, 0);
    EXPECT_EQ(ByTitle(*book, "Sans Adresse")->home.shown, 1);
    EXPECT_EQ(ByTitle(*book, "Mairie")->home.shown, 1);
    EXPECT_EQ(book->showHome, 0);
    EXPECT_EQ(book->showOffice, 1);
    // One geocoder serves all three books, so a total of 3 means the second and third loads made
    // no calls.
    EXPECT_EQ(geocoder.Calls(), 3) << "the second start is answered by SavePoint.dat";
}

// At the program's end the book writes its files while it still lives (the
// windows are still whole); what is written then is not written again.
TEST_F(AddressBookTest, SaveChangesWritesWhileTheBookLivesAndOnlyOnce)
{
    // SaveChanges writes both files at once, while the book is still alive.
    const fs::path flags = data.path() / "SaveCtc.dat";
    const fs::path positions = data.path() / "SavePoint.dat";
    auto book = Open();
    book->Load(true);
    book->SetContactOfficeShown(ByTitle(*book, "Librairie Libert\xE9"), false);
    book->SaveChanges();
    ASSERT_TRUE(fs::exists(flags));
    ASSERT_TRUE(fs::exists(positions));
    {
        auto reader = Open();
        // A second book reading the files sees the untick, so the save held it.
        reader->Load(true);
        EXPECT_EQ(ByTitle(*reader, "Librairie Libert\xE9")->office.shown, 0);
    }
    fs::remove(flags);
    fs::remove(positions);
    // With the files removed and nothing changed since, neither this call nor the destruction
    // below writes them again.
    book->SaveChanges();
    book.reset();
    EXPECT_FALSE(fs::exists(flags)) << "written a second time with nothing changed";
    EXPECT_FALSE(fs::exists(positions)) << "written a second time with nothing changed";
}

TEST_F(AddressBookTest, AReloadKeepsTheFlagsSetSinceAndTheStoreNeverShrinks)
{
    auto book = Open();
    book->Load(true);
    // A tick set after the first load must survive Load(false) with no save in between.
    book->SetContactOfficeShown(ByTitle(*book, "Librairie Libert\xE9"), false);
    fs::remove(cards / "sans.vcf");
    // Load(false) rereads the folder, so the count drops from four to three.
    book->Load(false);
    EXPECT_EQ(book->GetCount(), 3);
    EXPECT_EQ(ByTitle(*book, "Librairie Libert\xE9")->office.shown, 0);
    EXPECT_EQ(book->FlagStore().GetCount(), 4) << "the removed contact keeps its record";
}

TEST_F(AddressBookTest, UpdateRewritesTheCardItCameFromAndKeepsWhatItDoesNotKnow)
{
    auto book = Open();
    book->Load(true);
    // Edited as a copy and passed back; the book finds the card, rewrites that file and reloads,
    // and the test fetches the record again by title afterwards.
    ContactRecord edited = *ByTitle(*book, "Librairie Libert\xE9");
    SetContactField(edited.office.street, "Place Darcy");
    SetContactField(edited.mobile, "06 00 00 00 01");
    ASSERT_TRUE(book->UpdateContact(edited));
    // The copy made before the reload still names its card.
    EXPECT_EQ(book->SourceOf(edited), cards / "librairie.vcf");

    const std::string text = tvtest::ReadFileBytes((cards / "librairie.vcf").string());
    // Fields the record does not hold, such as the note, and the UID survive the rewrite; in the
    // work address only the street changes.
    EXPECT_NE(text.find("NOTE:garder cette note\r\n"), std::string::npos);
    EXPECT_NE(text.find("UID:urn:uuid:1111\r\n"), std::string::npos);
    EXPECT_NE(text.find("ADR;TYPE=WORK:;;Place Darcy;Dijon;;21000;France\r\n"), std::string::npos) << text;
    const ContactRecord* reloaded = ByTitle(*book, "Librairie Libert\xE9");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_STREQ(reloaded->mobile, "06 00 00 00 01");
    EXPECT_STREQ(reloaded->office.street, "Place Darcy");

    // A card without UID is found again by its file and place.
    ContactRecord ancien = *ByTitle(*book, "Zo\xE9 B\xE9rard");
    SetContactField(ancien.company, "Soci\xE9t\xE9");
    ASSERT_TRUE(book->UpdateContact(ancien));
    EXPECT_STREQ(ByTitle(*book, "Zo\xE9 B\xE9rard")->company, "Soci\xE9t\xE9");
    EXPECT_NE(tvtest::ReadFileBytes((cards / "ancien.vcf").string()).find("ORG:Soci\xC3\xA9t\xC3\xA9"),
              std::string::npos)
        << "rewritten in UTF-8";

    fs::remove(cards / "mairie.VCF");
    // Once its card is removed the update fails, and a blank record with no card fails too.
    EXPECT_FALSE(book->UpdateContact(*ByTitle(*book, "Mairie"))) << "its card is gone";
    ContactRecord stranger;
    EXPECT_FALSE(book->UpdateContact(stranger));
}

TEST_F(AddressBookTest, CreateWritesANewUuidCardThatReadsBack)
{
    auto book = Open();
    book->Load(true);
    ContactRecord created;
    SetContactField(created.title, "Nouveau Contact");
    SetContactField(created.lastName, "Contact");
    SetContactField(created.email, "nouveau@example.fr");
    SetContactField(created.home.town, "Dijon");
    SetContactField(created.home.postCode, "21000");
    // The new card is written and read back, so the count grows from four to five.
    ASSERT_TRUE(book->CreateContact(created));
    ASSERT_EQ(book->GetCount(), 5);
    const ContactRecord* read = ByTitle(*book, "Nouveau Contact");
    ASSERT_NE(read, nullptr);
    // Town and post code only, so level 4, like the town hall.
    EXPECT_EQ(read->home.level, 4);
    const fs::path path = book->SourceOf(*read);
    // A lower-case version-4 UUID: the third group starts with 4, the fourth with 8, 9, a or b.
    const std::regex uuidName("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.vcf");
    EXPECT_TRUE(std::regex_match(path.filename().string(), uuidName)) << path;
    const std::vector<VCard> cards = ParseVCards(tvtest::ReadFileBytes(path.string()));
    ASSERT_EQ(cards.size(), 1u);
    // The UID is the same UUID behind urn:uuid:, which ties the file name to the card.
    EXPECT_EQ(VCardUid(cards[0]), "urn:uuid:" + path.stem().string());
}

TEST_F(AddressBookTest, ShowOpensTheCardAndReloadsWhenTheProgramIsActiveAgain)
{
    tvtest::FakeProgram opener("xdg-open");
    auto book = Open();
    book->Load(true);
    const ContactRecord mairie = *ByTitle(*book, "Mairie");
    ASSERT_TRUE(book->ShowContact(mairie));
    const auto runs = opener.Runs();
    ASSERT_EQ(runs.size(), 1u);
    // Exactly one run, with the card's path as its only argument.
    EXPECT_EQ(runs[0], std::vector<std::string>{(cards / "mairie.VCF").string()});

    // The user edits the card in the desktop's address book meanwhile.
    std::string text = kMairie;
    text.replace(text.find("FN:Mairie"), 9, "FN:Mairie de Dijon");
    tvtest::WriteFileBytes((cards / "mairie.VCF").string(), text);
    // Showing armed a reload, so the program's next activation rereads the folder and the edited
    // name appears.
    book->OnProgramActivated();
    EXPECT_NE(ByTitle(*book, "Mairie de Dijon"), nullptr);
}

// A card that cannot be shown is told, naming the file for the user to open
// it themselves, as the help does: no program of the desktop opens a .vcf
// (xdg-open ends with 3), no xdg-open at all, the card gone meanwhile.
TEST_F(AddressBookTest, ACardThatCannotBeShownIsToldWithItsFile)
{
    auto book = Open();
    book->Load(true);
    const ContactRecord mairie = *ByTitle(*book, "Mairie");
    const std::string path = (cards / "mairie.VCF").string();
    const std::string noViewer =
        "La fiche du contact n'a pas pu \xEAtre affich\xE9" "e : aucun programme du bureau n'ouvre les fiches de "
        "contact (.vcf) (xdg-open a \xE9" "chou\xE9).\n\nInstallez un carnet d'adresses (par exemple Evolution), ou "
        "ouvrez vous-m\xEAme le fichier :\n" + path;
    // status is the exit code of the fake xdg-open; in the last case xdg-open succeeds but the
    // card has been renamed away before the call.
    const struct Case {
        const char* name;
        int status; // xdg-open's; -1: none on PATH
        bool cardGone;
        std::string failure;
    } cases[] = {
        {"no program opens it", 3, false, noViewer},
        {"the program failed", 4, false, noViewer},
        {"no xdg-open", -1, false, "La fiche du contact " + path + " n'a pas pu \xEAtre ouverte."},
        {"the card gone", 0, true, "La fiche du contact " + path + " est introuvable."},
    };
    for (const Case& c : cases) {
        // PATH is saved for each case and restored right after the call, before any check, so
        // later cases and tests see the usual PATH.
        const std::string oldPath = std::getenv("PATH");
        std::unique_ptr<tvtest::FakeProgram> opener;
        if (c.status >= 0)
            opener = std::make_unique<tvtest::FakeProgram>("xdg-open", c.status);
        else
            ::setenv("PATH", data.str().c_str(), 1); // no xdg-open there
        if (c.cardGone)
            fs::rename(path, path + ".old");
        std::string failure;
        EXPECT_FALSE(book->ShowContact(mairie, &failure)) << c.name;
        ::setenv("PATH", oldPath.c_str(), 1);
        // Renamed back so that any later case or check finds the card where it was.
        if (c.cardGone)
            fs::rename(path + ".old", path);
        EXPECT_EQ(failure, c.failure) << c.name;
        // A failed show must not arm the reload on activation.
        EXPECT_FALSE(book->ReloadsWhenActive()) << c.name;
    }
}

TEST_F(AddressBookTest, AByteOrderMarkIsReadAndAnOversizedFileSkippedAndNamed)
{
    // After this, only the three files below are in the folder.
    fs::remove_all(cards);
    fs::create_directories(cards);
    tvtest::WriteFileBytes((cards / "bom.vcf").string(), std::string("\xEF\xBB\xBF") + kMairie);
    std::string huge = kSansAdresse;
    // The note alone is kMaxVCardFileSize bytes, so the file is over the limit whatever the rest
    // holds.
    huge.insert(huge.find("END:VCARD"), "NOTE:" + std::string(kMaxVCardFileSize, 'x') + "\n");
    tvtest::WriteFileBytes((cards / "huge.vcf").string(), huge);
    tvtest::MakeFifo((cards / "tube.vcf").string());
    auto book = Open();
    book->Load(true);
    // Only the card behind the byte order mark is read, and its title comes out intact.
    ASSERT_EQ(book->GetCount(), 1);
    EXPECT_STREQ(book->GetContact(0)->title, "Mairie");
    const std::string unread = " n'a pas pu \xEAtre lu : ";
    // One message names both skipped files, each with its reason, and ends with a closing line.
    EXPECT_EQ(ui.sink.messages,
              std::vector<std::string>{"Le fichier " + (cards / "huge.vcf").string() + unread +
                                       "il d\xE9passe 16 Mo, la plus grande taille d'un fichier de contacts.\n"
                                       "Le fichier " + (cards / "tube.vcf").string() + unread +
                                       "ce n'est pas un fichier ordinaire.\n"
                                       "Les contacts de ces fichiers ne sont pas repris."});
    // A reload says nothing more of the same files.
    book->Load(false);
    // A reload sends no second message about the same files.
    EXPECT_EQ(ui.sink.messages.size(), 1u);
}

TEST_F(AddressBookTest, ABookNeverLoadedLeavesTheFlagFileAlone)
{
    Open()->Load(true);
    const std::string saved = tvtest::ReadFileBytes((data.path() / "SaveCtc.dat").string());
    ASSERT_FALSE(saved.empty());
    {
        auto book = Open();
        // A book never loaded, destroyed after an option change, must leave the file byte for byte
        // as it was.
        book->SetShowHome(false);
    }
    EXPECT_EQ(tvtest::ReadFileBytes((data.path() / "SaveCtc.dat").string()), saved);
}

TEST_F(AddressBookTest, AMissingFolderLeavesTheBookEmptyAndTheOptionsAsTheyWere)
{
    fs::remove_all(cards);
    auto book = Open();
    // Set before Load; with no folder the load keeps this value, reads nothing and begins no pass.
    book->SetShowOffice(false);
    book->Load(true);
    EXPECT_EQ(book->GetCount(), 0);
    EXPECT_EQ(book->showOffice, 0);
    EXPECT_EQ(ui.begun, 0);
}

// A large book's pass gives its window the progress a few times a second,
// not at every contact.
TEST_F(AddressBookTest, ShowsItsProgressAtMostEveryTenthOfASecond)
{
    // Three thousand cards without address, each with its own UID and title, make the pass long
    // enough for the rate limit to show.
    constexpr int kExtraCards = 3000;
    for (int i = 0; i < kExtraCards; ++i)
        tvtest::WriteFileBytes((cards / ("sans-" + std::to_string(i) + ".vcf")).string(),
                               "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:s" + std::to_string(i) + "\nFN:Sans " +
                                   std::to_string(i) + "\nN:;;;;\nEND:VCARD\n");
    auto book = Open();
    const auto start = std::chrono::steady_clock::now();
    book->Load(true);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(book->GetCount(), 4 + kExtraCards);
    // Checks the progress calls against the 3004 contacts and the time the load took.
    tvtest::ExpectShownAtMostEveryTenthOfASecond(ui, book->GetCount(), elapsed);
}

TEST(CardFolder, TheSettingIsCreatedWithTheDesktopsContactsFolder)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/srv/donnees", 1);
    CRegistrySettings settings(std::make_shared<tvsettings::MemorySettingsStore>());
    settings.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
    // With no DossierContacts value, the folder is contacts under XDG_DATA_HOME.
    EXPECT_EQ(CardFolderFromSettings(settings), fs::path("/srv/donnees/contacts"));
    settings.SetString("Settings", "DossierContacts", "/home/u/Cartes");
    // A stored value wins over the environment.
    EXPECT_EQ(CardFolderFromSettings(settings), fs::path("/home/u/Cartes"));
    ::setenv("XDG_DATA_HOME", "relatif", 1);
    ::setenv("HOME", "/home/u", 1);
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rule says, and
    // HOME/.local/share is used instead.
    EXPECT_EQ(DefaultCardFolder(), fs::path("/home/u/.local/share/contacts"));
    ::setenv("HOME", savedHome.c_str(), 1);
    // A variable that was unset before the test is unset again rather than left empty.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
