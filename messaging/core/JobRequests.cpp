#include "messaging/core/JobRequests.h"

#include "messaging/core/GatewayExchange.h"
#include "messaging/core/MessagingEnvironment.h"

void CJobRequests::Add(std::string name, int count)
{
    m_planned.push_back({std::move(name), count});
}

void CJobRequests::Run(const char* agent, Endpoint host, bool (*accepted)(const std::string& reply), int& credits,
                       int& sent, int& refused, const std::string& unreachableText,
                       const std::string& cancelledText)
{
    std::vector<GatewayRequest> requests;
    for (const Planned& p : m_planned)
        if (!p.name.empty())
            requests.push_back({p.name, 10});
    CGatewayExchange exchange(agent, GetEndpoint(host), std::move(requests));
    const GatewayOutcome outcome = RunGatewayExchange(exchange, UnreachableReport::Silent);
    if (outcome == GatewayOutcome::Unreachable)
        MessagingEnvironment::Get().Tell(unreachableText);
    else if (outcome == GatewayOutcome::Cancelled && !cancelledText.empty())
        MessagingEnvironment::Get().Tell(cancelledText);
    const std::vector<GatewayReply>& replies = exchange.Replies();
    std::size_t made = 0;
    for (const Planned& p : m_planned) {
        if (p.name.empty()) {
            refused += p.count;
            continue;
        }
        if (made == replies.size() || !replies[made].transferred)
            return; // the job stops with the counts reached
        const GatewayReply& reply = replies[made++];
        if (reply.status != 200)
            continue;
        if (accepted(reply.Text())) {
            sent += p.count;
            credits -= p.count;
        } else {
            refused += p.count;
        }
    }
}
