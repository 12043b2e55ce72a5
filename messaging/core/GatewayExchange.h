#pragma once
// The requests of one user action to one gateway host, made in order on a
// worker thread so that the interface keeps running meanwhile. The waiter
// that the interface installs shows its wait window until they end and may
// stop them; without one the calling thread simply waits.
#include <atomic>
#include <string>
#include <vector>

#include "messaging/core/GatewaySession.h"
#include "platform/work/BackgroundWork.h"

// The one message of a gateway that could not be reached or did not answer.
inline constexpr const char* kGatewayUnreachable =
    "Le service d'envoi n'a pas pu \xEAtre joint. V\xE9rifiez la connexion et r\xE9" "essayez.";

// The message of a reply that is none of the protocol's (a page, words): it
// is neither a count nor a refusal.
inline constexpr const char* kGatewayIncomprehensible =
    "Le service d'envoi a fait une r\xE9ponse incompr\xE9hensible. R\xE9" "essayez plus tard ; si cela dure, "
    "contactez le service d'envoi.";

struct GatewayRequest {
    std::string objectName;
    std::size_t maxReply = 10;
};

// How the requests of an action ended.
enum class GatewayOutcome {
    Answered,    // every request was made and at least one got status 200
    Unreachable, // the HTTP layer failed (host, connection, time-out), or no request got status 200
    Cancelled,   // stopped by the user before every request had ended
};

// Cancel, from any thread: the running request ends soon, the others are
// not made.
class CGatewayExchange : public CBackgroundWork {
public:
    // The session (and the time-outs it reads) is set up on the calling thread.
    CGatewayExchange(const char* agent, const std::string& host, std::vector<GatewayRequest> requests);
    // A worker still running is stopped and joined.
    ~CGatewayExchange() override;

    // After the end: one reply for each request made, in order. The
    // requests stop after the first that the HTTP layer failed.
    const std::vector<GatewayReply>& Replies() const { return m_replies; }
    GatewayOutcome Outcome() const;

private:
    void Run(const std::atomic<bool>& cancel);

    CGatewaySession m_session;
    std::vector<GatewayRequest> m_requests;
    std::vector<GatewayReply> m_replies;
    bool m_cut = false; // a request was cancelled or left unmade
};

// Whether an action tells the user of a gateway that did not answer.
enum class UnreachableReport { Tell, Silent };
// Makes the requests behind the installed waiter (RunBackgroundWork) and
// returns how they ended; an unreachable gateway is told
// kGatewayUnreachable when asked.
GatewayOutcome RunGatewayExchange(CGatewayExchange& exchange, UnreachableReport report = UnreachableReport::Tell);
// One request: its reply, and how it ended.
GatewayOutcome RunGatewayRequest(const char* agent, const std::string& host, const GatewayRequest& request,
                                 GatewayReply& reply, UnreachableReport report = UnreachableReport::Tell);
