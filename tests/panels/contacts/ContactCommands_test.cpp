// What the contacts page's commands decide: the menu's marks, the modes a
// sort changes, the scopes of the check commands, the e-mail list of the
// contacts around a point (over a real address book), the title rule and
// the texts handed to the compose dialog.
#include "panels/contacts/ContactCommands.h"
#include "panels/reperagecore/ReperageActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace contacts;
namespace fs = std::filesystem;

// One row of the menu table: the current item's kind, the four sort modes, the item's level, the
// ids expected to be greyed, and the sort id expected to be checked (0 for none).
struct MarksCase {
    const char* name;
    NodeKind item;
    Modes modes;
    int level;
    std::vector<int> greyed;
    int checked;
};

class MenuMarksTest : public ::testing::TestWithParam<MarksCase> {};

TEST_P(MenuMarksTest, GreysAndChecksByTheCurrentItem)
{
    const MarksCase& c = GetParam();
    const MenuMarks m = MenuMarksFor(c.item, c.modes, c.level);
    // Every command id is checked: any id missing from greyed must come out enabled, so each case
    // lists its full greyed set.
    for (int id : {kNewContact, kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName,
                   kSortByCompany, kSortByPostCode, kSortByNafCode, kCheckNumber, kCheckStreet, kCheckTown,
                   kUncheckAll}) {
        const bool expected = std::find(c.greyed.begin(), c.greyed.end(), id) != c.greyed.end();
        EXPECT_EQ(m.Greyed(id), expected) << id;
    }
    // Only one sort command is checked, the one matching the item's current mode;
    // OutlookMixedModes shows that groups under Outlook disagreeing on their mode check none.
    EXPECT_EQ(m.checked, c.checked);
}

// The lambda names each instance after its case, for example MenuMarksTest/Items.Root.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuMarksTest,
    ::testing::Values(
        MarksCase{"Root", NodeKind::Root, {}, 0,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName, kSortByCompany,
                   kSortByPostCode, kSortByNafCode},
                  0},
        MarksCase{"OutlookAllByLastName", NodeKind::Outlook, {1, 1, 1, 2}, 0,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode}, kSortByLastName},
        MarksCase{"OutlookMixedModes", NodeKind::Outlook, {0, 2, 0, 2}, 0,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode}, 0},
        MarksCase{"HomeNodeHasNoCompanyMode", NodeKind::Home, {1, 2, 0, 2}, 0,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByPostCode, kSortByNafCode, kSortByCompany},
                  kSortByLastName},
        MarksCase{"OfficeEntryByTownOnly", NodeKind::OfficeEntry, {0, 2, 0, 2}, 1,
                  {kSortByPostCode, kSortByNafCode, kEmailNearby}, kSortByCompany},
        MarksCase{"HomeEntryAtTheStreet", NodeKind::HomeEntry, {0, 2, 0, 2}, 5,
                  {kSortByPostCode, kSortByNafCode, kSortByCompany}, kSortByFirstName},
        MarksCase{"BaseNodeByNafCode", NodeKind::BaseNode, {0, 2, 0, 4}, 0,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName}, kSortByNafCode},
        MarksCase{"PointByPostCode", NodeKind::Point, {0, 2, 0, 3}, 6,
                  {kEditContact, kEmailContact, kEmailNearby, kSortByLastName, kSortByFirstName}, kSortByPostCode}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactSortTest, EachCommandChangesOnlyTheModesOfItsScope)
{
    Modes m;
    // Sorting by company on Outlook relabels contacts and sets office to kByCompany, while home
    // ends as kByFirstName because that group has no company mode.
    EXPECT_TRUE(ApplySort(kSortByCompany, NodeKind::Outlook, m).relabelContacts);
    EXPECT_EQ(m.office, kByCompany);
    EXPECT_EQ(m.home, kByFirstName) << "Domicile has no company mode";

    // On a home entry only the home mode changes; office keeps kByCompany from the step before.
    EXPECT_TRUE(ApplySort(kSortByLastName, NodeKind::HomeEntry, m).relabelContacts);
    EXPECT_EQ(m.home, kByLastName);
    EXPECT_EQ(m.office, kByCompany);
    EXPECT_EQ(m.other, kByFirstName);

    // On Outlook, sorting by last name reaches office and other as well.
    ApplySort(kSortByLastName, NodeKind::Outlook, m);
    EXPECT_EQ(m.office, kByLastName);
    EXPECT_EQ(m.other, kByLastName);

    // A point sort on the Office group neither relabels points nor changes base, which stays
    // kByName.
    const SortResult onGroup = ApplySort(kSortByPostCode, NodeKind::Office, m);
    EXPECT_FALSE(onGroup.relabelPoints);
    EXPECT_EQ(m.base, kByName);
    // The same command on a point sets base to kByPostCode and relabels the points.
    EXPECT_TRUE(ApplySort(kSortByPostCode, NodeKind::Point, m).relabelPoints);
    EXPECT_EQ(m.base, kByPostCode);
    // For base points, sorting by company brings base back to kByName.
    EXPECT_TRUE(ApplySort(kSortByCompany, NodeKind::BaseNode, m).relabelPoints);
    EXPECT_EQ(m.base, kByName);

    // The modes are kept aside to show that the root item changes nothing and relabels nothing.
    const Modes before = m;
    const SortResult onRoot = ApplySort(kSortByFirstName, NodeKind::Root, m);
    EXPECT_FALSE(onRoot.relabelContacts || onRoot.relabelPoints);
    EXPECT_EQ(m.home, before.home);
}

TEST(ContactCheckTest, ScopesAndLevels)
{
    const CheckScope root = CheckScopeFor(NodeKind::Root);
    EXPECT_TRUE(root.office && root.home && root.base);
    const CheckScope outlook = CheckScopeFor(NodeKind::Outlook);
    EXPECT_TRUE(outlook.office && outlook.home);
    EXPECT_FALSE(outlook.base);
    const CheckScope office = CheckScopeFor(NodeKind::OfficeEntry);
    EXPECT_TRUE(office.office);
    EXPECT_FALSE(office.home || office.base);
    const CheckScope other = CheckScopeFor(NodeKind::OtherEntry);
    EXPECT_FALSE(other.office || other.home || other.base) << "entries of Autres are never treated";
    EXPECT_TRUE(CheckScopeFor(NodeKind::Point).base);

    // CheckTreats tells whether a check command acts on a given level: town reaches 4 but not 5,
    // street reaches 5, number reaches 6 but not 0, and uncheck-all acts even on level 0.
    EXPECT_TRUE(CheckTreats(kCheckTown, 4));
    EXPECT_FALSE(CheckTreats(kCheckTown, 5));
    EXPECT_TRUE(CheckTreats(kCheckStreet, 5));
    EXPECT_TRUE(CheckTreats(kCheckNumber, 6));
    EXPECT_FALSE(CheckTreats(kCheckNumber, 0));
    EXPECT_TRUE(CheckTreats(kUncheckAll, 0));
}

TEST(ContactEmailTest, ValidAddressNeedsThreeCharactersAndAnAt)
{
    // Per the test's name, an address must have three characters and an "@": a null pointer fails,
    // "a@" has only 2 characters, "abc" has no "@", and "a@b" passes.
    EXPECT_FALSE(IsValidEmail(nullptr));
    EXPECT_FALSE(IsValidEmail("a@"));
    EXPECT_TRUE(IsValidEmail("a@b"));
    EXPECT_FALSE(IsValidEmail("abc"));
}

// Four contacts around Dijon, located by hand after loading.
class NearbyEmailsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cards folder must exist before any vCard is written into it.
        fs::create_directories(cards);
        // Five people: b and d share a's address (d in capitals), c has its own, and e's "x" is
        // not a valid address.
        const char* const people[][2] = {{"a", "ana@x.fr"}, {"b", "ana@x.fr"}, {"c", "cy@x.fr"}, {"d", "ANA@x.fr"},
                                         {"e", "x"}};
        for (const auto& p : people)
            tvtest::WriteFileBytes((cards / (std::string(p[0]) + ".vcf")).string(),
                                   std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + p[0] + "\r\nFN:" + p[0] +
                                       "\r\nEMAIL:" + p[1] + "\r\nEND:VCARD\r\n");
        // The book reads from the temporary data folder and the cards folder; Load(true) must
        // yield all five contacts.
        book = std::make_unique<CAddressBook>(data.path(), cards);
        book->Load(true);
        ASSERT_EQ(book->GetCount(), 5);
        // Place edits the book's own records through these pointers, so NearbyEmails sees the new
        // positions.
        for (int i = 0; i < book->GetCount(); ++i)
            byTitle[book->GetContact(i)->title] = book->GetContact(i);
    }
    // Within about 1 km of the centre (5.04, 47.32), or 50 km away.
    static void Place(ContactAddress& a, bool near, int level = 6, bool shown = true)
    {
        // The level defaults to 6; the position test shows level 1 is not counted as a position.
        a.level = level;
        a.x = near ? 5.045f : 5.7f;
        a.y = 47.32f;
        // shown is stored as 1 or 0; NearbyEmails only looks at it when its last argument is true.
        a.shown = shown ? 1 : 0;
    }
    // The contacts' titles in book order, as the list must hold them.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < book->GetCount(); ++i)
            titles.push_back(book->GetContact(i)->title);
        return titles;
    }

    tvtest::TempDir data;
    // data is declared before cards because cards is built from data.path(), and members are
    // initialised in the order they are declared.
    fs::path cards = data.path() / "cards";
    std::unique_ptr<CAddressBook> book;
    std::map<std::string, ContactRecord*> byTitle;
};

TEST_F(NearbyEmailsTest, AdjacentRepeatsFoldAndEachContactCountsOnce)
{
    for (auto& [title, c] : byTitle) {
        Place(c->office, true);
        Place(c->home, true);
    }
    // The list order matters, because adjacency decides which repeats fold.
    ASSERT_EQ(Order(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The radius of 30000 reaches the near points but not those 50 km away; the fourth argument
    // picks the addresses, and in these tests 0 reaches the office one, 1 the home one and 2
    // either; the last argument filters on shown.
    const NearbyList all = NearbyEmails(*book, 5.04f, 47.32f, 30000, 2, false);
    // b repeats a just before it and is left out; d repeats a with c between
    // them and is listed again; e's address is not valid. Office and home
    // both near count once.
    EXPECT_EQ(all.addresses, "ana@x.fr;cy@x.fr;ANA@x.fr");
    // The count is that of listed addresses: a, c and d.
    EXPECT_EQ(all.count, 3);
}

TEST_F(NearbyEmailsTest, RadiusKindLevelAndShownFilter)
{
    ContactRecord& c = *byTitle["c"];
    // Only c is placed here, with its office far and its home near, so each call isolates one
    // filter.
    Place(c.office, false);
    Place(c.home, true);
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 30000, 0, false).count, 0) << "office far away";
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 30000, 1, false).addresses, "cy@x.fr");
    // A radius of 0 reaches nothing, even at about 1 km.
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 0, 2, false).count, 0) << "an emptied radius is 0 km";
    // The home is hidden but near: the shown filter drops it, and without the filter it counts.
    Place(c.home, true, 6, false);
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 30000, 2, true).count, 0) << "hidden address";
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 30000, 2, false).count, 1);
    // Level 1 does not count as a located address, even though the point is near.
    Place(c.home, true, 1);
    EXPECT_EQ(NearbyEmails(*book, 5.04f, 47.32f, 30000, 2, false).count, 0) << "level 1 is not a position";
}

// The record as given, the title expected after the rule, and whether the rule accepts the
// contact.
struct TitleCase {
    const char* name;
    const char* title;
    const char* first;
    const char* last;
    const char* company;
    const char* email;
    const char* expectedTitle;
    bool accepted;
};

class TitleRuleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleRuleTest, TitleFromNamesThenCompany)
{
    const TitleCase& t = GetParam();
    ContactRecord c;
    SetContactField(c.title, t.title);
    SetContactField(c.firstName, t.first);
    SetContactField(c.lastName, t.last);
    SetContactField(c.company, t.company);
    SetContactField(c.email, t.email);
    // ApplyTitleRule returns acceptance and rewrites the title in place; the title is set even
    // when the record is rejected, as NoEmail shows.
    EXPECT_EQ(ApplyTitleRule(c), t.accepted);
    EXPECT_STREQ(c.title, t.expectedTitle);
}

INSTANTIATE_TEST_SUITE_P(Records, TitleRuleTest,
                         ::testing::Values(TitleCase{"Kept", "Dr Roy", "Anne", "Roy", "", "a@b.fr", "Dr Roy", true},
                                           TitleCase{"BothNames", "", "Anne", "Roy", "Acme", "a@b.fr", "Anne Roy", true},
                                           TitleCase{"LastName", "", "", "Roy", "Acme", "a@b.fr", "Roy", true},
                                           TitleCase{"Company", "", "", "", "Acme", "a@b.fr", "Acme", true},
                                           TitleCase{"FirstName", "", "Anne", "", "", "a@b.fr", "Anne", true},
                                           TitleCase{"NoEmail", "", "Anne", "Roy", "", "", "Anne Roy", false},
                                           TitleCase{"Nothing", "", "", "", "", "a@b.fr", "", false},
                                           // Blanks alone name nobody and reach nobody.
                                           TitleCase{"BlankTitle", "  ", "Anne", " ", "Acme", "a@b.fr", "Acme", true},
                                           TitleCase{"BlanksOnly", " \t", "  ", "\xA0", " ", "a@b.fr", "", false},
                                           TitleCase{"BlankEmail", "Dr Roy", "", "", "", " \r\n", "Dr Roy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A company with every field that the compose texts read filled, so each test can add or check one
// field.
ContactBaseRecord Company()
{
    ContactBaseRecord r;
    SetContactField(r.name, "Acme");
    SetContactField(r.tradeName, "Acme Dijon");
    SetContactField(r.legalForm, "SARL");
    SetContactField(r.manager, "J. Roy");
    SetContactField(r.address, "1 rue Haute");
    SetContactField(r.postCode, "21000");
    SetContactField(r.town, "Dijon");
    SetContactField(r.phone, "0380000000");
    SetContactField(r.fax, "0380000001");
    SetContactField(r.mobile, "0600000000");
    SetContactField(r.email, "acme@x.fr");
    return r;
}

TEST(ComposeTextsTest, CompanyLetterJoinsItsComplementAndPostBox)
{
    ContactBaseRecord r = Company();
    // The first argument picks the kind of compose; with 3 the name is the manager and the company
    // is the legal form, the name and " - " with the trade name.
    ComposeTexts t = ComposeForCompany(3, r);
    EXPECT_EQ(t.name, "J. Roy");
    EXPECT_EQ(t.company, "SARL Acme - Acme Dijon");
    EXPECT_EQ(t.complement, "");
    // The complement joins only filled parts: the post box alone, then the address complement, " -
    // " and the post box.
    SetContactField(r.postBox, "BP 12");
    EXPECT_EQ(ComposeForCompany(3, r).complement, "BP 12");
    SetContactField(r.addressComplement, "Bât. B");
    EXPECT_EQ(ComposeForCompany(3, r).complement, "Bât. B - BP 12");
    // Kind 1 gives the mobile; kind 2 gives the fax and leaves the name empty.
    EXPECT_EQ(ComposeForCompany(1, r).numbers, "0600000000");
    EXPECT_EQ(ComposeForCompany(2, r).numbers, "0380000001");
    EXPECT_TRUE(ComposeForCompany(2, r).name.empty());
}

TEST(ComposeTextsTest, ContactFaxAndLetterFollowTheEntry)
{
    ContactRecord c;
    SetContactField(c.firstName, "Anne");
    SetContactField(c.lastName, "Roy");
    SetContactField(c.home.fax, "0380111111");
    SetContactField(c.home.street, "2 rue Basse");
    SetContactField(c.office.street, "1 rue Haute");
    // For kind 2, an Other entry takes the office fax and falls back to the home one, an Office
    // entry takes only the office fax, and a Home entry takes the home one.
    EXPECT_EQ(ComposeForContact(2, c, Group::Other).numbers, "0380111111") << "office fax empty: the home one";
    EXPECT_EQ(ComposeForContact(2, c, Group::Office).numbers, "");
    SetContactField(c.office.fax, "0380222222");
    EXPECT_EQ(ComposeForContact(2, c, Group::Other).numbers, "0380222222");
    EXPECT_EQ(ComposeForContact(2, c, Group::Home).numbers, "0380111111");
    // A letter to a Home entry takes the home street; an Other entry takes the office street.
    EXPECT_EQ(ComposeForContact(3, c, Group::Home).address, "2 rue Basse");
    EXPECT_EQ(ComposeForContact(3, c, Group::Other).address, "1 rue Haute");
    EXPECT_EQ(ComposeForContact(3, c, Group::Home).name, "Anne Roy");
    SetContactField(c.firstName, "");
    // With no first name, the name is the last name alone, with no leading blank.
    EXPECT_EQ(ComposeForContact(3, c, Group::Home).name, "Roy");
}

TEST(ContactFromCompanyTest, TheCompanyBecomesAnOfficeContact)
{
    // The company's name becomes both title and company; its address and fax go to the office
    // address, its mobile and e-mail to the contact, and the home street stays empty.
    const ContactRecord c = ContactFromCompany(Company());
    EXPECT_STREQ(c.title, "Acme");
    EXPECT_STREQ(c.company, "Acme");
    EXPECT_STREQ(c.office.street, "1 rue Haute");
    EXPECT_STREQ(c.office.postCode, "21000");
    EXPECT_STREQ(c.office.fax, "0380000001");
    EXPECT_STREQ(c.mobile, "0600000000");
    EXPECT_STREQ(c.email, "acme@x.fr");
    EXPECT_EQ(c.home.street[0], 0);
}

} // namespace
