/*
 * Runs a list of gateway requests in order on a background worker and sums up how they ended. The
 * constructor binds Run as the worker's body. RunGatewayExchange starts the worker through
 * RunBackgroundWork and reads Outcome afterwards. The destructor joins, so the worker does not
 * outlive the members it reads.
 */
#include "messaging/core/GatewayExchange.h"

#include "messaging/core/MessagingEnvironment.h"

CGatewayExchange::CGatewayExchange(const char* agent, const std::string& host, std::vector<GatewayRequest> requests)
    : CBackgroundWork([this](const std::atomic<bool>& cancel) { Run(cancel); }),
      m_session(agent, host),
      m_requests(std::move(requests))
{
}

CGatewayExchange::~CGatewayExchange()
{
    Join(); // the worker uses the members
}

void CGatewayExchange::Run(const std::atomic<bool>& cancel)
{
    for (const GatewayRequest& request : m_requests) {
        // Cancellation is checked before each request and is also passed into the session, so a
        // request already under way stops too; either case marks the exchange as cut.
        if (cancel.load()) {
            m_cut = true;
            break;
        }
        GatewayReply reply = m_session.Request(request.objectName, request.maxReply, &cancel);
        if (reply.cancelled) {
            m_cut = true;
            break;
        }
        // A failed transfer is still kept as a reply and then stops the loop, so Replies ends with
        // it and Outcome sees it.
        const bool failed = !reply.transferred;
        m_replies.push_back(std::move(reply));
        if (failed)
            break;
    }
}

GatewayOutcome CGatewayExchange::Outcome() const
{
    if (m_cut)
        return GatewayOutcome::Cancelled;
    // An exchange with no requests counts as answered; otherwise at least one status 200 is
    // needed. For example, replies of 404 then 200 give Answered, and a single 500 gives
    // Unreachable.
    bool answered = m_replies.empty() && m_requests.empty();
    for (const GatewayReply& reply : m_replies) {
        if (!reply.transferred)
            return GatewayOutcome::Unreachable;
        answered = answered || reply.status == 200;
    }
    return answered ? GatewayOutcome::Answered : GatewayOutcome::Unreachable;
}

GatewayOutcome RunGatewayExchange(CGatewayExchange& exchange, UnreachableReport report)
{
    RunBackgroundWork(exchange);
    const GatewayOutcome outcome = exchange.Outcome();
    if (outcome == GatewayOutcome::Unreachable && report == UnreachableReport::Tell)
        MessagingEnvironment::Get().Tell(kGatewayUnreachable);
    return outcome;
}

GatewayOutcome RunGatewayRequest(const char* agent, const std::string& host, const GatewayRequest& request,
                                 GatewayReply& reply, UnreachableReport report)
{
    CGatewayExchange exchange(agent, host, {request});
    const GatewayOutcome outcome = RunGatewayExchange(exchange, report);
    // The reply is a default one when no request was made. cancelled is set from the outcome, so
    // the caller sees a cut even when the worker stopped before making the request.
    reply = exchange.Replies().empty() ? GatewayReply{} : exchange.Replies().front();
    reply.cancelled = outcome == GatewayOutcome::Cancelled;
    return outcome;
}
