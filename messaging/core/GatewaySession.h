#pragma once
// The one request form of every exchange with the gateways: HTTP GET of an
// object name on a host, with the agent as User-Agent and "Accept: text/*",
// explicit connect and total time-outs. Only status 200 is an answer; its
// reply is read once, up to the request's maximum size. A session serves
// the requests of one job, each over a connection of its own. A request can
// be stopped from another thread through its cancel flag.
#include <atomic>
#include <string>

struct GatewayReply {
    bool transferred = false; // false: the HTTP layer failed (host, connection, time-out) or it was stopped
    bool cancelled = false;   // stopped through the cancel flag before it ended
    long status = 0;
    std::string bytes;        // with status 200 only: at most the maximum size
    // The reply as a text: the bytes up to the first zero byte.
    std::string Text() const;
    bool Answered() const { return transferred && status == 200; }
};

class CGatewaySession {
public:
    // host: "scheme://name[:port]" or a bare name (then http://). The
    // time-outs are read here, on the constructing thread.
    CGatewaySession(const char* agent, std::string host);
    ~CGatewaySession();
    CGatewaySession(const CGatewaySession&) = delete;
    CGatewaySession& operator=(const CGatewaySession&) = delete;

    // objectName is the path with its query, without the leading "/". The
    // request ends early, cancelled, soon after *cancel becomes true.
    GatewayReply Request(const std::string& objectName, std::size_t maxReply,
                         const std::atomic<bool>* cancel = nullptr);

private:
    void* m_curl = nullptr;
    void* m_multi = nullptr;
    void* m_headers = nullptr;
    std::string m_host;
    std::string m_agent;
};

// The address of an object name on a host, as the session requests it.
std::string GatewayAddress(const std::string& host, const std::string& objectName);
