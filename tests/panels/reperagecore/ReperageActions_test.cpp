// Recipients, e-mail batches through a stand-in mail client, the reports
// after faxes and letters, checks by precision and the contact made from a
// result.
#include "panels/reperagecore/ReperageActions.h"

#include <gtest/gtest.h>

#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/support/FakeProgram.h"

namespace {

// With these flags only checked entries are taken, whatever entry is selected.
const RecipientChoice kChecked{false, true, false};

TEST(ReperageRecipients, RuleTakesEachEntryOnce)
{
    ReperageSetFixture f;
    f.Contacts({{"A", "a@x.fr", true}, {"B", "b@x.fr", false}, {"C", "c@x.fr", false}});
    auto taken = [&](RecipientChoice c, int selected) {
        std::string names;
        for (int i = 0; i < f.set.GetCount(); ++i)
            if (IsTakenRecipient(*f.set.GetAt(i), i, selected, c))
                names += f.set.GetAt(i)->GetName();
        return names;
    };
    // A, both checked and selected, is taken once even when both flags are on.
    EXPECT_EQ(taken({true, false, false}, 1), "B") << "an unchecked selected entry";
    EXPECT_EQ(taken({true, false, true}, 1), "BC");
    EXPECT_EQ(taken({true, true, false}, 0), "A");
    EXPECT_EQ(taken({false, false, false}, 0), "");
}

TEST(ReperageEmail, BatchesOfTheSplitSize)
{
    ReperageSetFixture f;
    f.CheckedContacts(12);
    // The fifth address has no @ and is left out, leaving 11 usable addresses.
    SetContactField(f.set.GetAt(4)->contact->email, "sans-arobase");
    // Split size 1 gives batches of 5 addresses here: 5, 5 and then c11 alone, three batches.
    const std::vector<std::string> batches = BuildEmailBatches(f.set, kChecked, -1, 1);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0], "c0@example.fr;c1@example.fr;c2@example.fr;c3@example.fr;c5@example.fr");
    EXPECT_EQ(batches[2], "c11@example.fr");
    // Split sizes 0 and 42 put all 11 addresses in one batch.
    EXPECT_EQ(BuildEmailBatches(f.set, kChecked, -1, 0).size(), 1u);
    EXPECT_EQ(BuildEmailBatches(f.set, kChecked, -1, 42).size(), 1u);
    EXPECT_TRUE(BuildEmailBatches(f.set, {false, false, true}, -1, 1).empty());
    EXPECT_EQ(EmailBatchSize(6), 250);
}

TEST(ReperageEmail, FieldsHoldingSeveralAddressesAreSplitAndChecked)
{
    // Addresses are split on semicolons and commas, with spaces trimmed.
    EXPECT_EQ(UsableEmailAddresses("a@x.fr; b@y.fr,c@z.fr"), (std::vector<std::string>{"a@x.fr", "b@y.fr", "c@z.fr"}));
    // An address starting with a dash is dropped, and so is text carrying a line break, along with
    // everything after it.
    EXPECT_EQ(UsableEmailAddresses("-x@y;ok@x.fr;a@b\r\nBcc: e@f"), (std::vector<std::string>{"ok@x.fr"}));
    EXPECT_TRUE(UsableEmailAddresses("").empty());
    EXPECT_TRUE(UsableEmailAddresses("pas une adresse").empty());

    ReperageSetFixture f;
    f.Contacts({{"A", "a@x.fr;b@x.fr"}, {"B", "--help@x"}, {"C", "c@x.fr"}});
    // The two addresses from one field stay in order and the dashed one is skipped.
    EXPECT_EQ(BuildEmailBatches(f.set, kChecked, -1, 1), (std::vector<std::string>{"a@x.fr;b@x.fr;c@x.fr"}));
}

TEST(ReperageEmail, EachBatchOpensOneMailInTheChosenField)
{
    // The client records the arguments of each run in order.
    tvtest::FakeProgram client("xdg-email");
    ReperageSetFixture f;
    f.CheckedContacts(7);
    EmailMessage message;
    message.subject = "Offre";
    message.body = "Bonjour";
    message.recipientKind = 2;
    // The return value is the number of mails opened: 7 addresses in batches of 5 give 2.
    // recipientKind 2 puts "--bcc" before each address.
    EXPECT_EQ(SendEmailBatches(BuildEmailBatches(f.set, kChecked, -1, 1), message), 2);
    const auto runs = client.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--utf8", "--bcc", "c0@example.fr", "--bcc", "c1@example.fr",
                                                 "--bcc", "c2@example.fr", "--bcc", "c3@example.fr", "--bcc",
                                                 "c4@example.fr", "--subject", "Offre", "--body", "Bonjour"}));
    EXPECT_EQ(runs[1], (std::vector<std::string>{"--utf8", "--bcc", "c5@example.fr", "--bcc", "c6@example.fr",
                                                 "--subject", "Offre", "--body", "Bonjour"}));
}

TEST(ReperageReports, FaxAndLetter)
{
    ReperageSetFixture clients;
    clients.Clients({{"Garage", ""}});
    // The only client has no fax, so the report says none was selected or none had a valid number.
    EXPECT_STREQ(FaxReport(clients.set, kChecked, -1), "Aucun client selectionn\xE9 - ou aucun num\xE9ro de fax valide.");

    ReperageSetFixture f;
    // A has a fax and a street; B has neither.
    f.Contacts({{"A", "", true, 6, 10, "1 rue A", "21000", "Dijon", "0380"},
                {"B", "", true, 6, 20, "", "21000", "Dijon", ""}});
    EXPECT_STREQ(FaxReport(f.set, kChecked, -1),
                 "Certains contacts ne figurent pas dans la liste d'envoi, faute de num\xE9ro de fax valide.");
    EXPECT_STREQ(LetterReport(f.set, kChecked, -1),
                 "Certains contacts ne figurent pas dans la liste d'envoi, faute d'adresse valide.");
    // With only A selected, nothing is left out and no report is given.
    EXPECT_EQ(FaxReport(f.set, {true, false, false}, 0), nullptr);
    EXPECT_EQ(LetterReport(f.set, {true, false, false}, 0), nullptr);
    EXPECT_STREQ(LetterReport(f.set, {true, false, false}, 1), "Aucun contact selectionn\xE9 - ou aucune adresse valide.");
}

TEST(ReperageChecks, ByPrecisionOnlyAdd)
{
    ReperageSetFixture f;
    f.Contacts({{"A", "", false, 4}, {"B", "", false, 5}, {"C", "", true, 6}, {"D", "", false, 5}});
    // Only unchecked level 5 entries are checked, B and D, and the count returned is the number
    // changed.
    EXPECT_EQ(CheckLevel(f.set, 5), 2);
    EXPECT_EQ(CheckLevel(f.set, 5), 0) << "already checked: nothing changes";
    EXPECT_FALSE(f.set.GetAt(0)->checked);
    EXPECT_TRUE(f.set.GetAt(2)->checked);
    // A stays unchecked throughout, so unchecking all changes B, C and D, three entries; a second
    // call changes none.
    EXPECT_EQ(UncheckAll(f.set), 3);
    EXPECT_EQ(UncheckAll(f.set), 0);
}

TEST(ReperageNewContact, FromCompanyAndClient)
{
    ReperageSetFixture f;
    f.Companies({{"Boulangerie", "b@x.fr", true, 6, 10, "1 rue A", "21000", "Dijon", "0380"}});
    ContactRecord c;
    // A company entry fills the title, fax and town, and having an e-mail makes the contact
    // savable.
    ASSERT_TRUE(ContactFromResult(*f.set.GetAt(0), kReperageCompanies, c));
    EXPECT_STREQ(c.title, "Boulangerie");
    EXPECT_STREQ(c.office.fax, "0380");
    EXPECT_STREQ(c.office.town, "Dijon");
    EXPECT_TRUE(IsSavableContact(c));

    // The user emptied the title and gave no names: the company.
    c.title[0] = 0;
    // An empty title is filled with the company, and once names are given, with the first and last
    // names instead.
    CompleteContactTitle(c);
    EXPECT_STREQ(c.title, "Boulangerie");
    c.title[0] = 0;
    SetContactField(c.firstName, "Jean");
    SetContactField(c.lastName, "Dupont");
    CompleteContactTitle(c);
    EXPECT_STREQ(c.title, "Jean Dupont");

    ReperageSetFixture clients;
    clients.Clients({{"Garage", ""}});
    ASSERT_TRUE(ContactFromResult(*clients.set.GetAt(0), kReperageClients, c));
    EXPECT_STREQ(c.company, "Garage");
    EXPECT_FALSE(IsSavableContact(c)) << "no e-mail";
    // An entry made from companies cannot be read as the contacts source.
    EXPECT_FALSE(ContactFromResult(*f.set.GetAt(0), kReperageContacts, c));
}

} // namespace
