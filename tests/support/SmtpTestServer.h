#pragma once
// A real SMTP server on 127.0.0.1 for the mail tests: the Debian package
// python3-aiosmtpd run by tests/support/smtp_test_server.py, started on a
// free port by the constructor and stopped by the destructor. Messages it
// accepts are kept as files and read back here.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PortServerProcess.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

struct ReceivedMail {
    std::string from;
    std::vector<std::string> recipients;
    std::string message;
};

class SmtpTestServer {
public:
    static constexpr const char* kPython = PortServerProcess::kPython;

    // mode: "open", "auth" (user and password required), "refuse" (every
    // message at DATA), "refuse-rcpt" (every recipient, 550 5.1.1),
    // "slow:MS" (each recipient answered after MS milliseconds), "starttls"
    // (STARTTLS required, with an untrusted self-signed certificate); and no
    // mail server at all: "hang" (connections taken, never a word), "close"
    // (closed at once), "goodbye" (421 and closed).
    explicit SmtpTestServer(const std::string& mode, const std::string& user = "", const std::string& password = "")
    {
        if (!Available())
            return;
        std::vector<std::string> args{kPython, PortServerProcess::SupportScript("smtp_test_server.py"), m_dir.str(), mode};
        if (mode == "auth")
            args.insert(args.end(), {user, password});
        m_server.Start(std::move(args));
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    static bool Available()
    {
        return ::access(kPython, X_OK) == 0 &&
               std::system((std::string(kPython) + " -c 'import aiosmtpd' 2>/dev/null").c_str()) == 0;
    }
    bool Running() const { return m_server.Port() > 0; }
    int Port() const { return m_server.Port(); }

    // The messages accepted so far, in order.
    std::vector<ReceivedMail> Received() const
    {
        std::vector<ReceivedMail> mails;
        for (int n = 1;; ++n) {
            const std::string env = m_dir.file(std::to_string(n) + ".env");
            if (!std::filesystem::exists(env))
                return mails;
            ReceivedMail mail;
            const std::string lines = ReadFileBytes(env);
            std::size_t start = 0;
            for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
                if (mail.from.empty() && start == 0)
                    mail.from = lines.substr(0, end);
                else
                    mail.recipients.push_back(lines.substr(start, end - start));
            }
            mail.message = ReadFileBytes(m_dir.file(std::to_string(n) + ".eml"));
            mails.push_back(mail);
        }
    }

private:
    TempDir m_dir;
    PortServerProcess m_server; // declared after m_dir: stopped before the folder goes
};

} // namespace tvtest
