#pragma once
// A real HTTP server on 127.0.0.1 standing in for the messaging gateways:
// tests/support/fake_gateway.py, started on a free port by the constructor
// and stopped by the destructor. It records every request and answers by
// the rules the test gives. RefusedGateway is an address where a connection
// is refused at once.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PortServerProcess.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

struct GatewayRule {
    std::string needle; // a part of the path; empty matches every path
    std::string status; // "200", "500", "drop" (closed unanswered), "silent" (never answered)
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
    FakeGateway()
    {
        m_server.Start({PortServerProcess::kPython, PortServerProcess::SupportScript("fake_gateway.py"), m_dir.str()});
    }
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    bool Running() const { return m_server.Port() > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }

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
    PortServerProcess m_server; // declared after m_dir: stopped before the folder goes
};

// A port of 127.0.0.1 held by a socket that never listens: every connection
// to it is refused, and no other program can take it meanwhile.
class RefusedGateway {
public:
    RefusedGateway()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RefusedGateway()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    RefusedGateway(const RefusedGateway&) = delete;
    RefusedGateway& operator=(const RefusedGateway&) = delete;

    bool Ready() const { return m_port > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace tvtest
