// Recipient checks and the MIME message as a mail reader reads it back.
#include <gtest/gtest.h>

#include "platform/mail/MailAddress.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpClient.h"
#include "tests/support/MimeParse.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MailAddress, HostileRecipientsAreRefused)
{
    struct Case {
        const char* address;
        bool safe;
    } cases[] = {
        {"jean@example.fr", true},
        {"j.dupont+devis@mail.example.fr", true},
        {"-x@y", false},                // read as an option by the mail client
        {"a@b\r\nBcc: c@d", false},     // header injection
        {"a b@c.fr", false},
        {"a@b@c", false},
        {"@c.fr", false},
        {"a@", false},
        {"nobody", false},
        {"", false},
        {"a@b.fr;c@d.fr", false},       // must be split first
        {"Jean <j@x.fr>", false},
        {"a\t@b.fr", false},
        {"\xE9@b.fr", true},            // 8-bit local parts are the server's business
    };
    // Only a single bare address with one "@", a non-empty local part and domain, no whitespace or
    // control characters, and no leading "-" passes. Lists, display names and angle brackets fail,
    // while 8-bit bytes in the local part are allowed.
    for (const Case& c : cases)
        EXPECT_EQ(tvmail::IsSafeMailAddress(c.address), c.safe) << c.address;
}

TEST(MailAddress, RecipientTextsSplitAtSemicolons)
{
    // Commas split as well as semicolons. Each piece is trimmed and empty pieces are dropped, so
    // this text gives four addresses.
    EXPECT_EQ(tvmail::SplitRecipients(" a@b.fr ; c@d.fr;;e@f.fr ,g@h.fr "),
              (std::vector<std::string>{"a@b.fr", "c@d.fr", "e@f.fr", "g@h.fr"}));
    EXPECT_TRUE(tvmail::SplitRecipients(" ; ").empty());
    // Each of CR and LF becomes a space, so "\r\n" leaves two spaces and the text stays on one
    // header line.
    EXPECT_EQ(tvmail::OneLineHeaderText("Devis\r\nBcc: x@y"), "Devis  Bcc: x@y");
}

TEST(MimeMessage, HeadersAreEncodedOnOneLineAndAttachmentsComeBack)
{
    tvtest::TempDir dir;
    std::string binary;
    // Multiplying by 7, which is odd, runs through all 256 byte values within every 256 steps, so
    // the attachment holds each byte value, including NUL and CR.
    for (int i = 0; i < 1000; ++i)
        binary += static_cast<char>(i * 7);
    tvtest::WriteFileBytes(dir.file("carte.jpg"), binary);
    tvmail::MimeMail mail;
    mail.fromName = "Soci\xC3\xA9t\xC3\xA9 Dupont";
    mail.fromAddress = "envoi@example.fr";
    mail.to = {"a@example.fr", "b@example.fr"};
    mail.cc = {"c@example.fr"};
    // The subject mixes non-ASCII characters, a CR LF header injection and 80 characters without a
    // blank. It must come back as one header with the CR LF turned into two spaces.
    mail.subject = "Devis \xE2\x82\xAC sign\xC3\xA9\r\nBcc: pirate@example.com " + std::string(80, 'x');
    mail.body = "Bonjour,\nvoici la carte.\n";
    mail.attachments = {{dir.file("carte.jpg"), "../../Plan d'acc\xC3\xA8s.jpg"}};
    std::string message, failed;
    // The second argument is the sending time in seconds. Zero gives the epoch in the Date header
    // below.
    ASSERT_TRUE(tvmail::BuildMimeMessage(mail, 0, message, failed));

    const tvtest::MimePart root = tvtest::ParseMime(message);
    EXPECT_EQ(root.Header("To"), "a@example.fr, b@example.fr");
    EXPECT_EQ(root.Header("Cc"), "c@example.fr");
    EXPECT_EQ(root.Header("Bcc"), "");
    EXPECT_EQ(root.Header("Date"), "Thu, 01 Jan 1970 00:00:00 +0000");
    EXPECT_EQ(tvtest::DecodeHeaderWords(root.Header("From")), "Soci\xC3\xA9t\xC3\xA9 Dupont <envoi@example.fr>");
    EXPECT_EQ(tvtest::DecodeHeaderWords(root.Header("Subject")),
              "Devis \xE2\x82\xAC sign\xC3\xA9  Bcc: pirate@example.com " + std::string(80, 'x'));
    // Every line feed in the message must follow a CR.
    for (std::size_t pos = 0; (pos = message.find('\n', pos)) != std::string::npos; ++pos)
        ASSERT_EQ(message[pos - 1], '\r') << "bare line feed";
    // The injected Bcc must not start a header line anywhere in the message.
    EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);

    ASSERT_EQ(root.parts.size(), 2u);
    EXPECT_EQ(root.parts[0].Decoded(), "Bonjour,\r\nvoici la carte.\r\n");
    EXPECT_EQ(root.parts[1].Decoded(), binary);
    // The plain name parameter carries the base name with the non-ASCII character replaced by a
    // single underscore. Content-Disposition carries the full UTF-8 name percent-encoded in
    // filename*.
    EXPECT_EQ(root.parts[1].Header("Content-Type"), "image/jpeg; name=\"Plan d'acc_s.jpg\"");
    EXPECT_NE(root.parts[1].Header("Content-Disposition").find("filename*=UTF-8''Plan%20d%27acc%C3%A8s.jpg"),
              std::string::npos)
        << "the display name's base name only";
}

TEST(MimeMessage, UnreadableAttachmentFailsAndNamesDropFolders)
{
    tvmail::MimeMail mail;
    mail.fromAddress = "a@b.fr";
    mail.attachments = {{"/nonexistent/fichier.pdf", "f.pdf"}};
    std::string message, failed;
    // An attachment that cannot be read stops the build, and failed names that attachment's path.
    EXPECT_FALSE(tvmail::BuildMimeMessage(mail, 0, message, failed));
    EXPECT_EQ(failed, "/nonexistent/fichier.pdf");
    // Both "/" and "\" count as separators, and only the last component is kept. When that
    // component is ".." or empty, the name "piece jointe" is used instead.
    EXPECT_EQ(tvmail::AttachmentBaseName("../x"), "x");
    EXPECT_EQ(tvmail::AttachmentBaseName("..\\..\\y.txt"), "y.txt");
    EXPECT_EQ(tvmail::AttachmentBaseName(".."), "piece jointe");
    EXPECT_EQ(tvmail::AttachmentBaseName("dir/"), "piece jointe");
}

TEST(SmtpClient, NoLoginOverAClearConnectionToAnotherMachine)
{
    tvmail::SmtpServer server;
    server.host = "mail.example.invalid";
    server.port = 25;
    server.security = tvmail::SmtpSecurity::None;
    server.user = "dupont";
    server.password = "s3cret";
    // A user and password over a clear connection to a host that is not loopback are refused with
    // ClearLogin. The host is under .invalid, so the refusal is checked without sending anything.
    EXPECT_EQ(tvmail::SubmitSmtp(server, "a@b.fr", {"c@d.fr"}, "Subject: x\r\n\r\n").outcome,
              tvmail::SmtpOutcome::ClearLogin);
    EXPECT_TRUE(tvmail::IsLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(tvmail::IsLoopbackHost("::1"));
    // Only numeric loopback addresses count. A name starting with "127." does not, nor does an
    // address outside 127.
    EXPECT_FALSE(tvmail::IsLoopbackHost("127.example.fr")) << "a name, not an address";
    EXPECT_FALSE(tvmail::IsLoopbackHost("128.0.0.1"));
    EXPECT_EQ(tvmail::ParseSmtpSecurity("TLS"), tvmail::SmtpSecurity::Tls);
    EXPECT_EQ(tvmail::ParseSmtpSecurity("Aucune"), tvmail::SmtpSecurity::None);
    // Security names match without regard to case, and an unknown name gives StartTls rather than
    // a clear connection.
    EXPECT_EQ(tvmail::ParseSmtpSecurity("n'importe"), tvmail::SmtpSecurity::StartTls);
}

} // namespace
