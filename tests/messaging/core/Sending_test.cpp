// SMS, fax and letter jobs against the fake gateway and a local SMTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "messaging/core/GatewayRequests.h"
#include "messaging/core/Sending.h"
#include "messaging/core/SendLog.h"
#include "tests/support/MessagingFixture.h"
#include "tests/support/MimeParse.h"

namespace {

using tvtest::kNoSmtp;
// The start of every gateway request path for the account that SetUp subscribes, with the email
// and password percent-encoded.
constexpr const char* kHead = "/http.php?&email=jean.dupont%40exemple.fr&pass=A1b2C3";
// The message shown when a gateway answer for one recipient says neither sent nor refused.
constexpr const char* kUnclearForOne =
    "Le service d'envoi a fait une r\xE9ponse incompr\xE9hensible pour 1 destinataire(s) : leur envoi n'est ni "
    "confirm\xE9 ni refus\xE9. Consultez l'historique du service avant de leur envoyer \xE0 nouveau.";

// Numbers counting up from 600000000, joined by separator; NumberList(3, "-") gives
// "600000000-600000001-600000002".
std::string NumberList(int count, const char* separator = ";")
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? separator : "") + std::to_string(600000000 + i);
    return list;
}

// Drops every carriage return, so mail bodies compare the same whether their lines end in CRLF or
// LF.
std::string Unix(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

class SendingTest : public tvtest::MessagingFixture {
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        // Every test starts subscribed; a test that needs no account clears it itself.
        Subscribe();
        // One small PDF-like file, used as the document by every fax and letter job in these
        // tests.
        document = work.file("Devis client.pdf");
        tvtest::WriteFileBytes(document, "%PDF-1.4 devis");
    }
    // Reads the log and ignores its state, so a missing or unreadable log gives an empty list.
    std::vector<SendLogRecord> Log()
    {
        std::vector<SendLogRecord> records;
        ReadSendLog(records);
        return records;
    }
    std::string document;
};

TEST_F(SendingTest, AnSmsOfTwoPartsGoesToTheNumbersTheCreditsPayForAfterTheQuestion)
{
    if (!NeedGateway())
        return;
    // Each rule pairs a fragment of the request path with the status and body the fake gateway
    // answers, and the empty fragment answers the rest.
    gateway.SetRules({{"numero=0611111111", "200", "80"}, {"numero=0622222222", "200", "0081"}, {"", "200", "0"}});
    // The text splits into two parts. The CRLF does not reach the request, the first part ends
    // with "***" (%2A%2A%2A) after 8 of the 9 b's, and the last b goes to the second part with the
    // percent-encoded specials.
    const std::string text = std::string(150, 'a') + "\r\n" + std::string(9, 'b') + "&=+ \xE9";
    int credits = 5, sent = -1, refused = -1;
    // The separators ';', CRLF, spaces and dots all split or vanish, giving three numbers of two
    // parts each.
    SendSms("06 11 11 11 11;06.22.22.22.22\r\n0633333333", text, credits, sent, refused);
    ASSERT_EQ(sink.questions.size(), 1u);
    // Five credits cover two whole numbers at two parts each, so the question names the first 2
    // numbers and the third gets nothing.
    EXPECT_EQ(sink.questions[0], "Le nombre de cr\xE9" "dits sms est insuffisant. Ce message sera envoy\xE9 au(x) 2 "
                                 "premier(s) num\xE9ro(s) de la liste.\nSouhaitez-vous continuer ?");
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(refused, 0);
    // Four accepted parts cost four credits, 5 → 1; the answer 0081 counts as sent just as 80
    // does.
    EXPECT_EQ(credits, 1);
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 4u);
    const std::string part0 = std::string(150, 'a') + "%2A%2A%2A" + std::string(8, 'b');
    EXPECT_EQ(requests[0].path, std::string(kHead) + "&numero=0611111111&message=" + part0);
    EXPECT_EQ(requests[1].path, std::string(kHead) + "&numero=0611111111&message=b%26%3D%2B%20%E9");
    EXPECT_EQ(requests[3].path, std::string(kHead) + "&numero=0622222222&message=b%26%3D%2B%20%E9");
    // Every request carries this User-Agent and Accept header.
    EXPECT_EQ(requests[0].agent, "Dravelin");
    EXPECT_EQ(requests[0].accept, "text/*");
}

TEST_F(SendingTest, SmsJobsCountAcceptedRefusedAndUnansweredRequests)
{
    if (!NeedGateway())
        return;
    // Each case gives the number count, text length, starting credits and the answer to the
    // question, then what is expected: sent, refused, requests made, credits after and messages
    // shown.
    struct Case {
        const char* name;
        std::vector<tvtest::GatewayRule> rules;
        int numbers, textLength, credits;
        bool answer;
        int sent, refused, requests, creditsAfter;
        std::size_t messages;
        const char* last; // the last message, when one is expected
    } cases[] = {
        // A page or words where the gateway's code should be say neither
        // "sent" nor "refused": the user is told to look before sending again.
        {"a page counts neither", {{"numero=600000001", "200", "<html>Erreur</html>"}, {"", "200", "80"}}, 2, 10, 100,
         true, 1, 0, 2, 99, 1, kUnclearForOne},
        {"words count neither", {{"", "200", "Erreur interne"}}, 1, 10, 100, true, 0, 0, 1, 100, 1, kUnclearForOne},
        {"all refused", {{"", "200", "79"}}, 2, 400, 100, true, 0, 6, 6, 100, 0, nullptr},
        {"status 500 counts neither", {{"", "500", "80"}}, 2, 10, 100, true, 0, 0, 2, 100, 1, kGatewayUnreachable},
        {"one answered among status 500", {{"numero=600000001", "200", "80"}, {"", "500", "80"}}, 2, 10, 100, true,
         1, 0, 2, 99, 0, nullptr},
        {"credits for less than one message", {{"", "200", "80"}}, 2, 200, 1, true, 0, 0, 0, 1, 1, nullptr},
        {"no credit count", {{"", "200", "80"}}, 2, 10, -1, true, 0, 0, 0, -1, 1, nullptr},
        {"question answered No", {{"", "200", "80"}}, 3, 10, 2, false, 0, 0, 0, 2, 0, nullptr},
        {"empty text", {{"", "200", "80"}}, 2, 0, 10, true, 0, 0, 0, 10, 0, nullptr},
        {"connection dropped: the job stops",
         {{"numero=600000001", "drop", ""}, {"", "200", "80"}}, 3, 10, 10, true, 1, 0, 2, 9, 1, kGatewayUnreachable},
        {"gateway too slow: the job stops after one time-out", {{"", "200", "80", 3500}}, 3, 10, 10, true, 0, 0, 1,
         10, 1, kGatewayUnreachable},
        {"gateway silent: the job stops after one time-out", {{"", "silent", ""}}, 3, 10, 10, true, 0, 0, 1, 10, 1,
         kGatewayUnreachable},
    };
    // Requests, rules, messages and the answer are reset for each case; the recorded questions are
    // not.
    for (const Case& c : cases) {
        gateway.ClearRequests();
        gateway.SetRules(c.rules);
        sink.messages.clear();
        sink.answerYes = c.answer;
        int credits = c.credits, sent = -1, refused = -1;
        // A 400-character text takes three requests per number, so "all refused" makes 6 requests;
        // refused parts cost nothing. At 200 characters one credit covers less than one number, so
        // no request is made.
        SendSms(NumberList(c.numbers), std::string(c.textLength, 'x'), credits, sent, refused);
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
        // Only accepted parts are charged: "one answered among status 500" costs one credit and
        // shows no message, while all-500 shows kGatewayUnreachable.
        EXPECT_EQ(credits, c.creditsAfter) << c.name;
        EXPECT_EQ(static_cast<int>(gateway.Requests().size()), c.requests) << c.name;
        ASSERT_EQ(sink.messages.size(), c.messages) << c.name;
        if (c.last) {
            EXPECT_EQ(sink.messages.back(), c.last) << c.name;
        }
    }
    EXPECT_TRUE(Log().empty()) << "SMS are never logged";
}

TEST_F(SendingTest, AnSmsPartTooLongForItsRequestIsRefusedNotCut)
{
    if (!NeedGateway())
        return;
    gateway.SetRules({{"", "200", "80"}});
    int credits = 10, sent = 0, refused = 0;
    // 160 accented characters, each sent as three percent-encoded characters, then "ok".
    SendSms("0611111111", std::string(160, '\xE9') + "ok", credits, sent, refused);
    // The part too long for its request is refused whole rather than cut; "ok" still goes out in
    // the one request made.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(sent, 1);
    ASSERT_EQ(gateway.Requests().size(), 1u);
    EXPECT_NE(gateway.Requests()[0].path.find("&message=ok"), std::string::npos);
}

TEST_F(SendingTest, NoSmsWithoutAnAccount)
{
    // An empty password counts as no account: a message, and no request.
    SetAccountValue("Psw", "");
    int credits = 10, sent = 0, refused = 0;
    SendSms("0611111111", "Bonjour", credits, sent, refused);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"L'envoi de sms n\xE9" "cessite une inscription au service."});
    EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(SendingTest, AFaxOf102NumbersIsMailedThenNamedInTwoRequestsAndLoggedOnce)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("open"))
        GTEST_SKIP() << kNoSmtp;
    gateway.SetRules({{"&fax=", "200", "113 OK"}});
    clock = 0x6553F100;
    // 101 numbers separated by CRLF, then one written with dashes.
    std::string numbers = NumberList(101, "\r\n") + "\r\n06-12-34-56-78";
    int credits = 150, sent = 0, refused = 0, sendTime = 0;
    // The return value is the count of numbers sent; the 102 numbers go in two requests, 101 and
    // then 1.
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 102);
    // The number list is taken by reference and its dashes are removed in place.
    EXPECT_EQ(numbers.find('-'), std::string::npos) << "the caller's list loses its dashes";
    EXPECT_EQ(sent, 102);
    EXPECT_EQ(refused, 0);
    // One credit per number: 150 - 102 = 48.
    EXPECT_EQ(credits, 48);
    EXPECT_EQ(sendTime, 0x6553F100);

    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The reference is "FAX_" and the send time in hex, the same value returned in sendTime.
    const std::string head = std::string(kHead) + "&refbrumoz=FAX_6553F100&fax=";
    // Each number is followed by '-', including the last one of each batch.
    EXPECT_EQ(requests[0].path, head + NumberList(101, "-") + "-");
    EXPECT_EQ(requests[1].path, head + "0612345678-");

    const auto mails = smtp->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"fax@passerelle.test"});
    // The one mail goes to the fax address, and its subject names the reference and the account.
    const tvtest::MimePart mail = tvtest::ParseMime(mails[0].message);
    EXPECT_EQ(tvtest::DecodeHeaderWords(mail.Header("Subject")),
              "BRUMOZCONTACT***FAX_6553F100***jean.dupont@exemple.fr");
    bool attached = false;
    // The attachment is found by its file name in Content-Disposition, and its decoded bytes must
    // be the document's.
    for (const tvtest::MimePart& part : mail.parts)
        if (part.Header("Content-Disposition").find("filename=\"FAXBRUMOZ_6553F100.pdf\"") != std::string::npos)
            attached = part.Decoded() == "%PDF-1.4 devis";
    EXPECT_TRUE(attached) << mails[0].message;

    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, kMessageFax);
    EXPECT_EQ(log[0].count, 102);
    EXPECT_EQ(log[0].sendTime, 0x6553F100);
    // The log keeps one entry for the whole job, with the full document path.
    EXPECT_EQ(std::string(log[0].documentPath), document);
}

TEST_F(SendingTest, ARefusedBatchOnlyAddsItsNumbersToTheRefused)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("open"))
        GTEST_SKIP() << kNoSmtp;
    // The first rule matches only the second batch, number 600000101 alone, and answers 114,
    // counted as refused; the other batch is accepted.
    gateway.SetRules({{"600000101-", "200", "114"}, {"&fax=", "200", "113"}});
    std::string numbers = NumberList(102);
    int credits = 102, sent = 0, refused = 0, sendTime = 0;
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 101);
    EXPECT_EQ(refused, 1);
    ASSERT_EQ(Log().size(), 1u);
    // Only the 101 sent numbers are counted in the log entry.
    EXPECT_EQ(Log()[0].count, 101);
}

// A batch answered by a page rather than the gateway's code is neither sent
// nor refused: its numbers are told unconfirmed, the others counted.
TEST_F(SendingTest, ABatchAnsweredByAPageIsNeitherSentNorRefused)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("open"))
        GTEST_SKIP() << kNoSmtp;
    // The second batch is answered by an HTML page instead of a code.
    gateway.SetRules({{"600000101-", "200", "<html><body>Erreur 500</body></html>"}, {"&fax=", "200", "113"}});
    std::string numbers = NumberList(102);
    int credits = 102, sent = 0, refused = 0, sendTime = 0;
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 101);
    EXPECT_EQ(refused, 0);
    // Only the 101 sent numbers are charged, 102 → 1; the unconfirmed number is neither charged
    // nor counted as refused.
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kUnclearForOne});
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].count, 101);
}

TEST_F(SendingTest, AFaxWhoseMailFailedIsNeitherDialledNorChargedNorLogged)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("refuse"))
        GTEST_SKIP() << kNoSmtp;
    gateway.SetRules({{"", "200", "113"}});
    std::string numbers = "0611111111";
    // sent and refused start at 9 to show that a failed job resets them to 0.
    int credits = 5, sent = 9, refused = 9, sendTime = 0;
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 0);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(credits, 5);
    // A refused mail stops the job before any gateway request, so no number is dialled.
    EXPECT_TRUE(gateway.Requests().empty());
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(sink.messages.empty()) << "the mail layer says why";
}

// The document goes by mail before the requests that name it: when the fax
// gateway then cannot be reached, or the user stops the wait, the user is
// told the document has already gone, since a second try mails it again.
TEST_F(SendingTest, AFaxWhoseGatewayCannotBeReachedSaysTheDocumentWentAndIsNotLogged)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("open"))
        GTEST_SKIP() << kNoSmtp;
    // A URL whose connection is refused, used as the first host.
    tvtest::RefusedGateway refusing;
    ASSERT_TRUE(refusing.Ready());
    const struct {
        const char* name;
        std::string host;
    } cases[] = {
        {"connection refused", refusing.Url()},
        {"gateway silent", gateway.Url()},
    };
    // With the gateway answering nothing, the second case waits for its time-out.
    gateway.SetRules({{"", "silent", ""}});
    clock = 0x6553F100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HoteFax sends the fax requests to the host of the case, while the mail still goes to the
        // local SMTP server.
        SetGatewaySetting("HoteFax", c.host);
        sink.messages.clear();
        const std::size_t mailsBefore = smtp->Received().size();
        std::string numbers = "0611111111;0622222222";
        int credits = 5, sent = 9, refused = 9, sendTime = 0;
        EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 0);
        // Neither number is counted, and nothing is charged.
        EXPECT_EQ(sent + refused, 0);
        EXPECT_EQ(credits, 5);
        EXPECT_EQ(smtp->Received().size(), mailsBefore + 1) << "the document went before the requests";
        EXPECT_EQ(sink.messages,
                  std::vector<std::string>{std::string(kGatewayUnreachable) +
                                           "\nLe document FAX_6553F100 a d\xE9j\xE0 \xE9t\xE9 envoy\xE9 au service de "
                                           "fax par courriel : un nouvel essai l'enverra une seconde fois."});
        EXPECT_TRUE(Log().empty());
    }

    // "Annuler" in the wait window: no failure to tell, but the document
    // has gone all the same.
    const WorkWaiter previous = SetWorkWaiter([](CBackgroundWork& work) {
        // Only gateway exchanges are cancelled, so the mail still goes and only the note about the
        // sent document is shown.
        if (dynamic_cast<CGatewayExchange*>(&work))
            work.Cancel();
    });
    sink.messages.clear();
    std::string numbers = "0611111111";
    int credits = 5, sent = 9, refused = 9, sendTime = 0;
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 0);
    // Put the previous waiter back so the tests after this one wait as usual.
    SetWorkWaiter(previous);
    EXPECT_EQ(credits, 5);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Le document FAX_6553F100 a d\xE9j\xE0 \xE9t\xE9 envoy\xE9 au "
                                                      "service de fax par courriel : un nouvel essai l'enverra une "
                                                      "seconde fois."});
    EXPECT_TRUE(Log().empty());
}

TEST_F(SendingTest, FaxJobsAreNeverCutToFitTheCredits)
{
    // No gateway or SMTP is needed: the credit check refuses before any mail or request.
    std::string numbers = "0611111111;0622222222;0633333333";
    int credits = 2, sent = 0, refused = 0, sendTime = 0;
    EXPECT_EQ(SendFax(numbers, document, credits, sent, refused, sendTime), 0);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Le nombre de cr\xE9" "dits fax est insuffisant."});
    // A credit count of -1 means unknown and gives the "ou non connu" message.
    credits = -1;
    SendFax(numbers, document, credits, sent, refused, sendTime);
    EXPECT_EQ(sink.messages.back(), "Le nombre de cr\xE9" "dits fax est insuffisant ou non connu.");
    // A refused job leaves sendTime untouched.
    EXPECT_EQ(sendTime, 0);
    EXPECT_TRUE(gateway.Requests().empty());
}

TEST(AttachmentNames, TheExtensionOfTheFileNameFollowsTheSendTime)
{
    // Prefix, the send time as eight uppercase hex digits, then the file name's last extension; a
    // dot in a folder name is ignored.
    EXPECT_EQ(AttachmentName("FAXBRUMOZ_", 0x1A2B, "/home/u/Plan.v2.pdf"), "FAXBRUMOZ_00001A2B.pdf");
    EXPECT_EQ(AttachmentName("FAXBRUMOZ_", 0x1A2B, "/home/u.d/Plan"), "FAXBRUMOZ_00001A2B");
    // -1 becomes FFFFFFFF, and backslashes separate folders too.
    EXPECT_EQ(AttachmentName("COURRIERBRUMOZ_", -1, "C:\\x.y\\Lettre.odt"), "COURRIERBRUMOZ_FFFFFFFF.odt");
}

TEST_F(SendingTest, LettersAreMailedWithTheirNumberedTagsAndLogged)
{
    if (!StartSmtp("open"))
        GTEST_SKIP() << kNoSmtp;
    clock = 0x6553F100;
    const std::string document2 = work.file("Lettre.odt");
    tvtest::WriteFileBytes(document2, "odt");
    // Entries are separated by '$' and fields by '|' in this order: attention, name, address 1,
    // two address-2 parts, postcode, town. The first entry has no address and is skipped without
    // being counted as refused.
    const std::string addresses = "|Incomplet||||21000|Dijon"
                                  "$|Dupont SA|1 rue A|B\xE2t C|ZI|21000|Dijon"
                                  "$Achats||2 rue B|||75001|Paris"
                                  "$|Martin|3 rue C|||69001|Lyon";
    int credits = 3, sent = 0, refused = 0, sendTime = 0;
    // Three complete letters cost three credits, 3 → 0.
    EXPECT_EQ(SendLetters(addresses, document2, credits, sent, refused, sendTime), 3);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(credits, 0);
    const auto mails = smtp->Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"courrier@passerelle.test"});
    const tvtest::MimePart mail = tvtest::ParseMime(mails[0].message);
    // The subject holds the letter count, the account's email and password, and the reference.
    EXPECT_EQ(tvtest::DecodeHeaderWords(mail.Header("Subject")), "3***jean.dupont@exemple.fr***A1b2C3:COURRIER_6553F100");
    ASSERT_FALSE(mail.parts.empty());
    // Each letter gets tags numbered from 0 after the skipped entry; the two address-2 parts are
    // joined with " - ", and the non-ASCII byte of "Bât C" arrives as two UTF-8 bytes.
    EXPECT_EQ(Unix(mail.parts[0].Decoded()),
              "<0-nom>Dupont SA</0-nom>\n<0-attention></0-attention>\n<0-adresse1>1 rue A</0-adresse1>\n"
              "<0-adresse2>B\xC3\xA2t C - ZI</0-adresse2>\n<0-cp>21000</0-cp>\n<0-ville>Dijon</0-ville>\n"
              "<1-nom></1-nom>\n<1-attention>Achats</1-attention>\n<1-adresse1>2 rue B</1-adresse1>\n"
              "<1-adresse2></1-adresse2>\n<1-cp>75001</1-cp>\n<1-ville>Paris</1-ville>\n"
              "<2-nom>Martin</2-nom>\n<2-attention></2-attention>\n<2-adresse1>3 rue C</2-adresse1>\n"
              "<2-adresse2></2-adresse2>\n<2-cp>69001</2-cp>\n<2-ville>Lyon</2-ville>\n");
    EXPECT_NE(mails[0].message.find("filename=\"COURRIERBRUMOZ_6553F100.odt\""), std::string::npos);
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, kMessageLetter);
    EXPECT_EQ(log[0].count, 3);
}

TEST_F(SendingTest, LettersWhoseMailFailedAreNeitherChargedNorLogged)
{
    if (!StartSmtp("refuse"))
        GTEST_SKIP() << kNoSmtp;
    int credits = 4, sent = 0, refused = 0, sendTime = 0;
    EXPECT_EQ(SendLetters("|Martin|3 rue C|||69001|Lyon", document, credits, sent, refused, sendTime), 0);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(refused, 0);
    // A failed mail charges nothing and logs nothing.
    EXPECT_EQ(credits, 4);
    EXPECT_TRUE(Log().empty());
}

// A mail server that never answers is waited for behind the wait window
// (the waiter): "Annuler" there stops the fax or letter job before any
// request, charges nothing, logs nothing and says nothing.
TEST_F(SendingTest, FaxAndLetterMailsStoppedInTheWaitSendNothingAndSayNothing)
{
    if (!NeedGateway())
        return;
    if (!StartSmtp("hang"))
        GTEST_SKIP() << kNoSmtp;
    CRegistrySettings settings(store);
    settings.SetKey(HKEY_CURRENT_USER, kUserKey);
    // With a 60-second SMTP delay the mail cannot time out by itself while the test runs, so only
    // the waiter can end it.
    settings.SetString("Courriel", "SmtpDelai", "60");
    gateway.SetRules({{"", "200", "113"}});
    const struct Case {
        const char* name;
        // A plain function pointer: the lambdas below capture nothing, so they convert to it.
        int (*send)(const std::string& document, int& credits, int& sent, int& refused, int& sendTime);
    } cases[] = {
        {"fax",
         [](const std::string& document, int& credits, int& sent, int& refused, int& sendTime) {
             std::string numbers = "0611111111";
             return SendFax(numbers, document, credits, sent, refused, sendTime);
         }},
        {"letter",
         [](const std::string& document, int& credits, int& sent, int& refused, int& sendTime) {
             return SendLetters("|Martin|3 rue C|||69001|Lyon", document, credits, sent, refused, sendTime);
         }},
    };
    for (const Case& c : cases) {
        int waited = 0;
        // The waiter gives the work 300 ms, then cancels it.
        const WorkWaiter previous = SetWorkWaiter([&waited](CBackgroundWork& work) {
            ++waited;
            if (!work.WaitFor(std::chrono::milliseconds(300)))
                work.Cancel();
        });
        int credits = 5, sent = 9, refused = 9, sendTime = 0;
        EXPECT_EQ(c.send(document, credits, sent, refused, sendTime), 0) << c.name;
        SetWorkWaiter(previous);
        // Exactly one wait, for the mail: the job stops before any gateway exchange that would
        // need a second one.
        EXPECT_EQ(waited, 1) << c.name << ": the mail was not waited for behind the waiter";
        EXPECT_EQ(sent, 0) << c.name;
        EXPECT_EQ(refused, 0) << c.name;
        EXPECT_EQ(credits, 5) << c.name;
        EXPECT_TRUE(gateway.Requests().empty()) << c.name;
        EXPECT_TRUE(Log().empty()) << c.name;
        // A cancel by the user is not a failure, so no message is shown.
        EXPECT_TRUE(sink.messages.empty()) << c.name;
    }
}

TEST_F(SendingTest, LetterRefusalsBeforeAnyMail)
{
    struct Case {
        const char* name;
        const char* addresses;
        int credits;
        const char* message;
    } cases[] = {
        {"one incomplete", "|Martin|3 rue C|||", 5, "L'adresse postale est incompl\xE8te."},
        {"two incomplete", "|Martin|3 rue C|||$||||||Lyon", 5, "Les adresses postales sont incompl\xE8tes."},
        {"no credit count", "|Martin|3 rue C|||69001|Lyon", -1,
         "Le nombre de cr\xE9" "dits courrier est insuffisant ou non connu."},
        {"too few credits", "|A|1|||1|B$|C|2|||2|D", 1, "Le nombre de cr\xE9" "dits courrier est insuffisant."},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        // Starting at 7 shows that a refusal sets sent, refused and sendTime all to 0.
        int credits = c.credits, sent = 7, refused = 7, sendTime = 7;
        EXPECT_EQ(SendLetters(c.addresses, document, credits, sent, refused, sendTime), 0) << c.name;
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(sent + refused + sendTime, 0) << c.name;
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
