// The mail gateway against real outside parts: a stand-in xdg-email on PATH
// that records its arguments, and a local SMTP server (python3-aiosmtpd) that
// accepts, asks for a login, or refuses.
#include "sources/mail/MailGateway.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "mapengine/foundation/RegistrySettings.h"
#include "platform/work/BackgroundWork.h"
#include "tests/support/FakeGateway.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/MimeParse.h"
#include "tests/support/PythonMail.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The report for a mail client that failed. It is also the first line of every SMTP failure
// report, which EachFailureOfTheServerIsToldWithItsReason joins to the server's reason with a
// newline.
const char* const kMailFailed = "La messagerie \xE9lectronique n'a pas pu envoyer le message.";

// Installs a mail environment for each test. User messages go to a recording sink, passwords come
// from a memory secret store, and settings come from an in-memory store shared with SetSmtp.
class MailGatewayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment is static on CMailGateway, so every gateway built later in the test
        // picks up these pointers.
        MailEnvironment env;
        env.messages = &sink;
        env.secrets = &secrets;
        env.settingsKey = "Software\\Dravelin\\Trevolunde";
        env.settings = store;
        CMailGateway::SetEnvironment(env);
        // The length form of the string keeps all 14 bytes, including the embedded NUL and the
        // bytes after it. A plain C string would stop at the NUL, and the byte-for-byte
        // comparisons of the attachment would no longer see the whole file.
        tvtest::WriteFileBytes(work.file("map.jpg"), std::string("\xFF\xD8\xFF\xE0jpeg\0bytes", 14));
    }
    // Resets the static environment so no later test keeps pointers into this fixture's sink and
    // secret store after they are destroyed.
    void TearDown() override { CMailGateway::SetEnvironment({}); }

    // Writes the SMTP settings under the same key the environment reads. Port 0 also writes an
    // empty server name, which is the "no server" case of
    // SettingsThatCannotWorkFailBeforeAnyConnection.
    void SetSmtp(int port, const char* security, const char* user, const char* sender = "moi@example.fr")
    {
        CRegistrySettings settings(store);
        settings.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
        settings.SetString("Courriel", "SmtpServeur", port ? "127.0.0.1" : "");
        settings.SetString("Courriel", "SmtpPort", std::to_string(port).c_str());
        settings.SetString("Courriel", "SmtpSecurite", security);
        settings.SetString("Courriel", "SmtpUtilisateur", user);
        settings.SetString("Courriel", "SmtpExpediteur", sender);
    }

    // A fax-gateway style mail: one recipient, a document under a name.
    void Prepare(CMailGateway& mail)
    {
        mail.subject = "Fax n\xB0 12 \xE0 envoyer";
        mail.body = "Num\xE9ros :\n0380000001\n";
        mail.originatorName = "Soci\xE9t\xE9 Dupont";
        // One To text holding two addresses split at the semicolon. With the Bcc, the SMTP
        // envelope expects three recipients in this order.
        ASSERT_TRUE(mail.AddTo("fax@gateway.example; copie@example.fr"));
        ASSERT_TRUE(mail.AddBcc("archive@example.fr"));
        ASSERT_TRUE(mail.AddAttachment(work.file("map.jpg").c_str(), "Image.jpg"));
    }

    // Shared between the environment and each CRegistrySettings built in SetSmtp and in the tests,
    // so settings written there are what the gateway reads.
    std::shared_ptr<tvsettings::SettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    tvtest::RecordingSink sink;
    tvtest::MemorySecretStore secrets;
    tvtest::TempDir work;
};

TEST_F(MailGatewayTest, DialogHandsTheMailToTheMailClientByArgumentVector)
{
    tvtest::FakeProgram client("xdg-email");
    // The file whose real name is Image.jpg. Its display name below differs only in case, so it is
    // expected to be attached in place, with no renamed copy.
    tvtest::WriteFileBytes(work.file("Image.jpg"), "same name");
    CMailGateway mail;
    EXPECT_FALSE(mail.UsesOutlook());
    mail.subject = "Carte d'acc\xE8s";
    mail.body = "Voici la carte.\n-- \nJean";
    ASSERT_TRUE(mail.AddTo("a@example.fr;b@example.fr"));
    ASSERT_TRUE(mail.AddCc("c@example.fr"));
    ASSERT_TRUE(mail.AddAttachment(work.file("map.jpg").c_str(), "../Plan d'acc\xE8s.jpg"));
    ASSERT_TRUE(mail.AddAttachment(work.file("Image.jpg").c_str(), "IMAGE.JPG"));
    // A path with no file is still accepted here. It is only left out when the mail is handed
    // over, as the check of the trailing arguments shows.
    ASSERT_TRUE(mail.AddAttachment(work.file("absent.pdf").c_str(), nullptr));
    ASSERT_TRUE(mail.SendWithDialog());
    // After a successful hand-over the gateway empties its recipients and attachments.
    EXPECT_EQ(mail.GetRecipientCount(), 0);
    EXPECT_EQ(mail.GetAttachmentCount(), 0);

    const auto runs = client.Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<std::string>& argv = runs[0];
    // Thirteen arguments: seven for the options, subject and body, two pairs for the two readable
    // attachments, then the two To addresses last. There is no Bcc in this mail.
    ASSERT_EQ(argv.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + 7),
              (std::vector<std::string>{"--utf8", "--cc", "c@example.fr", "--subject", "Carte d'acc\xC3\xA8s", "--body",
                                        "Voici la carte.\n-- \nJean"}));
    EXPECT_EQ(argv[7], "--attach");
    // Renamed: a copy under the display name's base name, in a private folder.
    const fs::path copy = argv[8];
    EXPECT_EQ(copy.filename(), "Plan d'acc\xC3\xA8s.jpg");
    EXPECT_EQ(tvtest::ReadFileBytes(copy.string()), tvtest::ReadFileBytes(work.file("map.jpg")));
    // The copy's folder must be readable, writable and searchable by the owner only, with no group
    // or other bits.
    EXPECT_EQ(fs::status(copy.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Its own name (in another case): attached from where it is.
    EXPECT_EQ(argv[9], "--attach");
    EXPECT_EQ(argv[10], work.file("Image.jpg"));
    EXPECT_EQ(std::vector<std::string>(argv.begin() + 11, argv.end()),
              (std::vector<std::string>{"a@example.fr", "b@example.fr"}))
        << "the unreadable file is left out";
    // The test removes the private copy folder itself.
    fs::remove_all(copy.parent_path());
}

TEST_F(MailGatewayTest, HostileRecipientsNeverReachTheMailClient)
{
    tvtest::FakeProgram client("xdg-email");
    // An option-like address, one carrying a CR LF header injection, and a bare option. Each goes
    // through Cc, beside a valid To address.
    for (const char* recipient : {"-x@y", "a@b\r\nBcc: c@d", "--help"}) {
        CMailGateway mail;
        mail.AddTo("ok@example.fr");
        mail.AddCc(recipient);
        // One bad Cc is enough to refuse the whole mail. The error is kErrorAddress, and the
        // recipient list is emptied as well.
        EXPECT_FALSE(mail.SendWithDialog()) << recipient;
        EXPECT_EQ(mail.GetError(), CMailGateway::kErrorAddress);
        EXPECT_EQ(mail.GetRecipientCount(), 0);
    }
    EXPECT_TRUE(client.Runs().empty());
    // One message per refused mail. In the second, each of the CR and LF shows as a space, so the
    // report stays on one line.
    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[1], "Adresse \xE9lectronique non valide : a@b  Bcc: c@d");
}

TEST_F(MailGatewayTest, AMailClientThatFailsOrIsMissingIsReported)
{
    struct Case {
        const char* name;
        // The fake xdg-email exits with this status. Status 4 is reported as a client failure, and
        // 3 the same way as a missing client.
        int status; // -1: no xdg-email on PATH
        int error;
        std::string message;
    } cases[] = {
        {"client failed", 4, CMailGateway::kErrorMailClient, kMailFailed},
        {"no mail client", 3, CMailGateway::kErrorNoMailSystem,
         "Impossible de charger la prise en charge du syst\xE8me de messagerie \xE9lectronique."},
        {"no xdg-email", -1, CMailGateway::kErrorNoMailSystem,
         "Impossible de charger la prise en charge du syst\xE8me de messagerie \xE9lectronique."},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        std::unique_ptr<tvtest::FakeProgram> client;
        // PATH is saved so it can be put back right after the send, before any check can end the
        // iteration.
        const std::string path = std::getenv("PATH");
        if (c.status >= 0)
            client = std::make_unique<tvtest::FakeProgram>("xdg-email", c.status);
        else
            ::setenv("PATH", work.str().c_str(), 1);
        CMailGateway mail;
        mail.AddTo("a@example.fr");
        EXPECT_FALSE(mail.SendWithDialog()) << c.name;
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(mail.GetError(), c.error) << c.name;
        // Each case must leave exactly one user message, the one matching its error.
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message}) << c.name;
    }
    CMailGateway nobody;
    // The text splits into no address at all, so nothing is run and the user is told there is no
    // recipient.
    nobody.AddTo(" ; ");
    EXPECT_FALSE(nobody.SendWithDialog());
    EXPECT_EQ(sink.messages.back(), "Aucun destinataire pour ce courriel.");
}

TEST_F(MailGatewayTest, AMailWithoutRecipientOpensForTheUserToAddressButIsNeverSent)
{
    tvtest::WriteFileBytes(work.file("Image.jpg"), "jpeg");
    tvtest::FakeProgram client("xdg-email");
    CMailGateway dialog;
    dialog.AddAttachment(work.file("Image.jpg").c_str(), "Image.jpg");
    // With the dialog, a mail without a recipient is still handed over, with only --utf8 and the
    // attachment, so the user can address it in the client.
    EXPECT_TRUE(dialog.SendWithDialog());
    ASSERT_EQ(client.Runs().size(), 1u);
    EXPECT_EQ(client.Runs()[0], (std::vector<std::string>{"--utf8", "--attach", work.file("Image.jpg")}));

    CMailGateway direct;
    direct.AddAttachment(work.file("Image.jpg").c_str(), "Image.jpg");
    // Sending directly with no recipient fails with kErrorAddress and gives the same message as
    // the dialog case with no address.
    EXPECT_FALSE(direct.Send());
    EXPECT_EQ(direct.GetError(), CMailGateway::kErrorAddress);
    EXPECT_EQ(sink.messages.back(), "Aucun destinataire pour ce courriel.");
}

class SmtpTest : public MailGatewayTest {
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so a skipped test installs no environment.
        // TearDown only resets it.
        if (!tvtest::SmtpTestServer::Available())
            GTEST_SKIP() << "python3-aiosmtpd is not installed (scripts/install-deps.sh)";
        MailGatewayTest::SetUp();
    }
};

TEST_F(SmtpTest, SendDeliversTheMessageWithItsAttachment)
{
    tvtest::SmtpTestServer server("open");
    ASSERT_TRUE(server.Running());
    SetSmtp(server.Port(), "aucune", "");
    CMailGateway mail;
    Prepare(mail);
    // GetFailure carries the reason text when the send fails, so the assertion prints it.
    ASSERT_TRUE(mail.Send()) << mail.GetFailure();
    EXPECT_TRUE(sink.messages.empty());

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "moi@example.fr");
    // The envelope lists To before Bcc, while the Bcc address is kept out of the headers.
    EXPECT_EQ(received[0].recipients,
              (std::vector<std::string>{"fax@gateway.example", "copie@example.fr", "archive@example.fr"}));
    const tvtest::MimePart root = tvtest::ParseMime(received[0].message);
    EXPECT_EQ(tvtest::DecodeHeaderWords(root.Header("Subject")), "Fax n\xC2\xB0 12 \xC3\xA0 envoyer");
    EXPECT_EQ(tvtest::DecodeHeaderWords(root.Header("From")), "Soci\xC3\xA9t\xC3\xA9 Dupont <moi@example.fr>");
    EXPECT_EQ(root.Header("Bcc"), "") << "blind copies stay blind";
    ASSERT_EQ(root.parts.size(), 2u);
    // The body's line feeds come back as CR LF, and its bytes are recoded to UTF-8.
    EXPECT_EQ(root.parts[0].Decoded(), "Num\xC3\xA9ros :\r\n0380000001\r\n");
    EXPECT_EQ(root.parts[1].Decoded(), tvtest::ReadFileBytes(work.file("map.jpg")));
    // The attachment is named by its display name, not by the map.jpg file it was read from.
    EXPECT_NE(root.parts[1].Header("Content-Disposition").find("filename=\"Image.jpg\""), std::string::npos);
}

// Whatever the sender's name holds (an "@", a comma, quotes, angle brackets,
// accents, a long name of many words), every mail reader takes it whole for
// the name and the configured sender for the address: Python's strict
// parser, its RFC 2047 decoder and our own. The header folds between the
// name's words, within 78 characters a line where the words allow it.
TEST_F(SmtpTest, TheSenderNameComesBackWholeToEveryMailReader)
{
    tvtest::SmtpTestServer server("open");
    ASSERT_TRUE(server.Running());
    SetSmtp(server.Port(), "aucune", "");
    const struct {
        const char* name;
        // The same bytes the gateway takes in originatorName. The read column is what every reader
        // must decode them to.
        const char* originator; // Windows-1252
        const char* read;       // UTF-8
        // Only the long run of accented words is allowed lines of up to 998 characters. Every
        // other case must fold within 78.
        bool shortLines;        // every line of the header within 78 characters
    } cases[] = {
        {"an address", "jean@exemple.fr", "jean@exemple.fr", true},
        {"a comma, quotes and angle brackets", "Dupont, \"Le Grand\" <x@y.fr>", "Dupont, \"Le Grand\" <x@y.fr>",
         true},
        {"a backslash", "A\\B", "A\\B", true},
        {"accents and an at sign", "Soci\xE9t\xE9 @ Dijon", "Soci\xC3\xA9t\xC3\xA9 @ Dijon", true},
        {"plain words", "Jean Dupont", "Jean Dupont", true},
        {"85 characters, accents here and there",
         "Op\xE9ra \x97 Th\xE9\xE2tre lyrique et Orchestre de Saint-Quentin-en-Yvelines (78), \xCEle-de-France",
         "Op\xC3\xA9ra \xE2\x80\x94 Th\xC3\xA9\xC3\xA2tre lyrique et Orchestre de Saint-Quentin-en-Yvelines (78), "
         "\xC3\x8Ele-de-France",
         true},
        {"a long run of accented words",
         "Soci\xE9t\xE9 G\xE9n\xE9rale d'\xC9lectricit\xE9 \xC9l\xE9ments Fr\xE8res & S\x9Curs R\xE9unis",
         "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale d'\xC3\x89lectricit\xC3\xA9 \xC3\x89l\xC3\xA9ments "
         "Fr\xC3\xA8res & S\xC5\x93urs R\xC3\xA9unis",
         false},
        {"a long plain name",
         "Association des commercants et artisans du centre ville de Saint-Germain-en-Laye, Yvelines",
         "Association des commercants et artisans du centre ville de Saint-Germain-en-Laye, Yvelines", true},
        {"an encoded word's marks in a plain name", "Prix =?x?= \xE9t\xE9 sp\xE9" "cial",
         "Prix =?x?= \xC3\xA9t\xC3\xA9 sp\xC3\xA9" "cial", true},
    };
    for (const auto& c : cases) {
        CMailGateway mail;
        Prepare(mail);
        mail.originatorName = c.originator;
        ASSERT_TRUE(mail.Send()) << c.name << ": " << mail.GetFailure();
        const auto received = server.Received();
        ASSERT_FALSE(received.empty());
        const std::string& message = received.back().message;
        // The From header is expected before To, so the text up to "\r\nTo:" holds the From field
        // and its folded lines.
        const std::string header = message.substr(0, message.find("\r\nTo:"));
        std::string why;
        // Python reads the From field twice, with its strict parser and with its RFC 2047 decoder.
        // Exactly one sender must come back, or why tells what it could not parse.
        const std::vector<tvtest::PythonSender> senders = tvtest::PythonReadsSenders(message, work, &why);
        ASSERT_EQ(senders.size(), 1u) << c.name << ": " << why << "\n" << header;
        EXPECT_EQ(senders[0].strictName, c.read) << c.name << " (strict)\n" << header;
        EXPECT_EQ(senders[0].decodedName, c.read) << c.name << " (RFC 2047)\n" << header;
        EXPECT_EQ(senders[0].address, "moi@example.fr") << c.name;
        EXPECT_EQ(tvtest::DisplayNameOf(tvtest::ParseMime(message).Header("From")), c.read) << c.name << "\n" << header;
        const std::string lines = header + "\r\n";
        // Splits the header at each CR LF, with one appended for the last line. end - start is
        // then the length of each line without its line break.
        for (std::size_t start = 0, end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2)
            EXPECT_LE(end - start, c.shortLines ? 78u : 998u) << c.name << "\n" << header;
    }
}

// Under a French desktop the Date header keeps the English names the mail
// standard requires: the C library's own format in the C locale, around the
// moment of the sending.
TEST_F(SmtpTest, TheDateHeaderIsInEnglishUnderAFrenchLocale)
{
    tvtest::SmtpTestServer server("open");
    ASSERT_TRUE(server.Running());
    SetSmtp(server.Port(), "aucune", "");
    // The time locale is saved so it can be restored. The French locale must be set for the send
    // itself, since that is when the Date header is formatted.
    const std::string before = setlocale(LC_TIME, nullptr);
    ASSERT_NE(setlocale(LC_TIME, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is missing (scripts/install-deps.sh)";
    // Formats a second as the expected header in UTC with the C locale's English names. It
    // switches back to French afterwards, so the locale at the send is left as it was.
    auto english = [](std::time_t t) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        char text[64];
        const std::string french = setlocale(LC_TIME, nullptr);
        setlocale(LC_TIME, "C");
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
        setlocale(LC_TIME, french.c_str());
        return std::string(text);
    };
    const std::time_t start = std::time(nullptr);
    CMailGateway mail;
    Prepare(mail);
    const bool sent = mail.Send();
    const std::time_t end = std::time(nullptr);
    // Restored before any assertion, so a failing check cannot leave the French locale to later
    // tests.
    setlocale(LC_TIME, before.c_str());
    ASSERT_TRUE(sent) << mail.GetFailure();
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    const std::string date = tvtest::ParseMime(received[0].message).Header("Date");
    bool matched = false;
    // The send may cross into another second, so each second from start to end is tried. One match
    // is enough.
    for (std::time_t t = start; t <= end; ++t)
        matched = matched || date == english(t);
    EXPECT_TRUE(matched) << date;
}

TEST_F(SmtpTest, SendLogsInWithThePasswordOfTheSecretStore)
{
    tvtest::SmtpTestServer server("auth", "dupont", "s3cret");
    ASSERT_TRUE(server.Running());
    SetSmtp(server.Port(), "aucune", "dupont");

    CMailGateway without;
    Prepare(without);
    // A user name with no stored password fails before submitting and tells the user the keychain
    // has no password.
    EXPECT_FALSE(without.Send()) << "no password in the secret store";
    EXPECT_EQ(sink.messages.back(),
              "Le mot de passe du serveur de courrier est introuvable dans le trousseau du syst\xE8me.");

    // Passwords are looked up under "smtp:" followed by the server host, and under the configured
    // user.
    secrets.Store("smtp:127.0.0.1", "dupont", "faux");
    CMailGateway wrong;
    Prepare(wrong);
    EXPECT_FALSE(wrong.Send()) << "a failed login is a failure";
    EXPECT_EQ(wrong.GetError(), CMailGateway::kErrorSmtp);

    secrets.Store("smtp:127.0.0.1", "dupont", "s3cret");
    CMailGateway right;
    Prepare(right);
    EXPECT_TRUE(right.Send()) << right.GetFailure();
    EXPECT_EQ(server.Received().size(), 1u);
}

// Each way a mail server can fail a submission is told with its reason, in
// the server's own words where it gave some; nothing is delivered.
TEST_F(SmtpTest, EachFailureOfTheServerIsToldWithItsReason)
{
    tvtest::RefusedGateway nothingListens;
    ASSERT_TRUE(nothingListens.Ready());
    // Stored once for all cases. Only the login refused case uses it, with the wrong password.
    secrets.Store("smtp:127.0.0.1", "dupont", "faux");
    const struct Case {
        const char* name;
        const char* mode; // null: a port where nothing listens
        const char* security;
        const char* user;
        // Seconds to wait for the server. A 4000 ms delay under a 1 second limit times out, and
        // the reason says "seconde" in the singular for 1 and the plural for 2.
        const char* delay; // SmtpDelai
        const char* reason; // after "Le serveur de courrier 127.0.0.1 (port N)"
    } cases[] = {
        {"nothing listens", nullptr, "aucune", "", "15", " n'a pas pu \xEAtre joint."},
        {"never a word", "hang", "aucune", "", "2", " n'a pas r\xE9pondu en 2 secondes."},
        {"too slow", "slow:4000", "aucune", "", "1", " n'a pas r\xE9pondu en 1 seconde."},
        {"closed at once", "close", "aucune", "", "15", " a ferm\xE9 la connexion sans r\xE9pondre."},
        {"closed with its reason", "goodbye", "aucune", "", "15",
         " a ferm\xE9 la connexion : \xAB 421 4.3.2 Service not available, closing transmission channel \xBB."},
        {"recipient refused", "refuse-rcpt", "aucune", "", "15",
         " a refus\xE9 le destinataire fax@gateway.example : \xAB 550 5.1.1 <fax@gateway.example>: mailbox "
         "unavailable \xBB."},
        {"message refused", "refuse", "aucune", "", "15",
         " a refus\xE9 le message : \xAB 554 5.7.1 Message refused by policy \xBB."},
        {"login refused", "auth", "aucune", "dupont", "15",
         " a refus\xE9 l'identification de dupont : \xAB 535 5.7.8 Authentication credentials invalid \xBB."},
        {"no STARTTLS", "open", "starttls", "", "15", " ne propose pas de liaison chiffr\xE9" "e (STARTTLS)."},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tvtest::SmtpTestServer> server;
        int port = 0;
        if (c.mode) {
            server = std::make_unique<tvtest::SmtpTestServer>(c.mode, "dupont", "s3cret");
            ASSERT_TRUE(server->Running()) << c.name;
            port = server->Port();
        } else {
            // The refused gateway's port is the number after the last colon of its URL.
            port = std::stoi(nothingListens.Url().substr(nothingListens.Url().rfind(':') + 1));
        }
        SetSmtp(port, c.security, c.user);
        CRegistrySettings settings(store);
        settings.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
        settings.SetString("Courriel", "SmtpDelai", c.delay);
        sink.messages.clear();
        CMailGateway mail;
        Prepare(mail);
        EXPECT_FALSE(mail.Send()) << c.name;
        EXPECT_EQ(mail.GetError(), CMailGateway::kErrorSmtp) << c.name;
        // Each reason starts with the host and port. For a refused recipient, message or login,
        // the server's own reply follows in French quotation marks.
        const std::string reason = "Le serveur de courrier 127.0.0.1 (port " + std::to_string(port) + ")" + c.reason;
        EXPECT_EQ(mail.GetFailure(), reason) << c.name;
        EXPECT_EQ(sink.messages, std::vector<std::string>{std::string(kMailFailed) + "\n" + reason}) << c.name;
        // The attachments are emptied even when the submission fails.
        EXPECT_EQ(mail.GetAttachmentCount(), 0) << c.name;
        if (server)
            EXPECT_TRUE(server->Received().empty()) << c.name;
    }
}

// The server is waited for off the calling thread, behind the waiter the
// interface installs (its wait window): a slow server's mail goes through
// meanwhile, and "Annuler" there stops a server that never answers at once,
// with nothing to tell.
TEST_F(SmtpTest, TheServerIsWaitedForBehindTheWaiterWhichCanStopIt)
{
    const struct Case {
        const char* name;
        const char* mode;
        bool cancel; // the waiter stops the submission
        bool sent;
    } cases[] = {
        {"a slow server", "slow:600", false, true},
        {"a server that never answers", "hang", true, false},
    };
    for (const Case& c : cases) {
        tvtest::SmtpTestServer server(c.mode);
        ASSERT_TRUE(server.Running()) << c.name;
        SetSmtp(server.Port(), "aucune", "");
        CRegistrySettings settings(store);
        settings.SetKey(HKEY_CURRENT_USER, "Software\\Dravelin\\Trevolunde");
        // A long limit, so only the waiter can stop the hanging server here, not a timeout.
        settings.SetString("Courriel", "SmtpDelai", "60");
        sink.messages.clear();
        bool waitedBehind = false;
        // The waiter is handed the background submission. WaitFor returning false after 300 ms
        // shows the submission was still running behind it, which the 600 ms server ensures. The
        // previous waiter is restored after the send.
        const WorkWaiter previous = SetWorkWaiter([&](CBackgroundWork& work) {
            waitedBehind = !work.WaitFor(std::chrono::milliseconds(300));
            if (c.cancel)
                work.Cancel();
        });
        CMailGateway mail;
        Prepare(mail);
        const bool sent = mail.Send();
        SetWorkWaiter(previous);
        EXPECT_TRUE(waitedBehind) << c.name << ": the server was not waited for behind the waiter";
        EXPECT_EQ(sent, c.sent) << c.name << ": " << mail.GetFailure();
        // Cancelling gives kErrorCancelled and no user message, unlike every SMTP failure.
        EXPECT_EQ(mail.GetError(), c.sent ? CMailGateway::kErrorNone : CMailGateway::kErrorCancelled) << c.name;
        EXPECT_TRUE(sink.messages.empty()) << c.name;
        EXPECT_EQ(server.Received().size(), c.sent ? 1u : 0u) << c.name;
        EXPECT_EQ(mail.GetAttachmentCount(), 0) << c.name;
    }
}

TEST_F(SmtpTest, AnUntrustedCertificateStopsTheSubmission)
{
    tvtest::SmtpTestServer server("starttls");
    ASSERT_TRUE(server.Running());
    secrets.Store("smtp:127.0.0.1", "dupont", "s3cret");
    // The self-signed certificate is refused both without and with a login, so no password is sent
    // over the unverified link.
    for (const char* user : {"", "dupont"}) {
        SetSmtp(server.Port(), "starttls", user);
        CMailGateway mail;
        Prepare(mail);
        EXPECT_FALSE(mail.Send()) << "self-signed certificate accepted";
        EXPECT_EQ(mail.GetError(), CMailGateway::kErrorSmtp);
        EXPECT_EQ(mail.GetFailure(), "Le certificat du serveur de courrier 127.0.0.1 (port " +
                                         std::to_string(server.Port()) +
                                         ") n'est pas reconnu : la liaison n'est pas s\xFBre.");
    }
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(SmtpTest, SettingsThatCannotWorkFailBeforeAnyConnection)
{
    tvtest::SmtpTestServer server("open");
    ASSERT_TRUE(server.Running());
    struct Case {
        const char* name;
        int port;
        const char* security;
        const char* user;
        const char* sender;
    } cases[] = {
        {"no server", 0, "aucune", "", "moi@example.fr"},
        {"no sender", server.Port(), "aucune", "", ""},
        {"STARTTLS the server does not offer", server.Port(), "starttls", "", "moi@example.fr"},
    };
    for (const Case& c : cases) {
        // No server, no sender, and STARTTLS asked of a server that does not offer it. Each must
        // fail with kErrorSmtp.
        SetSmtp(c.port, c.security, c.user, c.sender);
        CMailGateway mail;
        Prepare(mail);
        EXPECT_FALSE(mail.Send()) << c.name;
        EXPECT_EQ(mail.GetError(), CMailGateway::kErrorSmtp) << c.name;
    }
    EXPECT_TRUE(server.Received().empty());
    // One user message for each of the three failed settings, and nothing reaches the server.
    EXPECT_EQ(sink.messages.size(), 3u);
}

} // namespace
