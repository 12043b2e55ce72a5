#pragma once
// A real SMTP server on 127.0.0.1 for the mail tests: the Debian package
// python3-aiosmtpd run by tests/support/smtp_test_server.py, started on a
// free port by the constructor and stopped by the destructor. Messages it
// accepts are kept as files and read back here.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace tvtest {

struct ReceivedMail {
    std::string from;
    std::vector<std::string> recipients;
    std::string message;
};

class SmtpTestServer {
public:
    static constexpr const char* kPython = "/usr/bin/python3";

    // mode: "open", "auth" (user and password required), "refuse", or
    // "starttls" (STARTTLS required, with an untrusted self-signed certificate).
    explicit SmtpTestServer(const std::string& mode, const std::string& user = "", const std::string& password = "")
    {
        if (!Available())
            return;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string script = Script();
        std::vector<std::string> args{kPython, script, m_dir.str(), mode};
        if (mode == "auth")
            args.insert(args.end(), {user, password});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, kPython, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        FILE* out = ::fdopen(pipeFds[0], "r");
        if (out && std::fscanf(out, "%d", &m_port) != 1)
            m_port = 0;
        if (out)
            std::fclose(out);
    }

    ~SmtpTestServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    static bool Available()
    {
        return ::access(kPython, X_OK) == 0 &&
               std::system((std::string(kPython) + " -c 'import aiosmtpd' 2>/dev/null").c_str()) == 0;
    }
    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }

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
    static std::string Script()
    {
        const char* root = std::getenv("TV_SOURCE_DIR");
        return std::string(root ? root : ".") + "/tests/support/smtp_test_server.py";
    }

    TempDir m_dir;
    pid_t m_pid = 0;
    int m_port = 0;
};

} // namespace tvtest
