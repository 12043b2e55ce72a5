#pragma once
// The gateway requests of an SMS or fax job, made in one exchange behind one
// wait, then counted in the order they were planned.
#include <string>
#include <vector>

#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayExchange.h"

class CJobRequests {
public:
    // A request naming count recipients. An empty name: count recipients
    // refused without a request (their request would pass its limit).
    void Add(std::string name, int count);
    // Makes the requests to host. A reply with status 200 is accepted when
    // accepted() says so (sent + count, credits - count), else refused; a
    // reply with another status counts neither. The counts stop at the first
    // request that the HTTP layer failed or that was not made. A gateway that
    // could not be reached is told unreachableText; requests stopped by the
    // user are told cancelledText, when there is one.
    void Run(const char* agent, Endpoint host, bool (*accepted)(const std::string& reply), int& credits, int& sent,
             int& refused, const std::string& unreachableText = kGatewayUnreachable,
             const std::string& cancelledText = {});

private:
    struct Planned {
        std::string name;
        int count;
    };
    std::vector<Planned> m_planned;
};
