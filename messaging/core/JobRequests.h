#pragma once
// The gateway requests of an SMS or fax job, made in one exchange behind one
// wait, then counted in the order they were planned.
#include <string>
#include <vector>

#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayExchange.h"

// What a reply with status 200 says of the recipients of its request.
enum class ReplyVerdict {
    Accepted,
    Refused,
    NotAnAnswer, // not one of the gateway's codes (a page, words): neither accepted nor refused
};

class CJobRequests {
public:
    // A request naming count recipients. An empty name: count recipients
    // refused without a request (their request would pass its limit).
    void Add(std::string name, int count);
    // Makes the requests to host. A reply with status 200 is judged:
    // accepted (sent + count, credits - count), refused, or no answer of the
    // gateway's, which counts neither and is told once for the job; a reply
    // with another status counts neither. The counts stop at the first
    // request that the HTTP layer failed or that was not made. A gateway that
    // could not be reached is told unreachableText; requests stopped by the
    // user are told cancelledText, when there is one.
    void Run(const char* agent, Endpoint host, ReplyVerdict (*judge)(const std::string& reply), int& credits,
             int& sent, int& refused, const std::string& unreachableText = kGatewayUnreachable,
             const std::string& cancelledText = {});

private:
    struct Planned {
        std::string name;
        int count;
    };
    std::vector<Planned> m_planned;
};
