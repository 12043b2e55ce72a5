#pragma once
// A real HTTP server on 127.0.0.1 standing in for the messaging gateways:
// tests/support/fake_gateway.py, started on a free port by the constructor
// and stopped by the destructor. It records every request and answers by
// the rules the test gives.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace tvtest {

struct GatewayRule {
    std::string needle; // a part of the path; empty matches every path
    std::string status; // "200", "500", "drop"
    std::string body;   // Python escapes allowed (\x00)
    int delayMs = 0;
};

struct GatewayRequestSeen {
    std::string path; // with its query, raw
    std::string agent;
    std::string accept;
};

class FakeGateway {
public:
    static constexpr const char* kPython = "/usr/bin/python3";

    FakeGateway()
    {
        if (::access(kPython, X_OK) != 0)
            return;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const char* root = std::getenv("TV_SOURCE_DIR");
        std::string script = std::string(root ? root : ".") + "/tests/support/fake_gateway.py";
        std::string python = kPython, folder = m_dir.str();
        char* argv[] = {python.data(), script.data(), folder.data(), nullptr};
        if (::posix_spawn(&m_pid, kPython, &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        FILE* out = ::fdopen(pipeFds[0], "r");
        if (out && std::fscanf(out, "%d", &m_port) != 1)
            m_port = 0;
        if (out)
            std::fclose(out);
    }
    ~FakeGateway()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    bool Running() const { return m_port > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    void SetRules(const std::vector<GatewayRule>& rules)
    {
        std::string text;
        for (const GatewayRule& r : rules)
            text += r.needle + "\t" + r.status + "\t" + std::to_string(r.delayMs) + "\t" + r.body + "\n";
        const std::string temp = m_dir.file("rules.tmp");
        WriteFileBytes(temp, text);
        std::filesystem::rename(temp, m_dir.file("rules.txt"));
    }

    std::vector<GatewayRequestSeen> Requests() const
    {
        std::vector<GatewayRequestSeen> seen;
        const std::string path = m_dir.file("requests.log");
        if (!std::filesystem::exists(path))
            return seen;
        const std::string text = ReadFileBytes(path);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
            seen.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)});
        }
        return seen;
    }
    void ClearRequests() { std::filesystem::remove(m_dir.file("requests.log")); }

private:
    TempDir m_dir;
    pid_t m_pid = 0;
    int m_port = 0;
};

} // namespace tvtest
