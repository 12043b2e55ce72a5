/*
 * Sends the gateway's collected mail one of two ways. SendWithDialog gives recipients, subject,
 * body and attachments to xdg-email so the desktop mail client opens the mail, while Send builds a
 * MIME message and submits it over SMTP with settings and a password from the shared environment.
 * Both first expand and check the recipients. A failure records an error code and failure text,
 * tells the user through the environment's message sink and empties the recipient and attachment
 * lists, as a success does too. The Outlook contact calls do nothing.
 */
#include "sources/mail/MailGateway.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/foundation/TextHelpers.h"
#include "platform/mail/MailAddress.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/XdgEmail.h"
#include "platform/settings/FolderPaths.h"
#include "platform/work/BackgroundWork.h"
#include "sources/mail/MailFailureText.h"

namespace fs = std::filesystem;

namespace {

const char* const kNoMailSystem =
    "Impossible de charger la prise en charge du syst\xE8me de messagerie \xE9lectronique.";
const char* const kMailFailed = "La messagerie \xE9lectronique n'a pas pu envoyer le message.";
const char* const kNoRecipient = "Aucun destinataire pour ce courriel.";
// xdg-email's status when no mail client can be found.
constexpr int kXdgToolMissing = 3;
const char* const kBadAddress = "Adresse \xE9lectronique non valide : ";
const char* const kNoServer = "Aucun serveur de courrier (SMTP) n'est d\xE9" "fini pour envoyer ce courriel.";
const char* const kNoSender = "Aucune adresse d'exp\xE9" "diteur n'est d\xE9" "finie pour envoyer ce courriel.";
const char* const kNoPassword =
    "Le mot de passe du serveur de courrier est introuvable dans le trousseau du syst\xE8me.";
const char* const kUnreadableAttachment = "La pi\xE8" "ce jointe est illisible : ";

// A function-local static built on first use and shared by every gateway; SetEnvironment replaces
// it as a whole, so its sink, settings and secret store apply to all later sends.
MailEnvironment& TheEnvironment()
{
    static MailEnvironment environment;
    return environment;
}

void Tell(const std::string& text)
{
    if (CMessageSink* sink = TheEnvironment().messages)
        sink->ShowMessage(text);
}

std::string Utf8(const std::string& cp1252)
{
    return tvc::Cp1252ToUtf8(cp1252);
}

// A private folder for one mail's renamed attachments: under the user's
// runtime folder when there is one, else the temporary folder.
fs::path MakeMailFolder()
{
    // XDG_RUNTIME_DIR is used only when it is absolute and an existing folder, TMPDIR only when it
    // is absolute, else /tmp.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    std::error_code ec;
    fs::path base = runtime && runtime[0] == '/' && fs::is_directory(runtime, ec) ? fs::path(runtime)
                    : temp && temp[0] == '/'                                      ? fs::path(temp)
                                                                                  : fs::path("/tmp");
    std::string pattern = (base / "tv-mail-XXXXXX").string();
    // mkdtemp fills in the six X characters in place and creates the folder; on failure the empty
    // path returned means no folder.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

struct SmtpSettings {
    tvmail::SmtpServer server;
    std::string sender;
};

SmtpSettings ReadSmtpSettings()
{
    const MailEnvironment& env = TheEnvironment();
    CRegistrySettings settings = env.settings ? CRegistrySettings(env.settings) : CRegistrySettings();
    settings.SetKey(HKEY_CURRENT_USER, env.settingsKey.c_str());
    SmtpSettings s;
    s.server.host = settings.GetString("Courriel", "SmtpServeur", "");
    // Missing keys fall back to port 587, STARTTLS and a 15-second answer delay.
    s.server.port = std::atoi(settings.GetString("Courriel", "SmtpPort", "587").c_str());
    s.server.security = tvmail::ParseSmtpSecurity(settings.GetString("Courriel", "SmtpSecurite", "starttls"));
    s.server.user = settings.GetString("Courriel", "SmtpUtilisateur", "");
    const long seconds = std::atol(settings.GetString("Courriel", "SmtpDelai", "15").c_str());
    // A delay of zero, a negative one or one that is not a number (atol gives 0) becomes 15
    // seconds.
    s.server.answerSeconds = seconds > 0 ? seconds : 15;
    s.sender = settings.GetString("Courriel", "SmtpExpediteur", "");
    return s;
}

} // namespace

void CMailGateway::SetEnvironment(MailEnvironment environment)
{
    TheEnvironment() = std::move(environment);
}

const MailEnvironment& CMailGateway::Environment()
{
    return TheEnvironment();
}

CMailGateway::CMailGateway() = default;

CMailGateway::~CMailGateway() = default;

bool CMailGateway::AddRecipient(int recipientClass, const char* name, int error)
{
    try {
        // A null name is stored as empty. Only an allocation failure fails, recording error; a
        // success leaves an earlier m_error as it was.
        m_recipients.push_back({recipientClass, name ? name : ""});
    } catch (const std::bad_alloc&) {
        m_error = error;
        return false;
    }
    return true;
}

bool CMailGateway::AddTo(const char* name)
{
    // Classes 1, 2 and 3 go to the to, cc and bcc lists in CheckRecipients.
    return AddRecipient(1, name, kErrorTo);
}

bool CMailGateway::AddCc(const char* name)
{
    return AddRecipient(2, name, kErrorCc);
}

bool CMailGateway::AddBcc(const char* name)
{
    return AddRecipient(3, name, kErrorBcc);
}

bool CMailGateway::AddAttachment(const char* path, const char* displayName)
{
    try {
        // named follows whether displayName was given at all, so an empty display name still
        // replaces the file's own name.
        m_attachments.push_back({path ? path : "", displayName ? displayName : "", displayName != nullptr});
    } catch (const std::bad_alloc&) {
        m_error = kErrorAttachment;
        return false;
    }
    return true;
}

void CMailGateway::Clear()
{
    m_recipients.clear();
    m_attachments.clear();
}

// message is what the user is told and failure what m_failure keeps; Send's SMTP case gives them
// different texts. Always returns false.
bool CMailGateway::Fail(int error, const std::string& message, const std::string& failure)
{
    m_error = error;
    m_failure = failure;
    Tell(message);
    Clear();
    return false;
}

bool CMailGateway::CheckRecipients(Addresses& addresses, bool noneAdded)
{
    for (const Recipient& recipient : m_recipients) {
        std::vector<std::string>& list = recipient.recipientClass == 1   ? addresses.to
                                         : recipient.recipientClass == 2 ? addresses.cc
                                                                         : addresses.bcc;
        // One recipient text may hold several addresses; the first unsafe one stops everything,
        // and the message shows that address flattened to one line.
        for (std::string& address : tvmail::SplitRecipients(recipient.name)) {
            if (!tvmail::IsSafeMailAddress(address)) {
                const std::string shown = tvmail::OneLineHeaderText(address);
                return Fail(kErrorAddress, kBadAddress + shown, kBadAddress + shown);
            }
            list.push_back(Utf8(address));
        }
    }
    // noneAdded lets through a mail with no recipient added at all; recipients that were added but
    // yield no address still fail.
    if (addresses.to.empty() && addresses.cc.empty() && addresses.bcc.empty() && !(noneAdded && m_recipients.empty()))
        return Fail(kErrorAddress, kNoRecipient, kNoRecipient);
    return true;
}

// Builds the paths handed to the mail client. An unreadable file is left out, and a file whose
// wanted name equals its own name (ignoring case) goes by its own path. Any other file is copied
// under its wanted name into one private folder, made on first need; if the folder cannot be made
// or the copy fails, that attachment is left out.
std::vector<std::string> CMailGateway::AttachmentsForClient()
{
    std::vector<std::string> paths;
    fs::path folder;
    std::set<std::string> used;
    for (const Attachment& attachment : m_attachments) {
        const std::string own = FileNameOf(attachment.path.c_str());
        const std::string name = attachment.named ? tvmail::AttachmentBaseName(attachment.displayName) : own;
        if (::access(attachment.path.c_str(), R_OK) != 0)
            continue; // a file that cannot be read is left out
        if (strcasecmp(name.c_str(), own.c_str()) == 0) {
            paths.push_back(attachment.path);
            continue;
        }
        if (folder.empty() && (folder = MakeMailFolder()).empty())
            continue;
        // Two attachments of one name each get their own sub-folder.
        fs::path target = folder;
        // used holds the target paths already taken: a first report.pdf goes to folder/report.pdf,
        // a second to folder/2/report.pdf, a third to folder/3/report.pdf.
        for (int n = 2; !used.insert((target / name).string()).second; ++n)
            target = folder / std::to_string(n);
        std::error_code ec;
        fs::create_directories(target, ec);
        target /= fs::u8path(Utf8(name));
        if (fs::copy_file(attachment.path, target, fs::copy_options::overwrite_existing, ec))
            paths.push_back(target.string());
    }
    return paths;
}

bool CMailGateway::SendWithDialog()
{
    m_failure.clear();
    // A mail without any recipient is the user's to address in the client.
    Addresses addresses;
    if (!CheckRecipients(addresses, true))
        return false;
    tvmail::XdgEmailRequest request;
    request.to = addresses.to;
    request.cc = addresses.cc;
    request.bcc = addresses.bcc;
    request.subject = tvmail::OneLineHeaderText(Utf8(subject));
    request.body = Utf8(body);
    request.attachments = AttachmentsForClient();
    const int status = tvmail::RunXdgEmail(request);
    // A negative status or kXdgToolMissing means no mail system; any other non-zero status is the
    // client's failure.
    if (status < 0 || status == kXdgToolMissing)
        return Fail(kErrorNoMailSystem, kNoMailSystem, "xdg-email: " + std::to_string(status));
    if (status != 0)
        return Fail(kErrorMailClient, kMailFailed, "xdg-email: " + std::to_string(status));
    Clear();
    return true;
}

bool CMailGateway::Send()
{
    m_failure.clear();
    Addresses addresses;
    if (!CheckRecipients(addresses, false))
        return false;
    SmtpSettings settings = ReadSmtpSettings();
    if (settings.server.host.empty())
        return Fail(kErrorSmtp, kNoServer, kNoServer);
    if (!tvmail::IsSafeMailAddress(settings.sender))
        return Fail(kErrorSmtp, kNoSender, kNoSender);
    // A password is looked up only when a user name is set, under smtp: followed by the host, for
    // that user; the environment's secret store is preferred to the system one.
    if (!settings.server.user.empty()) {
        ISecretStore& secrets = TheEnvironment().secrets ? *TheEnvironment().secrets : SystemSecretStore();
        if (!secrets.Lookup("smtp:" + settings.server.host, settings.server.user, settings.server.password))
            return Fail(kErrorSmtp, kNoPassword, kNoPassword);
    }
    tvmail::MimeMail mail;
    mail.fromName = Utf8(originatorName);
    mail.fromAddress = settings.sender;
    mail.to = addresses.to;
    mail.cc = addresses.cc;
    mail.subject = Utf8(subject);
    mail.body = Utf8(body);
    for (const Attachment& attachment : m_attachments)
        mail.attachments.push_back(
            {attachment.path, attachment.named ? Utf8(attachment.displayName) : FileNameOf(attachment.path.c_str())});
    std::string message, failedPath;
    // Stamped with the current time; an unreadable attachment fails the send, naming its path.
    if (!tvmail::BuildMimeMessage(mail, std::time(nullptr), message, failedPath))
        return Fail(kErrorAttachment, kUnreadableAttachment + failedPath, kUnreadableAttachment + failedPath);
    // Bcc addresses join only this envelope list; the MimeMail above carries to and cc.
    std::vector<std::string> recipients = addresses.to;
    recipients.insert(recipients.end(), addresses.cc.begin(), addresses.cc.end());
    recipients.insert(recipients.end(), addresses.bcc.begin(), addresses.bcc.end());
    // The server is waited for off the window's thread, behind the wait
    // window when the interface has installed one.
    tvmail::SmtpResult result;
    // result is written by reference inside the work and read right after RunBackgroundWork, so
    // this code relies on that call returning only once the submission is over.
    CBackgroundWork submission([&](const std::atomic<bool>& cancel) {
        result = tvmail::SubmitSmtp(settings.server, settings.sender, recipients, message, &cancel);
    });
    RunBackgroundWork(submission);
    // The password is overwritten with zero bytes once the server has been dealt with, before any
    // return.
    settings.server.password.assign(settings.server.password.size(), '\0');
    if (result.outcome == tvmail::SmtpOutcome::Cancelled) {
        m_error = kErrorCancelled;
        m_failure.clear();
        Clear();
        return false;
    }
    if (!result.Sent()) {
        const std::string reason = SmtpFailureText(settings.server, result);
        // The user sees the general failure line with the reason under it; m_failure keeps only
        // the reason.
        return Fail(kErrorSmtp, std::string(kMailFailed) + "\n" + reason, reason);
    }
    Clear();
    return true;
}

// Outlook contacts are not handled: reading gives zero contacts and a null list, and the create,
// update and show calls below all return false.
int CMailGateway::ReadOutlookContacts(ContactRecord** contacts)
{
    if (contacts)
        *contacts = nullptr;
    return 0;
}

bool CMailGateway::CreateOutlookContact(const ContactRecord&)
{
    return false;
}

bool CMailGateway::UpdateOutlookContact(const ContactRecord&)
{
    return false;
}

bool CMailGateway::ShowOutlookContact(const ContactRecord&)
{
    return false;
}
