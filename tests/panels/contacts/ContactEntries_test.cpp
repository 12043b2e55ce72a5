// The contacts tree's rules: the entries a contact gets and their images,
// the labels of each mode, the order of a group and the position message.
#include "panels/contacts/ContactEntries.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using contacts::Group;

// Home addresses are always marked shown and office ones never, so the tests see both values.
ContactRecord Contact(const char* title, const char* first, const char* last, const char* company, int home,
                      int office)
{
    ContactRecord c{};
    SetContactField(c.title, title);
    SetContactField(c.firstName, first);
    SetContactField(c.lastName, last);
    SetContactField(c.company, company);
    c.home.level = home;
    c.office.level = office;
    c.home.shown = 1;
    c.office.shown = 0;
    return c;
}

// The home and office levels and the company, with the groups and images that EntriesOf must
// return in order.
struct EntriesCase {
    const char* name;
    int home, office;
    const char* company;
    std::vector<Group> groups;
    std::vector<int> images;
};

class ContactEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ContactEntriesTest, GroupsAndImagesFollowTheLevelsAndTheCompany)
{
    const EntriesCase& c = GetParam();
    // EntriesOf gives a home entry for any home level other than 0, an office entry for any office
    // level other than 0 or a company, and Other when neither applies.
    const std::vector<contacts::ContactEntry> entries =
        contacts::EntriesOf(Contact("", "Anne", "Roy", c.company, c.home, c.office));
    std::vector<Group> groups;
    std::vector<int> images;
    for (const auto& e : entries) {
        groups.push_back(e.group);
        images.push_back(e.image);
        // Other entries are never checked, and only office entries use the long form.
        if (e.group == Group::Other) {
            EXPECT_FALSE(e.checked);
        }
        EXPECT_EQ(e.longForm, e.group == Group::Office);
    }
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(images, c.images);
}

// Images go by level plus one, kept within 1 to 7: home 4 gives 5, an unlocated office 1, home 99
// gives 7 and office -5 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactEntriesTest,
    ::testing::Values(EntriesCase{"HomeOnly", 6, 0, "", {Group::Home}, {7}},
                      EntriesCase{"HomeAndCompanyGivesAnUnlocatedOffice", 4, 0, "Acme", {Group::Home, Group::Office},
                                  {5, 1}},
                      EntriesCase{"BothLocated", 5, 6, "Acme", {Group::Home, Group::Office}, {6, 7}},
                      EntriesCase{"OfficeOnly", 0, 3, "", {Group::Office}, {4}},
                      EntriesCase{"NothingButACompany", 0, 0, "Acme", {Group::Office}, {1}},
                      EntriesCase{"NothingAtAll", 0, 0, "", {Group::Other}, {1}},
                      EntriesCase{"CorruptLevelsKeepTheirImagesInRange", 99, -5, "", {Group::Home, Group::Office},
                                  {7, 1}}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return info.param.name; });

TEST(ContactImages, BaseNodeAndPointsByKindAndLevel)
{
    // Base node images: false gives 9 whatever the level; true gives 10 at level 3, 11 at 2 and 12
    // at 5, and falls back to 9 at 1.
    EXPECT_EQ(contacts::BaseNodeImage(false, 3), 9);
    EXPECT_EQ(contacts::BaseNodeImage(true, 3), 10);
    EXPECT_EQ(contacts::BaseNodeImage(true, 2), 11);
    EXPECT_EQ(contacts::BaseNodeImage(true, 5), 12);
    EXPECT_EQ(contacts::BaseNodeImage(true, 1), 9);
    // Point images are 13 plus the level, capped at 19: 0 gives 13, and both 6 and 200 give 19.
    EXPECT_EQ(contacts::PointImage(0), 13);
    EXPECT_EQ(contacts::PointImage(6), 19);
    EXPECT_EQ(contacts::PointImage(200), 19);
}

// One contact's name fields, with the short and long labels expected for the first-name and
// last-name modes.
struct LabelCase {
    const char* name;
    const char *title, *first, *last, *company;
    const char *byFirstShort, *byFirstLong, *byLastShort, *byLastLong;
};

class ContactLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ContactLabelTest, EachModeAndForm)
{
    const LabelCase& c = GetParam();
    // Both levels are 4, so the contact has home and office entries; the labels do not depend on
    // these levels.
    const ContactRecord r = Contact(c.title, c.first, c.last, c.company, 4, 4);
    // The long form adds " - " and the company, or " (bureau)" when there is none; a title takes
    // the place of the names, and with only a first name the last-name mode puts the company in
    // parentheses.
    EXPECT_EQ(contacts::FormatByFirstName(r, true), c.byFirstShort);
    EXPECT_EQ(contacts::FormatByFirstName(r, false), c.byFirstLong);
    EXPECT_EQ(contacts::FormatByLastName(r, true), c.byLastShort);
    EXPECT_EQ(contacts::FormatByLastName(r, false), c.byLastLong);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ContactLabelTest,
    ::testing::Values(
        LabelCase{"BothNamesAndCompany", "", "Anne", "Roy", "Acme", "Anne Roy", "Anne Roy - Acme", "Roy, Anne",
                  "Roy, Anne - Acme"},
        LabelCase{"BothNamesNoCompany", "", "Anne", "Roy", "", "Anne Roy", "Anne Roy (bureau)", "Roy, Anne",
                  "Roy, Anne (bureau)"},
        LabelCase{"TitleBeatsTheNames", "Dr Roy", "", "Roy", "Acme", "Dr Roy", "Dr Roy - Acme", "Dr Roy",
                  "Dr Roy - Acme"},
        LabelCase{"FirstNameOnly", "", "Anne", "", "Acme", "Anne", "Anne - Acme", "Anne", "Anne (Acme)"},
        LabelCase{"LastNameOnly", "", "", "Roy", "Acme", "Roy", "Roy - Acme", "Roy", "Roy - Acme"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST(ContactLabels, BasePointsByNamePostCodeAndNaf)
{
    ContactBaseRecord r{};
    // The length passed equals the text's length: 15 for "Boulangerie Roy", 5 for the codes, 11
    // for "Au bon pain".
    SetContactField(r, kFieldName, "Boulangerie Roy", 15);
    SetContactField(r, kFieldPostCode, "21000", 5);
    SetContactField(r, kFieldNafCode, "1071C", 5);
    EXPECT_EQ(contacts::FormatBasePoint(r, contacts::kByName), "Boulangerie Roy");
    // Post code mode puts the code in parentheses before the name; NAF mode does the same with the
    // NAF code and also appends the trade name.
    EXPECT_EQ(contacts::FormatBasePoint(r, contacts::kByPostCode), "(21000) Boulangerie Roy");
    SetContactField(r, kFieldTradeName, "Au bon pain", 11);
    EXPECT_EQ(contacts::FormatBasePoint(r, contacts::kByNafCode), "(1071C) Boulangerie Roy - Au bon pain");
}

TEST(ContactLabels, LongNamesAreCutToTheTreesLabelSize)
{
    // Three 63-character names and the long form's joiners must still fit the tree's 255-character
    // label.
    std::string longName(63, 'x');
    ContactRecord r = Contact("", longName.c_str(), longName.c_str(), longName.c_str(), 4, 4);
    SetContactField(r.title, "");
    EXPECT_LE(contacts::FormatByLastName(r, false).size(), 255u);
}

struct Row {
    std::string label;
    int id;
};

// The rows' ids in the order the tree lists them.
std::vector<int> SortedIds(std::vector<Row> rows)
{
    contacts::SortByLabel(rows);
    std::vector<int> ids;
    for (const Row& r : rows)
        ids.push_back(r.id);
    return ids;
}

TEST(ContactOrder, LabelsSortWithoutCaseOrAccentsAndKeepTiesInOrder)
{
    const std::vector<Row> rows = {{"\xC9lise", 1}, {"zo\xE9", 2}, {"Eric", 3}, {"alain", 4}, {"(21000) B", 5},
                                   {"(06000) A", 6}, {"Eric", 7}};
    // The parenthesised codes sort first; É folds to E, so "Élise" (ELISE) comes before "Eric"
    // (ERIC), and the two "Eric" keep their order, 3 then 7.
    EXPECT_EQ(SortedIds(rows), (std::vector<int>{6, 5, 4, 1, 3, 7, 2}));
}

TEST(ContactOrder, LigaturesFoldWholeAndALabelPrecedesItsContinuations)
{
    // "Ærodromes" folds to "AERODROMES" whatever it is compared with.
    const std::vector<Row> rows = {{"\xC6rodromes", 1}, {"aerodrome b", 2}, {"Aerodrome", 3}, {"\xC6rodrome", 4}};
    // "Aerodrome" and "Ærodrome" fold alike, and the byte 'A' comes before Æ's byte, so 3 precedes
    // 4; "AERODROME B" comes before "AERODROMES" because a blank sorts before 'S'.
    EXPECT_EQ(SortedIds(rows), (std::vector<int>{3, 4, 2, 1}));
    EXPECT_TRUE(contacts::LabelBefore("Aerodrome", "\xC6rodrome")) << "equal folds: bytes decide";
    EXPECT_FALSE(contacts::LabelBefore("\xC6rodrome", "Aerodrome"));
}

// French order puts Œ with O E: "Œuvres" between "Odeur" and "Ogre", not
// before "A".
TEST(ContactOrder, OeSortsAsOE)
{
    // The bytes \x8C and \x9C are the capital and small Œ in the Windows-1252 set.
    const std::vector<Row> rows = {{"\x8C" "uvres sociales", 1}, {"Ogre", 2}, {"Abeille", 3}, {"Odeur", 4},
                                   {"c\x9C" "ur", 5}, {"Coeur", 6}, {"Cofi", 7}};
    // "Coeur" and "cœur" both fold to COEUR, and 'C' comes before 'c', so 6 precedes 5; "Cofi"
    // follows, and "Œuvres" (OEUVRES) falls between "Odeur" and "Ogre".
    EXPECT_EQ(SortedIds(rows), (std::vector<int>{3, 6, 5, 7, 4, 1, 2}));
}

// A loaded base keeps its records in byte order of their names, where every
// accented capital comes after "Z"; the tree lists them as French readers
// expect, "\xC9" with "E", and each label still names its own record.
TEST(ContactOrder, BasePointsListAccentedNamesWithTheirLetter)
{
    std::vector<ContactBaseRecord> records = contacttest::MakeRecords({
        {"Wilson Avocats", "", "75016", "Paris", "France"},
        {"Pressing Passy", "", "75016", "Paris", "France"},
        {"\xC9picerie Saint-Didier", "", "75016", "Paris", "France"},
        {"P\xE9rouse Voyages", "", "75008", "Paris", "France"},
        {"Agence \xC9toile", "", "75008", "Paris", "France"},
        {"Z\xE8" "bre Caf\xE9", "", "75011", "Paris", "France"},
    });
    // Sorting by name in byte order leaves "Épicerie" after "Wilson" before the base takes the
    // records.
    SortContactRecords(records, kFieldName); // as a load leaves them
    tvtest::TempDir cache;
    CContactBase base{cache.path()};
    base.AdoptRecords(records);

    struct Case {
        const char* name;
        int mode;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"by name", contacts::kByName,
         {"Agence \xC9toile", "\xC9picerie Saint-Didier", "P\xE9rouse Voyages", "Pressing Passy", "Wilson Avocats",
          "Z\xE8" "bre Caf\xE9"}},
        {"by post code", contacts::kByPostCode,
         {"(75008) Agence \xC9toile", "(75008) P\xE9rouse Voyages", "(75011) Z\xE8" "bre Caf\xE9",
          "(75016) \xC9picerie Saint-Didier", "(75016) Pressing Passy", "(75016) Wilson Avocats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> labels;
        // BaseOrder returns record indices in list order, and each label is formatted from the
        // record at its index, so a label that does not match its record would show.
        for (int32_t index : contacts::BaseOrder(base, c.mode))
            labels.push_back(contacts::FormatBasePoint(*base.GetRecord(index), c.mode));
        EXPECT_EQ(labels, c.labels);
    }
}

// The base's order compares only the first letters of most labels: labels
// alike over their first letters, equal once folded, equal to the byte, or
// ending in blanks still come in the order of the whole labels, ties in
// record order, whether the base is sorted whole or in parts.
TEST(ContactOrder, BaseOrderIsTheLabelOrderWhereLabelsBeginAlike)
{
    // Names with accents and case changes, exact duplicates, a trailing blank, a shortened prefix,
    // ligatures and an empty name, so that the only-first-letters comparison has to fall back to
    // the whole label.
    const std::vector<const char*> names = {
        "Soci\xE9t\xE9 civile immobili\xE8re du Parc",
        "SOCIETE CIVILE IMMOBILIERE DU PARC",
        "Societe civile immobiliere des Lilas",
        "Soci\xE9t\xE9 civile immobili\xE8re du Parc",
        "Societe civile immobiliere du Parc ",
        "Societe civile immobiliere du Par",
        "Soci\xE9t\xE9 civile immobili\xE8re",
        "\x8C" "uvres sociales",
        "Oeuvres sociales",
        "Ogre",
        "Abeille",
        "abeille",
        "\xC6rodromes",
        "Aerodrome",
        "",
    };
    std::vector<contacttest::Company> companies;
    for (std::size_t i = 0; i < names.size(); ++i)
        companies.push_back({names[i], "", i % 2 ? "75016" : "75008", "Paris", "France"});
    tvtest::TempDir cache;
    CContactBase base{cache.path()};
    base.AdoptRecords(contacttest::MakeRecords(companies));
    for (int mode : {contacts::kByName, contacts::kByPostCode}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::vector<Row> rows;
        for (int i = 0; i < base.GetCount(); ++i)
            rows.push_back({contacts::FormatBasePoint(*base.GetRecord(i), mode), i});
        std::vector<int32_t> expected;
        // The expected order comes from SortedIds, with record indices as ids, so ties keep record
        // order.
        for (int id : SortedIds(rows))
            expected.push_back(id);
        // Whole, and in parts sorted on their own cores then merged.
        for (int perPart : {contacts::kBaseOrderPart, 2, 4})
            EXPECT_EQ(contacts::BaseOrder(base, mode, perPart), expected) << perPart << " per part";
    }
}

TEST(ContactPosition, MessageGivesTheReasonAndAsksOnlyForAddressBookEntries)
{
    // The first argument picks the reason line; the question is added only when the second
    // argument is true, for address book entries.
    const std::string book = contacts::PositionMessage(2, true);
    EXPECT_EQ(book, "La position de ce contact n'est pas connue pr\xE9" "cisement.\n"
                    "Le code postal n'est pas correctement renseign\xE9\n"
                    "Voulez-vous corriger l'adresse ?\n");
    const std::string point = contacts::PositionMessage(4, false);
    EXPECT_EQ(point.find("Voulez-vous"), std::string::npos);
    EXPECT_NE(point.find("plusieurs communes"), std::string::npos);
    // A level with no reason gives the first line followed by an empty line.
    EXPECT_EQ(contacts::PositionMessage(9, false), "La position de ce contact n'est pas connue pr\xE9" "cisement.\n\n");
    // Marker kinds count up from level 4: 4 gives 0, 5 gives 1, 6 gives 2.
    EXPECT_EQ(contacts::MarkerKind(4), 0);
    EXPECT_EQ(contacts::MarkerKind(5), 1);
    EXPECT_EQ(contacts::MarkerKind(6), 2);
}

} // namespace
