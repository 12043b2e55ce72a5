#pragma once
// Submits one message to an SMTP server through libcurl: TLS with
// certificate and host checks (implicit, or STARTTLS required), login when a
// user is given. Authentication is never offered over a clear connection,
// except to the local machine. The submission can be stopped from another
// thread, and a failure says where it stopped and what the server said.
#include <atomic>
#include <string>
#include <vector>

namespace tvmail {

enum class SmtpSecurity { StartTls, Tls, None };

struct SmtpServer {
    std::string host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    std::string user;     // empty: no login
    std::string password; // held only for the submission
    // How long the server is waited for: the connection with its greeting
    // and login, each later answer, and a stalled upload.
    long answerSeconds = 15;
};

// Reads "starttls", "tls" or "aucune" (ASCII case ignored); anything else is
// STARTTLS.
SmtpSecurity ParseSmtpSecurity(const std::string& text);
bool IsLoopbackHost(const std::string& host);

// How a submission ended.
enum class SmtpOutcome {
    Sent,
    NotSet,             // no server or no port
    ClearLogin,         // a login would cross a clear connection
    HostUnknown,        // the server's name could not be resolved
    Unreachable,        // no connection could be made
    NoAnswer,           // the server did not answer within answerSeconds
    Closed,             // the server closed the connection
    NoStartTls,         // STARTTLS required and not offered
    CertificateRefused, // the server's certificate is not trusted
    TlsFailed,          // the encrypted connection could not be set up
    LoginRefused,
    SenderRefused,      // MAIL FROM refused
    RecipientRefused,   // RCPT TO refused
    MessageRefused,     // DATA or the message refused
    Unexpected,         // the server answered out of the protocol
    Cancelled,
    Failed,             // anything else: see detail
};

struct SmtpResult {
    SmtpOutcome outcome = SmtpOutcome::Failed;
    // The server's last reply as it came (its lines joined by blanks, at
    // most a few hundred bytes); empty when it said nothing.
    std::string serverReply;
    long replyCode = 0;    // the code that reply opens with
    std::string recipient; // RecipientRefused: the address refused
    std::string detail;    // libcurl's words

    bool Sent() const { return outcome == SmtpOutcome::Sent; }
};

// True in result.Sent() when the server accepted the message for every
// recipient. The transfer ends soon after *cancel becomes true.
SmtpResult SubmitSmtp(const SmtpServer& server, const std::string& from, const std::vector<std::string>& recipients,
                      const std::string& message, const std::atomic<bool>* cancel = nullptr);

} // namespace tvmail
