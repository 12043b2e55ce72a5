/*
 * Chooses the one French sentence for an SMTP result by its outcome, naming the server as host and
 * port except when the host itself was not found. Host, user, recipient, reply and detail arrive
 * in UTF-8 and are converted to Windows-1252 before joining the sentence. The server's reply is
 * added, quoted, only for a refusal, an unexpected answer or a close.
 */
#include "sources/mail/MailFailureText.h"

#include "platform/settings/FolderPaths.h"

namespace {

using tvmail::SmtpOutcome;

// "smtp.exemple.fr (port 587)"
std::string ServerName(const tvmail::SmtpServer& server)
{
    return tvc::Utf8ToCp1252(server.host) + " (port " + std::to_string(server.port) + ")";
}

// The server's own reply, quoted; nothing when it said nothing.
std::string Quoted(const tvmail::SmtpResult& result)
{
    if (result.serverReply.empty())
        return {};
    return " : \xAB " + tvc::Utf8ToCp1252(result.serverReply) + " \xBB";
}

} // namespace

std::string SmtpFailureText(const tvmail::SmtpServer& server, const tvmail::SmtpResult& result)
{
    const std::string name = ServerName(server);
    switch (result.outcome) {
    case SmtpOutcome::Sent:
    case SmtpOutcome::Cancelled: return {};
    case SmtpOutcome::NotSet: return "Le serveur de courrier (SMTP) n'est pas d\xE9" "fini.";
    case SmtpOutcome::ClearLogin:
        return "Le serveur de courrier " + name +
               " demande une identification, qui ne peut passer par une liaison non chiffr\xE9" "e.";
    case SmtpOutcome::HostUnknown:
        return "Le serveur de courrier " + tvc::Utf8ToCp1252(server.host) + " est introuvable (nom inconnu).";
    case SmtpOutcome::Unreachable: return "Le serveur de courrier " + name + " n'a pas pu \xEAtre joint.";
    case SmtpOutcome::NoAnswer:
        // An answerSeconds of 1 reads as singular, 15 as plural.
        return "Le serveur de courrier " + name + " n'a pas r\xE9pondu en " + std::to_string(server.answerSeconds) +
               (server.answerSeconds > 1 ? " secondes." : " seconde.");
    case SmtpOutcome::Closed:
        // Its last words are quoted when they were its reason to close.
        return "Le serveur de courrier " + name + " a ferm\xE9 la connexion" +
               (result.serverReply.empty() ? " sans r\xE9pondre."
                : result.replyCode >= 400 ? Quoted(result) + "."
                                          : ".");
    case SmtpOutcome::NoStartTls:
        return "Le serveur de courrier " + name + " ne propose pas de liaison chiffr\xE9" "e (STARTTLS).";
    case SmtpOutcome::CertificateRefused:
        return "Le certificat du serveur de courrier " + name + " n'est pas reconnu : la liaison n'est pas s\xFBre.";
    case SmtpOutcome::TlsFailed:
        return "La liaison chiffr\xE9" "e avec le serveur de courrier " + name + " n'a pas pu \xEAtre \xE9tablie.";
    case SmtpOutcome::LoginRefused:
        // The refused user name comes from the settings, not from the reply.
        return "Le serveur de courrier " + name + " a refus\xE9 l'identification de " +
               tvc::Utf8ToCp1252(server.user) + Quoted(result) + ".";
    case SmtpOutcome::SenderRefused:
        return "Le serveur de courrier " + name + " a refus\xE9 l'exp\xE9" "diteur" + Quoted(result) + ".";
    case SmtpOutcome::RecipientRefused:
        return "Le serveur de courrier " + name + " a refus\xE9 le destinataire " +
               tvc::Utf8ToCp1252(result.recipient) + Quoted(result) + ".";
    case SmtpOutcome::MessageRefused:
        return "Le serveur de courrier " + name + " a refus\xE9 le message" + Quoted(result) + ".";
    case SmtpOutcome::Unexpected:
        return "Le serveur de courrier " + name + " a fait une r\xE9ponse inattendue" + Quoted(result) + ".";
    // Failed, and any value no case matches, falls through to the generic sentence carrying
    // result.detail.
    case SmtpOutcome::Failed: break;
    }
    return "L'envoi au serveur de courrier " + name + " a \xE9" "chou\xE9 (" + tvc::Utf8ToCp1252(result.detail) + ").";
}
