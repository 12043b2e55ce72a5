#pragma once
// Submits one message to an SMTP server through libcurl: TLS with
// certificate and host checks (implicit, or STARTTLS required), login when a
// user is given. Authentication is never offered over a clear connection,
// except to the local machine.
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
    long timeoutSeconds = 60;
};

// Reads "starttls", "tls" or "aucune" (ASCII case ignored); anything else is
// STARTTLS.
SmtpSecurity ParseSmtpSecurity(const std::string& text);
bool IsLoopbackHost(const std::string& host);

// True when the server accepted the message for every recipient. On
// failure, error holds the server's or the library's reason (ours in
// Windows-1252 French).
bool SubmitSmtp(const SmtpServer& server, const std::string& from, const std::vector<std::string>& recipients,
                const std::string& message, std::string& error);

} // namespace tvmail
