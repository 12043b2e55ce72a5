// The mailing dialog's model over a Repérage result set: which results are
// recipients, the usable-address counter, the attachment limits, the
// questions and the lists sent; the e-mail batches.
#include <gtest/gtest.h>

#include "messaging/core/MailingModel.h"
#include "tests/support/MailingResults.h"
#include "tests/support/MessagingFixture.h"

namespace {

using tvtest::MailingResults;
using tvtest::MailingRow;

using MailingModelTest = tvtest::MessagingFixture;

// With row 0 selected, Init ticks only "on selected", sends to To and turns splitting off, so the
// counter counts 1 of the 3 checked results. With -1 nothing is selected, so the selected box is
// disabled, the checked results go in Bcc and all 3 count.
TEST_F(MailingModelTest, TheSelectionDecidesTheFirstChoices)
{
    MailingResults results(tvtest::CheckedCompanies(3));
    CMailingModel selected(0, kMessageEmail, &results.set);
    selected.Init();
    EXPECT_EQ(selected.onSelected, 1);
    EXPECT_EQ(selected.onChecked, 0);
    EXPECT_EQ(selected.recipientKind, CMailingModel::kTo);
    EXPECT_EQ(selected.splitMode, 0);
    EXPECT_TRUE(selected.selectedBoxEnabled);
    EXPECT_EQ(selected.validCounter, "1 / 3");

    CMailingModel none(-1, kMessageEmail, &results.set);
    none.Init();
    EXPECT_EQ(none.onSelected, 0);
    EXPECT_EQ(none.onChecked, 1);
    EXPECT_EQ(none.recipientKind, CMailingModel::kBcc);
    EXPECT_FALSE(none.selectedBoxEnabled);
    EXPECT_EQ(none.validCounter, "3 / 3");

    // SMS mode leaves recipientKind and splitMode at -1 even without Init, and its counter starts
    // as a blank-padded zero.
    CMailingModel sms(-1, kMessageSms, &results.set);
    EXPECT_EQ(sms.recipientKind, -1);
    EXPECT_EQ(sms.splitMode, -1);
    EXPECT_EQ(sms.smsCounter, " 0 car. / 0 sms");
    sms.text = std::string(320, 'a');
    // 320 characters fill exactly two 160-character parts, which gives "2 sms".
    sms.OnTextChange();
    EXPECT_EQ(sms.smsCounter, "320 car. / 2 sms");
}

TEST_F(MailingModelTest, InclusionAndUsableAddressesByMode)
{
    // Rows 0 to 7 are checked and rows 8 to 11 are not; only the rows given a value below carry an
    // e-mail, a mobile, a fax or an address.
    std::vector<MailingRow> rows(12);
    for (int i = 0; i < 12; ++i)
        rows[static_cast<std::size_t>(i)].checked = i < 8;
    rows[0].email = "a@exemple.fr";
    rows[1].email = "sans-arobase";
    rows[2].email = "b@exemple.fr";
    rows[9].email = "c@exemple.fr"; // unchecked
    rows[0].mobile = "0611";
    rows[1].mobile = "061"; // too short to count
    rows[0].fax = "0380";
    rows[2].address = "1 rue A", rows[2].postCode = "21", rows[2].town = "Dij";
    rows[3].address = "1 rue A", rows[3].postCode = "21", rows[3].town = "Di";
    MailingResults results(rows);
    // Traced for e-mail: the checked rows 0 and 2 have an "@" and row 1 has none, which gives 2;
    // adding the unchecked rows brings in row 9 for 3; selecting row 9 gives 1, and selecting row
    // 1 gives 0. SMS counts only row 0's four-character mobile, fax counts row 0, and a letter
    // counts row 2 but not row 3, whose town has two characters.
    const struct {
        int mode;
        int onSelected, onChecked, onUnchecked;
        int selected;
        const char* counter;
    } cases[] = {
        {kMessageEmail, 0, 1, 0, -1, "2 / 12"}, {kMessageEmail, 0, 1, 1, -1, "3 / 12"},
        {kMessageEmail, 0, 0, 1, -1, "1 / 12"}, {kMessageEmail, 1, 0, 0, 9, "1 / 12"},
        {kMessageEmail, 1, 0, 0, 1, "0 / 12"},  {kMessageSms, 0, 1, 0, -1, "1 / 12"},
        {kMessageFax, 0, 1, 0, -1, "1 / 12"},   {kMessageLetter, 0, 1, 0, -1, "1 / 12"},
    };
    for (const auto& c : cases) {
        CMailingModel m(c.selected, c.mode, &results.set);
        // The comma operator sets all three flags without Init, so each case gets exactly its own
        // mix of included rows.
        m.onSelected = c.onSelected, m.onChecked = c.onChecked, m.onUnchecked = c.onUnchecked;
        m.CountValidRecipients();
        EXPECT_EQ(m.validCounter, c.counter) << c.mode << " " << c.onSelected << c.onChecked << c.onUnchecked;
    }
    // A mobile of 3 characters is not counted but still goes into the list.
    CMailingModel sms(-1, kMessageSms, &results.set);
    bool leftOut = false;
    // The list joins mobiles with ";" and keeps row 1's short number. leftOut still comes back
    // true because the checked rows 2 to 7 add nothing to the list.
    EXPECT_EQ(sms.BuildRecipientList(leftOut), "0611;061");
    EXPECT_TRUE(leftOut);
}

TEST_F(MailingModelTest, ContinueNeedsRecipientsCreditsAndTheDocument)
{
    std::vector<MailingRow> rows(10);
    for (MailingRow& r : rows)
        r.fax = "0380000000";
    MailingResults results(rows);
    CMailingModel fax(-1, kMessageFax, &results.set);
    // With no account, credits stay unread, so only the document and the numbers decide Continue.
    fax.Init(); // the gateway is not asked: no account
    EXPECT_FALSE(fax.continueEnabled) << "no document";
    fax.AddAttachments({FileOf("Plan.pdf", 10)});
    EXPECT_TRUE(fax.continueEnabled) << "credits not read";
    // Once the single fax document is attached, Attach turns off and Clear turns on.
    EXPECT_FALSE(fax.attachEnabled);
    EXPECT_TRUE(fax.clearEnabled);
    fax.credits = 9;
    // Setting credits directly does not refresh the controls, so UpdateControls is called after
    // each change. 9 credits for 10 numbers blocks Continue; 10 credits, an equal count, is
    // enough.
    fax.UpdateControls();
    EXPECT_FALSE(fax.continueEnabled) << "10 numbers, 9 credits";
    fax.credits = 10;
    fax.UpdateControls();
    EXPECT_TRUE(fax.continueEnabled);

    CMailingModel sms(-1, kMessageSms, &results.set);
    sms.Init();
    EXPECT_FALSE(sms.continueEnabled) << "no mobile";
    EXPECT_FALSE(sms.attachEnabled);
    // SMS takes no attachment, so the call leaves the list empty.
    sms.AddAttachments({FileOf("Plan.pdf", 10)});
    EXPECT_TRUE(sms.attachments.empty());
}

TEST_F(MailingModelTest, DocumentAndAttachmentLimits)
{
    MailingResults results(tvtest::CheckedCompanies(2));
    CMailingModel fax(-1, kMessageFax, &results.set);
    // The limit is strictly under 2,000,000 bytes. The refusal leaves nothing attached and no
    // bytes counted, and it posts one message.
    fax.AddAttachments({FileOf("Gros.pdf", 2000000)});
    EXPECT_TRUE(fax.attachments.empty());
    EXPECT_EQ(fax.attachmentBytes, 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "La pi\xE8" "ce jointe pour l'envoi fax (2.0 Mo) est limit\xE9" "e en taille \xE0 2 Mo.\n"
                                "Veuillez all\xE9ger votre s\xE9lection.");
    fax.AddAttachments({FileOf("Juste.pdf", 1999999)});
    ASSERT_EQ(fax.attachments.size(), 1u);
    // 1,999,999 bytes is accepted and reads as 1.9 Mo, so the figure is cut rather than rounded
    // up.
    EXPECT_EQ(fax.attachmentList, "Juste.pdf (1.9 Mo)\r\n");

    CMailingModel letter(-1, kMessageLetter, &results.set);
    letter.AddAttachments({FileOf("Gros.pdf", 2000000)});
    // Letters share the fax limit, and their message names "courrier".
    EXPECT_EQ(sink.messages.back().substr(0, 46), "La pi\xE8" "ce jointe pour l'envoi courrier (2.0 Mo)");

    // E-mail: the second pick passes 1.5 MB; No removes both files.
    CMailingModel email(-1, kMessageEmail, &results.set);
    email.AddAttachments({FileOf("Un.bin", 1000000)});
    EXPECT_TRUE(sink.questions.empty());
    sink.answerYes = false;
    // 1,000,000 plus 1,000,000 bytes passes 1.5 MB, so the question is asked. The unreadable file
    // adds nothing. Answering No removes the earlier file as well.
    email.AddAttachments({FileOf("Deux.bin", 1000000), work.file("absent.bin")});
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0], "Les pi\xE8" "ces jointes p\xE8sent 2.0 Mo. Etes-vous s\xFBr de joindre ces fichiers ?");
    EXPECT_TRUE(email.attachments.empty());
    EXPECT_EQ(email.attachmentList, "");
    sink.answerYes = true;
    // The unreadable file is dropped again. 1,000,000 + 600,000 bytes gives the total 1,600,000,
    // listed as 1.0 Mo and 585.9 Ko.
    email.AddAttachments({FileOf("Un.bin", 1000000), FileOf("Deux.bin", 600000), work.file("absent.bin")});
    EXPECT_EQ(email.attachments.size(), 2u) << "an unreadable file is left out silently";
    EXPECT_EQ(email.attachmentBytes, 1600000);
    EXPECT_EQ(email.attachmentList, "Un.bin (1.0 Mo)\r\nDeux.bin (585.9 Ko)\r\n");
    // Clearing brings the byte total back to zero.
    email.ClearAttachments();
    EXPECT_EQ(email.attachmentBytes, 0);
}

TEST_F(MailingModelTest, ManyEmailRecipientsAskFirstUnlessSplitSmall)
{
    // 49 recipients never ask. At 50, split modes 1 to 4 pass without a question, while 0, 5 and 6
    // ask. Yes sends, No keeps the dialog open and Cancel cancels.
    const struct {
        int recipients;
        int splitMode;
        MessageAnswer answer;
        bool asked;
        CMailingModel::OkResult result;
    } cases[] = {
        {49, 0, MessageAnswer::No, false, CMailingModel::OkResult::Ok},
        {50, 4, MessageAnswer::No, false, CMailingModel::OkResult::Ok},
        {50, 5, MessageAnswer::Yes, true, CMailingModel::OkResult::Ok},
        {50, 0, MessageAnswer::No, true, CMailingModel::OkResult::StayOpen},
        {50, 6, MessageAnswer::Cancel, true, CMailingModel::OkResult::Cancel},
    };
    for (const auto& c : cases) {
        MailingResults results(tvtest::CheckedCompanies(c.recipients));
        CMailingModel m(-1, kMessageEmail, &results.set);
        m.Init();
        m.splitMode = c.splitMode;
        // The sink is shared by every case, so questions are cleared each time; after the loop it
        // holds only the last case's question.
        sink.questions.clear();
        sink.threeWayAnswer = c.answer;
        EXPECT_EQ(m.OnOK(), c.result) << c.recipients << " " << c.splitMode;
        EXPECT_EQ(sink.questions.size(), c.asked ? 1u : 0u) << c.recipients << " " << c.splitMode;
    }
    EXPECT_EQ(sink.questions[0].substr(0, 30), "Attention, ce courriel pourrai");
}

TEST_F(MailingModelTest, LetterListsTakeCompleteAddressesInSetOrder)
{
    std::vector<MailingRow> rows(4);
    // Row 0 supplies two extra address lines, which land between the street and the postcode.
    rows[0] = {"Dupont SA", "", "", "", "1 rue A", "21000", "Dijon", true, "B\xE2t C", "BP 12"};
    rows[1] = tvtest::Addressed("Sans rue", "", "21000", "Dijon", true);
    rows[2] = tvtest::Addressed("Martin|Fils", "3 rue C", "69001", "Lyon", true);
    rows[3] = tvtest::Addressed("Non coch\xE9", "4 rue D", "75001", "Paris", false);
    MailingResults results(rows);
    CMailingModel letter(-1, kMessageLetter, &results.set);
    bool leftOut = false;
    // Records are joined by "$" in set order. The first two fields are the name and an empty
    // field. Row 1 has no street and row 3 is unchecked, so both are dropped, and the "|" in row
    // 2's name becomes a space.
    EXPECT_EQ(letter.BuildRecipientList(leftOut),
              "Dupont SA||1 rue A|B\xE2t C|BP 12|21000|Dijon$Martin Fils||3 rue C|||69001|Lyon");
    // leftOut is true because the checked row 1 was dropped for its incomplete address.
    EXPECT_TRUE(leftOut);
}

TEST_F(MailingModelTest, NoRecipientAtAllIsToldInTheWordingOfTheSource)
{
    std::vector<MailingRow> rows(2); // no numbers, no addresses
    for (int source : {kReperageClients, kReperageCompanies}) {
        MailingResults results(rows, source);
        for (int mode : {kMessageSms, kMessageFax, kMessageLetter}) {
            CMailingModel m(-1, mode, &results.set);
            sink.messages.clear();
            // With no usable recipient, OnOK returns Ok after one message. The message says
            // "client" for the clients source and "contact" otherwise, and the letter ending
            // completes "aucun" into "aucune adresse".
            EXPECT_EQ(m.OnOK(), CMailingModel::OkResult::Ok);
            ASSERT_EQ(sink.messages.size(), 1u);
            const std::string expected = std::string("Aucun ") + (source == kReperageClients ? "client" : "contact") +
                                         " selectionn\xE9 - ou aucun" +
                                         (mode == kMessageSms   ? " num\xE9ro de mobile valide."
                                          : mode == kMessageFax ? " num\xE9ro de fax valide."
                                                                : "e adresse valide.");
            EXPECT_EQ(sink.messages[0], expected);
        }
    }
}

TEST_F(MailingModelTest, SmsToTheCheckedResultsTellsWhoWasLeftOut)
{
    // The test returns early when NeedGateway reports false.
    if (!NeedGateway())
        return;
    Subscribe();
    gateway.SetRules({{"numero=", "200", "80"}});
    std::vector<MailingRow> rows(3);
    rows[0].mobile = "0611111111";
    // Row 1 has no mobile, so only rows 0 and 2 are sent, and 5 credits cover both.
    rows[2].mobile = "0633333333";
    MailingResults results(rows, kReperageClients);
    CMailingModel sms(-1, kMessageSms, &results.set);
    sms.text = "Promo";
    sms.credits = 5;
    EXPECT_EQ(sms.OnOK(), CMailingModel::OkResult::Ok);
    ASSERT_EQ(sink.messages.size(), 2u);
    // The first message reports the missing row in the clients wording; the second gives 2 sent
    // and 0 refused.
    EXPECT_EQ(sink.messages[0], "Certains clients ne figurent pas dans la liste d'envoi, faute de num\xE9ro de mobile "
                                "valide.");
    EXPECT_EQ(sink.messages[1], "sms envoy\xE9(s) : 2\nsms refus\xE9(s) : 0");
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // One request goes out per number, and the second carries row 2's number and the text.
    EXPECT_NE(requests[1].path.find("numero=0633333333&message=Promo"), std::string::npos);
}

// A gateway that refuses the connection: the credits not read are asked at
// "Continuer", the user is told, no count follows and the dialog stays open.
TEST_F(MailingModelTest, AnUnreachableGatewayKeepsTheDialogOpenWithoutCounts)
{
    tvtest::RefusedGateway refusing;
    ASSERT_TRUE(refusing.Ready());
    SetGatewaySetting("HoteSms", refusing.Url());
    Subscribe();
    std::vector<MailingRow> rows(2);
    rows[0].mobile = "0611111111";
    rows[1].mobile = "0622222222";
    MailingResults results(rows, kReperageCompanies);
    CMailingModel sms(-1, kMessageSms, &results.set);
    sms.Init();
    // -1 means the credits were never read, because the gateway refused the connection.
    EXPECT_EQ(sms.credits, -1);
    sms.text = "Promo";
    sms.OnTextChange();
    ASSERT_TRUE(sms.continueEnabled);
    EXPECT_EQ(sms.OnOK(), CMailingModel::OkResult::StayOpen);
    // The unreachable message appears twice, no count message follows, and the text survives for
    // another try.
    EXPECT_EQ(sink.messages, (std::vector<std::string>{kGatewayUnreachable, kGatewayUnreachable}));
    EXPECT_EQ(sms.text, "Promo");
}

TEST_F(MailingModelTest, EmailBatchesFollowTheSplitAndSkipBadAddresses)
{
    auto rows = tvtest::CheckedCompanies(13, {4});
    rows[7].email = "sans-arobase";
    rows[9].email = "x@exemple.fr;intrus@ailleurs.fr";
    MailingResults results(rows);
    CMailingModel m(-1, kMessageEmail, &results.set);
    m.splitMode = 1;
    std::vector<std::string> refused;
    // Split mode 1 makes batches of 5. Row 4 is absent, row 7 has no "@", and row 9 holds two
    // addresses and goes to refused whole, which leaves 10 addresses in two batches of five.
    const auto batches = BuildMailingEmailBatches(m, &refused);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].addresses, "c0@exemple.fr;c1@exemple.fr;c2@exemple.fr;c3@exemple.fr;c5@exemple.fr");
    EXPECT_EQ(batches[1].addresses, "c6@exemple.fr;c8@exemple.fr;c10@exemple.fr;c11@exemple.fr;c12@exemple.fr");
    EXPECT_EQ(refused, std::vector<std::string>{"x@exemple.fr;intrus@ailleurs.fr"});
    m.splitMode = 0;
    EXPECT_EQ(BuildMailingEmailBatches(m).size(), 1u);
    m.splitMode = 3;
    // Split mode 3 also gives a single batch, holding all 10 addresses.
    ASSERT_EQ(BuildMailingEmailBatches(m).size(), 1u);
    EXPECT_EQ(BuildMailingEmailBatches(m)[0].count, 10);
}

} // namespace
