// The compose dialog's model: readiness of "Continuer", the counters, the
// size texts, the account check and the sending against the fake gateway
// and a local SMTP server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "messaging/core/ComposeModel.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessagingFixture.h"
#include "tests/support/MimeParse.h"

namespace {

// Each test gets the messaging fixture's fake gateway, message sink, work directory and clock.
// Tests that need the gateway return early when NeedGateway() is false, and the SMTP tests skip
// when StartSmtp() fails.
class ComposeModelTest : public tvtest::MessagingFixture {
protected:
    static CComposeModel Empty(int mode)
    {
        // Builds a model of the given mode with all seven text arguments null, so each test sets
        // the fields it needs itself.
        return CComposeModel(mode, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST(AttachmentSizeText, OctetsKoAndMoAtTheirThresholds)
{
    // Below 990 bytes the size is shown in octets and followed by two spaces. From 990 it is shown
    // in Ko, where 990 / 1024 rounds to 1.0 and 989999 / 1024 = 966.79 shows as 966.8. From 990000
    // it is shown in Mo, where 990000 / 1048576 = 0.94 shows as 0.9.
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {
        {0, "Plan.pdf (0 octets)  "},        {989, "Plan.pdf (989 octets)  "},
        {990, "Plan.pdf (1.0 Ko)"},          {989999, "Plan.pdf (966.8 Ko)"},
        {990000, "Plan.pdf (0.9 Mo)"},       {5 * 1048576, "Plan.pdf (5.0 Mo)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttachmentSizeText("Plan.pdf", c.size), c.text) << c.size;
}

// Only a regular file has a size to show; a named pipe is never waited on.
TEST(ReadableFileSize, RegularFilesOnly)
{
    tvtest::TempDir dir;
    tvtest::WriteFileBytes(dir.file("plan.pdf"), std::string(1234, 'p'));
    // A FIFO with no writer: opening it for reading blocks until a writer appears unless it is
    // opened non-blocking, so the call is run under ReturnsWithoutWriter, which reports whether it
    // came back.
    tvtest::MakeFifo(dir.file("tube.pdf"));
    EXPECT_EQ(ReadableFileSize(dir.file("plan.pdf")), 1234);
    EXPECT_EQ(ReadableFileSize(dir.file("absent.pdf")), -1);
    // A directory is not a regular file, so it gives -1 like a missing path.
    EXPECT_EQ(ReadableFileSize(dir.str()), -1);
    int64_t piped = 0;
    // The result is captured by reference so it can be checked once the call has returned.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("tube.pdf"), [&] { piped = ReadableFileSize(dir.file("tube.pdf")); }));
    EXPECT_EQ(piped, -1);
}

TEST_F(ComposeModelTest, ContinueFollowsTheReadinessOfEachMode)
{
    const std::string doc = FileOf("Plan.pdf", 10);
    struct Case {
        const char* what;
        int mode;
        std::string numbers, name, company, address, postCode, town, text;
        bool attach;
        // -1 stands for a count not read and never blocks; 0 blocks an SMS.
        int credits;
        bool ready;
    } cases[] = {
        {"sms empty", kMessageSms, "", "", "", "", "", "", "", false, -1, false},
        {"sms numbers of 2", kMessageSms, "06", "", "", "", "", "", "Bonjour", false, -1, false},
        {"sms numbers of 3", kMessageSms, "061", "", "", "", "", "", "Bonjour", false, -1, true},
        {"sms without text", kMessageSms, "0611", "", "", "", "", "", "", false, -1, false},
        {"sms no credit", kMessageSms, "0611", "", "", "", "", "", "Bonjour", false, 0, false},
        {"sms credits", kMessageSms, "0611", "", "", "", "", "", "Bonjour", false, 3, true},
        {"fax no document", kMessageFax, "0380000000", "", "", "", "", "", "", false, -1, false},
        {"fax", kMessageFax, "0380000000", "", "", "", "", "", "", true, -1, true},
        {"letter company only", kMessageLetter, "", "", "Dupont SA", "1 rue A", "21000", "Dijon", "", true, 2, true},
        {"letter name only", kMessageLetter, "", "Achats", "", "1 rue A", "21000", "Dijon", "", true, -1, true},
        {"letter no addressee", kMessageLetter, "", "", "", "1 rue A", "21000", "Dijon", "", true, -1, false},
        {"letter no town", kMessageLetter, "", "", "Dupont SA", "1 rue A", "21000", "", "", true, -1, false},
        {"letter no document", kMessageLetter, "", "", "Dupont SA", "1 rue A", "21000", "Dijon", "", false, -1, false},
    };
    // The table gives the rules. An SMS needs at least three characters of numbers ("06" fails,
    // "061" passes), some text, and credits other than 0. A fax needs numbers and a document. A
    // letter needs a name or a company, a town and a document.
    for (const Case& c : cases) {
        CComposeModel m = Empty(c.mode);
        m.numbers = c.numbers, m.name = c.name, m.company = c.company, m.address = c.address;
        m.postCode = c.postCode, m.town = c.town, m.smsText = c.text, m.credits = c.credits;
        if (c.attach)
            m.Attach(doc);
        // The fields are written directly, so OnTextChange must run after them for continueEnabled
        // to reflect the case.
        m.OnTextChange();
        EXPECT_EQ(m.continueEnabled, c.ready) << c.what;
    }
}

TEST_F(ComposeModelTest, CountersAttachmentDisplayAndButtons)
{
    CComposeModel sms = Empty(kMessageSms);
    // A new SMS model already shows its counter, which starts with a space when empty, and
    // attaching is off in this mode.
    EXPECT_EQ(sms.smsCounter, " 0 car. / 0 sms");
    EXPECT_FALSE(sms.attachEnabled);
    // 161 characters already take two messages in the counter.
    sms.smsText = std::string(161, 'a');
    sms.OnTextChange();
    EXPECT_EQ(sms.smsCounter, "161 car. / 2 sms");

    CComposeModel fax = Empty(kMessageFax);
    // Only the SMS mode has a counter; the fax shows an empty one.
    EXPECT_EQ(fax.smsCounter, "");
    // UpdateButtons is called before the button flags of the new fax are checked: attach on, clear
    // off, since nothing is attached.
    fax.UpdateButtons();
    EXPECT_TRUE(fax.attachEnabled);
    EXPECT_FALSE(fax.clearEnabled);
    // The name is given in UTF-8, and the display holds it in the program's single-byte text,
    // followed by the size text of 989 bytes, which stays in octets.
    fax.Attach(FileOf("Devis \xC3\xA9t\xC3\xA9.pdf", 989)); // a UTF-8 file name
    EXPECT_EQ(fax.attachmentDisplay, "Devis \xE9t\xE9.pdf (989 octets)  ");
    // One attachment at most: attaching turns attach off and clear on, and ClearAttachment turns
    // both back and empties the display.
    EXPECT_FALSE(fax.attachEnabled);
    EXPECT_TRUE(fax.clearEnabled);
    fax.ClearAttachment();
    EXPECT_TRUE(fax.attachEnabled);
    EXPECT_FALSE(fax.clearEnabled);
    EXPECT_EQ(fax.attachmentDisplay, "");
    // A file that cannot be read stays attached, shown by its name alone.
    fax.Attach(work.file("absent.pdf"));
    // Without a readable size the display is the bare name, without its directory.
    EXPECT_TRUE(fax.hasAttachment);
    EXPECT_EQ(fax.attachmentDisplay, "absent.pdf");
}

TEST_F(ComposeModelTest, TheAccountCheckSendsTheUserToTheAccountDialog)
{
    // No account is stored yet: the check answers true and gives the single sign-up message.
    EXPECT_TRUE(AccountDialogNeeded(kMessageSms));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0],
              "Vous n'\xEAtes pas inscrit au service sms / fax / courrier. Veuillez vous inscrire en ligne...");
    if (!NeedGateway())
        return;
    Subscribe();
    sink.messages.clear();
    // The reply gives SMS, fax and letter credits in that order. SMS at 0 sends the user to the
    // dialog with one message, while fax at 15 and letters at 8 let those modes through silently.
    gateway.SetRules({{"solde=o", "200", "0;15;8;"}});
    EXPECT_TRUE(AccountDialogNeeded(kMessageSms));
    EXPECT_FALSE(AccountDialogNeeded(kMessageFax));
    EXPECT_FALSE(AccountDialogNeeded(kMessageLetter));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Le nombre de cr\xE9" "dits disponibles en sms est \xE0 z\xE9ro.\n"
                                "Veuillez recr\xE9" "diter votre compte.");
    // A page where the credits should be is told as such, never as credits
    // at zero, and the dialog opens without a count.
    gateway.SetRules({{"solde=o", "200", "<html><body>Service indisponible</body></html>"}});
    sink.messages.clear();
    EXPECT_FALSE(AccountDialogNeeded(kMessageSms));
    EXPECT_EQ(sink.messages, std::vector<std::string>{kGatewayIncomprehensible});
    // A gateway that does not answer is told, and the dialog opens on that
    // query without asking again.
    gateway.SetRules({{"solde=o", "500", ""}});
    sink.messages.clear();
    gateway.ClearRequests();
    std::optional<CreditQuery> queried;
    // The failed query made by the check is handed back through queried so that Init can use it
    // instead of asking again.
    EXPECT_FALSE(AccountDialogNeeded(kMessageSms, &queried));
    EXPECT_EQ(sink.messages, std::vector<std::string>{kGatewayUnreachable});
    ASSERT_TRUE(queried.has_value());
    CComposeModel m = Empty(kMessageSms);
    // Init with the failed query leaves credits at -1 and the text empty. The request count still
    // at 1 and the single message show that it neither asks the gateway nor repeats the message.
    m.Init(queried);
    EXPECT_EQ(m.credits, -1);
    EXPECT_EQ(m.creditsText, "");
    EXPECT_EQ(gateway.Requests().size(), 1u);
    EXPECT_EQ(sink.messages.size(), 1u);
    gateway.SetRules({{"solde=o", "200", "0;15;8;"}});
    CComposeModel letter = Empty(kMessageLetter);
    // Without a query Init asks the gateway itself. The letter count is the third number halved: 8
    // gives 4.
    letter.Init();
    EXPECT_EQ(letter.credits, 4);
    EXPECT_EQ(letter.creditsText, "4");
}

TEST_F(ComposeModelTest, AnSmsIsSentAndItsCountsShown)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // The rule naming the first number is listed before the catch-all "numero=", so the first
    // number gets "80" and the second "0". The report then counts one sent and one refused.
    gateway.SetRules({{"numero=0611111111", "200", "80"}, {"numero=", "200", "0"}});
    CComposeModel m(kMessageSms, "0611111111;0622222222", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m.smsText = "Bonjour";
    // With credits already known, Send makes no credit query: the two requests logged are one per
    // number.
    m.credits = 10;
    EXPECT_TRUE(m.Send());
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "sms envoy\xE9(s) : 1\nsms refus\xE9(s) : 1");
    EXPECT_EQ(gateway.Requests().size(), 2u);
}

// The path of a user whose gateway never answers: one time-out when the
// dialog opens, one more at "Continuer" (the credits asked again, not the
// SMS sent), no count report, the dialog kept; once the gateway is back the
// same "Continuer" sends.
TEST_F(ComposeModelTest, ASilentGatewayCostsOneTimeOutPerActionAndKeepsTheDialog)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // DelaiTotal at 1 keeps each time-out of the silent gateway short.
    SetGatewaySetting("DelaiTotal", "1");
    // The empty pattern matches every request, and "silent" never answers.
    gateway.SetRules({{"", "silent", ""}});
    std::optional<CreditQuery> queried;
    EXPECT_FALSE(AccountDialogNeeded(kMessageSms, &queried));
    CComposeModel m(kMessageSms, "0611111111", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m.Init(queried);
    EXPECT_EQ(gateway.Requests().size(), 1u) << "the credits are asked once when the dialog opens";
    EXPECT_EQ(sink.messages, std::vector<std::string>{kGatewayUnreachable});
    m.smsText = "Bonjour";
    m.OnTextChange();
    // With credits still -1 the SMS is not held back.
    EXPECT_TRUE(m.continueEnabled) << "credits not read";

    // The credits were never read, so Send asks for them again first. That time-out ends the
    // action before any SMS request, and the text and numbers stay as typed.
    EXPECT_FALSE(m.Send());
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].path.find("solde=o"), std::string::npos) << "no SMS after a gateway that did not answer";
    EXPECT_EQ(sink.messages, (std::vector<std::string>{kGatewayUnreachable, kGatewayUnreachable}));
    EXPECT_EQ(m.smsText, "Bonjour");
    EXPECT_EQ(m.numbers, "0611111111");

    // Once the gateway answers, Send reads 5 credits and sends one SMS. creditsText keeps the 5
    // that was read, while credits drops to 4.
    gateway.SetRules({{"solde=o", "200", "5;1;1;"}, {"numero=", "200", "80"}});
    EXPECT_TRUE(m.Send());
    EXPECT_EQ(m.creditsText, "5");
    EXPECT_EQ(m.credits, 4);
    EXPECT_EQ(sink.messages.back(), "sms envoy\xE9(s) : 1\nsms refus\xE9(s) : 0");
}

// Nothing reached the gateway: the job's own refusal is the only word, and
// the dialog stays open (no "0 / 0" report).
TEST_F(ComposeModelTest, AJobRefusedBeforeAnyRequestReportsNoCounts)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // Every request would be answered, so the empty request log at the end shows that neither case
    // reached the gateway.
    gateway.SetRules({{"", "200", "80"}});
    struct Case {
        const char* name;
        int credits;
        bool answerYes;
        const char* numbers;
        std::vector<std::string> messages;
    } cases[] = {
        {"no credit left", 0, true, "0611111111", {"Le cr\xE9" "dit en sms est insuffisant ou non connu. "
                                                    "Op\xE9ration annul\xE9" "e."}},
        {"the question answered No", 1, false, "0611111111;0622222222", {}},
    };
    // Credits at 0 refuse the send with one message. One credit for two numbers puts a question
    // through the sink, and answering No ends Send with no message.
    for (const Case& c : cases) {
        sink.messages.clear();
        // The questions and the answer are reset each round so that one case cannot answer for the
        // next.
        sink.questions.clear();
        sink.answerYes = c.answerYes;
        CComposeModel m(kMessageSms, c.numbers, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        m.smsText = "Bonjour";
        m.credits = c.credits;
        EXPECT_FALSE(m.Send()) << c.name;
        EXPECT_EQ(sink.messages, c.messages) << c.name;
    }
    EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(ComposeModelTest, ALetterToACompanyHasItAsAddresseeAndAnEmptyAttentionLine)
{
    if (!StartSmtp())
        GTEST_SKIP() << tvtest::kNoSmtp;
    Subscribe();
    // The clock value reappears in hex in the tracking reference COURRIER_6553F100.
    clock = 0x6553F100;
    // No numbers and no name: the company is the addressee, and it holds a "|" among the remaining
    // text fields.
    CComposeModel m(kMessageLetter, nullptr, nullptr, "Dupont|SA", "1 rue A", "B\xE2t C", "21000", "Dijon");
    m.Attach(FileOf("Lettre.odt", 3));
    // Credits are set by hand, so Send has a count without asking the gateway.
    m.credits = 5;
    EXPECT_TRUE(m.Send());
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "Demandes d'envoi courrier envoy\xE9" "e(s) : 1\nDemandes d'envoi courrier "
                                    "refus\xE9" "es : 0\n\nN\xB0 de suivi : COURRIER_6553F100");
    const auto mails = smtp->Received();
    ASSERT_EQ(mails.size(), 1u);
    // The letter's fields travel as tagged elements in the first MIME part of the one mail the
    // SMTP server received.
    const tvtest::MimePart mail = tvtest::ParseMime(mails[0].message);
    ASSERT_FALSE(mail.parts.empty());
    const std::string body = mail.parts[0].Decoded();
    // The "|" typed in the company cannot shift the fields.
    EXPECT_NE(body.find("<0-nom>Dupont SA</0-nom>"), std::string::npos) << body;
    EXPECT_NE(body.find("<0-attention></0-attention>"), std::string::npos) << body;
    EXPECT_NE(body.find("<0-ville>Dijon</0-ville>"), std::string::npos) << body;
}

TEST_F(ComposeModelTest, AFaxIsMailedNamedAndItsReferenceShown)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp())
        GTEST_SKIP() << tvtest::kNoSmtp;
    Subscribe();
    clock = 0x6553F100;
    // Only the fax request, whose path contains "&fax=", is answered "113 OK".
    gateway.SetRules({{"&fax=", "200", "113 OK"}});
    // The number is typed with spaces. The request carries it as 0380000000 followed by "-", so
    // the spaces are stripped.
    CComposeModel m(kMessageFax, "03 80 00 00 00", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    m.Attach(FileOf("Plan.pdf", 100));
    m.credits = 10;
    EXPECT_TRUE(m.Send());
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "Demandes de fax envoy\xE9" "e(s) : 1\nDemandes de fax refus\xE9" "es : 0\n\n"
                                    "N\xB0 de suivi : FAX_6553F100");
    // The document goes by mail and the order by the gateway: one of each.
    EXPECT_EQ(smtp->Received().size(), 1u);
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].path.find("&fax=0380000000-"), std::string::npos) << requests[0].path;
}

} // namespace
